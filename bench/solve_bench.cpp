// Solving the example puzzles with the shipped rule file, and beside each the same puzzle by brute
// force: every assignment of the puzzle term's letters evaluated, 64 assignments at a time. The
// ratio of the two shows what the rules save; the counters show the transformation's steps and
// that both ways find the same number of solutions.
//
// The completion alone (CompleteSolutions) on its largest cases: the untransformed puzzle term of
// each example, where no rule has done any of the work; the puzzle of 52 attributes and 1000
// conditions; and forty free attributes, counted and listed up to the row cap.
#include "U_PuzzleFile.h"
#include "U_PuzzleTerm.h"
#include "U_SolutionSet.h"
#include "U_Solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The source tree, found from this file so that the benchmark runs from any build directory.
const std::filesystem::path SourceDir = std::filesystem::path(__FILE__).parent_path().parent_path();

const char* const ExampleFiles[] = {"kuchen.ini", "ausflug.ini", "eis.ini",   "logik.ini",
                                    "damen3.ini", "damen4.ini",  "damen5.ini"};

TPuzzle LoadExample(const std::string& File) {
  return LoadPuzzleFile((SourceDir / "examples" / File).string(), InitialPuzzle()).Puzzle;
}

// A cross term as a program for a stack machine over 64 assignments at once: a letter pushes its
// column of truth values, a cross's end replaces the values of its space by their negated
// disjunction.
class TBitslicedTerm {
public:
  explicit TBitslicedTerm(const std::string& Term) {
    for (char c : Term) {
      if (c == '[') {
        FProgram.push_back(OpenCross);
      } else if (c == ']') {
        FProgram.push_back(CloseCross);
      } else {
        FProgram.push_back(static_cast<int>(LetterIndex(c)));
      }
    }
  }

  std::size_t LetterCount() const { return FLetters.size(); }

