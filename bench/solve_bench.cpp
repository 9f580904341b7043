// Solving the example puzzles with the shipped rule file, and beside each the same puzzle by brute
// force: every assignment of the puzzle term's letters evaluated, 64 assignments at a time. The
// ratio of the two shows what the rules save; the counters show the transformation's steps and
// that both ways find the same number of solutions.
//
// Every solve also measures its memory: the heap bytes live at its peak beyond those live before
// it (this program counts every allocation), next to the length of the longest term the
// transformation passed through, and their ratio after taking off what a trivial solve needs. The
// large puzzles of the side-by-side with a SAT solver (7 queens, random 3-clauses over 30 letters)
// are solved the same way.
//
// The completion alone (CompleteSolutions) on its largest cases: the untransformed puzzle term of
// each example, where no rule has done any of the work; the puzzle of 52 attributes and 1000
// conditions; and forty free attributes, counted and listed up to the row cap.
#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_SolutionSet.h"
#include "puzzle/U_Solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

// Heap bytes in use and their high-water mark, kept by the replaced operators new and delete
// below. Each block carries its size in front, so an unsized delete can subtract it.
namespace {

std::size_t LiveHeapBytes = 0;
std::size_t PeakHeapBytes = 0;
constexpr std::size_t SizeHeader = alignof(std::max_align_t);

void* CountedAllocate(std::size_t Size) noexcept {
  void* block = std::malloc(Size + SizeHeader);
  if (block == nullptr) {
    return nullptr;
  }
  *static_cast<std::size_t*>(block) = Size;
  LiveHeapBytes += Size;
  PeakHeapBytes = std::max(PeakHeapBytes, LiveHeapBytes);
  return static_cast<char*>(block) + SizeHeader;
}

void CountedRelease(void* Pointer) noexcept {
  if (Pointer == nullptr) {
    return;
  }
  void* block = static_cast<char*>(Pointer) - SizeHeader;
  LiveHeapBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

void* CountedAllocateOrThrow(std::size_t Size) {
  if (void* pointer = CountedAllocate(Size)) {
    return pointer;
  }
  throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t Size) {
  return CountedAllocateOrThrow(Size);
}
void* operator new[](std::size_t Size) {
  return CountedAllocateOrThrow(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  return CountedAllocate(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
  return CountedAllocate(Size);
}
void operator delete(void* Pointer) noexcept {
  CountedRelease(Pointer);
}
void operator delete[](void* Pointer) noexcept {
  CountedRelease(Pointer);
}
void operator delete(void* Pointer, std::size_t) noexcept {
  CountedRelease(Pointer);
}
void operator delete[](void* Pointer, std::size_t) noexcept {
  CountedRelease(Pointer);
}
void operator delete(void* Pointer, const std::nothrow_t&) noexcept {
  CountedRelease(Pointer);
}
void operator delete[](void* Pointer, const std::nothrow_t&) noexcept {
  CountedRelease(Pointer);
}

namespace {

// The source tree, named by the build, so that the benchmark runs from any directory.
const std::filesystem::path SourceDir = KF_SOURCE_DIR;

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

// The heap bytes live when the solve running now began: the step callback takes the peak so far
// against it.
std::size_t SolveStartHeapBytes = 0;

// The heap bytes that solving Puzzle needs at its peak beyond those live before it.
std::size_t PeakHeapOfSolve(const TPuzzle& Puzzle, const TSolveEvents& Events,
                            const TTransformOptions& Options, TSolveResult& Result) {
  SolveStartHeapBytes = LiveHeapBytes;
  PeakHeapBytes = SolveStartHeapBytes;
  Result = SolvePuzzle(Puzzle, Events, Options);
  return PeakHeapBytes - SolveStartHeapBytes;
}

// What every solve needs whatever its terms: the rule file read and prepared, the puzzle term
// built, the result. Measured on a puzzle of one attribute and no condition.
std::size_t FixedHeapOfSolve(const TTransformOptions& Options) {
  TPuzzle trivial;
  trivial.Attributes.push_back({"a", ""});
  TSolveResult result;
  return PeakHeapOfSolve(trivial, {}, Options, result);
}

// Solves Puzzle with the shipped rules; the counters give the steps, the solutions, the longest
// term of the transformation, the heap the solve needed at its peak and up to the transformation's
// last step (what it needs beyond is the counting and listing of the solutions), and the peak less
// the fixed part per character of the longest term.
void SolveWithMemory(benchmark::State& State, const TPuzzle& Puzzle) {
  const TTransformOptions options = ShippedRules();
  const std::size_t fixedHeap = FixedHeapOfSolve(options);
  long steps = 0;
  std::size_t longestTerm = 0;
  std::size_t transformHeap = 0;
  TSolveEvents events;
  events.OnStep = [&](const TStepReport& Step) {
    ++steps;
    longestTerm = std::max(longestTerm, Step.Term.size());
    transformHeap = PeakHeapBytes - SolveStartHeapBytes;
  };
  std::uint64_t solutions = 0;
  std::size_t peakHeap = 0;
  for (auto _ : State) {
    steps = 0;
    longestTerm = 0;
    TSolveResult result;
    peakHeap = PeakHeapOfSolve(Puzzle, events, options, result);
    solutions = result.Count;
    benchmark::DoNotOptimize(result);
  }
  const double beyondFixed = static_cast<double>(peakHeap - std::min(peakHeap, fixedHeap));
  State.counters["steps"] = static_cast<double>(steps);
  State.counters["solutions"] = static_cast<double>(solutions);
  State.counters["longest_term"] = static_cast<double>(longestTerm);
  State.counters["peak_heap"] = static_cast<double>(peakHeap);
  State.counters["fixed_heap"] = static_cast<double>(fixedHeap);
  State.counters["transform_heap"] = static_cast<double>(transformHeap);
  State.counters["heap_per_term_char"] =
      longestTerm == 0 ? 0.0 : beyondFixed / static_cast<double>(longestTerm);
}

void Solve(benchmark::State& State, const std::string& File) {
  SolveWithMemory(State, LoadExample(File));
}

TCondition BoundCondition(const TPuzzle& Puzzle, int Function,
                          const std::vector<std::vector<int>>& RowsOfPlaceholders) {
  const TPuzzleFunction& function = Puzzle.Functions[static_cast<std::size_t>(Function)];
  TCondition condition;
  RebindCondition(condition, Function, function.Template, function.Description);
  for (std::size_t v = 0; v < RowsOfPlaceholders.size(); ++v) {
    for (int row : RowsOfPlaceholders[v]) {
      BindAttribute(condition, static_cast<int>(v), row);
    }
  }
  return condition;
}

// N queens on an N x N board: one queen in every row and every column, no two on a diagonal.
TPuzzle Queens(int N) {
  TPuzzle puzzle;
  for (int cell = 0; cell < N * N; ++cell) {
    puzzle.Attributes.push_back({std::string(1, AttributeLetter(cell)), ""});
  }
  puzzle.Functions = {{"<1|{a}>", "genau 1 aus {a}"}, {"[x][y]", "nicht x und y zugleich"}};
  for (int line = 0; line < N; ++line) {
    std::vector<int> row;
    std::vector<int> column;
    for (int k = 0; k < N; ++k) {
      row.push_back(line * N + k);
      column.push_back(k * N + line);
    }
    puzzle.Conditions.push_back({BoundCondition(puzzle, 0, {row}), true});
    puzzle.Conditions.push_back({BoundCondition(puzzle, 0, {column}), true});
  }
  for (int r1 = 0; r1 < N; ++r1) {
    for (int c1 = 0; c1 < N; ++c1) {
      for (int r2 = r1 + 1; r2 < N; ++r2) {
        for (int c2 : {c1 - (r2 - r1), c1 + (r2 - r1)}) {
          if (c2 >= 0 && c2 < N) {
            puzzle.Conditions.push_back(
                {BoundCondition(puzzle, 1, {{r1 * N + c1}, {r2 * N + c2}}), true});
          }
        }
      }
    }
  }
  return puzzle;
}

// Clauses of three different letters, each negated or not at random, PerLetter clauses per letter:
// near 4.2 per letter such puzzles turn from mostly solvable to mostly unsolvable.
TPuzzle RandomClauses(int Letters, double PerLetter, unsigned Seed) {
  TPuzzle puzzle;
  for (int row = 0; row < Letters; ++row) {
    puzzle.Attributes.push_back({std::string(1, AttributeLetter(row)), ""});
  }
  // Function m negates the placeholders whose bit is set in m.
  for (int negated = 0; negated < 8; ++negated) {
    std::string clause;
    for (int k = 0; k < 3; ++k) {
      const std::string placeholder(1, "xyz"[k]);
      clause += (negated >> k) & 1 ? "[" + placeholder + "]" : placeholder;
    }
    puzzle.Functions.push_back({clause, "Klausel"});
  }
  std::mt19937 random(Seed);
  std::vector<int> rows(static_cast<std::size_t>(Letters));
  for (int row = 0; row < Letters; ++row) {
    rows[static_cast<std::size_t>(row)] = row;
  }
  const long clauses = std::lround(Letters * PerLetter);
  for (long k = 0; k < clauses; ++k) {
    std::shuffle(rows.begin(), rows.end(), random);
    const int negated = std::uniform_int_distribution<int>(0, 7)(random);
    puzzle.Conditions.push_back(
        {BoundCondition(puzzle, negated, {{rows[0]}, {rows[1]}, {rows[2]}}), true});
  }
  return puzzle;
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
  benchmark::RegisterBenchmark("Solve/queens7", SolveWithMemory, Queens(7))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Solve/clauses30x3.5", SolveWithMemory, RandomClauses(30, 3.5, 1))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Solve/clauses30x4.2", SolveWithMemory, RandomClauses(30, 4.2, 1))
      ->Unit(benchmark::kMillisecond);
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
