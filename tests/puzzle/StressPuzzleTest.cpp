// Puzzles at the editor's limits and files far beyond them: 52 attributes and 1000 conditions
// built, saved, loaded and solved, runs ended by the limits with their German messages, and
// files with a hundred thousand keys. Nothing here is timed.
#include "tests/puzzle/PuzzleTestData.h"
#include "tests/support/TempFiles.h"
#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_Solver.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int ImplicationRow = 0;
constexpr int FactRow = 1;
constexpr int ExactlyOneRow = 2;

std::string NameOf(char Letter) {
  return std::string("Merkmal ") + Letter;
}

// 52 attributes and 1000 conditions: 998 implications "x => y" that lead from every attribute
// to the next one and on to others, the fact "a", and "exactly one of" all attributes, which is
// left unchecked. The one solution is that every attribute holds.
TPuzzle FullPuzzle() {
  TPuzzle puzzle;
  for (int row = 0; row < MaxAttributes; ++row)
    puzzle.Attributes.push_back(
        {std::string(1, AttributeLetter(row)), NameOf(AttributeLetter(row))});
  puzzle.Functions = {{"[x]y", "wenn x, dann y"}, {"x", "x gilt"}, {"<1|{a}>", "nur 1 aus {a}"}};
  for (int k = 0; k + 2 < MaxConditions; ++k) {
    TCondition condition = MakeCondition(puzzle, ImplicationRow);
    const int from = k % MaxAttributes;
    BindAttribute(condition, 0, from);
    BindAttribute(condition, 1, (from + 1 + k / MaxAttributes) % MaxAttributes);
    puzzle.Conditions.push_back({condition, true});
  }
  TCondition exactlyOne = MakeCondition(puzzle, ExactlyOneRow);
  for (int row = MaxAttributes - 1; row >= 0; --row)
    BindAttribute(exactlyOne, 0, row);
  puzzle.Conditions.push_back({exactlyOne, false});
  TCondition fact = MakeCondition(puzzle, FactRow);
  BindAttribute(fact, 0, 0);
  puzzle.Conditions.push_back({fact, true});
  return puzzle;
}

// The truth of a cross term under an assignment of its letters: side by side is "or", a cross
// is "not". Read without recursion, one open space per level.
bool Holds(const std::string& Term, const std::vector<bool>& TrueLetters) {
  std::vector<bool> spaces = {false};
  for (char c : Term) {
    if (c == '[') {
      spaces.push_back(false);
    } else if (c == ']') {
      const bool inside = spaces.back();
      spaces.pop_back();
      spaces.back() = spaces.back() || !inside;
    } else {
      spaces.back() = spaces.back() || TrueLetters[static_cast<unsigned char>(c)];
    }
  }
  return spaces.front();
}

std::vector<bool> Assignment(const std::vector<bool>& RowHolds) {
  std::vector<bool> letters(256, false);
  for (int row = 0; row < MaxAttributes; ++row)
    letters[static_cast<unsigned char>(AttributeLetter(row))] = RowHolds[row];
  return letters;
}

class StressPuzzleTest : public testing::Test {
protected:
  void SetUp() override {
    FOptions.RuleFileName = FDir.File("kreuzform.ini");
    WriteBytes(FOptions.RuleFileName, "[Zeichen]\nStartCross=[\nEndCross=]\n");
  }

  TTempDir FDir;
  TTransformOptions FOptions;
};

TEST_F(StressPuzzleTest, FullPuzzleBuildsOneCrossPerCondition) {
  const TPuzzle puzzle = FullPuzzle();
  const std::string term = BuildPuzzleTerm(puzzle);
  EXPECT_EQ(term.substr(0, 8), "[[[a]b][");
  EXPECT_EQ(term.size(), 2 + 998 * 6 + 3);
  EXPECT_TRUE(Holds(term, Assignment(std::vector<bool>(MaxAttributes, true))));
  std::mt19937 random(52);
  // Any other assignment breaks a condition: "a" must hold, and every attribute follows from it.
  for (int round = 0; round < 200; ++round) {
    std::vector<bool> rows(MaxAttributes);
    for (int row = 0; row < MaxAttributes; ++row)
      rows[row] = random() % 8 != 0;
    rows[round % MaxAttributes] = false;
    EXPECT_FALSE(Holds(term, Assignment(rows))) << "round " << round;
  }
}

