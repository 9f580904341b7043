// The canonical step C5 on canonical terms of growing size (flat, branching and deeply nested,
// where a pass only has to read and compare), on a flat term in reverse order (where it sorts), on
// a chain that repeats one letter on every level and on random terms (where it also takes copies
// out of crosses), whole transformations: a puzzle-sized term with a small rule set, random clauses
// solved with the shipped kind of rules, and a chain of nested crosses unwrapped by C1.
#include "engine/U_Term.h"
#include "tests/support/RandomTerms.h"
#include "tests/support/TempFiles.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Crosses of four different letters in ascending order, in ascending order themselves, up to
// about Length characters: canonical, with every sub-term at depth 1.
std::string FlatCanonicalTerm(std::size_t Length) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::size_t n = letters.size();
  std::string term;
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = a + 1; b < n; ++b)
      for (std::size_t c = b + 1; c < n; ++c)
        for (std::size_t d = c + 1; d < n && term.size() < Length; ++d)
          term += std::string("[") + letters[a] + letters[b] + letters[c] + letters[d] + "]";
  return term;
}

// A full binary tree of crosses: every cross holds two distinct sub-terms of the same depth, the
// leaves are letters. Canonical, and about three times 2^Depth characters long.
std::string TreeTerm(int Depth, char First) {
  if (Depth == 0)
    return std::string(1, First);
  std::string term(1, '[');
  term += TreeTerm(Depth - 1, First);
  term += TreeTerm(Depth - 1, static_cast<char>(First + 1));
  term += ']';
  return term;
}

std::string TreeTermOfLength(std::size_t Length) {
  int depth = 0;
  while (TreeTerm(depth, 'a').size() < Length)
    ++depth;
  return TreeTerm(depth, 'a');
}

std::string ChainTerm(std::size_t Length) {
  return std::string(Length / 2, '[') + std::string(Length / 2, ']');
}

