// Derivations with the shipped algebra rules: the search between pairs of equal forms, from one
// step to several, and listing a rule's places on forms of growing length, which every form the
// search visits pays for each rule in both directions.
#include "derivation/DerivationSearch.h"
#include "engine/RulePlaces.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

TPatterns AlgebraRules() {
  TPatterns patterns;
  LoadPatterns(patterns, KF_SOURCE_DIR "/rules/algebra.ini");
  return patterns;
}

struct TPair {
  const char* Start;
  const char* Goal;
};

// One rule, a few rules with C5 between them, the goal's side grown backward, and consensus.
const std::vector<TPair> Pairs = {{"[[a]]", "a"},
                                  {"[[a][bc]]", "[[a][b]][[a][c]]"},
                                  {"a", "[[a][b]][[a]b]"},
                                  {"[[a][b]][a[c]][[b][c]]", "[[a][b]][a[c]]"}};

void BM_FindDerivation(benchmark::State& State) {
  const TPatterns rules = AlgebraRules();
  const TPair& pair = Pairs[static_cast<std::size_t>(State.range(0))];
  std::size_t visited = 0;
  for (auto _ : State) {
    const TDerivationSearch search = FindDerivation(pair.Start, pair.Goal, rules);
    if (search.Outcome != TDerivationOutcome::Found) {
      State.SkipWithError("keine Herleitung gefunden");
      return;
    }
    visited = search.FormsVisited;
  }
  State.counters["forms"] = static_cast<double>(visited);
  State.counters["forms/s"] =
      benchmark::Counter(static_cast<double>(visited) * static_cast<double>(State.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindDerivation)
    ->DenseRange(0, static_cast<int>(Pairs.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// Extension read backward matches wherever a lone letter may stand: at every place of the form.
void BM_RulePlacesBackward(benchmark::State& State) {
  const TPatterns rules = AlgebraRules();
  std::string term;
  while (term.size() < static_cast<std::size_t>(State.range(0))) {
    term += "[[a][b]]c";
  }
  const TRuleReading extension("C6", rules, TCrosses{}, TRuleDirection::Backward);
  for (auto _ : State) {
    benchmark::DoNotOptimize(extension.Places(term));
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_RulePlacesBackward)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

} // namespace

BENCHMARK_MAIN();