TEST_F(StressPuzzleTest, FullPuzzleSavedAndLoadedComesBackTheSame) {
  const TPuzzle puzzle = FullPuzzle();
  const std::string fileName = FDir.File("gross.ini");
  SavePuzzleFile(fileName, puzzle);
  const TPuzzleFileContent loaded = LoadPuzzleFile(fileName, InitialPuzzle());
  EXPECT_EQ(loaded.SkippedEntries, 0);
  ASSERT_EQ(loaded.Puzzle.Attributes.size(), puzzle.Attributes.size());
  for (std::size_t r = 0; r < puzzle.Attributes.size(); ++r) {
    EXPECT_EQ(loaded.Puzzle.Attributes[r].Letter, puzzle.Attributes[r].Letter);
    EXPECT_EQ(loaded.Puzzle.Attributes[r].Name, puzzle.Attributes[r].Name);
  }
  ASSERT_EQ(loaded.Puzzle.Conditions.size(), puzzle.Conditions.size());
  for (std::size_t i = 0; i < puzzle.Conditions.size(); ++i) {
    EXPECT_EQ(loaded.Puzzle.Conditions[i].Condition.FunctionRow,
              puzzle.Conditions[i].Condition.FunctionRow);
    EXPECT_EQ(Bindings(loaded.Puzzle.Conditions[i].Condition),
              Bindings(puzzle.Conditions[i].Condition))
        << "condition " << i;
  }
  // Every condition comes back checked.
  TPuzzle checked = puzzle;
  checked.Conditions[MaxConditions - 2].Checked = true;
  EXPECT_EQ(BuildPuzzleTerm(loaded.Puzzle), BuildPuzzleTerm(checked));
}

// C5 alone carries the fact "a" along every implication, cycle after cycle, until one solution
// cross holds every attribute as a member.
TEST_F(StressPuzzleTest, FullPuzzleIsSolvedByC5Alone) {
  const TPuzzle puzzle = FullPuzzle();
  std::vector<std::string> labels;
  TSolveEvents events;
  events.OnStep = [&labels](const TStepReport& Step) { labels.push_back(Step.Label()); };
  const TSolveResult result = SolvePuzzle(puzzle, events, FOptions);

  std::string expected = "[";
  for (const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
       const char letter : letters) {
    expected += std::string("[") + letter + "]";
  }
  expected += "]";
  // The table names the attributes in row order, a to z before A to Z, not in byte order.
  TSolutionRow names;
  for (int row = 0; row < MaxAttributes; ++row) {
    names.push_back(NameOf(AttributeLetter(row)));
  }
  EXPECT_EQ(result.SolutionTerm, expected);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.back(), "Ende");
  EXPECT_GT(labels.size(), 3u) << "the cycle limit below must end the same solve";
  EXPECT_EQ(result.Count, 1u);
  EXPECT_EQ(SolutionTable(result, puzzle.Attributes), TSolutionRows{names});
}

struct TLimitCase {
  std::string Name;
  std::string Rules;
  std::function<void(TTransformOptions&)> Limit;
  std::string Message;
};

void PrintTo(const TLimitCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class StressPuzzleLimits : public StressPuzzleTest,
                           public testing::WithParamInterface<TLimitCase> {};

TEST_P(StressPuzzleLimits, EndTheSolveWithTheirMessage) {
  const TLimitCase& c = GetParam();
  WriteBytes(FOptions.RuleFileName, "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n" + c.Rules);
  c.Limit(FOptions);
  long steps = 0;
  TSolveEvents events;
  events.OnStep = [&steps](const TStepReport&) { ++steps; };
  try {
    SolvePuzzle(FullPuzzle(), events, FOptions);
    FAIL() << "the solve ran to its end";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), c.Message);
  }
  EXPECT_LE(steps, FOptions.Limits.MaxCycles);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StressPuzzleLimits,
    testing::Values(
        // A rule that is not "gültig" leaves the answer to the rewriting, so its limits end it.
        TLimitCase{"Cycles", "S=[[a]b]=[[b]a]\n",
                   [](TTransformOptions& O) { O.Limits.MaxCycles = 3; },
                   "Umformung nach 3 Schritten abgebrochen"},
        TLimitCase{"Time", "S=[[a]b]=[[b]a]\n",
                   [](TTransformOptions& O) { O.Limits.MaxSeconds = 1e-9; },
                   "Umformung nach 1e-09 Sekunden abgebrochen"},
        TLimitCase{"TermLength", "", [](TTransformOptions& O) { O.Limits.MaxTermLength = 1000; },
                   "Umformung abgebrochen: der Term ist l\xC3\xA4nger als 1000 Zeichen"},
        TLimitCase{"Replacements", "S=[[a]b]=[[b]a]\n",
                   [](TTransformOptions& O) { O.Limits.MaxReplacementsPerRule = 50; },
                   "Regel \"S\" nach 50 Ersetzungen abgebrochen"},
        TLimitCase{"StopCheck", "",
                   [](TTransformOptions& O) {
                     O.StopRequested = [polls = 0]() mutable { return ++polls > 2; };
                   },
                   "Umformung abgebrochen"}),
    [](const testing::TestParamInfo<TLimitCase>& Info) { return Info.param.Name; });

