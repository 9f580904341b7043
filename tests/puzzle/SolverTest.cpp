#include "tests/puzzle/PuzzleTestData.h"
#include "tests/support/TempFiles.h"
#include "puzzle/U_SolutionSet.h"
#include "puzzle/U_Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace {

// Attributes named after their letters, in this row order.
std::vector<TPuzzleAttribute> LetterAttributes(const std::string& Letters) {
  std::vector<TPuzzleAttribute> attributes;
  for (char letter : Letters) {
    attributes.push_back({std::string(1, letter), std::string(1, letter)});
  }
  return attributes;
}

// Each listed solution as the letters of its true attributes, in row order.
std::vector<std::string> LetterRows(const std::vector<std::vector<int>>& Rows,
                                    const std::string& Letters) {
  std::vector<std::string> shown;
  for (const std::vector<int>& row : Rows) {
    std::string letters;
    for (int r : row) {
      letters += Letters[static_cast<std::size_t>(r)];
    }
    shown.push_back(letters);
  }
  return shown;
}

struct TCompletionCase {
  std::string Name;
  std::string Letters; // the attribute rows
  std::string Term;
  std::vector<std::string> Rows;
};

class Completion : public testing::TestWithParam<TCompletionCase> {};

// Every solution once, nothing else, true branch first in row order; the count is the number of
// rows when nothing is cut.
TEST_P(Completion, ListsEverySolutionOnce) {
  const TCompletionCase& c = GetParam();
  const TSolutionSet solutions =
      CompleteSolutions(c.Term, LetterAttributes(c.Letters), DefaultSolutionRowCap);
  EXPECT_EQ(LetterRows(solutions.Rows, c.Letters), c.Rows);
  EXPECT_EQ(solutions.Count, c.Rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Solver, Completion,
    testing::Values(
        // Crosses that name every attribute once are the solutions as they stand.
        TCompletionCase{"WorkedExample", "abc", "[[a]bc][[b]ac][[c]ab]", {"a", "b", "c"}},
        // "Regen => Schirm" and "Ausflug": each cross leaves one attribute free.
        TCompletionCase{"CrossesLeavingAttributesOut", "abc", "[[b][c]][[c]a]", {"abc", "bc", "c"}},
        TCompletionCase{
            "OverlappingCrossesGiveEachSolutionOnce", "ab", "[[a]][[b]]", {"ab", "a", "b"}},
        TCompletionCase{"DisjunctionInsideACross",
                        "abef",
                        "[[ae][bf]]",
                        {"abef", "abe", "abf", "ab", "aef", "af", "bef", "be", "ef"}},
        TCompletionCase{"CompleteCrossIsOneSolution", "abc", "[[a]bc]", {"a"}},
        TCompletionCase{"FreeAttributeDoubles", "abc", "[[a]b]", {"ac", "a"}},
        TCompletionCase{"EveryAttributeFalseIsAnEmptyRow", "ab", "[ab]", {""}},
        // An empty cross is marked, whatever stands beside it.
        TCompletionCase{"EmptyCrossMarksTheWholeTerm", "a", "[][[a]]", {"a", ""}},
        TCompletionCase{"UnmarkedTermHasNone", "ab", "", {}},
        TCompletionCase{"MarkedTermHasAll", "ab", "[]", {"ab", "a", "b", ""}},
        // A letter of no attribute, a blank or a brace copied from a template, is unmarked.
        TCompletionCase{"OtherCharactersAreUnmarked", "ab", "[[{a}]][[ b]x]", {"ab", "a", "b"}},
        TCompletionCase{"DeepNesting", "ab", "[[[[[[a]]]]]b]", {"a"}},
        // Rows and names follow the attribute rows, not the byte order of the letters.
        TCompletionCase{"RowOrderNotLetterOrder", "bAa", "[[a][A][b]][[A]ab]", {"bAa", "A"}}),
    [](const testing::TestParamInfo<TCompletionCase>& Info) { return Info.param.Name; });

TEST(Solver, CountIsExactWhenTheListIsCut) {
  std::string letters = "a";
  for (int row = 1; row <= 40; ++row) {
    letters += AttributeLetter(row);
  }
  const TSolutionSet solutions = CompleteSolutions("[[a]]", LetterAttributes(letters), 5);
  EXPECT_EQ(solutions.Count, std::uint64_t{1} << 40);
  // b to O free: all true first, then the last free attribute turns false.
  const std::vector<std::string> rows = LetterRows(solutions.Rows, letters);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], letters);
  EXPECT_EQ(rows[1], letters.substr(0, 40));
  EXPECT_EQ(rows[2], letters.substr(0, 39) + letters[40]);
  EXPECT_EQ(rows[4], letters.substr(0, 38) + letters.substr(39));
}

