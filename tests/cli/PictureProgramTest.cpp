// kreuzform-cli loads no Qt: pictures are drawn by kreuzform-picture, which it starts for them,
// beside itself or where the installation puts it, with the rule file of kreuzform-cli's folder.
#include "tests/cli/CliRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Its first rule gives every derivation of "[[q]]" a row labelled "Zz".
const char* const RuleFileText = "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nZz=[[a]]=a\n";

class PictureProgramTest : public CliTest {
protected:
  // kreuzform-cli copied into bin/ of the temporary directory, with its own rule file.
  std::string CopiedCli() const {
    std::filesystem::create_directories(PathOf("bin"));
    const std::string program = PathOf("bin/kreuzform-cli");
    std::filesystem::copy_file(KREUZFORM_CLI, program);
    WriteFile("bin/kreuzform.ini", RuleFileText);
    return program;
  }
};

TEST_F(PictureProgramTest, OnlyThePictureProgramLoadsQt) {
  const TCliResult cli = Run({KREUZFORM_CLI}, "", "ldd");
  ASSERT_EQ(cli.Status, 0) << cli.Err;
  EXPECT_NE(cli.Out.find("libstdc++"), std::string::npos) << cli.Out;
  EXPECT_EQ(cli.Out.find("libQt"), std::string::npos) << cli.Out;
  const TCliResult picture = Run({KREUZFORM_PICTURE}, "", "ldd");
  EXPECT_NE(picture.Out.find("libQt6Gui"), std::string::npos) << picture.Out;
}

TEST_F(PictureProgramTest, VersionIsPrinted) {
  const TCliResult result = Run({"--version"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Out, std::string("kreuzform-cli ") + KF_VERSION + "\n");
  EXPECT_EQ(result.Err, "");
}

// Installed, kreuzform-picture lies in ../libexec/kreuzform/ of kreuzform-cli's folder; it reads
// the rule file kreuzform-cli would read, not one beside itself.
TEST_F(PictureProgramTest, InstalledPictureProgramDrawsWithTheRulesOfTheCli) {
  const std::string cli = CopiedCli();
  std::filesystem::create_directories(PathOf("libexec/kreuzform"));
  std::filesystem::create_symlink(KREUZFORM_PICTURE, PathOf("libexec/kreuzform/kreuzform-picture"));
  const TCliResult result = Run({"transform", "--export", "u.svg", "[[q]]"}, "", cli);
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_NE(ReadFile("u.svg").find(">Zz</text>"), std::string::npos);
}

TEST_F(PictureProgramTest, MissingPictureProgramIsReportedAndWritesNothing) {
  const std::string cli = CopiedCli();
  for (const std::string name : {"u.png", "u.tex"}) {
    const TCliResult result = Run({"transform", "--export", name, "[[q]]"}, "", cli);
    EXPECT_EQ(result.Status, 2);
    EXPECT_TRUE(result.Err.starts_with("kreuzform-cli: Bilder (.svg, .pdf, .png) und LaTeX (.tex) "
                                       "zeichnet das Programm "))
        << result.Err;
    EXPECT_NE(result.Err.find("libexec/kreuzform/kreuzform-picture"), std::string::npos)
        << result.Err;
    EXPECT_FALSE(std::filesystem::exists(PathOf(name)));
  }
  // The text form needs no picture program.
  EXPECT_EQ(Run({"transform", "--export", "u.txt", "[[q]]"}, "", cli).Status, 0);
  EXPECT_NE(ReadFile("u.txt").find("Zz\tq\n"), std::string::npos);
}

class DeepDerivations : public PictureProgramTest,
                        public testing::WithParamInterface<std::string> {};

// 10 000 nested crosses with the shipped rules: thousands of steps, gigabytes as a picture. The
// refusal comes after the first rows, says the size and leaves no file.
TEST_P(DeepDerivations, AreRefusedWithTheirSizeAndWriteNothing) {
  WriteFile("shipped.ini", ReadBytes(KF_SHIPPED_RULE_FILE));
  const std::string name = "umformung." + GetParam();
  const std::string term = std::string(10'000, '[') + std::string(10'000, ']');
  const TCliResult result = Run({"transform", "--rules", "shipped.ini", "--export", name, term});
  EXPECT_EQ(result.Status, 2);
  EXPECT_TRUE(result.Err.starts_with("kreuzform-cli: Die Umformung ist zu groß für ein "))
      << result.Err;
  EXPECT_NE(result.Err.find("Als Text (.txt)"), std::string::npos) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(PathOf(name)));
}

INSTANTIATE_TEST_SUITE_P(Formats, DeepDerivations, testing::Values("svg", "pdf", "png"));

} // namespace
