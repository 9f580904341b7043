// Rules listed at their places and applied at one of them, forward and backward, with the letters
// a backward rule cannot bind given by the caller; and, against the plain reference's ApplyRule,
// the replay of the driver's scan one place at a time.
#include "engine/RulePlaces.h"
#include "tests/engine/RandomRuleText.h"
#include "tests/engine/ReferenceComparison.h"
#include "tests/support/TestNames.h"
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr TCrosses Crosses{};

TPatterns RuleSet(const std::vector<TPattern>& Rules) {
  TPatterns patterns;
  patterns.Rules = Rules;
  return patterns;
}

const TPatterns Algebra = RuleSet({{"C1", "[[a]]", "a"},
                                   {"J1", "[[a]a]", ""},
                                   {"J2", "[[ar][br]]", "[[a][b]]r"},
                                   {"C2", "[ab]b", "[a]b"}});

struct TPlacesCase {
  std::string Rule;
  TRuleDirection Direction;
  std::string Term;
  // Each place as its position, its length and its bindings "a=x b=" in the pattern's order.
  std::vector<std::string> Places;
  std::string Unbound;
  // The term after the rule is applied at the last place, the unbound letters given "x".
  std::string AtLastPlace;
};

std::string Describe(const TRulePlace& Place) {
  std::string text = std::to_string(Place.Position) + "+" + std::to_string(Place.Length);
  for (const TLetterValue& letter : Place.Bound) {
    text += std::string(" ") + letter.Letter + "=" + letter.Value;
  }
  return text;
}

void PrintTo(const TPlacesCase& Case, std::ostream* Out) {
  *Out << Case.Rule << (Case.Direction == TRuleDirection::Forward ? " vorwaerts " : " rueckwaerts ")
       << NameOfTerm(Case.Term);
}

class RulePlacesTable : public testing::TestWithParam<TPlacesCase> {};

TEST_P(RulePlacesTable, ListsEveryPlaceAndAppliesAtOne) {
  const TPlacesCase& test = GetParam();
  const std::vector<TRulePlace> places =
      FindRulePlaces(test.Term, Crosses, test.Rule, Algebra, test.Direction);
  std::vector<std::string> described;
  for (const TRulePlace& place : places) {
    described.push_back(Describe(place));
    EXPECT_EQ(place.Unbound, test.Unbound) << described.back();
    EXPECT_EQ(place.Direction, test.Direction);
  }
  EXPECT_EQ(described, test.Places);
  ASSERT_FALSE(places.empty());
  std::vector<TLetterValue> newLetters;
  for (const char letter : test.Unbound) {
    newLetters.push_back({letter, "x"});
  }
  EXPECT_EQ(ApplyRuleAt(test.Term, Crosses, test.Rule, Algebra, places.back(), newLetters),
            test.AtLastPlace);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RulePlacesTable,
    testing::Values(
        TPlacesCase{
            "C1", TRuleDirection::Forward, "x[[y]]z[[w]]", {"1+5 a=y", "7+5 a=w"}, "", "x[[y]]zw"},
        // A place inside a place: the outer double cross holds another one.
        TPlacesCase{"C1",
                    TRuleDirection::Forward,
                    "[[[[y]]]]",
                    {"0+9 a=[[y]]", "1+7 a=[y]", "2+5 a=y"},
                    "",
                    "[[y]]"},
        // Read backward, a lone letter takes the rest of its space from every place, the end of
        // the space and the empty inside of a cross included.
        TPlacesCase{"C1",
                    TRuleDirection::Backward,
                    "y[]",
                    {"0+3 a=y[]", "1+2 a=[]", "2+0 a=", "3+0 a="},
                    "",
                    "y[][[]]"},
        // Nothing matched, everything put in: every place of every space, the empty term's too.
        TPlacesCase{"J1", TRuleDirection::Backward, "[]", {"0+0", "1+0", "2+0"}, "a", "[][[x]x]"},
        TPlacesCase{"J1", TRuleDirection::Backward, "", {"0+0"}, "a", "[[x]x]"},
        TPlacesCase{"J1", TRuleDirection::Forward, "z[[y]y]", {"1+6 a=y"}, "", "z"},
        // The shared letter takes what both crosses hold in common; where that is nothing the
        // rule would put back the matched text, which is no place.
        TPlacesCase{"J2",
                    TRuleDirection::Forward,
                    "[[xy][zy]][[x][z]]",
                    {"0+10 a=x r=y b=z"},
                    "",
                    "[[x][z]]y[[x][z]]"},
        TPlacesCase{
            "J2", TRuleDirection::Backward, "[[x][z]]y", {"0+9 a=x b=z r=y"}, "", "[[xy][zy]]"},
        TPlacesCase{"C2", TRuleDirection::Forward, "[yx]y", {"0+5 a=x b=y"}, "", "[x]y"}));

TEST(RulePlaces, PlacesWhereTheRuleWouldChangeNothingAreLeftOut) {
  EXPECT_TRUE(
      FindRulePlaces("[[xy][zw]]", Crosses, "J2", Algebra, TRuleDirection::Forward).empty());
  EXPECT_TRUE(FindRulePlaces("[[x]y]", Crosses, "C1", Algebra, TRuleDirection::Forward).empty());
}

