// Which rule file a program uses: the one beside it, or for an installed program the user's copy
// in the XDG config folder, made from the shipped one on first use.
#include "config/U_FileUtils.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class TEnvironmentVariable {
public:
  // The old value is copied into a string before Set runs, because the pointer from getenv may no
  // longer be valid once the variable is changed. A variable that was not set leaves FOld empty,
  // so the destructor removes it again instead of leaving an empty value behind.
  TEnvironmentVariable(const char* Name, const std::optional<std::string>& Value) : FName(Name) {
    if (const char* old = std::getenv(Name))
      FOld = old;
    Set(Value);
  }
  ~TEnvironmentVariable() { Set(FOld); }
  // A copy would put the old value back at its own end, while the first object is still meant to
  // hold the test's value.
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
  // Only the pointer is kept, so the name has to outlive the object; the tests pass string
  // literals.
  const char* FName;
  std::optional<std::string> FOld;

  // No value and an empty value are different things here: std::nullopt removes the variable, ""
  // sets it to nothing. The cases ConfigHomeUnset and ConfigHomeEmpty depend on that.
  void Set(const std::optional<std::string>& Value) const {
    if (Value)
      setenv(FName, Value->c_str(), 1);
    else
      unsetenv(FName);
  }
};

const char* const ShippedRules = "[Regeln]\nC1=[[a]]=a\n";

// An installed layout in a temporary folder: root/usr/bin/kreuzform and, unless told otherwise,
// root/usr/share/kreuzform/kreuzform.ini.
class AppIniFileTest : public testing::Test {
protected:
  // Only folders are made. The program file itself is just a name, and the shipped file appears
  // when a test calls Ship(), so a test without that call runs with an empty share folder.
  void SetUp() override {
    std::filesystem::create_directories(FRoot.File("usr/bin"));
    std::filesystem::create_directories(FRoot.File("usr/share/kreuzform"));
    std::filesystem::create_directories(FRoot.File("home"));
    SetAppFileName(FRoot.File("usr/bin/kreuzform"));
  }
  // The program's path outlives the fixture object, so it is cleared before the next test.
  void TearDown() override { ClearAppPaths(); }

  void Ship() const { WriteBytes(Shipped(), ShippedRules); }
  std::string Beside() const { return FRoot.File("usr/bin/kreuzform.ini"); }
  std::string Shipped() const { return FRoot.File("usr/share/kreuzform/kreuzform.ini"); }
  std::string Home() const { return FRoot.File("home"); }

  TTempDir FRoot;
};

TEST_F(AppIniFileTest, FileBesideTheProgramWinsOverEverythingElse) {
  Ship();
  WriteBytes(Beside(), "[Regeln]\n");
  // HOME points into the temporary folder, so the test can look there for a user's copy that
  // should not have been started.
  const TEnvironmentVariable home("HOME", Home());
  EXPECT_EQ(AppIniFile(), Beside());
  EXPECT_FALSE(std::filesystem::exists(Home() + "/.config"));
}

TEST_F(AppIniFileTest, WithoutShippedFileTheNameBesideTheProgramStays) {
  const TEnvironmentVariable home("HOME", Home());
  // Nothing has been written at Beside(): the result is the name of a file that does not exist
  // yet.
  EXPECT_EQ(AppIniFile(), Beside());
  EXPECT_FALSE(std::filesystem::exists(Home() + "/.config"));
}

struct TConfigDirCase {
  std::string Name;
  std::optional<std::string> XdgConfigHome; // "{ROOT}" stands for the temporary folder
  std::string Expected;                     // below the temporary folder
};

void PrintTo(const TConfigDirCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class UserCopyTest : public AppIniFileTest, public testing::WithParamInterface<TConfigDirCase> {};

TEST_P(UserCopyTest, InstalledProgramMakesTheUsersCopyFromTheShippedOne) {
  Ship();
  const TConfigDirCase& c = GetParam();
  std::optional<std::string> xdg = c.XdgConfigHome;
  // The case table can't know the folder of the running test, so the placeholder's 6 characters
  // are cut off and the real path is put in front. "{ROOT}xdg" becomes Path() + "xdg"; no slash is
  // added, so Path() has to end in one. A plain "xdg" stays relative.
  if (xdg && xdg->starts_with("{ROOT}"))
    xdg = FRoot.Path() + xdg->substr(6);
  const TEnvironmentVariable home("HOME", Home());
  const TEnvironmentVariable configHome("XDG_CONFIG_HOME", xdg);
  const std::string expected = FRoot.File(c.Expected);
  EXPECT_EQ(AppIniFile(), expected);
  EXPECT_EQ(ReadBytes(expected), ShippedRules);
  // The copy belongs in the user's folder alone; a file beside the program would win on the next
  // call.
  EXPECT_FALSE(std::filesystem::exists(Beside()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserCopyTest,
    testing::Values(TConfigDirCase{"ConfigHomeSet", "{ROOT}xdg", "xdg/kreuzform/kreuzform.ini"},
                    TConfigDirCase{"ConfigHomeUnset", std::nullopt,
                                   "home/.config/kreuzform/kreuzform.ini"},
                    TConfigDirCase{"ConfigHomeEmpty", "", "home/.config/kreuzform/kreuzform.ini"},
                    TConfigDirCase{"ConfigHomeRelativeIsIgnored", "xdg",
                                   "home/.config/kreuzform/kreuzform.ini"}),
    [](const testing::TestParamInfo<TConfigDirCase>& Info) { return Info.param.Name; });

TEST_F(AppIniFileTest, UsersOwnCopyIsNeverReplaced) {
  Ship();
  const TEnvironmentVariable home("HOME", Home());
  const TEnvironmentVariable configHome("XDG_CONFIG_HOME", std::nullopt);
  const std::string userCopy = Home() + "/.config/kreuzform/kreuzform.ini";
  std::filesystem::create_directories(Home() + "/.config/kreuzform");
  // The content differs from ShippedRules, so a copy made over it would show.
  WriteBytes(userCopy, "[Regeln]\nMeine=a=b\n");
  EXPECT_EQ(AppIniFile(), userCopy);
  EXPECT_EQ(ReadBytes(userCopy), "[Regeln]\nMeine=a=b\n");
}

TEST_F(AppIniFileTest, WithoutAnyConfigFolderTheShippedFileIsRead) {
  Ship();
  const TEnvironmentVariable home("HOME", std::nullopt);
  const TEnvironmentVariable configHome("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(AppIniFile(), Shipped());
}

TEST_F(AppIniFileTest, UnwritableConfigFolderIsReportedAndLeavesNoFile) {
  Ship();
  WriteBytes(Home() + "/blocker", ""); // a file where the folder would have to be
  // Creating a folder below a regular file fails whatever rights the user running the tests has,
  // which removed permission bits would not ensure.
  const TEnvironmentVariable configHome("XDG_CONFIG_HOME", Home() + "/blocker");
  try {
    AppIniFile();
    // FAIL leaves the test at once, so the last check is reached only after the expected error.
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_EQ(std::string(Error.what()),
              "Der Ordner " + Home() + "/blocker/kreuzform kann nicht angelegt werden");
  }
  EXPECT_EQ(ReadBytes(Home() + "/blocker"), "");
}

} // namespace
