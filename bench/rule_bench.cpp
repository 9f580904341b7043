// ApplyRule over growing terms: the cost of one call of each rule, on terms where it applies and
// where it only has to scan.
#include "engine/U_Term.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A term of crosses nested up to four deep with letters between them, about Length characters,
// always the same for the same Length. Now and then a double cross "[[...]]" and an empty cross
// "[]" appear, so that the rules below find something to do.
class TTermMaker {
public:
  explicit TTermMaker(unsigned Seed) : FRandom(Seed) {}

  std::string Make(std::size_t Length) {
    std::string term;
    while (term.size() < Length) {
      term += SubTerm(4);
    }
    return term;
  }

private:
  std::string SubTerm(int Depth) {
    const int kind = Pick(10);
    if (Depth == 0 || kind < 4) {
      return std::string(1, static_cast<char>('a' + Pick(26)));
    }
    if (kind == 4) {
      return "[]";
    }
    std::string inner;
    const int count = 1 + Pick(4);
    for (int i = 0; i < count; ++i) {
      inner += SubTerm(Depth - 1);
    }
    return kind == 5 ? "[[" + inner + "]]" : "[" + inner + "]";
  }

  int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(FRandom); }

  std::mt19937 FRandom;
};

const TPatterns& Rules() {
  static const TPatterns patterns = [] {
    TPatterns rules;
    rules.Rules = {{"C1", "[[a]]", "a"},
                   {"J2", "[[ar][br]]", "[[a][b]]r"},
                   {"C2", "[ab]b", "[a]b"},
                   {"K", "[a[]b]", ""},
                   {"A", "a[]b", "[]"},
                   {"C4", "[[a]b]a", "a"},
                   {"X", "[[[a]b]c]", "[ac][[b]c]"},
                   // One letter written 64 times in one space, as rule files may have it.
                   {"W", "[" + std::string(64, 'a') + "b]", "[b]"}};
    return rules;
  }();
  return patterns;
}

void BM_ApplyRule(benchmark::State& State, const std::string& RuleName) {
  const std::string base = TTermMaker(17).Make(static_cast<std::size_t>(State.range(0)));
  int replacements = 0;
  for (auto _ : State) {
    std::string term = base;
    replacements = ApplyRule(term, TCrosses{}, RuleName, Rules());
    benchmark::DoNotOptimize(term.data());
  }
  State.counters["Ersetzungen"] = replacements;
  State.SetComplexityN(State.range(0));
}

// The driver tries every rule on a term that no rule changes any more; here each call only scans.
void BM_ApplyRuleWithoutMatch(benchmark::State& State, const std::string& RuleName) {
  std::string term;
  for (int i = 0; term.size() < static_cast<std::size_t>(State.range(0)); ++i) {
    term += "[" + std::string(1, static_cast<char>('a' + i % 26)) + "[xy]z]";
  }
  for (auto _ : State) {
    benchmark::DoNotOptimize(ApplyRule(term, TCrosses{}, RuleName, Rules()));
  }
  State.SetComplexityN(State.range(0));
}

const bool Registered = [] {
  for (const TPattern& rule : Rules().Rules) {
    benchmark::RegisterBenchmark(("ApplyRule/" + rule.Name).c_str(), BM_ApplyRule, rule.Name)
        ->RangeMultiplier(10)
        ->Range(100, 100000)
        ->Complexity();
    benchmark::RegisterBenchmark(("ApplyRuleWithoutMatch/" + rule.Name).c_str(),
                                 BM_ApplyRuleWithoutMatch, rule.Name)
        ->RangeMultiplier(10)
        ->Range(100, 100000)
        ->Complexity();
  }
  return true;
}();

} // namespace

BENCHMARK_MAIN();