struct TCompletionError {
  std::string Name;
  std::string Letters;
  std::string Term;
  std::string Message;
};

class CompletionError : public testing::TestWithParam<TCompletionError> {};

TEST_P(CompletionError, IsGerman) {
  const TCompletionError& c = GetParam();
  try {
    CompleteSolutions(c.Term, LetterAttributes(c.Letters), 10);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), c.Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, CompletionError,
    testing::Values(
        TCompletionError{"ClosingWithoutOpening", "a", "[a]]",
                         "Der Term ist nicht ausgeglichen: das \"]\" an Stelle 4 schließt kein "
                         "offenes Kreuz"},
        TCompletionError{"CrossLeftOpen", "a", "[[a]",
                         "Der Term ist nicht ausgeglichen: ein Kreuz bleibt offen"},
        TCompletionError{"LetterTwice", "aba", "[a]",
                         "Merkmal 3: der Buchstabe \"a\" gehört schon Merkmal 1"}),
    [](const testing::TestParamInfo<TCompletionError>& Info) { return Info.param.Name; });

// "a and A, or b and B, or ...": in row order the diagram has to remember every earlier pair
// that might still hold, which doubles its nodes with every pair.
std::string PairsTerm(std::string& Letters) {
  std::string term;
  for (int row = 0; row < MaxAttributes; ++row) {
    Letters += AttributeLetter(row);
  }
  for (int row = 0; row < MaxAttributes / 2; ++row) {
    term += std::string("[[") + Letters[row] + "][" + Letters[row + MaxAttributes / 2] + "]]";
  }
  return term;
}

TEST(Solver, StopCheckEndsTheCompletion) {
  std::string letters;
  const std::string term = PairsTerm(letters);
  int polls = 0;
  try {
    CompleteSolutions(term, LetterAttributes(letters), 10, [&polls] { return ++polls == 2; });
    FAIL() << "no stop";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Umformung abgebrochen");
  }
  EXPECT_EQ(polls, 2);
}

// Far from a disjunction of solutions, the diagram outgrows its table; the counting search
// takes over and still counts exactly and lists in the same order: with a and A true the other
// fifty attributes are free, as in "a and A" alone.
TEST(Solver, DiagramBeyondItsLimitHandsOverToTheSearch) {
  std::string letters;
  const std::string term = PairsTerm(letters);
  const TSolutionSet solutions = CompleteSolutions(term, LetterAttributes(letters), 10, {}, 5000);
  std::uint64_t noPair = 1;
  for (int pair = 0; pair < MaxAttributes / 2; ++pair) {
    noPair *= 3;
  }
  EXPECT_EQ(solutions.Count, (std::uint64_t{1} << MaxAttributes) - noPair);
  const std::string firstPair = std::string("[[a][") + letters[MaxAttributes / 2] + "]]";
  EXPECT_EQ(solutions.Rows, CompleteSolutions(firstPair, LetterAttributes(letters), 10).Rows);
}

