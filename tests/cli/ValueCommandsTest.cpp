// kreuzform-cli table, equal and rules, run as a user would run them.
#include "tests/cli/CliRunner.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One sound rule that closes its enclosing cross, one unsound rule, and one that is sound only
// while nothing marked stands in front of it inside its cross.
const char* const MixedRules = "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n"
                               "C1=[[a]]b]=ab]\nX=[a]=a\nR=a][a]=a]\n";
// Without a [Zeichen] section the default cross characters apply, so the SoundRules case also
// shows that such a file is read with "[" and "]".
const char* const SoundRules = "[Regeln]\nC1=[[a]]=a\nC3=a[]b=[]\n";
// A file with no [Regeln] section: the command says that there are no rules and still ends with
// status 0.
const char* const NoRules = "[Zeichen]\nStartCross=[\nEndCross=]\n";

struct TValueCommandCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and consist
  // of letters, digits and underscores only.
  std::string Name;
  std::vector<std::string> Arguments;
  std::string Out;
  std::string Err;
  // 0 is a result or a "yes", 2 a term that is refused. 1 is shared by a "no" and a wrong call:
  // the "no" stands in Out with Err empty, the wrong call leaves Out empty and puts its message
  // and the usage line in Err.
  int Status;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the bytes of the struct.
void PrintTo(const TValueCommandCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ValueCommands : public CliTest, public testing::WithParamInterface<TValueCommandCase> {
protected:
  // The override replaces the setup of CliTest, so it has to call that first. Every case gets
  // freshly written rule files and depends on no other case.
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("mixed.ini", MixedRules);
    WriteFile("sound.ini", SoundRules);
    WriteFile("none.ini", NoRules);
  }
};

TEST_P(ValueCommands, WriteTheAnswerAndItsStatus) {
  const TValueCommandCase& c = GetParam();
  const TCliResult result = Run(c.Arguments);
  EXPECT_EQ(result.Out, c.Out);
  EXPECT_EQ(result.Err, c.Err);
  EXPECT_EQ(result.Status, c.Status);
}

// Expected values follow from three rules: the empty term is 0, terms side by side are joined by
// "or", and a cross negates its content. So "[a]b" is 0 only for a=1 b=0. Table rows count upwards
// in binary with the first variable as the highest digit. Rule R is checked with an x for what may
// stand in front inside the cross: for a=0 x=1, [xa][a] is 0 or 1, thus 1, while [xa] is 0. With
// x=0 both sides would be [a], and the difference would stay hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueCommands,
    testing::Values(
        TValueCommandCase{"TableOfAnImplication",
                          {"table", "[a]b"},
                          "a\tb\tWert\n0\t0\t1\n0\t1\t1\n1\t0\t0\n1\t1\t1\n",
                          "",
                          0},
        TValueCommandCase{"TableWithABlankAndADigit",
                          {"table", "[ 1]"},
                          "\u2423\t1\tWert\n0\t0\t1\n0\t1\t0\n1\t0\t0\n1\t1\t0\n",
                          "",
                          0},
        TValueCommandCase{"TableOfTheEmptyTerm", {"table", ""}, "Wert\n0\n", "", 0},
        TValueCommandCase{
            "TableOfALatin1Variable", {"table", "[\u00e4]"}, "\u00e4\tWert\n0\t1\n1\t0\n", "", 0},
        TValueCommandCase{"TableRefusesThirteenVariables",
                          {"table", "abcdefghijklm"},
                          "",
                          "kreuzform-cli: Der Term hat 13 Variablen; eine Wertetabelle zeigt "
                          "höchstens 12\n",
                          2},
        TValueCommandCase{
            "TableRefusesAnUnbalancedTerm",
            {"table", "[a"},
            "",
            "kreuzform-cli: Der Term ist nicht ausgeglichen: ein Kreuz bleibt offen\n",
            2},
        TValueCommandCase{"TableWithoutATerm",
                          {"table"},
                          "",
                          "kreuzform-cli: Genau einen TERM angeben\n"
                          "Aufruf: kreuzform-cli table TERM\n",
                          1},
        TValueCommandCase{"EqualTerms", {"equal", "[[a]]", "a"}, "gleich\n", "", 0},
        TValueCommandCase{"DifferentTerms",
                          {"equal", "[[a]b]", "[[a]b]c"},
                          "verschieden bei a=0 b=0 c=1: erster Term 0, zweiter Term 1\n",
                          "",
                          1},
        TValueCommandCase{"DifferentTermsWithoutVariables",
                          {"equal", "", "[]"},
                          "verschieden: erster Term 0, zweiter Term 1\n",
                          "",
                          1},
        TValueCommandCase{"EqualWithOneTerm",
                          {"equal", "a"},
                          "",
                          "kreuzform-cli: Genau zwei Terme angeben\n"
                          "Aufruf: kreuzform-cli equal TERM1 TERM2\n",
                          1},
        TValueCommandCase{"RulesWithUnsoundOnes",
                          {"rules", "--rules", "mixed.ini"},
                          "C1\t[[a]]b]=ab]\tgültig\n"
                          "X\t[a]=a\tungültig bei a=0: Muster 1, Ersatz 0\n"
                          "R\ta][a]=a]\tungültig bei a=0 x=1: Muster 1, Ersatz 0 (geprüft als "
                          "[xa][a] = [xa])\n",
                          "",
                          1},
        TValueCommandCase{"SoundRules",
                          {"rules", "--rules=sound.ini"},
                          "C1\t[[a]]=a\tgültig\nC3\ta[]b=[]\tgültig\n",
                          "",
                          0},
        TValueCommandCase{"NoRules",
                          {"rules", "--rules", "none.ini"},
                          "Die Regeldatei enthält keine Regeln\n",
                          "",
                          0},
        TValueCommandCase{"RulesWithAnOperand",
                          {"rules", "sound.ini"},
                          "",
                          "kreuzform-cli: Unerwartetes Argument sound.ini\n"
                          "Aufruf: kreuzform-cli rules [--rules DATEI]\n",
                          1}),
    [](const testing::TestParamInfo<TValueCommandCase>& Info) { return Info.param.Name; });

using ValueCommandTest = CliTest;

// A "no" whose answer could not be written is no answer: the failed output decides the status.
TEST_F(ValueCommandTest, UnwrittenDifferenceIsAFailure) {
  // "a" and "[a]" differ already at a=0 (0 against 1), so with a writable output this call would
  // end with status 1. The 2 can only come from the failed write.
  const TCliResult result = RunOntoFullDisk({"equal", "a", "[a]"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Err, "kreuzform-cli: Die Ausgabe kann nicht geschrieben werden\n");
}

TEST_F(ValueCommandTest, ShippedRulesAreSound) {
  // The command works on a copy in the temporary directory; the shipped file itself is only read.
  WriteFile("kreuzform.ini", ReadBytes(KF_SHIPPED_RULE_FILE));
  const TCliResult result = Run({"rules", "--rules", "kreuzform.ini"});
  // An unsound rule gives status 1 and its counterexample in Out, so both streams are shown on
  // failure. The test goes on, and the loop below names each offending line.
  EXPECT_EQ(result.Status, 0) << result.Out << result.Err;
  std::istringstream lines(result.Out);
  int ruleCount = 0;
  for (std::string line; std::getline(lines, line); ++ruleCount) {
    // The tab is part of the check, because "ungültig" ends in "gültig" too.
    EXPECT_TRUE(line.ends_with("\tgültig")) << line;
  }
  // Without any output the loop would check nothing and the test would pass.
  EXPECT_GT(ruleCount, 0);
}

} // namespace
