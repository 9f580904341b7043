// The puzzle file and the rule file as other editors write them, through kreuzform-cli: each
// solves or checks as its original with LF line ends, or the run is refused with exit status 2 and
// a message naming the file.
#include "tests/cli/CliRunner.h"
#include "tests/support/FileVariants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FileVariantCommand : public CliTest, public testing::WithParamInterface<TFileVariant> {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("regeln.ini", OriginalRules);
    WriteFile("original.ini", OriginalPuzzle);
  }

  // Writes the variant of Original and runs the command on it and on the original file.
  void ExpectAsOriginal(const std::string& Original, const std::vector<std::string>& OnVariant,
                        const std::vector<std::string>& OnOriginal) const {
    WriteFile(GetParam().FileName, GetParam().Bytes(Original));
    const TCliResult read = Run(OnVariant);
    if (!GetParam().Refusal.empty()) {
      EXPECT_EQ(read.Status, 2);
      EXPECT_EQ(read.Out, "");
      EXPECT_NE(read.Err.find(GetParam().Refusal), std::string::npos) << read.Err;
      EXPECT_NE(read.Err.find(PathOf(GetParam().ShownName)), std::string::npos) << read.Err;
      return;
    }
    const TCliResult original = Run(OnOriginal);
    ASSERT_EQ(original.Err, "");
    EXPECT_EQ(read.Out, original.Out);
    EXPECT_EQ(read.Err, "");
    EXPECT_EQ(read.Status, original.Status);
  }
};

TEST_P(FileVariantCommand, SolvedAsAPuzzle) {
  ExpectAsOriginal(OriginalPuzzle, {"solve", "--rules", "regeln.ini", GetParam().FileName},
                   {"solve", "--rules", "regeln.ini", "original.ini"});
}

TEST_P(FileVariantCommand, CheckedAsARuleFile) {
  ExpectAsOriginal(OriginalRules, {"rules", "--rules", GetParam().FileName},
                   {"rules", "--rules", "regeln.ini"});
}

TEST_P(FileVariantCommand, UsedAsTheRuleFileOfASolve) {
  ExpectAsOriginal(OriginalRules, {"solve", "--rules", GetParam().FileName, "original.ini"},
                   {"solve", "--rules", "regeln.ini", "original.ini"});
}

INSTANTIATE_TEST_SUITE_P(Files, FileVariantCommand, testing::ValuesIn(FileVariants()),
                         [](const testing::TestParamInfo<TFileVariant>& Info) {
                           return FileVariantName(Info.param);
                         });

// The original's answer, so that a variant read as the original cannot pass by both being wrong.
TEST_F(CliTest, TheOriginalPuzzleHasTwoSolutions) {
  WriteFile("regeln.ini", OriginalRules);
  WriteFile("original.ini", OriginalPuzzle);
  const TCliResult result = Run({"solve", "--rules", "regeln.ini", "original.ini"});
  EXPECT_NE(result.Out.find("Anzahl Lösungen:\t2\nGrün\nBlau\n"), std::string::npos) << result.Out;
  EXPECT_EQ(result.Status, 0);
}

} // namespace