// Assignments over the letters, each as the bit mask of its false attributes with the first
// row's bit highest: counting the masks up lists the assignments in the completion's order.
using TAssignment = std::uint32_t;

std::string AssignmentRow(TAssignment FalseMask, const std::string& Letters) {
  std::string row;
  for (std::size_t r = 0; r < Letters.size(); ++r) {
    if ((FalseMask >> (Letters.size() - 1 - r) & 1) == 0) {
      row += Letters[r];
    }
  }
  return row;
}

// The cross marked under exactly this assignment: "[[a]b[c]]" for a and c true, b false.
std::string SolutionCross(TAssignment FalseMask, const std::string& Letters) {
  std::string cross = "[";
  for (std::size_t r = 0; r < Letters.size(); ++r) {
    if ((FalseMask >> (Letters.size() - 1 - r) & 1) == 0) {
      cross += std::string("[") + Letters[r] + "]";
    } else {
      cross += Letters[r];
    }
  }
  return cross + "]";
}

enum class TCrossOrder { Listing, Reversed, Shuffled };

struct TManyCrossesCase {
  std::string Name;
  TCrossOrder Order;
  bool EvenOnly; // only the assignments with an even number of true attributes
  std::size_t Letters = 12;
  std::size_t MaxNodes = 1u << 14;
};

class ManyCrosses : public testing::TestWithParam<TManyCrossesCase> {};

