// ApplyRule against the plain engine's: random rules (of the shapes the rule files use, and random
// patterns) on random terms, balanced or not, in several pairs of cross characters, with rules
// written in other characters than the engine's; picked cases where letters share a space; long
// spaces and matches near the end of long terms. The count and the term, or the limit that ended
// the call, must come out the same.
#include "engine/U_Term.h"
#include "tests/engine/RandomRuleText.h"
#include "tests/engine/ReferenceComparison.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr char Open = '[';
constexpr char Close = ']';
constexpr int ReplacementLimit = 40;
constexpr std::size_t LengthLimit = 5000;

TTransformLimits Limits(long MaxReplacements, std::size_t MaxLength) {
  TTransformLimits limits;
  limits.MaxReplacementsPerRule = MaxReplacements;
  limits.MaxTermLength = MaxLength;
  return limits;
}

TPatterns RuleSet(const TPattern& Rule, char RuleOpen = Open, char RuleClose = Close) {
  TPatterns patterns;
  patterns.Crosses = {RuleOpen, RuleClose};
  patterns.Rules = {Rule};
  return patterns;
}

// Rule in the cross characters RuleOpen and RuleClose instead of "[" and "]".
TPattern WrittenIn(TPattern Rule, char RuleOpen, char RuleClose) {
  for (std::string* text : {&Rule.Pattern, &Rule.Replacement})
    for (char& c : *text)
      c = c == Open ? RuleOpen : c == Close ? RuleClose : c;
  return Rule;
}

// Both sides' count and term after one call, or the limit that ended it; the text shown names
// the rule and the term.
void ExpectSameRewriting(const std::string& Term, char EngineOpen, char EngineClose,
                         const TPatterns& Patterns, const TTransformLimits& Limits) {
  const TPattern& rule = Patterns.Rules.front();
  ASSERT_EQ(EngineRule(Term, EngineOpen, EngineClose, rule.Name, Patterns, Limits),
            PlainRule(Term, EngineOpen, EngineClose, rule.Name, Patterns, Limits))
      << rule.Pattern << " = " << rule.Replacement << " in " << Patterns.Crosses.Start
      << Patterns.Crosses.End << " on " << Term;
}

// The same for a long term that the rule is known to rewrite somewhere; the message shows only the
// term's start.
void ExpectRewrittenAlike(const std::string& Term, const TPattern& Rule,
                          const TTransformLimits& Limits) {
  std::string expected = Term;
  const int count = PlainEngine::ApplyRule(expected, Open, Close, Rule.Name,
                                           PlainPatterns(RuleSet(Rule)), PlainLimits(Limits));
  ASSERT_GT(count, 0) << Rule.Pattern << " on " << Term.substr(0, 40);
  ASSERT_EQ(EngineRule(Term, Open, Close, Rule.Name, RuleSet(Rule), Limits),
            RuleText(expected, count))
      << Rule.Pattern << " = " << Rule.Replacement << " on " << Term.substr(0, 40);
}

const std::vector<TPattern> FixedRules = {
    {"C1", "[[a]]", "a"},
    {"J2", "[[ar][br]]", "[[a][b]]r"},
    {"C2", "[ab]b", "[a]b"},
    {"C4", "[[a]b]a", "a"},
    {"K", "[a[]b]", ""},
    {"A", "a[]b", "[]"},
    {"S", "[[a]b]", "[[b]a]"},
    {"X", "[[[a]b]c]", "[ac][[b]c]"},
    {"L", "a[]", "[]"},
    {"C8", "[[a][br][cr]]", "[[a][b][c]][[a][r]]"},
    // Letters written more than once in one space, also around a cross of their own.
    {"D", "[aab]b", "[a]b"},
    {"M", "[aa[a]ba]", "[a]b"},
    // Rules that leave their values where they stand, with one, two and three runs of cross
    // characters around them shortened.
    {"C1b", "[[a]]b]", "ab]"},
    {"P", "[[a][b]]", "[a][b]"},
    {"Q", "[[a]b]c", "[a]bc"},
    // Several letters sharing a space: two bound elsewhere and taken out of it, one left to take
    // the rest, one shared by two spaces, and three free letters that can never be told apart.
    {"B2", "[ab][a]b", "[b][a]b"},
    {"T3", "[abc]b", "[ac]b"},
    {"E3", "[[ab]c]a", "[c]a"},
    {"S3", "[[ab][bc]]", "[[a][c]]b"},
    {"F3", "[abc]", "[cba]"}};

class ApplyRuleReference : public testing::TestWithParam<TCrossCase> {};

