// kreuzform-cli transform --export onto what is not a plain file of one name: a pipe or a device
// is refused and stays what it was, and a file with a second name changes under both.
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Exported = "Eingabe\t[[a]]\nC1\ta\nEnde\ta\n";

class ExportTargetTest : public CliTest {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("rules.ini", "[Regeln]\nC1=[[a]]=a\n");
  }

  TCliResult Export(const std::string& Target) const {
    return Run({"transform", "--rules", "rules.ini", "--export", Target, "[[a]]"});
  }

  void ExpectRefused(const TCliResult& Result, const std::string& Target,
                     const std::string& Reason) const {
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err,
              "kreuzform-cli: nach " + Target + " kann nicht geschrieben werden: " + Reason + "\n");
  }
};

TEST_F(ExportTargetTest, APipeIsRefusedAndStays) {
  ASSERT_EQ(::mkfifo(PathOf("pipe.txt").c_str(), 0600), 0);
  ExpectRefused(Export("pipe.txt"), "pipe.txt",
                "der Name gehört einer benannten Pipe, nicht einer Datei");
  EXPECT_TRUE(fs::is_fifo(PathOf("pipe.txt")));
}

// The superuser gets a device node of the test's own, so that a fault could never replace
// /dev/null; anybody else aims a link at /dev/null, which they may not replace.
TEST_F(ExportTargetTest, ADeviceIsRefusedAndStays) {
  if (::geteuid() == 0)
    ASSERT_EQ(::mknod(PathOf("geraet.txt").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  else
    fs::create_symlink("/dev/null", PathOf("geraet.txt"));
  ExpectRefused(Export("geraet.txt"), "geraet.txt",
                "der Name gehört einem Gerät, nicht einer Datei");
  EXPECT_TRUE(fs::is_character_file(PathOf("geraet.txt")));
}

TEST_F(ExportTargetTest, AFileWithASecondNameChangesUnderBoth) {
  WriteFile("umformung.txt", "alt\n");
  fs::create_hard_link(PathOf("umformung.txt"), PathOf("zweitname.txt"));
  const TCliResult result = Export("umformung.txt");
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(ReadFile("umformung.txt"), Exported);
  EXPECT_EQ(ReadFile("zweitname.txt"), Exported);
  EXPECT_EQ(fs::hard_link_count(PathOf("umformung.txt")), 2u);
}

} // namespace
