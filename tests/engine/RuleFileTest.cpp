// Reading the rule file: cross characters with their defaults written back, and the rules in file
// order, each taken apart into name, pattern and replacement.
#include "TempFiles.h"
#include "U_FileUtils.h"
#include "U_IniFile.h"
#include "U_Term.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A temporary directory that also serves as the program directory, so the default rule file
// lands there and not beside the test program.
class RuleFileTest : public testing::Test {
protected:
  void SetUp() override { SetAppFileName(FDir.File("kreuzform-test")); }
  void TearDown() override { ClearAppPaths(); }

  std::string DefaultRuleFile() const { return FDir.File("kreuzform-test.ini"); }

  TTempDir FDir;
};

struct TRuleFileCase {
  std::string Text;
  char StartCross;
  char EndCross;
  std::vector<TPattern> Rules;
};

void PrintTo(const TRuleFileCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Text << '"';
}

// Name, pattern and replacement of every rule, in a form the test framework compares and prints.
std::vector<std::vector<std::string>> Fields(const std::vector<TPattern>& Rules) {
  std::vector<std::vector<std::string>> fields;
  for (const TPattern& rule : Rules) {
    fields.push_back({rule.Name, rule.Pattern, rule.Replacement});
  }
  return fields;
}

class RuleFileTable : public RuleFileTest, public testing::WithParamInterface<TRuleFileCase> {};

TEST_P(RuleFileTable, ReadsCrossCharactersAndRules) {
  const TRuleFileCase& c = GetParam();
  WriteBytes(DefaultRuleFile(), c.Text);
  TPatterns patterns;
  patterns.Rules.push_back({"Alt", "[a]", "a"});
  LoadPatterns(patterns);
  EXPECT_EQ(patterns.StartCross, c.StartCross);
  EXPECT_EQ(patterns.EndCross, c.EndCross);
  EXPECT_EQ(Fields(patterns.Rules), Fields(c.Rules));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFileTable,
    testing::Values(
        TRuleFileCase{"", '[', ']', {}},
        TRuleFileCase{"[Zeichen]\nStartCross=((\nEndCross=)>\n", '(', ')', {}},
        // an empty value names no character, so the default serves
        TRuleFileCase{"[Zeichen]\nStartCross=\nEndCross=\n", '[', ']', {}},
        TRuleFileCase{"[Regeln]\nC1=[[a]]=a\nC1=[a]=\n", '[', ']', {{"C1", "[[a]]", "a"}}},
        // the first line's value at the first line's place, under the name written last
        TRuleFileCase{"[Regeln]\nC1=[[a]]=a\nc1=[a]=\n", '[', ']', {{"c1", "[[a]]", "a"}}},
        TRuleFileCase{"[Regeln]\nX=\nY=[]\n", '[', ']', {{"Y", "[]", ""}}},
        TRuleFileCase{"[Regeln]\nC1 = [[a]] = a\n", '[', ']', {{"C1", "[[a]]", "a"}}},
        TRuleFileCase{"[Regeln]\nR=a=b=c\n", '[', ']', {{"R", "a", "b"}}},
        TRuleFileCase{"[Regeln]\nR=[a]\n", '[', ']', {{"R", "[a]", ""}}},
        TRuleFileCase{"[Regeln]\nZ=[[a]]=a\nB=[a[]b]=\nA=a[]b=[]\n",
                      '[',
                      ']',
                      {{"Z", "[[a]]", "a"}, {"B", "[a[]b]", ""}, {"A", "a[]b", "[]"}}},
        TRuleFileCase{"[Zeichen]\nStartCross=(\nEndCross=)\n[Regeln]\nT=(a)=a\n",
                      '(',
                      ')',
                      {{"T", "(a)", "a"}}},
        TRuleFileCase{"[Regeln]\nUmkehr\xe4=[[a]]=a\n", '[', ']', {{"Umkehr\xe4", "[[a]]", "a"}}}));

TEST_F(RuleFileTest, WithoutAFileOnlyTheCrossCharactersAreWritten) {
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_TRUE(patterns.Rules.empty());
  TIniFile file(DefaultRuleFile());
  EXPECT_EQ(file.ReadSections(), std::vector<std::string>{"Zeichen"});
  EXPECT_EQ(file.ReadString("Zeichen", "StartCross", ""), "[");
  EXPECT_EQ(file.ReadString("Zeichen", "EndCross", ""), "]");
}

TEST_F(RuleFileTest, PresentKeysAndTheRulesAreNeverRewritten) {
  const std::string text = "[Zeichen]\nStartCross=\nEndCross=)\n[Regeln]\nC1 = [[a]] = a\nX=\n";
  WriteBytes(DefaultRuleFile(), text);
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_EQ(ReadBytes(DefaultRuleFile()), text);
}

TEST_F(RuleFileTest, AMissingKeyIsAddedBesideTheRules) {
  WriteBytes(DefaultRuleFile(), "[Zeichen]\nEndCross=)\n[Regeln]\nC1=[[a]]=a\n");
  TPatterns patterns;
  LoadPatterns(patterns);
  TIniFile file(DefaultRuleFile());
  EXPECT_EQ(file.ReadString("Zeichen", "StartCross", ""), "[");
  EXPECT_EQ(file.ReadString("Zeichen", "EndCross", ""), ")");
  EXPECT_EQ(file.ReadSection("Regeln"), std::vector<std::string>{"C1"});
  EXPECT_EQ(file.ReadString("Regeln", "C1", ""), "[[a]]=a");
}

TEST_F(RuleFileTest, AnExplicitFileNameIsReadInsteadOfTheDefault) {
  const std::string other = FDir.File("andere.ini");
  WriteBytes(other, "[Regeln]\nC1=[[a]]=a\n");
  TPatterns patterns;
  LoadPatterns(patterns, other);
  EXPECT_EQ(Fields(patterns.Rules), Fields({{"C1", "[[a]]", "a"}}));
  EXPECT_FALSE(std::filesystem::exists(DefaultRuleFile()));
}

TEST_F(RuleFileTest, ABareFileNameLiesInTheProgramDirectory) {
  WriteBytes(FDir.File("regeln.ini"), "[Regeln]\nK=[]a=[]\n");
  TPatterns patterns;
  LoadPatterns(patterns, "regeln.ini");
  EXPECT_EQ(Fields(patterns.Rules), Fields({{"K", "[]a", "[]"}}));
}

} // namespace