TEST_P(ApplyRuleReference, AgreesWithThePlainEngine) {
  const TCrossCase& crosses = GetParam();
  TRandomText inEngineCrosses(2024 + static_cast<unsigned>(crosses.EngineOpen) * 7u +
                                  static_cast<unsigned>(crosses.RuleOpen),
                              crosses.EngineOpen, crosses.EngineClose, "xyzA ");
  TRandomText inRuleCrosses(static_cast<unsigned>(inEngineCrosses.Pick(1 << 30)), crosses.RuleOpen,
                            crosses.RuleClose);
  const TTransformLimits limits = Limits(ReplacementLimit, LengthLimit);
  for (int round = 0; round < 4000 * SweepFactor; ++round) {
    TPattern rule;
    if (round % 2 == 0) {
      rule = WrittenIn(FixedRules[static_cast<std::size_t>(round / 2) % FixedRules.size()],
                       crosses.RuleOpen, crosses.RuleClose);
    } else {
      rule.Name = "R";
      rule.Pattern = inRuleCrosses.Pattern();
      rule.Replacement = inRuleCrosses.Replacement(rule.Pattern);
    }
    std::string term;
    for (int pieces = 1 + inEngineCrosses.Pick(6); pieces > 0; --pieces)
      term += inEngineCrosses.Term(4);
    term = inEngineCrosses.MaybeUnbalanced(term);
    ExpectSameRewriting(term, crosses.EngineOpen, crosses.EngineClose,
                        RuleSet(rule, crosses.RuleOpen, crosses.RuleClose), limits);
    if (HasFatalFailure())
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(Crosses, ApplyRuleReference, testing::ValuesIn(CrossCases), CrossCaseName);

// Cases picked by hand where letters share a space: values taken out of a space in any order,
// repeated or missing sub-terms, shared letters bound to what their spaces have in common, and
// spaces of blanks and upper-case letters, which sort before the cross characters.
struct TSharedSpaceCase {
  TPattern Rule;
  const char* Term;
};

void PrintTo(const TSharedSpaceCase& Case, std::ostream* Out) {
  *Out << Case.Rule.Pattern << " on \"" << Case.Term << '"';
}

class ApplyRuleReferenceOnSharedSpaces : public testing::TestWithParam<TSharedSpaceCase> {};

TEST_P(ApplyRuleReferenceOnSharedSpaces, AgreesWithThePlainEngine) {
  ExpectSameRewriting(GetParam().Term, Open, Close, RuleSet(GetParam().Rule),
                      Limits(ReplacementLimit, LengthLimit));
}

const TPattern TwoTakenOut = {"B2", "[ab][a]b", "[b][a]b"};
const TPattern RestOfThree = {"T3", "[abc]b", "[ac]b"};
const TPattern SharedByTwo = {"S3", "[[ab][bc]]", "[[a][c]]b"};
const TPattern TakenFromInside = {"E3", "[[ab]c]a", "[c]a"};
const TPattern RepeatedLetter = {"D", "[aab]b", "[a]b"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyRuleReferenceOnSharedSpaces,
    testing::Values(
        TSharedSpaceCase{TwoTakenOut, "[xy][x]y"}, TSharedSpaceCase{TwoTakenOut, "[yx][x]y"},
        TSharedSpaceCase{TwoTakenOut, "[xyz][x]y"}, TSharedSpaceCase{TwoTakenOut, "[x][x]"},
        TSharedSpaceCase{TwoTakenOut, "[ A][ ]A"},
        TSharedSpaceCase{TwoTakenOut, "[[A] [ ]][[A]] [ ]"},
        TSharedSpaceCase{RestOfThree, "[xyz]y"}, TSharedSpaceCase{RestOfThree, "[xyz]yz"},
        TSharedSpaceCase{RestOfThree, "[Ax y]A y"}, TSharedSpaceCase{RestOfThree, "[[y]x[y]][y]"},
        TSharedSpaceCase{SharedByTwo, "[[xw][wy]]"}, TSharedSpaceCase{SharedByTwo, "[[x w][ wy]]"},
        TSharedSpaceCase{SharedByTwo, "[[xAw][wAy]]"}, TSharedSpaceCase{SharedByTwo, "[[x][y]]"},
        TSharedSpaceCase{TakenFromInside, "[[xy]z]x"},
        TSharedSpaceCase{TakenFromInside, "[[yx]z]x"},
        TSharedSpaceCase{TakenFromInside, "[[[A]y]z][A]"},
        TSharedSpaceCase{RepeatedLetter, "[xy]y"}, TSharedSpaceCase{RepeatedLetter, "[y]y"},
        TSharedSpaceCase{RepeatedLetter, "[xxy]y"}),
    [](const testing::TestParamInfo<TSharedSpaceCase>& Info) {
      return "Case" + std::to_string(Info.index);
    });

// The scan knows for every position how far its space runs. Distances beyond 16 bits are kept
// apart: a few of them (in a cross a little longer than that) by position, many of them (in a
// cross several times as long) by a wider index.
TEST(ApplyRuleReference, AgreesWhereSpacesRunFurtherThanSixteenBits) {
  constexpr int ManyReplacements = 100000;
  constexpr std::size_t LongTerm = 1000000;
  TRandomText random(16);
  const TTransformLimits limits = Limits(ManyReplacements, LongTerm);
  for (const std::size_t insideLength : {std::size_t{66000}, std::size_t{200000}}) {
    // Rules whose matches stay small, so the plain rewriting's copy per replacement stays cheap.
    for (const TPattern& rule : {FixedRules[0], FixedRules[1], FixedRules[4]}) {
      std::string inside;
      while (inside.size() < insideLength) {
        inside += random.Term(3);
      }
      const std::string term = "[" + inside + "]" + random.Term(3);
      ExpectRewrittenAlike(term, rule, limits);
    }
  }
}

// A rule that leaves its values where they stand rewrites a match in place, moving up only what
// follows the cross characters it takes out, and keeps the space index true for what it reads next.
// In a chain of nested crosses every match holds nearly the whole term and ends near its end.
TEST(ApplyRuleReference, AgreesWhereMatchesAreRewrittenInPlace) {
  const TPattern doubleCross = FixedRules[0];
  const TPattern doubleCrossInSpace = {"C1b", "[[a]]b]", "ab]"};
  const auto chain = [](std::size_t Depth) {
    return std::string(Depth, Open) + std::string(Depth, Close);
  };
  struct TCase {
    TPattern Rule;
    std::string Term;
  };
  const std::vector<TCase> cases = {
      {doubleCross, chain(1001)},
      {doubleCrossInSpace, chain(1000)},
      {doubleCrossInSpace, "x[[[y]z]]" + chain(600) + "w]"},
      {{"P", "[[a][b]]", "[a][b]"}, "[[" + chain(500) + "][" + chain(500) + "]]"},
      {{"Q", "[[a]b]c", "[a]bc"}, "[[" + chain(400) + "]" + chain(300) + "]" + chain(200)},
      // Ids beyond 16 bits kept by position, inside the value and after the match, which the
      // second match reads where its last part runs to the end of the term.
      {{"Q", "[[a]b]c", "[a]bc"},
       "[[[" + std::string(66000, 'y') + "]]]" + std::string(66000, 'z')},
      // So many of them that all ids take 32 bits; the second match steps over the cross that
      // moved up after the first.
      {doubleCrossInSpace, "[[[[[[" + std::string(70000, 'y') + "]]]][w]]"},
  };
  const TTransformLimits limits = Limits(100000, 1000000);
  for (const TCase& test : cases) {
    ExpectRewrittenAlike(test.Term, test.Rule, limits);
    if (HasFatalFailure())
      return;
  }
  // Random terms in crosses wrapped around them, so that the matches hold long values and end near
  // the end of the term, where rewriting them in place is the cheaper way.
  TRandomText random(77);
  const std::vector<TPattern> inPlaceRules = {doubleCross,
                                              doubleCrossInSpace,
                                              {"P", "[[a][b]]", "[a][b]"},
                                              {"Q", "[[a]b]c", "[a]bc"},
                                              // Tried at every position, last part to the end.
                                              {"E", "a[]b", "ab"},
                                              // Tried at every position, and b's sub-terms come
                                              // into a's space, where the scan goes on.
                                              {"W", "a[[b]]", "ab"}};
  for (int round = 0; round < 3000; ++round) {
    std::string term = random.Term(4);
    for (int wraps = random.Pick(8); wraps > 0; --wraps) {
      const std::string beside = random.Pick(2) == 0 ? "" : random.Term(2);
      term = random.Pick(2) == 0 ? "[" + term + "]" + beside : "[" + beside + term + "]";
    }
    const TPattern& rule = inPlaceRules[static_cast<std::size_t>(round) % inPlaceRules.size()];
    ExpectSameRewriting(term, Open, Close, RuleSet(rule), limits);
    if (HasFatalFailure())
      return;
  }
  // Chains too deep for the plain rewriting, whose ids need 32 bits: two crosses go per match.
  for (const std::size_t depth : {std::size_t{80001}, std::size_t{80000}}) {
    std::string term = chain(depth);
    TTransformOptions options;
    options.Limits = limits;
    EXPECT_EQ(ApplyRule(term, {Open, Close}, "C1b", RuleSet(doubleCrossInSpace), options),
              (depth - 1) / 2);
    EXPECT_EQ(term, chain(depth % 2 == 1 ? 1 : 2));
  }
}

} // namespace
