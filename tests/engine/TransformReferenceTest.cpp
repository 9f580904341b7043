// Whole transformations against the plain engine kept in reference/: every step's label, term,
// depth and count, the final term and the reason a run ended early must come out the same, for
// random terms (with substitutions, now and then unbalanced) under random rule sets (with
// patterns that can never settle, growing replacements, letters sharing a space, and rules written
// in other cross characters than the engine's), and for terms that keep C5 busy for many cycles.
#include "engine/U_Term.h"
#include "tests/engine/RandomRuleText.h"
#include "tests/engine/ReferenceComparison.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Describe(const TPatterns& Patterns, const std::string& Term) {
  std::string text =
      "Regeln in " + std::string(1, Patterns.Crosses.Start) + Patterns.Crosses.End + ":";
  for (const TPattern& rule : Patterns.Rules)
    text += " " + rule.Name + "=" + rule.Pattern + "=" + rule.Replacement;
  return text + "; Term " + Term;
}

void ExpectSameRun(const std::string& Term, char Open, char Close, const TPatterns& Patterns,
                   const TTransformLimits& Limits) {
  const TRunRecord expected = PlainRun(Term, Open, Close, Patterns, Limits);
  const TRunRecord actual = EngineRun(Term, Open, Close, Patterns, Limits);
  for (std::size_t k = 0; k < expected.Steps.size() && k < actual.Steps.size(); ++k)
    ASSERT_EQ(actual.Steps[k], expected.Steps[k])
        << "Schritt " << k << ", " << Describe(Patterns, Term);
  ASSERT_EQ(actual.Steps.size(), expected.Steps.size()) << Describe(Patterns, Term);
  ASSERT_EQ(actual.Outcome, expected.Outcome) << Describe(Patterns, Term);
}

// Rules of every shape the rule files use: shrinking, growing (applied once per cycle), rules
// that only ever fail to settle, rules whose pattern ends inside the enclosing cross, and the
// distribution rule that makes terms grow branch by branch.
const std::vector<TPattern> FixedRules = {{"I2", "[a[]b]", ""},
                                          {"C3", "a[]b", "[]"},
                                          {"C1", "[[a]]b]", "ab]"},
                                          {"C1p", "[[a]]", "a"},
                                          {"C4a", "[a][ab]", "[a]"},
                                          {"C4b", "[ab][b]", "[b]"},
                                          {"C7", "[[[a]b]c]", "[ac][[b]c]"},
                                          {"J2", "[[ar][br]]", "[[a][b]]r"},
                                          {"C2", "[ab]b", "[a]b"},
                                          {"X", "[]", "[[]]"},
                                          {"Frei", "[ab]", "[ba]"},
                                          {"Fremd", "[a]", "[z]"},
                                          {"Ende", "[[a]]", "[[[a]]]"},
                                          {"M", "[aa[a]ba]", "[a]b"},
                                          {"B2", "[ab][a]b", "[b][a]b"},
                                          {"T3", "[abc]b", "[ac]b"},
                                          {"S3", "[[ab][bc]]", "[[a][c]]b"}};

// The rule set in Open and Close; the caller may write it in other characters than the engine's.
TPatterns RandomRuleSet(TRandomText& Random, char Open, char Close) {
  TPatterns patterns;
  patterns.Crosses = {Open, Close};
  TRandomText inRuleCrosses(static_cast<unsigned>(Random.Pick(1 << 30)), Open, Close);
  const int count = 1 + Random.Pick(5);
  for (int r = 0; r < count; ++r) {
    TPattern rule;
    if (Random.Pick(3) > 0) {
      rule = FixedRules[static_cast<std::size_t>(Random.Pick(static_cast<int>(FixedRules.size())))];
      for (std::string* text : {&rule.Pattern, &rule.Replacement})
        for (char& c : *text)
          c = c == '[' ? Open : c == ']' ? Close : c;
    } else {
      // Names repeat now and then: the driver applies the first rule of a name each time.
      rule.Name = "R" + std::to_string(Random.Pick(3));
      rule.Pattern = inRuleCrosses.Pattern();
      rule.Replacement = inRuleCrosses.Replacement(rule.Pattern);
    }
    patterns.Rules.push_back(rule);
  }
  return patterns;
}