// One cross per solution, thousands of them, read into a table far smaller than all the nodes
// that reading makes: every partial union dies once the next cross joins it, and the union in
// the end (every assignment, or the even ones) needs few nodes. The table has to make room by
// dropping the dead nodes, and must not drop any that a later cross still reaches.
TEST_P(ManyCrosses, FitIntoATableOfTheirLiveNodes) {
  const TManyCrossesCase& c = GetParam();
  const std::string letters = std::string("abcdefghijklmnop").substr(0, c.Letters);
  const TAssignment assignments = TAssignment{1} << letters.size();
  std::vector<TAssignment> solutions;
  std::vector<std::string> expectedRows;
  for (TAssignment mask = 0; mask < assignments; ++mask) {
    if (!c.EvenOnly || std::popcount(mask) % 2 == static_cast<int>(letters.size() % 2)) {
      solutions.push_back(mask);
      expectedRows.push_back(AssignmentRow(mask, letters));
    }
  }
  if (c.Order == TCrossOrder::Reversed) {
    std::reverse(solutions.begin(), solutions.end());
  } else if (c.Order == TCrossOrder::Shuffled) {
    std::shuffle(solutions.begin(), solutions.end(), std::mt19937(7));
  }
  std::string term;
  for (TAssignment mask : solutions) {
    term += SolutionCross(mask, letters);
  }
  const TSolutionSet set =
      CompleteSolutions(term, LetterAttributes(letters), assignments, {}, c.MaxNodes);
  EXPECT_EQ(set.Count, expectedRows.size());
  EXPECT_EQ(LetterRows(set.Rows, letters), expectedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, ManyCrosses,
    testing::Values(TManyCrossesCase{"EveryAssignmentInListingOrder", TCrossOrder::Listing, false},
                    TManyCrossesCase{"EveryAssignmentReversed", TCrossOrder::Reversed, false},
                    TManyCrossesCase{"EveryAssignmentShuffled", TCrossOrder::Shuffled, false},
                    TManyCrossesCase{"EvenAssignmentsShuffled", TCrossOrder::Shuffled, true},
                    // Made nodes far beyond the first sweep, fewer live ones than the limit.
                    TManyCrossesCase{"FourteenLettersUnderTheUsualLimit", TCrossOrder::Shuffled,
                                     false, 14, MaxSolutionNodes}),
    [](const testing::TestParamInfo<TManyCrossesCase>& Info) { return Info.param.Name; });

TEST(Solver, TableNamesAttributesInRowOrderAndTellsTheRest) {
  TSolveResult result;
  result.Kind = TSolutionKind::Some;
  result.Count = 12346;
  result.Rows = {{0, 2}, {}, {1, 5}};
  const TSolutionRows table = SolutionTable(result, {{"a", "Rot"}, {"b", Gruen}, {"c", "Blau"}});
  EXPECT_EQ(table, (TSolutionRows{
                       {"Rot", "Blau"}, {}, {Gruen, ""}, {"... und 12343 weitere L\xF6sungen"}}));
  EXPECT_EQ(MoreSolutionsText(1), "... und 1 weitere L\xF6sung");
}

TEST(Solver, TrivialResultsAreFalschAndWahr) {
  TSolveResult result;
  EXPECT_EQ(SolutionTable(result, {}), TSolutionRows{{"Falsch"}});
  EXPECT_EQ(SolutionCountText(result), "0");
  result.Kind = TSolutionKind::All;
  result.Count = 8;
  EXPECT_EQ(SolutionTable(result, {}), TSolutionRows{{"Wahr"}});
  EXPECT_EQ(SolutionCountText(result), "8");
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
  events.OnStep = [&](const TStepReport& Step) {
    steps.push_back({Step.Label(), Step.Term, Step.MaxDepth, Step.CountAtMaxDepth});
  };
  const TSolveResult result = SolvePuzzle(puzzle, events, Options);

  EXPECT_EQ(started, "[[[[a]bc][a[b]c][ab[c]]]]");
  EXPECT_EQ(started.size(), 25u);
  const std::vector<TStep> expectedSteps = {{"2 * C5", "[[[[a]bc][[b]ac][[c]ab]]]", 4, 1},
                                            {"C1", "[[a]bc][[b]ac][[c]ab]", 4, 1},
                                            {"Ende", "[[a]bc][[b]ac][[c]ab]", 2, 3}};
  EXPECT_EQ(steps, expectedSteps);
  EXPECT_EQ(result.SolutionTerm, "[[a]bc][[b]ac][[c]ab]");
  EXPECT_EQ(SolutionTable(result, puzzle.Attributes), (TSolutionRows{{"Rot"}, {Gruen}, {"Blau"}}));
  EXPECT_EQ(SolutionCountText(result), "3");
  EXPECT_TRUE(result.Warnings.empty());
}

struct TKindCase {
  std::string Name;
  std::vector<TConditionSetup> Conditions;
  TSolutionKind Kind;
  std::uint64_t Count;
};

class SolveKind : public Solve, public testing::WithParamInterface<TKindCase> {};

// "Wahr" is every combination of the attributes, whatever form the rules leave it in.
TEST_P(SolveKind, FollowsTheCount) {
  const TSolveResult result = SolvePuzzle(ColourPuzzle(GetParam().Conditions), {}, Options);
  EXPECT_EQ(result.Kind, GetParam().Kind);
  EXPECT_EQ(result.Count, GetParam().Count);
  EXPECT_EQ(result.Rows.size(), GetParam().Kind == TSolutionKind::Some ? GetParam().Count : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, SolveKind,
    testing::Values(
        TKindCase{"NoConditionIsWahr", {}, TSolutionKind::All, 8},
        TKindCase{"TautologyIsWahr", {{"x[x]", "", {{'x', {1}}}}}, TSolutionKind::All, 8},
        TKindCase{"ExactlyOneOfNoneIsFalsch", {{"<1|{a}>", "", {}}}, TSolutionKind::None, 0},
        TKindCase{"ContradictionIsFalsch",
                  {{"x", "", {{'x', {1}}}}, {"[x]", "", {{'x', {1}}}}},
                  TSolutionKind::None,
                  0},
        TKindCase{"OneFactLeavesTwoFree", {{"x", "", {{'x', {2}}}}}, TSolutionKind::Some, 4}),
    [](const testing::TestParamInfo<TKindCase>& Info) { return Info.param.Name; });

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
