// Loose puzzles with the shipped rule file: random clauses at one to two per letter, groups of
// "exactly one" with few clues and free attributes, whose solutions are far too many for the
// rewriting to spell out. The solver's budget runs out and the logic core counts the rest; the
// answer must be exactly the one of an enumeration, and puzzles of 40 to 52 letters built from
// independent blocks must have the count that the blocks' counts multiply to.
#include "tests/puzzle/PuzzleTestData.h"
#include "reference/PuzzleReference.h"
#include "reference/ShippedRules.h"

#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds a puzzle condition by condition, a function row per template.
class TPuzzleBuilder {
public:
  explicit TPuzzleBuilder(int Attributes) {
    for (int row = 0; row < Attributes; ++row) {
      const std::string letter(1, AttributeLetter(row));
      FPuzzle.Attributes.push_back({letter, letter});
    }
  }

  // A condition of Template whose placeholders take Rows in turn; a list placeholder takes
  // them all.
  void Add(const std::string& Template, const std::vector<int>& Rows) {
    int function = 0;
    while (function < static_cast<int>(FPuzzle.Functions.size()) &&
           FPuzzle.Functions[static_cast<std::size_t>(function)].Template != Template) {
      ++function;
    }
    if (function == static_cast<int>(FPuzzle.Functions.size())) {
      FPuzzle.Functions.push_back({Template, ""});
    }
    TCondition condition;
    RebindCondition(condition, function, Template, "");
    std::size_t next = 0;
    for (std::size_t v = 0; v < condition.Variables.size(); ++v) {
      const std::size_t end = condition.Variables[v].IsList ? Rows.size() : next + 1;
      for (; next < std::min(end, Rows.size()); ++next) {
        BindAttribute(condition, static_cast<int>(v), Rows[next]);
      }
    }
    FPuzzle.Conditions.push_back({condition, true});
  }

  void ExactlyOne(const std::vector<int>& Rows) { Add("<1|{a}>", Rows); }

  const TPuzzle& Puzzle() const { return FPuzzle; }

private:
  TPuzzle FPuzzle;
};

// Clause templates of one to three letters, each letter plain or crossed.
const std::vector<std::string> ClauseTemplates = {"x",   "[x]",   "xy",      "[x]y",     "[x][y]",
                                                  "xyz", "[x]yz", "[x][y]z", "[x][y][z]"};

class TLoosePuzzles {
public:
  explicit TLoosePuzzles(unsigned Seed) : FRandom(Seed) {}

  // Up to 14 attributes: a few exactly-one groups with a clue or two between them, clauses at
  // one to two per letter over the rest, and some attributes in no condition at all.
  TPuzzle Make() {
    const int attributes = Uniform(6, 14);
    const int free = Uniform(0, 3);
    TPuzzleBuilder builder(attributes);
    std::vector<int> rows(static_cast<std::size_t>(attributes - free));
    std::iota(rows.begin(), rows.end(), 0);
    std::shuffle(rows.begin(), rows.end(), FRandom);
    std::size_t first = 0;
    for (int groups = Uniform(0, 2); groups > 0 && first + 2 <= rows.size(); --groups) {
      const std::size_t size = std::min<std::size_t>(Uniform(2, 4), rows.size() - first);
      builder.ExactlyOne({rows.begin() + first, rows.begin() + first + size});
      first += size;
    }
    const int clauses = static_cast<int>(rows.size()) * Uniform(10, 20) / 10;
    for (int k = 0; k < clauses; ++k) {
      const std::string& clause = ClauseTemplates[Uniform(0, 8)];
      builder.Add(clause, Sample(rows, 3));
    }
    return builder.Puzzle();
  }

private:
  std::mt19937 FRandom;

  int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

  std::vector<int> Sample(std::vector<int> Rows, std::size_t Count) {
    std::shuffle(Rows.begin(), Rows.end(), FRandom);
    Rows.resize(std::min(Rows.size(), Count));
    return Rows;
  }
};