// Runs C5 on a canonical term: the term stays as it is, so the same string serves every round.
void RunCanonical(benchmark::State& State, const std::string& Canonical) {
  std::string term = Canonical;
  int maxDepth = 0;
  int count = 0;
  if (ApplyC5(term, TCrosses{}, maxDepth, count) != 0 || term != Canonical)
    throw std::logic_error("the benchmark term is not canonical");
  for (auto _ : State) {
    benchmark::DoNotOptimize(ApplyC5(term, TCrosses{}, maxDepth, count));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(static_cast<long>(State.iterations() * term.size()));
  State.counters["chars"] = static_cast<double>(term.size());
}

void BM_ApplyC5_FlatCanonical(benchmark::State& State) {
  RunCanonical(State, FlatCanonicalTerm(static_cast<std::size_t>(State.range(0))));
}

void BM_ApplyC5_TreeCanonical(benchmark::State& State) {
  RunCanonical(State, TreeTermOfLength(static_cast<std::size_t>(State.range(0))));
}

void BM_ApplyC5_ChainCanonical(benchmark::State& State) {
  RunCanonical(State, ChainTerm(static_cast<std::size_t>(State.range(0))));
}

// A chain of crosses with the letter "a" beside every inner cross, [a[a[a...]]]: one pass takes
// the letter out of every cross below, which leaves one "a" per level. Compare with the pure
// nesting of the same length (ChainCanonical): taking out what lies at the top of each cross need
// not read the whole cross again.
std::string LetterChainTerm(std::size_t Length) {
  std::string term;
  for (std::size_t level = 0; level < Length / 3; ++level)
    term += "[a";
  return term + std::string(Length / 3, ']');
}

// A random term of about Length characters over 26 letters, always the same for one length. Its
// crosses nest hundreds deep and a pass takes most of it out, as copies of neighbours.
std::string RandomTerm(std::size_t Length) {
  std::mt19937 random(static_cast<unsigned>(Length));
  return RandomBalancedTerm(random, Length, "abcdefghijklmnopqrstuvwxyz");
}

// One pass over Input, copied afresh for every round (the copy is part of each round).
void RunOnePass(benchmark::State& State, const std::string& Input) {
  int maxDepth = 0;
  int count = 0;
  for (auto _ : State) {
    std::string term = Input;
    benchmark::DoNotOptimize(ApplyC5(term, TCrosses{}, maxDepth, count));
  }
  State.SetBytesProcessed(static_cast<long>(State.iterations() * Input.size()));
  State.counters["chars"] = static_cast<double>(Input.size());
}

void BM_ApplyC5_LetterChain(benchmark::State& State) {
  RunOnePass(State, LetterChainTerm(static_cast<std::size_t>(State.range(0))));
}

void BM_ApplyC5_Random(benchmark::State& State) {
  RunOnePass(State, RandomTerm(static_cast<std::size_t>(State.range(0))));
}

// The flat term with its crosses in reverse order: every pass sorts them all.
void BM_ApplyC5_FlatReversed(benchmark::State& State) {
  const std::string canonical = FlatCanonicalTerm(static_cast<std::size_t>(State.range(0)));
  std::string reversed;
  for (std::size_t end = canonical.size(); end > 0; end -= 6)
    reversed += canonical.substr(end - 6, 6);
  RunOnePass(State, reversed);
}

BENCHMARK(BM_ApplyC5_FlatCanonical)->RangeMultiplier(10)->Range(100, 100'000);
BENCHMARK(BM_ApplyC5_TreeCanonical)->RangeMultiplier(10)->Range(100, 100'000);
BENCHMARK(BM_ApplyC5_ChainCanonical)->RangeMultiplier(10)->Range(100, 100'000);
BENCHMARK(BM_ApplyC5_FlatReversed)->RangeMultiplier(10)->Range(100, 100'000);
BENCHMARK(BM_ApplyC5_LetterChain)
    ->RangeMultiplier(10)
    ->Range(1000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyC5_Random)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);

// A puzzle of three people and three cakes: exactly one of a, b, c and exactly one of d, e, f,
// two implications and one exclusion, each condition in its cross inside one outer cross.
const std::string PuzzleTerm = "[[[[a]bc][a[b]c][ab[c]]][[[d]ef][d[e]f][de[f]]][[a]d][[b]e][[c]]]";

const std::vector<std::string> PuzzleRules = {
    "C1=[[a]]=a",   "J2=[[ar][br]]=[[a][b]]r", "C2=[ab]b=[a]b", "K=[a[]b]=", "A=a[]b=[]",
    "C4=[[a]b]a=a", "X=[[[a]b]c]=[ac][[b]c]"};

// The rule file lives in a temporary directory for the lifetime of the benchmark.
class TRuleFile {
public:
  TRuleFile() {
    std::string text = "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n";
    for (const std::string& rule : PuzzleRules)
      text += rule + "\n";
    WriteBytes(FileName(), text);
  }

  std::string FileName() const { return FDir.File("rules.ini"); }

private:
  TTempDir FDir;
};

void BM_TransformTerm_Puzzle(benchmark::State& State) {
  const TRuleFile ruleFile;
  TTransformOptions options;
  options.RuleFileName = ruleFile.FileName();
  int steps = 0;
  std::string result;
  for (auto _ : State) {
    steps = 0;
    result = TransformTerm(
        PuzzleTerm, TCrosses{}, [&steps](const TStepReport&) { ++steps; }, options);
  }
  State.counters["steps"] = steps;
  State.SetLabel(result);
}

BENCHMARK(BM_TransformTerm_Puzzle)->Unit(benchmark::kMicrosecond);

// The rules of the shipped rule file at the time these figures were first taken, in memory, so
// that the figures do not move when the shipped file changes.
TPatterns ClauseRules() {
  TPatterns patterns;
  patterns.Rules = {{"I2", "[a[]b]", ""},      {"C3", "a[]b", "[]"},
                    {"C1", "[[a]]b]", "ab]"},  {"C4a", "[a][ab]", "[a]"},
                    {"C4b", "[ab][b]", "[b]"}, {"C7", "[[[a]b]c]", "[ac][[b]c]"}};
  return patterns;
}

// A conjunction of three-letter clauses over Letters letters, 4.2 clauses per letter, each letter
// negated or not at random: the kind of term the solver hands the driver. Always the same for the
// same number of letters.
std::string RandomClauseTerm(int Letters) {
  std::mt19937 random(static_cast<unsigned>(Letters));
  const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string term = "[";
  for (int c = 0; c < Letters * 42 / 10; ++c) {
    term += '[';
    for (int l = 0; l < 3; ++l) {
      const char letter = names[random() % static_cast<unsigned>(Letters)];
      term += random() % 2 == 0 ? std::string(1, letter) : std::string("[") + letter + "]";
    }
    term += ']';
  }
  return term + "]";
}

void RunTransformation(benchmark::State& State, const std::string& Term, const TPatterns& Rules) {
  int steps = 0;
  std::string result;
  for (auto _ : State) {
    steps = 0;
    result = TransformTerm(Term, TCrosses{}, Rules, [&steps](const TStepReport&) { ++steps; });
  }
  State.counters["steps"] = steps;
  State.counters["chars"] = static_cast<double>(Term.size());
}

// A whole solve of random clauses, as the puzzle solver runs it, with the shipped kind of rules.
void BM_TransformTerm_Clauses(benchmark::State& State) {
  RunTransformation(State, RandomClauseTerm(static_cast<int>(State.range(0))), ClauseRules());
}

// C1 unwrapping a chain of nested crosses pair by pair: one step of many replacements, each of
// which changes four characters of a term as long as the chain. Beside it the same chain with no
// rules, where C5 alone reads it: the rule should cost about what that reading costs.
void BM_TransformTerm_ChainC1(benchmark::State& State) {
  TPatterns rules;
  rules.Rules = {{"C1", "[[a]]b]", "ab]"}};
  RunTransformation(State, ChainTerm(static_cast<std::size_t>(State.range(0))), rules);
}

void BM_TransformTerm_ChainC5Alone(benchmark::State& State) {
  RunTransformation(State, ChainTerm(static_cast<std::size_t>(State.range(0))), TPatterns());
}

BENCHMARK(BM_TransformTerm_Clauses)->DenseRange(8, 14, 3)->Unit(benchmark::kMillisecond);
// Up to a million nested crosses.
BENCHMARK(BM_TransformTerm_ChainC1)
    ->RangeMultiplier(10)
    ->Range(1000, 2'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformTerm_ChainC5Alone)
    ->RangeMultiplier(10)
    ->Range(1000, 2'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