// A random term, and now and then substitutions behind it that put crosses in place of letters,
// delete a letter or rename a run of letters.
std::string RandomInput(TRandomText& Random, char Open, char Close) {
  TRandomText inEngineCrosses(static_cast<unsigned>(Random.Pick(1 << 30)), Open, Close);
  std::string term;
  const int pieces = 1 + Random.Pick(5);
  for (int p = 0; p < pieces; ++p)
    term += inEngineCrosses.Term(4);
  term = inEngineCrosses.MaybeUnbalanced(term);
  const std::vector<std::string> substitutions = {std::string(";x=") + Open + "y" + Close,
                                                  ";y=", ";xy=z", std::string(";z=") + Open + Close,
                                                  " ; x = y "};
  if (Random.Pick(3) == 0)
    term += substitutions[static_cast<std::size_t>(
        Random.Pick(static_cast<int>(substitutions.size())))];
  return term;
}

TTransformLimits SmallLimits() {
  TTransformLimits limits;
  limits.MaxCycles = 150;
  limits.MaxReplacementsPerRule = 60;
  limits.MaxTermLength = 3000;
  return limits;
}

class TransformReference : public testing::TestWithParam<TCrossCase> {};

TEST_P(TransformReference, EveryStepAgreesWithThePlainEngine) {
  const TCrossCase& crosses = GetParam();
  TRandomText random(7 + static_cast<unsigned>(crosses.EngineOpen) * 31u +
                     static_cast<unsigned>(crosses.RuleOpen));
  const TTransformLimits limits = SmallLimits();
  for (int round = 0; round < 400 * SweepFactor; ++round) {
    const TPatterns patterns = RandomRuleSet(random, crosses.RuleOpen, crosses.RuleClose);
    const std::string term = RandomInput(random, crosses.EngineOpen, crosses.EngineClose);
    ExpectSameRun(term, crosses.EngineOpen, crosses.EngineClose, patterns, limits);
    if (HasFatalFailure())
      return;
  }
}

