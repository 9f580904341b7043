// Steps taken by hand: which steps apply at a part of a term, the rows a chosen one adds (which
// the checker must accept), and the part of a term a step changed.
#include "derivation/DerivationCheck.h"
#include "derivation/DerivationSteps.h"
#include "tests/derivation/TestRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

const std::string Back = BackwardMark;

std::vector<std::string> ChoiceLabels(const std::vector<TStepChoice>& Choices) {
  std::vector<std::string> labels;
  for (const TStepChoice& choice : Choices) {
    labels.push_back(RuleStepLabel(choice.Reading->Name(), choice.Place.Direction));
  }
  return labels;
}

bool Offers(const std::vector<TStepChoice>& Choices, const std::string& Label, TTermSpan Place) {
  return std::any_of(Choices.begin(), Choices.end(), [&](const TStepChoice& Choice) {
    return RuleStepLabel(Choice.Reading->Name(), Choice.Place.Direction) == Label &&
           Choice.Place.Position == Place.Position && Choice.Place.Length == Place.Length;
  });
}

class HandStep : public testing::Test {
protected:
  TPatterns Patterns = TestRules();
  std::vector<TRuleReading> Readings = RuleReadings(Patterns);
};

// Every step offered covers the part clicked within its space, or puts something in right before
// it; a rule matching a cross around the part is no step at the part.
TEST_F(HandStep, OffersThePlacesThatCoverThePartInItsSpace) {
  const std::string term = "x[[y]]";
  // The letter y, two crosses deep.
  const auto atY = StepChoicesAt(term, Readings, {3, 1});
  EXPECT_FALSE(Offers(atY, "C1", {1, 5})) << "the cross around y is another part";
  EXPECT_TRUE(Offers(atY, "J1" + Back, {3, 0}));
  for (const TStepChoice& choice : atY) {
    EXPECT_TRUE(choice.Place.Length == 0 ? choice.Place.Position == 3
                                         : choice.Place.Position <= 3 &&
                                               choice.Place.Position + choice.Place.Length >= 4)
        << RuleStepLabel(choice.Reading->Name(), choice.Place.Direction);
  }
  // The double cross itself.
  const auto atCross = StepChoicesAt(term, Readings, {1, 5});
  EXPECT_TRUE(Offers(atCross, "C1", {1, 5}));
  EXPECT_TRUE(Offers(atCross, "J1" + Back, {1, 0}));
}

// A rule whose pattern spans several parts of a space is offered at each of them.
TEST_F(HandStep, APatternOverSeveralPartsIsOfferedAtEach) {
  const std::string term = "[[a]b]a";
  for (const TTermSpan part : {TTermSpan{0, 6}, TTermSpan{6, 1}}) {
    EXPECT_TRUE(Offers(StepChoicesAt(term, Readings, part), "C4", {0, 7})) << part.Position;
  }
}

TEST_F(HandStep, TheEmptyTermOffersWhatARuleReadBackwardPutsIn) {
  const auto choices = StepChoicesAt("", Readings, {0, 0});
  ASSERT_TRUE(Offers(choices, "J1" + Back, {0, 0}))
      << testing::PrintToString(ChoiceLabels(choices));
  for (const TStepChoice& choice : choices) {
    EXPECT_EQ(choice.Place.Direction, TRuleDirection::Backward);
  }
}

// The rows of a step by hand, C5 passes included, hold as a derivation from the term before.
TEST_F(HandStep, RowsOfAStepHoldForTheChecker) {
  struct TCase {
    std::string Term;
    TTermSpan At;
    std::string Label;
    std::vector<TLetterValue> Letters;
    std::string Result;
  };
  for (const TCase& step : {TCase{"b[[a]]", {1, 5}, "C1", {}, "ab"},
                            // [[[x]][x]]: C5 takes the [x] beside it out of [[x]].
                            TCase{"", {0, 0}, "J1" + Back, {{'a', "[x]"}}, "[[][x]]"},
                            TCase{"[[x]y]x", {6, 1}, "C4", {}, "x"}}) {
    const auto choices = StepChoicesAt(step.Term, Readings, step.At);
    const auto chosen = std::find_if(choices.begin(), choices.end(), [&](const TStepChoice& C) {
      return RuleStepLabel(C.Reading->Name(), C.Place.Direction) == step.Label;
    });
    ASSERT_NE(chosen, choices.end()) << step.Term << " " << step.Label;
    TDerivation derivation{{"Eingabe", step.Term}};
    for (const TDerivationStep& row : HandStepRows(step.Term, *chosen, step.Letters)) {
      derivation.push_back(row);
    }
    EXPECT_EQ(derivation[1].Label, step.Label);
    EXPECT_EQ(derivation.back().Term, step.Result);
    const TDerivationCheck check = CheckDerivation(derivation, Patterns);
    EXPECT_TRUE(check.Valid) << step.Term << ": " << check.Reason;
  }
}

struct TChangeCase {
  std::string Name;
  std::string Before;
  std::string After;
  TTermSpan Changed;
};

void PrintTo(const TChangeCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ChangedPart : public testing::TestWithParam<TChangeCase> {};

TEST_P(ChangedPart, IsWholePartsOfOneSpace) {
  EXPECT_EQ(ChangedPlace(GetParam().Before, GetParam().After), GetParam().Changed);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChangedPart,
    testing::Values(TChangeCase{"CrossTakenAway", "[[a]]b", "ab", {0, 1}},
                    // Only "b" went, from inside the cross: the cross shows where.
                    TChangeCase{"TakenOutOfACross", "[xb]b", "[x]b", {0, 3}},
                    TChangeCase{"GoneAtTheOutermostSpace", "[[a]a]b", "b", {0, 0}},
                    TChangeCase{"Unchanged", "ab", "ab", {0, 0}},
                    TChangeCase{"PutInsideACross", "x[y]", "x[y[[z]z]]", {3, 6}},
                    // The changed text starts inside one cross and ends inside the next.
                    TChangeCase{"AcrossTwoParts", "[ab][cd]", "[ax][yd]", {0, 8}},
                    TChangeCase{"Reordered", "ba", "ab", {0, 2}},
                    // Of two equal letters the later one counts as the one put in.
                    TChangeCase{"DeepInside", "[[p]q]r", "[[pp]q]r", {3, 1}}));

} // namespace