// Where every rule is "gültig" every term of the run means the puzzle: a limit that ends the
// rewriting ends it in the completion, with the answer of the finished solve.
TEST_F(StressPuzzleTest, LimitsOfAGueltigRuleSetEndInTheCompletion) {
  FOptions.Limits.MaxCycles = 3;
  long steps = 0;
  TSolveEvents events;
  events.OnStep = [&steps](const TStepReport&) { ++steps; };
  const TSolveResult result = SolvePuzzle(FullPuzzle(), events, FOptions);
  EXPECT_TRUE(result.Completed);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(result.Count, 1u);
  TSolutionRow names;
  for (int row = 0; row < MaxAttributes; ++row) {
    names.push_back(NameOf(AttributeLetter(row)));
  }
  EXPECT_EQ(SolutionTable(result, FullPuzzle().Attributes), TSolutionRows{names});
}

// ---------------------------------------------------------------------------------------------
// Files with a hundred thousand keys

constexpr int HugeKeyCount = 100'000;

struct THugeFileCase {
  std::string Name;
  std::string Section;
  std::string Value;
  std::size_t Attributes;
  std::size_t Functions;
  std::size_t Conditions;
  int Skipped;
};

void PrintTo(const THugeFileCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class StressPuzzleFile : public StressPuzzleTest,
                         public testing::WithParamInterface<THugeFileCase> {};

TEST_P(StressPuzzleFile, LoadsWhatItCanAndCountsTheRest) {
  const THugeFileCase& c = GetParam();
  std::string text;
  for (const auto& [section, entry] :
       {std::pair<std::string, std::string>{"specifications", "a;Rot;"},
        {"functions", "[x]y;;"},
        {"conditions", ""}}) {
    text += "[" + section + "]\n";
    if (section != c.Section) {
      text += entry.empty() ? "" : "0=" + entry + "\n";
      continue;
    }
    for (int key = 0; key < HugeKeyCount; ++key)
      text += std::to_string(key) + "=" + c.Value + "\n";
  }
  const std::string fileName = FDir.File("riesig.ini");
  WriteBytes(fileName, text);

  const TPuzzleFileContent loaded = LoadPuzzleFile(fileName, InitialPuzzle());
  EXPECT_EQ(loaded.Puzzle.Attributes.size(), c.Attributes);
  EXPECT_EQ(loaded.Puzzle.Functions.size(), c.Functions);
  EXPECT_EQ(loaded.Puzzle.Conditions.size(), c.Conditions);
  EXPECT_EQ(loaded.SkippedEntries, c.Skipped);
  EXPECT_EQ(ReadBytes(fileName), text);
}

// Every key is seen, however many: none is dropped without a word.
const int Visible = HugeKeyCount;

INSTANTIATE_TEST_SUITE_P(
    HundredThousandKeys, StressPuzzleFile,
    testing::Values(THugeFileCase{"Conditions", "conditions", "0; 0; 0;", 1, 1,
                                  static_cast<std::size_t>(MaxConditions), Visible - MaxConditions},
                    THugeFileCase{"UnusableConditions", "conditions", "7; 0;", 1, 1, 0, Visible},
                    THugeFileCase{"Attributes", "specifications", "x;y;",
                                  static_cast<std::size_t>(Visible), 1, 0, 0},
                    THugeFileCase{"Functions", "functions", "[x]y;;", 1,
                                  static_cast<std::size_t>(Visible), 0, 0}),
    [](const testing::TestParamInfo<THugeFileCase>& Info) { return Info.param.Name; });

} // namespace