struct TLooseCase {
  std::string Name;
  unsigned Seed = 0;
  // The rewriting's budget: none to speak of, so that every solve is completed, or the usual.
  bool TinyBudget = false;
};

void PrintTo(const TLooseCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class LooseSolve : public testing::TestWithParam<TLooseCase> {};

constexpr int LoosePuzzleCount = 120;

TEST_P(LooseSolve, AgreesWithEnumeration) {
  const TShippedRules rules;
  TLoosePuzzles random(GetParam().Seed);
  TSolveBudget budget;
  if (GetParam().TinyBudget) {
    budget.MaxWork = 1;
  }
  int completed = 0;
  for (int i = 0; i < LoosePuzzleCount; ++i) {
    const TPuzzle puzzle = random.Make();
    const TSolveResult result = SolvePuzzle(puzzle, {}, rules.Options(), 20000, budget);
    const std::vector<std::string> expected =
        EnumeratedSolutions(puzzle, ReadReferencePuzzle(puzzle));
    ASSERT_EQ(result.Count, expected.size()) << "puzzle " << i << "\n" << BuildPuzzleTerm(puzzle);
    if (result.Kind == TSolutionKind::Some) {
      ASSERT_EQ(ListedSolutions(puzzle, result.Rows), expected) << "puzzle " << i;
    }
    completed += result.Completed;
  }
  // The mix has to reach the completion, or the comparison proves little about it; with the
  // usual budget these small puzzles are the rewriting's own.
  if (GetParam().TinyBudget) {
    EXPECT_GT(completed, LoosePuzzleCount * 3 / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Puzzles, LooseSolve,
                         testing::Values(TLooseCase{"EveryRestCounted", 4711u, true},
                                         TLooseCase{"UsualBudget", 90210u, false}),
                         [](const testing::TestParamInfo<TLooseCase>& Info) {
                           return Info.param.Name;
                         });

// A block of a puzzle whose number of solutions is known: it uses Size attributes of its own.
struct TBlock {
  enum class TKind { ExactlyOne, Chain, AtLeastOne, NotBoth, Free } Kind;
  int Size;
};

std::uint64_t BlockCount(const TBlock& Block) {
  switch (Block.Kind) {
  case TBlock::TKind::ExactlyOne:
    return static_cast<std::uint64_t>(Block.Size);
  case TBlock::TKind::Chain: // x1 => x2 => ... : the true ones are a tail
    return static_cast<std::uint64_t>(Block.Size) + 1;
  case TBlock::TKind::AtLeastOne:
    return (std::uint64_t{1} << Block.Size) - 1;
  case TBlock::TKind::NotBoth: // pairs, none of them both true
    return static_cast<std::uint64_t>(std::pow(3.0, Block.Size / 2));
  case TBlock::TKind::Free:
    return std::uint64_t{1} << Block.Size;
  }
  return 0;
}

void AddBlock(TPuzzleBuilder& Builder, const TBlock& Block, std::vector<int> Rows) {
  switch (Block.Kind) {
  case TBlock::TKind::ExactlyOne:
    Builder.ExactlyOne(Rows);
    break;
  case TBlock::TKind::Chain:
    for (std::size_t k = 0; k + 1 < Rows.size(); ++k) {
      Builder.Add("[x]y", {Rows[k], Rows[k + 1]});
    }
    break;
  case TBlock::TKind::AtLeastOne:
    // "a or b or c ...": one condition whose template names a placeholder per attribute.
    Builder.Add(std::string("abcdefghijklmnopqrstuvwxyz").substr(0, Rows.size()), Rows);
    break;
  case TBlock::TKind::NotBoth:
    for (std::size_t k = 0; k + 1 < Rows.size(); k += 2) {
      Builder.Add("[x][y]", {Rows[k], Rows[k + 1]});
    }
    break;
  case TBlock::TKind::Free:
    break;
  }
}

struct TBlocksCase {
  std::string Name;
  std::vector<TBlock> Blocks;
};

void PrintTo(const TBlocksCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class BlockPuzzle : public testing::TestWithParam<TBlocksCase> {};

// The blocks' attributes are interleaved over the rows, so no block is a run of neighbours.
TEST_P(BlockPuzzle, CountIsTheProductOfItsBlocks) {
  const std::vector<TBlock>& blocks = GetParam().Blocks;
  int attributes = 0;
  std::uint64_t expected = 1;
  for (const TBlock& block : blocks) {
    attributes += block.Size;
    expected *= BlockCount(block);
  }
  ASSERT_GE(attributes, 40);
  ASSERT_LE(attributes, MaxAttributes);
  std::vector<int> rows(static_cast<std::size_t>(attributes));
  std::iota(rows.begin(), rows.end(), 0);
  std::shuffle(rows.begin(), rows.end(), std::mt19937(static_cast<unsigned>(attributes)));
  TPuzzleBuilder builder(attributes);
  std::size_t first = 0;
  for (const TBlock& block : blocks) {
    AddBlock(builder, block, {rows.begin() + first, rows.begin() + first + block.Size});
    first += static_cast<std::size_t>(block.Size);
  }
  const TShippedRules rules;
  const TPuzzle& puzzle = builder.Puzzle();
  const TSolveResult result = SolvePuzzle(puzzle, {}, rules.Options(), 200);
  EXPECT_EQ(result.Count, expected);
  // Every listed row is a solution of its own, and they come in the solver's order.
  const TReferencePuzzle reference = ReadReferencePuzzle(puzzle);
  std::set<std::vector<int>> seen;
  for (const std::vector<int>& row : result.Rows) {
    TAssignment assignment;
    for (const TPuzzleAttribute& attribute : puzzle.Attributes) {
      assignment.Set(attribute.Letter.front(), TTruth::False);
    }
    for (const int r : row) {
      assignment.Set(AttributeLetter(r), TTruth::True);
    }
    EXPECT_EQ(reference.Value(assignment), TTruth::True);
    EXPECT_TRUE(seen.insert(row).second);
  }
  EXPECT_EQ(result.Rows.size(), std::min<std::uint64_t>(expected, 200));
}

using K = TBlock::TKind;

INSTANTIATE_TEST_SUITE_P(
    Puzzles, BlockPuzzle,
    testing::Values(
        // 8 groups of 6 and 10 groups of 5, the everyday assignment puzzle with nothing said.
        TBlocksCase{"EightGroupsOfSix", std::vector<TBlock>(8, {K::ExactlyOne, 6})},
        TBlocksCase{"TenGroupsOfFive", std::vector<TBlock>(10, {K::ExactlyOne, 5})},
        TBlocksCase{"ChainsAndFreeAttributes",
                    {{K::Chain, 12}, {K::Chain, 9}, {K::Free, 10}, {K::Chain, 11}}},
        TBlocksCase{"WideDisjunctions",
                    {{K::AtLeastOne, 13},
                     {K::AtLeastOne, 11},
                     {K::AtLeastOne, 12},
                     {K::ExactlyOne, 4},
                     {K::Free, 2}}},
        TBlocksCase{"NotBothPairsWithAContradiction",
                    {{K::NotBoth, 20}, {K::ExactlyOne, 0}, {K::ExactlyOne, 7}, {K::Free, 17}}},
        TBlocksCase{"FiftyTwoOfEveryKind",
                    {{K::ExactlyOne, 6},
                     {K::Chain, 8},
                     {K::AtLeastOne, 9},
                     {K::NotBoth, 14},
                     {K::ExactlyOne, 5},
                     {K::Free, 10}}}),
    [](const testing::TestParamInfo<TBlocksCase>& Info) { return Info.param.Name; });

} // namespace
