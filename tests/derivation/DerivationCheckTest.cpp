// The check of a written derivation: every kind of step that holds, and for each way a step can
// fail the line it names and why.
#include "derivation/DerivationCheck.h"
#include "tests/derivation/TestRules.h"
#include "derivation/DerivationSteps.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A std::string, so that "J1" + Back can join a literal to it.
const std::string Back = BackwardMark;

// Name becomes part of the test's name, so it has to be unique within the suite and made of
// letters and digits.
struct TValidCase {
  std::string Name;
  TDerivation Derivation;
  // Counts the lines between "Eingabe" and "Ende", not the replacements: "3 * C5" is one step, and
  // the four lines of the Backward case are two.
  int StepCount;
};

void PrintTo(const TValidCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ValidDerivation : public testing::TestWithParam<TValidCase> {};

TEST_P(ValidDerivation, Holds) {
  const TDerivationCheck check = CheckDerivation(GetParam().Derivation, TestRules());
  EXPECT_TRUE(check.Valid) << check.Reason;
  EXPECT_EQ(check.StepCount, GetParam().StepCount);
}

// Expected terms follow from TestRules. J1 turns [[a]a] into nothing, so read backward it may put
// in that form with a standing for y[], which gives [[y[]]y[]] after the x. J2 read backward takes
// [[x][z]]y with a=x, b=z and c=y to [[xy][zy]]. In the Substitutions case b stands for [x], so C1
// on [[b]] leaves [x].
INSTANTIATE_TEST_SUITE_P(
    Steps, ValidDerivation,
    testing::Values(
        TValidCase{"RuleAtOnePlace", {{"Eingabe", "[[a]]"}, {"C1", "a"}, {"Ende", "a"}}, 1},
        // The one place need not be the driver's first.
        TValidCase{"LaterPlace", {{"Eingabe", "[[x]][[y]]"}, {"C1", "[[x]]y"}}, 1},
        TValidCase{"Substitutions", {{"Eingabe", "[[b]];b=[x]"}, {"C1", "[x]"}}, 1},
        TValidCase{"CanonicalPass", {{"Eingabe", "ba"}, {"C5", "ab"}}, 1},
        TValidCase{"CountedCanonicalPass", {{"Eingabe", "ba[c]c"}, {"3 * C5", "[]abc"}}, 1},
        TValidCase{"DriversApplication", {{"Eingabe", "[[x]][[y]]"}, {"2 * C1", "xy"}}, 1},
        // A letter the pattern read backward cannot bind may be any sub-terms.
        TValidCase{"BackwardWithNewLetter", {{"Eingabe", "x"}, {"J1" + Back, "x[[y[]]y[]]"}}, 1},
        TValidCase{"BackwardIntoEmptyForm", {{"Eingabe", ""}, {"J1" + Back, "[[x]x]"}}, 1},
        TValidCase{"Backward",
                   {{"Eingabe", "[[x][z]]y"},
                    {"J2" + Back, "[[xy][zy]]"},
                    {"J2", "[[x][z]]y"},
                    {"Ende", "[[x][z]]y"}},
                   2}),
    [](const testing::TestParamInfo<TValidCase>& Info) { return Info.param.Name; });

struct TBrokenCase {
  std::string Name;
  TDerivation Derivation;
  // Index into Derivation counted from 0, so the "Eingabe" line is 0 and the first step after it
  // is 1.
  std::size_t FailedStep;
  std::string Reason;
};

void PrintTo(const TBrokenCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class BrokenDerivation : public testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenDerivation, FailsAtItsFirstWrongStep) {
  const TDerivationCheck check = CheckDerivation(GetParam().Derivation, TestRules());
  EXPECT_FALSE(check.Valid);
  EXPECT_EQ(check.FailedStep, GetParam().FailedStep);
  // The whole text is compared, so a change to the checker's wording or to the assignment it
  // reports has to be made here too.
  EXPECT_EQ(check.Reason, GetParam().Reason);
}

// The reason adds a comparison of values only where they differ: ab and ba are equal in value, so
// that case names the rule alone. For [[a]] and [a] it gives a=0, where the first is 0 and the
// second 1. In [[y]z] the letter a of J1 would have to be both y and z. A label without a number
// claims one change, while C5 needs three to get from ba[c]c to []abc. A counted rule replaces at
// all its places, so "2 * C1" has to end at xy, not [[x]]y. K matches its own result and would go
// on for ever, so the count has to be cut off.
INSTANTIATE_TEST_SUITE_P(
    Steps, BrokenDerivation,
    testing::Values(
        TBrokenCase{"NoInput",
                    {{"C1", "a"}},
                    0,
                    "die erste Zeile muss die Eingabe sein, mit der Bezeichnung \"Eingabe\""},
        TBrokenCase{"NoSuchRule", {{"Eingabe", "[[a]]"}, {"C9", "a"}}, 1, "keine Regel \"C9\""},
        TBrokenCase{"WrongTermOfSameValue",
                    {{"Eingabe", "[[a]]b"}, {"C1", "ab"}, {"C1", "ba"}},
                    2,
                    "die Regel \"C1\" ergibt diesen Term an keiner Stelle"},
        TBrokenCase{"WrongTermOfOtherValue",
                    {{"Eingabe", "[[a]]"}, {"C1", "[a]"}},
                    1,
                    "die Regel \"C1\" ergibt diesen Term an keiner Stelle; die Werte sind "
                    "verschieden bei a=0: vorher 0, nachher 1"},
        TBrokenCase{
            "BackwardLetterTwoTexts",
            {{"Eingabe", "x"}, {"J1" + Back, "x[[y]z]"}},
            1,
            "die Regel \"J1 rückwärts\" ergibt diesen Term an keiner Stelle; die Werte sind "
            "verschieden bei x=0 y=1 z=0: vorher 0, nachher 1"},
        TBrokenCase{"WrongCount",
                    {{"Eingabe", "[[x]][[y]]"}, {"3 * C1", "xy"}},
                    1,
                    "die Regel \"C1\" ersetzt hier 2-mal, nicht 3-mal"},
        TBrokenCase{"CountedPassIsOnePass",
                    {{"Eingabe", "[[x]][[y]]"}, {"2 * C1", "[[x]]y"}},
                    1,
                    "die Regel \"C1\" an allen Stellen ergibt einen anderen Term"},
        TBrokenCase{"EndlessDriversApplication",
                    {{"Eingabe", "[[x][y]]"}, {"5 * K", "[[x][y]]"}},
                    1,
                    "die Regel \"K\" ersetzt hier mehr als 6-mal"},
        TBrokenCase{"CanonicalCount",
                    {{"Eingabe", "ba[c]c"}, {"C5", "[]abc"}},
                    1,
                    "C5 ändert hier 3-mal, nicht 1-mal"},
        TBrokenCase{"CountedBackward",
                    {{"Eingabe", "x"}, {"2 * J1" + Back, "x[[y]y][[y]y]"}},
                    1,
                    "eine Regel rückwärts gilt nur an einer Stelle, ohne \"N * \""},
        TBrokenCase{"EndRepeatsNothing",
                    {{"Eingabe", "[[a]]"}, {"C1", "a"}, {"Ende", "b"}},
                    2,
                    "\"Ende\" wiederholt den Term davor nicht; die Werte sind verschieden bei "
                    "a=0 b=1: vorher 0, nachher 1"},
        TBrokenCase{"Unbalanced",
                    {{"Eingabe", "[[a]]"}, {"C1", "a]"}},
                    1,
                    "Der Term ist nicht ausgeglichen: das \"]\" an Stelle 2 schließt kein "
                    "offenes Kreuz"}),
    [](const testing::TestParamInfo<TBrokenCase>& Info) { return Info.param.Name; });

} // namespace
