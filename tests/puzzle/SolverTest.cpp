#include "PuzzleTestData.h"
#include "TempFiles.h"
#include "U_Solver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace {

struct TReduceCase {
  std::string Name;
  std::string Term;
  std::string Reduced;
};

class Reduction : public testing::TestWithParam<TReduceCase> {};

TEST_P(Reduction, PutsUniqueCrossesFirstAndKeepsTheRest) {
  EXPECT_EQ(ReduceSolutionTerm(GetParam().Term), GetParam().Reduced);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, Reduction,
    testing::Values(TReduceCase{"AllUnique", "[[a]bc][[b]ac][[c]ab]", "[[a]bc][[b]ac][[c]ab]"},
                    TReduceCase{"SharedLetterCrossKept", "[[a][b]][[a]c]", "[[a][b]][[a]c]"},
                    TReduceCase{"CrossWithOnlySharedLettersKept", "[[a][y]][[b][x]][[a][x]]",
                                "[[a][y]][[b][x]][[a][x]]"},
                    TReduceCase{"UniqueCrossMovesToFront", "[[a]c][[a][b]]", "[[a][b]][[a]c]"},
                    TReduceCase{"NoUniqueCross", "[[a][b]][[b][c]][[c][a]]",
                                "[[a][b]][[b][c]][[c][a]]"},
                    TReduceCase{"SingleOpeningCross", "[a][b]", "[a][b]"},
                    TReduceCase{"ThreeOpeningCrosses", "[[[a]]]", "[[[a]]]"},
                    TReduceCase{"Empty", "", ""}, TReduceCase{"EmptyCross", "[]", "[]"},
                    TReduceCase{"TextBeforeCrossGoesWithItTextAfterIsDropped", "[[a][b]]x[[c]]y",
                                "[[a][b]]x[[c]]"},
                    TReduceCase{"UnclosedCrossIsDropped", "[[a]b][[a]", "[[a]b]"}),
    [](const testing::TestParamInfo<TReduceCase>& Info) { return Info.param.Name; });

TEST(Solver, NamesByLetterTakesLaterRowsAndSkipsEmptyLetters) {
  const TNamesByLetter names =
      NamesByLetter({{"a", "Rot"}, {"", "Niemand"}, {"b", Gruen}, {"a", "Rosa"}, {"cx", "Blau"}});
  EXPECT_EQ(names['a'], "Rosa");
  EXPECT_EQ(names['b'], Gruen);
  EXPECT_EQ(names['c'], "Blau");
  EXPECT_EQ(names['x'], "");
  EXPECT_EQ(names[0], "");
}

const TNamesByLetter Colours = NamesByLetter({{"a", "Rot"}, {"b", Gruen}, {"c", "Blau"}});

struct TRowsCase {
  std::string Name;
  std::string Term;
  TSolutionRows Rows;
};

class SolutionRows : public testing::TestWithParam<TRowsCase> {};