TEST(RulePlaces, RefusesWhatCannotBeApplied) {
  EXPECT_THROW(FindRulePlaces("x", Crosses, "C9", Algebra, TRuleDirection::Forward),
               std::runtime_error);
  const std::vector<TRulePlace> places =
      FindRulePlaces("x", Crosses, "J1", Algebra, TRuleDirection::Backward);
  ASSERT_EQ(places.size(), 2u);
  // The letter the match cannot bind must be given.
  EXPECT_THROW(ApplyRuleAt("x", Crosses, "J1", Algebra, places.front()), std::runtime_error);
  // A place of another term, where the rule does not match.
  TRulePlace elsewhere;
  elsewhere.Position = 0;
  EXPECT_THROW(ApplyRuleAt("xy", Crosses, "C1", Algebra, elsewhere), std::runtime_error);
  elsewhere.Position = 5;
  EXPECT_THROW(ApplyRuleAt("xy", Crosses, "C1", Algebra, elsewhere), std::runtime_error);
}

TEST(RulePlaces, FindsTheLettersAStepWrittenByHandPutIn) {
  const std::vector<TRulePlace> places =
      FindRulePlaces("x", Crosses, "J1", Algebra, TRuleDirection::Backward);
  std::vector<TLetterValue> letters;
  ASSERT_TRUE(FindNewLetters("x", Crosses, "J1", Algebra, places.front(), "[[y[]]y[]]x", letters));
  EXPECT_EQ(letters, (std::vector<TLetterValue>{{'a', "y[]"}}));
  ASSERT_TRUE(FindNewLetters("x", Crosses, "J1", Algebra, places.back(), "x[[]]", letters));
  EXPECT_EQ(letters, (std::vector<TLetterValue>{{'a', ""}}));
  // Two different texts for one letter, a text before the place changed, the wrong place.
  EXPECT_FALSE(FindNewLetters("x", Crosses, "J1", Algebra, places.front(), "[[y]z]x", letters));
  EXPECT_FALSE(FindNewLetters("x", Crosses, "J1", Algebra, places.back(), "y[[z]z]", letters));
  EXPECT_FALSE(FindNewLetters("x", Crosses, "J1", Algebra, places.back(), "[[z]z]x", letters));
}

std::string Canonical(std::string Term) {
  int maxDepth = 0;
  int count = 0;
  while (PlainEngine::ApplyC5(Term, Crosses.Start, Crosses.End, maxDepth, count) > 0) {
  }
  return Term;
}

// The driver's scan, replayed one place at a time: the leftmost place from the scan's position
// on (the scan looks at each position before the term's end), applied, then tried again from the
// same position; a rule that makes the text longer stops after one replacement.
int ReplayApplyRule(std::string& Term, const TPattern& Rule, const TPatterns& Patterns,
                    int ReplacementLimit) {
  std::size_t position = 0;
  int count = 0;
  for (;;) {
    const std::vector<TRulePlace> places =
        FindRulePlaces(Term, Crosses, Rule.Name, Patterns, TRuleDirection::Forward);
    const auto next = std::find_if(places.begin(), places.end(), [&](const TRulePlace& Place) {
      return Place.Position >= position && Place.Position < Term.size();
    });
    if (next == places.end() || count > ReplacementLimit) {
      return count;
    }
    Term = ApplyRuleAt(Term, Crosses, Rule.Name, Patterns, *next);
    position = next->Position;
    ++count;
    if (Rule.Pattern.size() < Rule.Replacement.size()) {
      return count;
    }
  }
}

TEST(RulePlacesReference, ReplayingTheLeftmostPlaceGivesApplyRulesResult) {
  constexpr int ReplacementLimit = 30;
  TRandomText random(2027);
  TTransformLimits limits;
  limits.MaxReplacementsPerRule = ReplacementLimit;
  int applied = 0;
  for (int round = 0; round < 3000; ++round) {
    TPattern rule = {"R", random.Pattern(), ""};
    rule.Replacement = random.Replacement(rule.Pattern);
    std::string term;
    for (int piece = random.Pick(5); piece >= 0; --piece) {
      term += random.Term(4);
    }
    term = Canonical(term);
    const TPatterns patterns = RuleSet({rule});

    std::string expected = term;
    int expectedCount = -1;
    try {
      expectedCount = PlainEngine::ApplyRule(expected, Crosses.Start, Crosses.End, rule.Name,
                                             PlainPatterns(patterns), PlainLimits(limits));
    } catch (const PlainEngine::TStopped&) {
      // Beyond the replacement limit: the replay must run past it too.
    }
    std::string replayed = term;
    const int replayedCount = ReplayApplyRule(replayed, rule, patterns, ReplacementLimit);
    const std::string what = rule.Pattern + "=" + rule.Replacement + " on " + term;
    if (expectedCount < 0) {
      ASSERT_GT(replayedCount, ReplacementLimit) << what;
      continue;
    }
    ASSERT_EQ(replayedCount, expectedCount) << what;
    ASSERT_EQ(replayed, expected) << what;
    applied += expectedCount > 0;
  }
  // The random rules must apply often enough for the comparison to mean something.
  EXPECT_GT(applied, 300);
}

} // namespace
