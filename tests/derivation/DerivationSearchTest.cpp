// The search for a derivation: equal forms are led into one another, each derivation holding
// when checked; forms of different value are told apart by an assignment; and bounds end a
// search that finds nothing.
#include "derivation/DerivationSearch.h"
#include "derivation/DerivationCheck.h"
#include "tests/derivation/TestRules.h"
#include "tests/support/TestNames.h"

#include "engine/TermValue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

std::string Canonical(std::string Term) {
  int maxDepth = 0;
  int count = 0;
  while (ApplyC5(Term, TCrosses{}, maxDepth, count) > 0) {
  }
  return Term;
}

struct TPair {
  std::string Start;
  std::string Goal;
};

void PrintTo(const TPair& Pair, std::ostream* Out) {
  *Out << NameOfTerm(Pair.Start) << " zu " << NameOfTerm(Pair.Goal);
}

class EqualForms : public testing::TestWithParam<TPair> {};

TEST_P(EqualForms, AreDerivedAndTheDerivationHolds) {
  const TPair& pair = GetParam();
  const TDerivationSearch search = FindDerivation(pair.Start, pair.Goal, TestRules());
  ASSERT_EQ(search.Outcome, TDerivationOutcome::Found);
  ASSERT_GE(search.Steps.size(), 2u);
  EXPECT_EQ(search.Steps.front().Label, "Eingabe");
  EXPECT_EQ(search.Steps.front().Term, pair.Start);
  EXPECT_EQ(search.Steps.back().Label, "Ende");
  EXPECT_EQ(search.Steps.back().Term, Canonical(SubstitutedTerm(pair.Goal)));
  const TDerivationCheck check = CheckDerivation(search.Steps, TestRules());
  EXPECT_TRUE(check.Valid) << "step " << check.FailedStep << ": " << check.Reason;
}

INSTANTIATE_TEST_SUITE_P(Pairs, EqualForms,
                         testing::Values(TPair{"[[a]]", "a"}, TPair{"[[a]a]", ""},
                                         TPair{"", "[[a]a]"}, TPair{"[[pr][qr]]", "[[p][q]]r"},
                                         TPair{"[[a][b]][[a]b]", "a"}, TPair{"a", "[[a][b]][[a]b]"},
                                         TPair{"[[[a]b]c]", "[ac][[b]c]"}, TPair{"ba", "ab"},
                                         TPair{"[[x]];x=[y]y", "[]"}, TPair{"a[a]", "[]"},
                                         // Already equal once in canonical order: C5 alone.
                                         TPair{"[b][a]", "[a][b]"}));

// From the two initials alone: reflection needs a cross put in backward by position, then
// transposition and position forward, and generation is C5 itself. The goal's side grows
// backward from the goal here, so the meeting must join into steps that lead forward.
// Integration and occultation need a step on a form before C5 orders it.
class FromTheInitials : public testing::TestWithParam<TPair> {};

TEST_P(FromTheInitials, AConsequenceIsDerivedAndTheDerivationHolds) {
  const TPair& pair = GetParam();
  // The number of forms bounds the search, never the clock, whatever the machine's speed.
  TDerivationLimits limits;
  limits.MaxForms = 10'000;
  limits.TimeLimit = 600;
  const TDerivationSearch search = FindDerivation(pair.Start, pair.Goal, InitialRules(), limits);
  ASSERT_EQ(search.Outcome, TDerivationOutcome::Found) << NotFoundText(search);
  EXPECT_EQ(search.Steps.back().Term, Canonical(pair.Goal));
  const TDerivationCheck check = CheckDerivation(search.Steps, InitialRules());
  EXPECT_TRUE(check.Valid) << "step " << check.FailedStep << ": " << check.Reason;
}

INSTANTIATE_TEST_SUITE_P(Consequences, FromTheInitials,
                         testing::Values(TPair{"[[a]]", "a"}, TPair{"[[[a]b]]", "[a]b"},
                                         TPair{"[ab]b", "[a]b"}, TPair{"[]a", "[]"},
                                         TPair{"[[a]b]a", "a"}));

class DifferentForms : public testing::TestWithParam<TPair> {};

