/*
 * Checks how the program's own path is turned into its folder, its INI file name and the full
 * names of files beside it. The path is state shared by the whole process: SetAppFileName or
 * InitAppPaths sets it, the other functions read it, and the fixture clears it after each test.
 * Most tests set an invented path, which shows that the file need not exist.
 */
#include "config/U_FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace {

class AppPathsTest : public testing::Test {
protected:
  void TearDown() override { ClearAppPaths(); }
};

struct TPathCase {
  std::string Argument;
  std::string Expected;
};

TEST(CombinePathTest, AddsOneDelimiter) {
  EXPECT_EQ(CombinePath("/a", "b.ini"), "/a/b.ini");
  EXPECT_EQ(CombinePath("/a/", "b.ini"), "/a/b.ini");
  EXPECT_EQ(CombinePath("/", "b.ini"), "/b.ini");
  EXPECT_EQ(CombinePath("", "b.ini"), "b.ini");
}

TEST_F(AppPathsTest, AppDirIsTheProgramFilesDirectory) {
  SetAppFileName("/opt/kf/bin/kreuzform");
  EXPECT_EQ(AppDir(), "/opt/kf/bin/");
  SetAppFileName("/kreuzform");
  EXPECT_EQ(AppDir(), "/");
}

TEST_F(AppPathsTest, RelativeProgramFileIsMadeAbsolute) {
  SetAppFileName("kreuzform");
  // A relative name is completed with the working directory, so the folder does not depend on a
  // later change of it.
  EXPECT_EQ(AppDir(), std::filesystem::current_path().string() + "/");
}

TEST_F(AppPathsTest, InitAppPathsFindsTheRunningProgram) {
  InitAppPaths();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(AppDir(), self.substr(0, self.rfind('/') + 1));
  // This holds as long as the test program's own name has no extension; otherwise ".ini" would
  // replace it.
  EXPECT_EQ(AppFileWithExt(".ini"), self + ".ini");
}

TEST_F(AppPathsTest, AppDirWithoutStartUpStillPointsBesideTheProgram) {
  // Cleared first, so that AppDir has no stored path and has to find the running program by
  // itself.
  ClearAppPaths();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(AppDir(), self.substr(0, self.rfind('/') + 1));
}

TEST_F(AppPathsTest, ExpandAppPathKeepsNamesWithDirectoryPart) {
  SetAppFileName("/opt/kf/kreuzform");
  // Any slash or colon counts as a directory part, so "./x.ini" is left alone just like a full
  // path.
  const TPathCase cases[] = {{"x.ini", "/opt/kf/x.ini"},
                             {"kreuzform.ini", "/opt/kf/kreuzform.ini"},
                             {"sub/x.ini", "sub/x.ini"},
                             {"/tmp/x.ini", "/tmp/x.ini"},
                             {"./x.ini", "./x.ini"},
                             {"C:regeln.ini", "C:regeln.ini"},
                             {"regeln:alt.ini", "regeln:alt.ini"}};
  for (const TPathCase& c : cases)
    EXPECT_EQ(ExpandAppPath(c.Argument), c.Expected) << c.Argument;
}

TEST_F(AppPathsTest, AppFileWithExtReplacesOrAppendsTheExtension) {
  // Only a dot in the file name starts an extension, so the one in "/opt/kf.d" is left alone. Of
  // several dots the last one counts: "kreuz.form.bin" becomes "kreuz.form.ini".
  const TPathCase cases[] = {{"/opt/kf/kreuzform", "/opt/kf/kreuzform.ini"},
                             {"/opt/kf/kreuzform.exe", "/opt/kf/kreuzform.ini"},
                             {"/opt/kf.d/kreuzform", "/opt/kf.d/kreuzform.ini"},
                             {"/opt/kf/kreuz.form.bin", "/opt/kf/kreuz.form.ini"}};
  for (const TPathCase& c : cases) {
    SetAppFileName(c.Argument);
    EXPECT_EQ(AppFileWithExt(".ini"), c.Expected) << c.Argument;
  }
}

TEST_F(AppPathsTest, EmptyProgramFileIsRefused) {
  try {
    SetAppFileName("");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Das Programmverzeichnis kann nicht bestimmt werden");
  }
}

} // namespace
