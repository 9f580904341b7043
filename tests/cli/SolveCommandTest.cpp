// kreuzform-cli solve, run as a user would run it on puzzle files.
#include "CliRunner.h"

#include <string>
#include <vector>

namespace {

const char* const ReflectionRules = "[Regeln]\nC1=[[a]]=a\n";

// Three colours, exactly one of them: the worked solve of the window, in Latin-1 ("Gr\xfcn").
const char* const ColourPuzzle = "[specifications]\n0=a;Rot;\n1=b;Gr\xfcn;\n2=c;Blau;\n"
                                 "[functions]\n0=<1|{a}>;nur 1 aus {a};\n"
                                 "[conditions]\n0=0;3: 0 1 2;\n";

class SolveCommandTest : public CliTest {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("rules.ini", ReflectionRules);
    WriteFile("farben.ini", ColourPuzzle);
  }
};

TEST_F(SolveCommandTest, PrintsStatisticsSolutionTermAndOneRowPerSolution) {
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "farben.ini"});
  EXPECT_EQ(result.Out, "Schritte:\t3\n"
                        "Termlänge:\t21\n"
                        "Max.Termtiefe:\t2\n"
                        "Anzahl Terme mit max. Termtiefe:\t3\n"
                        "Lösungsterm:\t[[a]bc][[b]ac][[c]ab]\n"
                        "Anzahl Lösungen:\t3\n"
                        "Rot\nGrün\nBlau\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 0);
}

TEST_F(SolveCommandTest, TermOptionPrintsOnlyThePuzzleTerm) {
  const TCliResult result = Run({"solve", "--term", "farben.ini"});
  EXPECT_EQ(result.Out, "[[[[a]bc][a[b]c][ab[c]]]]\n");
  EXPECT_EQ(result.Status, 0);
}

// A missing puzzle file would read as one without entries and be solved as "Wahr".
TEST_F(SolveCommandTest, APuzzleFileMustExist) {
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "farbe.ini"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: " + PathOf("farbe.ini") + " ist nicht vorhanden\n");
}

struct TSolveCase {
  std::string Name;
  std::string Puzzle;
  std::string Rules;
  std::string LastLines;
};

class SolveResultTable : public SolveCommandTest, public testing::WithParamInterface<TSolveCase> {};

// "Wahr" counts every combination of the attributes, "Falsch" none.
TEST_P(SolveResultTable, EndsWithCountAndRows) {
  const TSolveCase& c = GetParam();
  WriteFile("case.ini", c.Puzzle);
  WriteFile("case-rules.ini", c.Rules);
  const TCliResult result = Run({"solve", "--rules", "case-rules.ini", "case.ini"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  ASSERT_GE(result.Out.size(), c.LastLines.size());
  EXPECT_EQ(result.Out.substr(result.Out.size() - c.LastLines.size()), c.LastLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolveResultTable,
    testing::Values(TSolveCase{"NoConditionIsTrue", "[specifications]\n0=a;Rot;\n1=b;Blau;\n", "",
                               "Lösungsterm:\t[]\nAnzahl Lösungen:\t4\nWahr\n"},
                    TSolveCase{
                        "EmptyTemplateIsFalse",
                        "[specifications]\n0=a;Rot;\n[functions]\n0=;leer;\n[conditions]\n0=0;\n",
                        "[Regeln]\nK=[a[]b]=\n", "Lösungsterm:\t\nAnzahl Lösungen:\t0\nFalsch\n"}),
    [](const testing::TestParamInfo<TSolveCase>& Info) { return Info.param.Name; });

struct TFailureCase {
  std::string Name;
  std::vector<std::string> Arguments;
  std::string ErrStart;
  int Status;
};

class SolveFailureTable : public SolveCommandTest,
                          public testing::WithParamInterface<TFailureCase> {};

TEST_P(SolveFailureTable, ReportsInGermanWithStatus) {
  const TFailureCase& c = GetParam();
  WriteFile("unbound.ini", "[specifications]\n0=a;Rot;\n[functions]\n0=[x];;\n"
                           "[conditions]\n0=0; -1;\n");
  const TCliResult result = Run(c.Arguments);
  EXPECT_EQ(result.Err.substr(0, c.ErrStart.size()), c.ErrStart);
  EXPECT_EQ(result.Status, c.Status);
  EXPECT_EQ(result.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolveFailureTable,
    testing::Values(
        TFailureCase{"NoPuzzleFile", {"solve"}, "kreuzform-cli: Genau eine Rätseldatei angeben", 1},
        TFailureCase{"TwoPuzzleFiles",
                     {"solve", "a.ini", "b.ini"},
                     "kreuzform-cli: Genau eine Rätseldatei angeben",
                     1},
        TFailureCase{"UnboundPlaceholder",
                     {"solve", "--rules", "rules.ini", "unbound.ini"},
                     "kreuzform-cli: Bedingung 1: Platzhalter \"x\"",
                     2}),
    [](const testing::TestParamInfo<TFailureCase>& Info) { return Info.param.Name; });

} // namespace