  // Counts the assignments of all letters under which the term holds.
  std::uint64_t CountSolutions() const {
    const std::size_t letters = LetterCount();
    const std::size_t inWord = std::min<std::size_t>(letters, 6);
    const std::uint64_t laneMask = inWord == 6 ? ~0ull : (1ull << (1u << inWord)) - 1;
    std::vector<std::uint64_t> columns(letters);
    for (std::size_t i = 0; i < inWord; ++i) {
      columns[i] = LaneColumns[i];
    }
    std::vector<std::uint64_t> stack;
    std::uint64_t solutions = 0;
    for (std::uint64_t word = 0; word < (1ull << (letters - inWord)); ++word) {
      for (std::size_t i = inWord; i < letters; ++i) {
        columns[i] = (word >> (i - inWord)) & 1u ? ~0ull : 0;
      }
      solutions += std::popcount(Evaluate(columns, stack) & laneMask);
    }
    return solutions;
  }

private:
  static constexpr int OpenCross = -1;
  static constexpr int CloseCross = -2;
  // Column i of the 64 lanes of a word: lane k holds bit i of k.
  static constexpr std::uint64_t LaneColumns[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull,
                                                   0xF0F0F0F0F0F0F0F0ull, 0xFF00FF00FF00FF00ull,
                                                   0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

  std::vector<int> FProgram;
  std::string FLetters;

  std::size_t LetterIndex(char Letter) {
    const std::size_t index = FLetters.find(Letter);
    if (index != std::string::npos) {
      return index;
    }
    FLetters += Letter;
    return FLetters.size() - 1;
  }

  // The stack holds the disjunction so far of every open space; the outermost space is the term.
  std::uint64_t Evaluate(const std::vector<std::uint64_t>& Columns,
                         std::vector<std::uint64_t>& Stack) const {
    Stack.assign(1, 0);
    for (int step : FProgram) {
      if (step == OpenCross) {
        Stack.push_back(0);
      } else if (step == CloseCross) {
        const std::uint64_t inside = Stack.back();
        Stack.pop_back();
        Stack.back() |= ~inside;
      } else {
        Stack.back() |= Columns[static_cast<std::size_t>(step)];
      }
    }
    return Stack.back();
  }
};

TTransformOptions ShippedRules() {
  TTransformOptions options;
  options.RuleFileName = (SourceDir / "rules" / "kreuzform.ini").string();
  return options;
}

void Solve(benchmark::State& State, const std::string& File) {
  const TPuzzle puzzle = LoadExample(File);
  const TTransformOptions options = ShippedRules();
  long steps = 0;
  TSolveEvents events;
  events.OnStep = [&steps](const std::string&, const std::string&, int, int) { ++steps; };
  std::uint64_t solutions = 0;
  for (auto _ : State) {
    steps = 0;
    const TSolveResult result = SolvePuzzle(puzzle, events, options);
    solutions = result.Count;
    benchmark::DoNotOptimize(result);
  }
  State.counters["steps"] = static_cast<double>(steps);
  State.counters["solutions"] = static_cast<double>(solutions);
}

void BruteForce(benchmark::State& State, const std::string& File) {
  const TBitslicedTerm term(BuildPuzzleTerm(LoadExample(File)));
  std::uint64_t solutions = 0;
  for (auto _ : State) {
    solutions = term.CountSolutions();
    benchmark::DoNotOptimize(solutions);
  }
  State.counters["letters"] = static_cast<double>(term.LetterCount());
  State.counters["solutions"] = static_cast<double>(solutions);
}

// The completion of a term that no rule has touched: every condition still a cross of its own.
void CompletePuzzleTerm(benchmark::State& State, const TPuzzle& Puzzle) {
  const std::string term = BuildPuzzleTerm(Puzzle);
  std::uint64_t solutions = 0;
  for (auto _ : State) {
    const TSolutionSet set = CompleteSolutions(term, Puzzle.Attributes, DefaultSolutionRowCap);
    solutions = set.Count;
    benchmark::DoNotOptimize(set);
  }
  State.counters["term"] = static_cast<double>(term.size());
  State.counters["solutions"] = static_cast<double>(solutions);
}

// 52 attributes and 1000 conditions: 999 implications that lead from each attribute to others,
// and the fact "a".
TPuzzle FullPuzzle() {
  TPuzzle puzzle;
  for (int row = 0; row < MaxAttributes; ++row) {
    puzzle.Attributes.push_back({std::string(1, AttributeLetter(row)), ""});
  }
  puzzle.Functions = {{"[x]y", ""}, {"x", ""}};
  for (int k = 0; k + 1 < MaxConditions; ++k) {
    TCondition condition;
    RebindCondition(condition, 0, "[x]y", "");
    const int from = k % MaxAttributes;
    BindAttribute(condition, 0, from);
    BindAttribute(condition, 1, (from + 1 + k / MaxAttributes) % MaxAttributes);
    puzzle.Conditions.push_back({condition, true});
  }
  TCondition fact;
  RebindCondition(fact, 1, "x", "");
  BindAttribute(fact, 0, 0);
  puzzle.Conditions.push_back({fact, true});
  return puzzle;
}

// "a" and forty attributes that nothing mentions: 2^40 solutions, the first 10000 listed.
void CompleteFreeAttributes(benchmark::State& State) {
  std::vector<TPuzzleAttribute> attributes;
  for (int row = 0; row <= 40; ++row) {
    attributes.push_back({std::string(1, AttributeLetter(row)), ""});
  }
  std::size_t rows = 0;
  for (auto _ : State) {
    const TSolutionSet set = CompleteSolutions("[[a]]", attributes, DefaultSolutionRowCap);
    rows = set.Rows.size();
    benchmark::DoNotOptimize(set);
  }
  State.counters["rows"] = static_cast<double>(rows);
}

} // namespace

int main(int argc, char** argv) {
  for (const char* file : ExampleFiles) {
    const std::string name = std::filesystem::path(file).stem().string();
    benchmark::RegisterBenchmark(("Solve/" + name).c_str(), Solve, file)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BruteForce/" + name).c_str(), BruteForce, file)
        ->Unit(benchmark::kMillisecond);
  }
  for (const char* file : ExampleFiles) {
    const std::string name = std::filesystem::path(file).stem().string();
    benchmark::RegisterBenchmark(("CompletePuzzleTerm/" + name).c_str(), CompletePuzzleTerm,
                                 LoadExample(file))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("CompletePuzzleTerm/full52x1000", CompletePuzzleTerm, FullPuzzle())
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CompleteFreeAttributes/40", CompleteFreeAttributes)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