// Terms of several branches side by side, as a puzzle being solved has them: the engine remembers
// per rule which branches hold no match and passes over them in later cycles, which must not hide
// a match that reads beyond a branch or that a change elsewhere made possible. C5 remembers what
// each long branch became, and one that reads as itself by what it became; some branches are
// long enough for that.
TEST_P(TransformReference, EveryStepAgreesOnTermsOfManyBranches) {
  const TCrossCase& crosses = GetParam();
  TRandomText random(11 + static_cast<unsigned>(crosses.EngineOpen) * 17u +
                     static_cast<unsigned>(crosses.RuleOpen));
  TTransformLimits limits = SmallLimits();
  limits.MaxTermLength = 6000;
  for (int round = 0; round < 150 * SweepFactor; ++round) {
    const TPatterns patterns = RandomRuleSet(random, crosses.RuleOpen, crosses.RuleClose);
    TRandomText inEngineCrosses(static_cast<unsigned>(random.Pick(1 << 30)), crosses.EngineOpen,
                                crosses.EngineClose);
    std::string term;
    const int branches = 4 + random.Pick(8);
    for (int b = 0; b < branches; ++b) {
      std::string inside;
      for (int part = 1 + random.Pick(2) * random.Pick(8); part > 0; --part)
        inside += inEngineCrosses.Term(3);
      term += crosses.EngineOpen + inside + crosses.EngineClose +
              std::string(static_cast<std::size_t>(random.Pick(2)), "xyz"[random.Pick(3)]);
    }
    ExpectSameRun(term, crosses.EngineOpen, crosses.EngineClose, patterns, limits);
    if (HasFatalFailure())
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(Crosses, TransformReference, testing::ValuesIn(CrossCases), CrossCaseName);

// C5 alone, cycle after cycle: terms of blanks and upper-case letters beside the lower-case
// ones, where removals join text into copies of other entries that later cycles take out, and
// crosses wrapped around what came before. The engine keeps what C5 found in one cycle for the
// next; no step may differ from a pass made afresh.
TEST(TransformReferenceWithoutRules, EveryC5StepAgreesWithThePlainEngine) {
  const TPatterns noRules;
  for (const auto& [open, close] :
       {std::pair{'[', ']'}, std::pair{'(', ')'}, std::pair{'<', '>'}}) {
    TRandomText random(13 + static_cast<unsigned>(open), open, close, "xA x ");
    for (int round = 0; round < 1500 * SweepFactor; ++round) {
      std::string term;
      for (int pieces = 1 + random.Pick(6); pieces > 0; --pieces) {
        const std::string piece = random.Term(4);
        term += random.Pick(4) > 0 ? piece : open + piece + term + close;
      }
      ExpectSameRun(random.MaybeUnbalanced(term), open, close, noRules, SmallLimits());
      if (HasFatalFailure())
        return;
    }
  }
}

// Runs picked by hand where the engine's shortcuts meet the cases random rules rarely build.
// - Where a scan meets text that its own replacement just wrote, the shortcuts the matcher takes
//   on a term that C5 left unchanged must no longer be taken: a space written by a replacement
//   need not be in C5's order, whether it is the text a bound value is taken out of (W) or the
//   value itself (V).
// - C5 spares searches in the outermost space by what it remembers of each branch's crosses: a
//   removal may join the text around it into a new copy of a later sibling, and a sibling may
//   equal what removals inside a deeper branch left of it. A long branch whose removals leave it
//   out of order changes again at the next pass, so what it became is not taken as final.
// - A scan passes over branches in which a rule matched nowhere before: not for a rule whose
//   attempts read on beyond the branch's closing character, nor over a branch that a replacement
//   changed while the scan went through it.
// - A rule that leaves its values where they stand rewrites a match near the end of the term in
//   place, with the space index that the other rules of the cycle share.
// - A closing character outside every cross makes C5 keep it and what follows, up to where the
//   level is back at 0, as one sub-term that it neither sorts nor looks inside. A part of a rule
//   read in there holds text out of C5's order and with repeats, from which a bound value must be
//   taken out the slow way.
struct TPickedRun {
  const char* Name;
  std::vector<TPattern> Rules;
  const char* Term;
};

void PrintTo(const TPickedRun& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class TransformReferenceOnPickedRuns : public testing::TestWithParam<TPickedRun> {};

TEST_P(TransformReferenceOnPickedRuns, EveryStepAgreesWithThePlainEngine) {
  TPatterns patterns;
  patterns.Rules = GetParam().Rules;
  ExpectSameRun(GetParam().Term, '[', ']', patterns, SmallLimits());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformReferenceOnPickedRuns,
    testing::Values(
        TPickedRun{"ValueOutOfOrder", {{"V", "[a][ab]", "[ba]"}}, "[x][xy][xyz]"},
        TPickedRun{"TextOutOfOrder", {{"W", "[a][ab]c", "[a][ca]b"}}, "[x][xy]z"},
        TPickedRun{"TextOutOfOrderInside", {{"W", "[a][ab]c", "[a][ca]b"}}, "[[x][xy]z][w]"},
        TPickedRun{"RemovalMakesACopy", {}, "[[[x]y]z][x][y]abcdefghijklm"},
        TPickedRun{"LongBranchesChangeAgain",
                   {},
                   "[[[[x]y]z][x][y]abcdefghijklmnopqrstuvwABCDEFGHIJKLMNOPQRSTUVW0123456789]"
                   "[[[[u]v]w][u][v]abcdefghijklmnopqrstuvwABCDEFGHIJKLMNOPQRSTUVW0123456789]"},
        TPickedRun{"SiblingIsAWholeBranch", {}, "[z[]][[x[z]]xz]x[[xx]xx]z[x[]]y[[]][[]];x=[y]"},
        // A branch that C5 remembers with a cross inside becomes a cross inside another branch,
        // which is then taken from the memory as it stands; the first one's inner cross must
        // stay remembered as long as the first one is.
        TPickedRun{"InnerCrossOfAFormerBranch",
                   {{"S", "[a]b]", "[[b]a]][[]][[b]]"}, {"C", "]1[][a", "a"}},
                   "[[a]b]LLLLLLLLL[ar][br]]qaZ[[y]]"},
        // The first branch stays as it is while the growing rule changes the one after it, where
        // the other rule's pattern, which begins at the branch's closing character, then goes on.
        TPickedRun{"PlaceBeyondAnUnchangedBranch",
                   {{"R", "]a[[]]", "]a"}, {"X", "[]", "[[]]"}},
                   "[[[a]]bcd][][stuvwq][wxyzuv]"},
        TPickedRun{"RuleReadsBeyondABranch",
                   {{"R", "r][ar[a", "rarr]"}, {"X", "[]", "[[]]"}},
                   "[][[]yz]y[y[[[yy]x[xyz]]]]z[[y[]][]z]"},
        TPickedRun{"BranchChangedWhileScanned",
                   {{"R2", "[[a]]r", "rr]r[r"}, {"X", "[]", "[[]]"}, {"C4a", "[a][ab]", "[a]"}},
                   "[z[y[xy][[yx]xx]]][z[yyy][]][[y[]]][y[[y[x]]x[x]]][[[[z]]y]]x[z[]x]y"
                   "[z[[xz[]][[]][zx[]]]x]x"},
        TPickedRun{"MatchRewrittenInPlace",
                   {{"C4a", "[a][ab]", "[a]"}, {"C1", "[[a]]b]", "ab]"}},
                   "[y][x[[[[y[[x]]]]z]]][[w[[[[[[[v]]]]]]]]u]"},
        TPickedRun{"StrayClosingBeforeUnorderedText", {{"R", "]br]ba", "]a]bba"}}, "[]A]xA[x"},
        TPickedRun{"StrayClosingBeforeRepeats", {{"R", "]ab]a", "]b]a"}}, "]xx]x][[["},
        TPickedRun{"RemovalMakesACopyOfALaterEntry", {}, "[[A]][A][]"},
        TPickedRun{"RemovalMakesACopyOfAnEarlierEntry", {}, "[[a]][a][]x[[xAy]][[xy]]A"},
        TPickedRun{"RemovalsInsideABlankSpace", {}, "[[ ]x][ ][[ ]]x [[[ ]]]"},
        TPickedRun{"ChainOfOneLetter",
                   {{"C1p", "[[a]]", "a"}, {"C2", "[ab]b", "[a]b"}},
                   "[a[a[a[a[a[a[a[a[a[a]]]]]]]]]]a"},
        TPickedRun{
            "ChainUnderDoubleCrosses", {{"C1p", "[[a]]", "a"}}, "[[a[a[a[[a[a[[a]]]]]]]]][a[[a]]]"},
        TPickedRun{
            "LettersShareABlankSpace", {{"B2", "[ab][a]b", "[b][a]b"}}, "[ A][ ]A[ Ax][ ] Ax"},
        TPickedRun{"SharedLetterOverCapitals",
                   {{"S3", "[[ab][bc]]", "[[a][c]]b"}, {"C1p", "[[a]]", "a"}},
                   "[[xAw][wAy]][[ A][A ]]"}),
    [](const testing::TestParamInfo<TPickedRun>& Info) { return std::string(Info.param.Name); });

// The shipped rule file's kind of work: conjunctions of random three-letter clauses over Letters,
// distributed branch by branch until the solutions are left. These runs are long, with many C5
// steps between the rules, which is where an engine that keeps work between cycles could go wrong.
void ExpectSameRunsOnClauses(unsigned Seed, const std::string& Letters, int MinClauses,
                             int MoreClauses, int Rounds) {
  TPatterns patterns;
  for (const char* name : {"I2", "C3", "C1", "C4a", "C4b", "C7"})
    for (const TPattern& rule : FixedRules)
      if (rule.Name == name)
        patterns.Rules.push_back(rule);
  TRandomText random(Seed);
  TTransformLimits limits;
  limits.MaxCycles = 20000;
  for (int round = 0; round < Rounds; ++round) {
    std::string term;
    const int clauses = MinClauses + random.Pick(MoreClauses);
    for (int c = 0; c < clauses; ++c) {
      term += '[';
      for (int l = 0; l < 3; ++l) {
        const char letter =
            Letters[static_cast<std::size_t>(random.Pick(static_cast<int>(Letters.size())))];
        term += random.Pick(2) == 0 ? std::string(1, letter) : "[" + std::string(1, letter) + "]";
      }
      term += ']';
    }
    ExpectSameRun("[" + term + "]", '[', ']', patterns, limits);
    if (testing::Test::HasFatalFailure())
      return;
  }
}

TEST(TransformReferenceOnClauses, EveryStepAgreesWithThePlainEngine) {
  ExpectSameRunsOnClauses(4711, "abcdefg", 3, 12, 40);
}

// Puzzles of some dozen letters and clauses: the term grows to thousands of branches, and C5
// moves the crosses it keeps into a fresh tree again and again, which gives them new numbers.
TEST(TransformReferenceOnClauses, EveryStepAgreesOnManyClauses) {
  ExpectSameRunsOnClauses(4711, "abcdefghijkl", 20, 30, 2);
}

// Terms of some thousand characters: many branches, some nested a few levels deep around earlier
// branches, over blanks, capitals and lower-case letters. An engine that keeps C5's order and the
// rules' places in a structure of its own meets here the sizes at which it may switch to other
// ways of keeping them.
TEST(TransformReferenceOnLongTerms, EveryStepAgreesWithThePlainEngine) {
  TRandomText random(5150, '[', ']', "xyzA Bw");
  TTransformLimits limits = SmallLimits();
  limits.MaxCycles = 60;
  limits.MaxTermLength = 20000;
  for (int round = 0; round < 10 * SweepFactor; ++round) {
    TPatterns patterns = RandomRuleSet(random, '[', ']');
    if (round % 3 == 0)
      patterns.Rules.clear();
    const std::size_t length = 1500 + static_cast<std::size_t>(random.Pick(3000));
    std::string term;
    while (term.size() < length) {
      const std::string branch = "[" + random.Term(4) + random.Term(3) + "]";
      term = random.Pick(16) > 0 ? term + branch : "[" + term + branch + "]";
    }
    ExpectSameRun(term, '[', ']', patterns, limits);
    if (HasFatalFailure())
      return;
  }
}

} // namespace
