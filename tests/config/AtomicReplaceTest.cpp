/*
 * Makes each step of replacing a file fail in turn and checks that the old bytes survive and no
 * temporary file stays behind. TFailingFileSystem hands its calls on to the real disk except at
 * the step given by the test parameter, and TFileSystemOverride puts it in force for one scope.
 * TConfigFile then writes through it, and its error has to name the file and the reason that
 * belongs to the errno set by the failing step. The failing object has to be declared before the
 * override, so that the override ends first.
 */
#include "tests/config/TestSupport.h"
#include "config/U_ConfigFile.h"
#include "config/U_FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

enum class TStep { Create, Write, Attributes, Rename };

// The disk, except that one step of the replacement fails with the error a real disk would give
// there. A failing write leaves half the bytes in the temporary file, as a full disk would.
class TFailingFileSystem : public TFileSystem {
public:
  explicit TFailingFileSystem(TStep Failing) : FFailing(Failing) {}

  bool CreateTempFile(const std::string& Target, std::string& TempName) override {
    if (FFailing != TStep::Create)
      return TFileSystem::CreateTempFile(Target, TempName);
    // Created, but the permission bits could not be set: the file exists and must go again.
    TFileSystem::CreateTempFile(Target, TempName);
    // The error number is set after the real call, which may change errno itself.
    return Fail(EPERM);
  }
  bool WriteAll(const std::string& FileName, const std::string& Bytes) override {
    if (FFailing != TStep::Write)
      return TFileSystem::WriteAll(FileName, Bytes);
    TFileSystem::WriteAll(FileName, Bytes.substr(0, Bytes.size() / 2));
    return Fail(ENOSPC);
  }
  bool TakeOverAttributes(const std::string& Target, const std::string& TempName) override {
    return FFailing == TStep::Attributes ? Fail(EPERM)
                                         : TFileSystem::TakeOverAttributes(Target, TempName);
  }
  bool Rename(const std::string& From, const std::string& To) override {
    // The temporary file is complete by now, so this case shows that even a finished one is
    // removed.
    return FFailing == TStep::Rename ? Fail(EROFS) : TFileSystem::Rename(From, To);
  }

  // The reason the write error gives for the failing step.
  std::string Reason() const {
    // Create and Attributes share a text because both fail with EPERM; Write gives ENOSPC and
    // Rename EROFS.
    return FFailing == TStep::Create || FFailing == TStep::Attributes ? "keine Berechtigung"
           : FFailing == TStep::Write ? "kein Platz mehr auf dem Datenträger"
                                      : "das Dateisystem ist schreibgeschützt";
  }

private:
  static bool Fail(int Error) {
    errno = Error;
    return false;
  }

  TStep FFailing;
};

void PrintTo(TStep Step, std::ostream* Out) {
  *Out << (Step == TStep::Create       ? "create"
           : Step == TStep::Write      ? "write"
           : Step == TStep::Attributes ? "attributes"
                                       : "rename");
}

class AtomicReplaceTest : public testing::TestWithParam<TStep> {};

// The comment and the CR LF line ends would reveal a file that was rewritten in another form.
// EndCross is missing on purpose, so that reading it later calls for a write.
const std::string OldContent = "; keep me\r\n[Zeichen]\r\nStartCross=[\r\n";

TEST_P(AtomicReplaceTest, FailingStepLeavesTheOldFile) {
  TTempDir dir;
  const std::string fileName = dir.File("kreuzform.ini");
  WriteBytes(fileName, OldContent);
  TFailingFileSystem failing(GetParam());
  TFileSystemOverride useFailing(failing);
  TConfigFile config(fileName);
  config.WriteDefaults = true;
  const std::string message =
      "nach " + fileName + " kann nicht geschrieben werden: " + failing.Reason();
  ExpectError([&] { config.WriteString("Zeichen", "EndCross", "]"); }, message);
  EXPECT_EQ(ReadBytes(fileName), OldContent);
  // EntryNames puts a blank after each name, so this text means one entry and no leftover
  // temporary file.
  EXPECT_EQ(dir.EntryNames(), "kreuzform.ini ");
  // The failed write is not remembered: the object reads what the file holds.
  EXPECT_EQ(config.ReadString("Zeichen", "StartCross", "?"), "[");
  // With WriteDefaults a missing key makes the read write its default, which fails in the same
  // way. Had the object kept the failed EndCross, this read would find it and raise nothing.
  ExpectError([&] { config.ReadString("Zeichen", "EndCross", "]"); }, message);
  EXPECT_EQ(ReadBytes(fileName), OldContent);
}

TEST_P(AtomicReplaceTest, FailingStepCreatesNoFile) {
  TTempDir dir;
  TFailingFileSystem failing(GetParam());
  TFileSystemOverride useFailing(failing);
  TConfigFile config(dir.File("new.ini"));
  ExpectError([&] { config.WriteString("S", "k", "v"); },
              "nach " + dir.File("new.ini") +
                  " kann nicht geschrieben werden: " + failing.Reason());
  EXPECT_EQ(dir.EntryNames(), "");
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicReplaceTest,
                         testing::Values(TStep::Create, TStep::Write, TStep::Attributes,
                                         TStep::Rename));

TEST(FileSystemOverrideTest, DiskIsBackAfterTheOverride) {
  TTempDir dir;
  {
    TFailingFileSystem failing(TStep::Rename);
    TFileSystemOverride useFailing(failing);
    EXPECT_EQ(&FileSystem(), &failing);
  }
  // The failing object would refuse the rename here, so success shows that the real disk is in
  // force again.
  ReplaceFile(dir.File("t.ini"), "x");
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), "x");
  EXPECT_EQ(dir.EntryNames(), "t.ini ");
}

} // namespace