TEST_P(DifferentForms, AreToldApartByAnAssignment) {
  const TPair& pair = GetParam();
  const TDerivationSearch search = FindDerivation(pair.Start, pair.Goal, TestRules());
  ASSERT_EQ(search.Outcome, TDerivationOutcome::Different);
  EXPECT_TRUE(search.Steps.empty());
  const TTermAssignment& assignment = search.Comparison.Counterexample;
  EXPECT_NE(EvaluateTerm(pair.Start, TCrosses{}, assignment),
            EvaluateTerm(pair.Goal, TCrosses{}, assignment));
}

INSTANTIATE_TEST_SUITE_P(Pairs, DifferentForms,
                         testing::Values(TPair{"a", "[a]"}, TPair{"ab", "a"}, TPair{"", "[]"},
                                         TPair{"[[a]b]", "[[a][b]]"}));

TEST(DerivationSearch, EndsAtItsBoundsAndSaysWhichTheyAre) {
  TDerivationLimits limits;
  limits.MaxForms = 40;
  const TDerivationSearch search = FindDerivation("a", "[[a][b]][[a]b]", TestRules(), limits);
  EXPECT_EQ(search.Outcome, TDerivationOutcome::NotFound);
  EXPECT_TRUE(search.Steps.empty());
  EXPECT_LE(search.FormsVisited, limits.MaxForms);
  EXPECT_EQ(NotFoundText(search),
            "Keine Herleitung innerhalb der Grenzen gefunden: Formen bis 26 Zeichen, höchstens 40 "
            "Formen (besucht: " +
                std::to_string(search.FormsVisited) + "), höchstens 10 Sekunden");
}

TEST(DerivationSearch, EndsWhenNoRuleLeadsFurther) {
  // Without rules nothing but C5 moves a form: the search runs out of forms at once.
  const TDerivationSearch search = FindDerivation("[[a]]", "a", TPatterns());
  EXPECT_EQ(search.Outcome, TDerivationOutcome::NotFound);
  EXPECT_EQ(search.FormsVisited, 2u);
}

TEST(DerivationSearch, KeepsToTheLengthOfForms) {
  // The only way from a to this goal goes through longer forms than allowed.
  TDerivationLimits limits;
  limits.MaxTermLength = 10;
  EXPECT_EQ(FindDerivation("a", "[[a][b]][[a]b]", TestRules(), limits).Outcome,
            TDerivationOutcome::NotFound);
}

TEST(DerivationSearch, WidensTheLengthOfFormsWhileTheTimeLastsUnlessItIsSet) {
  // Position alone only puts in and takes out what is worth nothing, never a double cross: every
  // round runs out of forms within its length, and the next one gets more room until the clock
  // ends the search.
  TPatterns positionOnly;
  positionOnly.Rules = {{"J1", "[[a]a]", ""}};
  TDerivationLimits limits;
  limits.TimeLimit = 0.5;
  const TDerivationSearch widened = FindDerivation("[[a]]", "a", positionOnly, limits);
  EXPECT_EQ(widened.Outcome, TDerivationOutcome::NotFound);
  EXPECT_GT(widened.MaxTermLength, 5 + TDerivationLimits::DefaultLengthMargin);
  limits.MaxTermLength = 15;
  const TDerivationSearch kept = FindDerivation("[[a]]", "a", positionOnly, limits);
  EXPECT_EQ(kept.Outcome, TDerivationOutcome::NotFound);
  EXPECT_EQ(kept.MaxTermLength, 15u);
}

TEST(DerivationSearch, StopsWhenAsked) {
  EXPECT_THROW(FindDerivation("a", "[[a][b]][[a]b]", TestRules(), {}, [] { return true; }),
               std::runtime_error);
}

TEST(DerivationSearch, RefusesUnbalancedAndOverlongForms) {
  EXPECT_THROW(FindDerivation("[a", "a", TestRules()), std::runtime_error);
  EXPECT_THROW(FindDerivation("a", "a]", TestRules()), std::runtime_error);
  const std::string longest(TDerivationLimits::MaxEndLength, 'a');
  EXPECT_EQ(FindDerivation(longest, "a", TestRules()).Outcome, TDerivationOutcome::Found);
  try {
    FindDerivation("a", longest + "a", TestRules());
    FAIL() << "an overlong goal was searched";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "Eine Herleitung wird nur zwischen Formen bis 1000 Zeichen gesucht, nicht 1001");
  }
}

} // namespace