TEST_P(SolutionRows, ReadOneRowPerSolutionCross) {
  TSolutionRows rows = {{"alt", "alt"}, {"alt"}};
  ReadSolutionRows(GetParam().Term, Colours, rows);
  EXPECT_EQ(rows, GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, SolutionRows,
    testing::Values(
        TRowsCase{"FalseTerm", "", {{"Falsch"}}}, TRowsCase{"TrueTerm", "[]", {{"Wahr"}}},
        TRowsCase{"AllFalseIsOneEmptyRow", "[ab]", {{}}},
        TRowsCase{"AllFalseKeepsItsOwnRow", "[[a]b][ab][[b]a]", {{"Rot"}, {}, {Gruen}}},
        TRowsCase{"TwoSolutions", "[[a]b][[b]a]", {{"Rot"}, {Gruen}}},
        TRowsCase{"LettersInOneMember", "[[ab]]", {{"Rot", Gruen}}},
        TRowsCase{"RowsOfDifferentLength", "[[a][b]c][[c]]", {{"Rot", Gruen}, {"Blau"}}},
        TRowsCase{"EmptySolutionCrossIsARow", "[][[a]]", {{}, {"Rot"}}},
        TRowsCase{"UnnamedFirstMemberKeepsItsRow", "[[x]a][[b]]", {{""}, {Gruen}}},
        TRowsCase{"WorkedExample", "[[a]bc][[b]ac][[c]ab]", {{"Rot"}, {Gruen}, {"Blau"}}}),
    [](const testing::TestParamInfo<TRowsCase>& Info) { return Info.param.Name; });

struct TRowsErrorCase {
  std::string Name;
  std::string Term;
  std::string Message;
  TSolutionRows RowsSoFar;
};

class SolutionRowsError : public testing::TestWithParam<TRowsErrorCase> {};

TEST_P(SolutionRowsError, NamesCharacterAndPositionAndKeepsRowsSoFar) {
  TSolutionRows rows;
  try {
    ReadSolutionRows(GetParam().Term, Colours, rows);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
  EXPECT_EQ(rows, GetParam().RowsSoFar);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, SolutionRowsError,
    testing::Values(
        TRowsErrorCase{"LetterOutside", "a", "Ungültiges Zeichen \"a\" an Position 1 in: a", {}},
        TRowsErrorCase{"TextAfterSolution",
                       "[[a]]x",
                       "Ungültiges Zeichen \"x\" an Position 6 in: [[a]]x",
                       {{"Rot"}}},
        TRowsErrorCase{
            "CrossInMember", "[[[a]]]", "Ungültiges Zeichen \"[\" an Position 3 in: [[[a]]]", {{}}},
        TRowsErrorCase{"CloseOutside", "]", "Ungültiges Zeichen \"]\" an Position 1 in: ]", {}},
        TRowsErrorCase{"Latin1ShownAsUtf8",
                       "[[\xE4]]\xFC",
                       "Ungültiges Zeichen \"ü\" an Position 6 in: [[ä]]ü",
                       {{""}}}),
    [](const testing::TestParamInfo<TRowsErrorCase>& Info) { return Info.param.Name; });

TEST(Solver, SolutionCountIsZeroForFalseAllCombinationsForTrueElseRows) {
  const std::vector<std::tuple<std::string, std::size_t, std::size_t, std::string>> cases = {
      {"", 1, 3, "0"},
      {"[]", 1, 3, "8"},
      {"[]", 1, 52, "4503599627370496"},
      {"[]", 1, 100, "1267650600228229401496703205376"},
      {"[ab]", 1, 3, "1"},
      {"[[a]b][[b]a]", 2, 3, "2"}};
  for (const auto& [term, rowCount, attributeRows, count] : cases) {
    EXPECT_EQ(SolutionCount(term, rowCount, attributeRows), count) << term;
  }
}

// A puzzle solved with a rule file of its own in a temporary directory.
class Solve : public testing::Test {
protected:
  TTempDir Dir;
  TTransformOptions Options;

  void SetUp() override {
    Options.RuleFileName = Dir.File("regeln.ini");
    WriteBytes(Options.RuleFileName, "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nC1=[[a]]=a\n");
  }
};

struct TStep {
  std::string Label;
  std::string Term;
  int MaxDepth;
  int CountAtMaxDepth;
  bool operator==(const TStep&) const = default;
};

void PrintTo(const TStep& Step, std::ostream* Out) {
  *Out << Step.Label << " " << Step.Term << " " << Step.MaxDepth << " " << Step.CountAtMaxDepth;
}

TEST_F(Solve, WorkedExampleReportsStepsAndFindsThreeSolutions) {
  const TPuzzle puzzle = ColourPuzzle({{"<1|{a}>", "nur 1 aus {a}", {{'a', {0, 1, 2}}}}});
  std::string started;
  std::vector<TStep> steps;
  TSolveEvents events;
  events.OnStart = [&](const std::string& Term) { started = Term; };
  events.OnStep = [&](const std::string& Label, const std::string& Term, int MaxDepth,
                      int CountAtMaxDepth) {
    steps.push_back({Label, Term, MaxDepth, CountAtMaxDepth});
  };
  const std::string solution = SolvePuzzle(puzzle, events, Options);

  EXPECT_EQ(started, "[[[[a]bc][a[b]c][ab[c]]]]");
  EXPECT_EQ(started.size(), 25u);
  const std::vector<TStep> expectedSteps = {{"2 * C5", "[[[[a]bc][[b]ac][[c]ab]]]", 4, 1},
                                            {"C1", "[[a]bc][[b]ac][[c]ab]", 4, 1},
                                            {"Ende", "[[a]bc][[b]ac][[c]ab]", 2, 3}};
  EXPECT_EQ(steps, expectedSteps);
  EXPECT_EQ(solution, "[[a]bc][[b]ac][[c]ab]");

  TSolutionRows rows;
  ReadSolutionRows(solution, NamesByLetter(puzzle.Attributes), rows);
  EXPECT_EQ(rows, (TSolutionRows{{"Rot"}, {Gruen}, {"Blau"}}));
  EXPECT_EQ(SolutionCount(solution, rows.size(), puzzle.Attributes.size()), "3");
}

TEST_F(Solve, UnboundPlaceholderEndsBeforeTheTransformation) {
  bool started = false;
  TSolveEvents events;
  events.OnStart = [&](const std::string&) { started = true; };
  EXPECT_THROW(SolvePuzzle(ColourPuzzle({{"[x]", "", {}}}), events, Options), std::runtime_error);
  EXPECT_FALSE(started);
}

TEST_F(Solve, StopCheckEndsTheRun) {
  Options.StopRequested = [] { return true; };
  try {
    SolvePuzzle(ColourPuzzle({{"[x][y]", "", {{'x', {0}}, {'y', {1}}}}}), {}, Options);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Umformung abgebrochen");
  }
}

} // namespace
