// Values of terms: comparing two terms over every assignment, a value table, and the check of a
// rule that reaches into its enclosing crosses. The comparison's cost grows with 2^variables
// times the terms' length; these show where the limits of 20 variables and 2^30 character visits
// put it.
#include "engine/RuleCheck.h"
#include "engine/TermValue.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A term over the first Count letters, 28 characters per letter: one cross holding, for each
// letter, the form that says it equals its neighbour.
std::string NeighbourChain(int Count) {
  std::string term = "[";
  for (int i = 0; i < Count; ++i) {
    const char a = static_cast<char>('a' + i);
    const char b = static_cast<char>('a' + (i + 1) % Count);
    term += std::string("[[[") + a + "]" + b + "][" + a + "[" + b + "]]]";
  }
  return term + "]";
}

// The same forms with their two alternatives swapped: equal, so every assignment is visited.
std::string SwappedChain(int Count) {
  std::string term = "[";
  for (int i = 0; i < Count; ++i) {
    const char a = static_cast<char>('a' + i);
    const char b = static_cast<char>('a' + (i + 1) % Count);
    term += std::string("[[") + a + "[" + b + "]][[" + a + "]" + b + "]]";
  }
  return term + "]";
}

void BM_CompareEqualTerms(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const std::string first = NeighbourChain(count);
  const std::string second = SwappedChain(count);
  for (auto _ : State) {
    benchmark::DoNotOptimize(CompareTerms(first, second, '[', ']'));
  }
  State.SetLabel(std::to_string(first.size() + second.size()) + " characters");
}
BENCHMARK(BM_CompareEqualTerms)->Arg(8)->Arg(12)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ValueTable(benchmark::State& State) {
  const std::string term = NeighbourChain(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    benchmark::DoNotOptimize(ValueTable(term, '[', ']'));
  }
}
BENCHMARK(BM_ValueTable)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_CheckEnclosedRule(benchmark::State& State) {
  const TPattern rule{"C7", "[[[a]b]c]d]", "[ac][[b]c]d]"};
  for (auto _ : State) {
    benchmark::DoNotOptimize(CheckRule(rule, '[', ']'));
  }
}
BENCHMARK(BM_CheckEnclosedRule)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
