// Values of terms through the logic core: comparing two terms, a value table, the check of a
// rule that reaches into its enclosing crosses, and the exact count of loose clauses over 52
// letters by the counting search (which no decision diagram of them would fit).
#include "engine/RuleCheck.h"
#include "engine/TermModels.h"
#include "engine/TermValue.h"

#include <benchmark/benchmark.h>

#include <random>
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
    benchmark::DoNotOptimize(CompareTerms(first, second, TCrosses{}));
  }
  State.SetLabel(std::to_string(first.size() + second.size()) + " characters");
}
BENCHMARK(BM_CompareEqualTerms)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(40)
    ->Arg(52)
    ->Unit(benchmark::kMillisecond);

void BM_ValueTable(benchmark::State& State) {
  const std::string term = NeighbourChain(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    benchmark::DoNotOptimize(ValueTable(term, TCrosses{}));
  }
}
BENCHMARK(BM_ValueTable)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_CheckEnclosedRule(benchmark::State& State) {
  const TPattern rule{"C7", "[[[a]b]c]d]", "[ac][[b]c]d]"};
  for (auto _ : State) {
    benchmark::DoNotOptimize(CheckRule(rule, TCrosses{}));
  }
}
BENCHMARK(BM_CheckEnclosedRule)->Unit(benchmark::kMicrosecond);

// A puzzle term of random 3-clauses over 52 letters, Ratio tenths of a clause per letter.
std::string LooseClauses(int Ratio) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::mt19937 random(52);
  std::string term = "[";
  for (int k = 0; k < 52 * Ratio / 10; ++k) {
    std::string clause = "[";
    for (int literal = 0; literal < 3; ++literal) {
      const char letter = letters[random() % letters.size()];
      clause += random() % 2 ? std::string(1, letter) : std::string("[") + letter + "]";
    }
    term += clause + "]";
  }
  return term + "]";
}

void BM_CountLooseClauses(benchmark::State& State) {
  const std::string term = LooseClauses(static_cast<int>(State.range(0)));
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uint64_t count = 0;
  for (auto _ : State) {
    count = TermModels(term, TCrosses{}, TTermVariables::Of(letters), 10000, true, {}, 0).Count;
    benchmark::DoNotOptimize(count);
  }
  State.SetLabel(std::to_string(count) + " solutions, 10000 rows");
}
BENCHMARK(BM_CountLooseClauses)->Arg(15)->Arg(25)->Arg(35)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
