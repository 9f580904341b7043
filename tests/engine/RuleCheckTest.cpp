// Checking rules by value: sound and unsound rules, rules that reach into the crosses around the
// matched text, and rules that cannot be checked.
#include "engine/RuleCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TRuleCheckCase {
  std::string Name;
  std::string Pattern;
  std::string Replacement;
  std::string Text;
};

// The name only: CTest's test list quotes names in brackets that a "]=]" in a rule would close.
void PrintTo(const TRuleCheckCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class RuleCheckCases : public testing::TestWithParam<TRuleCheckCase> {};

TEST_P(RuleCheckCases, TellsSoundRulesFromUnsoundOnes) {
  const TRuleCheckCase& c = GetParam();
  EXPECT_EQ(RuleCheckText(CheckRule({c.Name, c.Pattern, c.Replacement}, TCrosses{})), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleCheckCases,
    testing::Values(
        TRuleCheckCase{"Reflection", "[[a]]", "a", "gültig"},
        TRuleCheckCase{"Order", "[a[]b]", "", "gültig"},
        TRuleCheckCase{"Integration", "a[]b", "[]", "gültig"},
        TRuleCheckCase{"Occultation", "[a][ab]", "[a]", "gültig"},
        TRuleCheckCase{"Echelon", "[[[a]b]c]", "[ac][[b]c]", "gültig"},
        TRuleCheckCase{"Generation", "[ab]b", "[a]b", "gültig"},
        TRuleCheckCase{"CrossDropped", "[a]", "a", "ungültig bei a=0: Muster 1, Ersatz 0"},
        TRuleCheckCase{"LetterOnlyInTheReplacement", "[[a]]", "b",
                       "ungültig bei a=0 b=1: Muster 0, Ersatz 1"},
        TRuleCheckCase{"MarkFromNothing", "", "[]", "ungültig: Muster 0, Ersatz 1"},
        // The last "]" closes the cross around the match, which the check puts around both sides.
        TRuleCheckCase{"ReflectionInsideACross", "[[a]]b]", "ab]", "gültig"},
        TRuleCheckCase{"DroppedLetterInsideACross", "[[a]]b]", "a]",
                       "ungültig bei a=0 b=1 x=0: Muster 0, Ersatz 1 (geprüft als [x[[a]]b] = "
                       "[xa])"},
        TRuleCheckCase{"ReflectionTwoCrossesDeep", "[[a]]]]", "a]]", "gültig"},
        TRuleCheckCase{"MarkBesideTwoEnclosingCrosses", "a]]", "a]][]",
                       "ungültig bei a=0 x=0 y=0: Muster 0, Ersatz 1 (geprüft als [x[ya]] = "
                       "[x[ya]][])"},
        // Sound with the enclosing cross empty in front of the match ("[a][a]" and "[a]"), but
        // not with something marked there.
        TRuleCheckCase{"ContentOfTheEnclosingCrossCounts", "a][a]", "a]",
                       "ungültig bei a=0 x=1: Muster 1, Ersatz 0 (geprüft als [xa][a] = [xa])"},
        // A cross left open by both sides is closed at the end, after whatever follows it.
        TRuleCheckCase{"OpenCrossWithAMark", "[[]a", "[[]", "gültig"},
        TRuleCheckCase{"OpenCrossLosesALetter", "[a", "[",
                       "ungültig bei a=1 x=0: Muster 0, Ersatz 1 (geprüft als [ax] = [x])"},
        TRuleCheckCase{"ReplacementClosesFewerCrosses", "[[a]]", "a]",
                       "ungültig: nach dem Ersetzen wären die Kreuze des Terms nicht mehr "
                       "ausgeglichen"},
        // Where "[a]" matches at the top of a term no cross is there for the "]" to close.
        TRuleCheckCase{"ReplacementClosesACrossThePatternDoesNot", "[a]", "a][",
                       "ungültig: nach dem Ersetzen wären die Kreuze des Terms nicht mehr "
                       "ausgeglichen"},
        // A replacement may close fewer crosses than its pattern; both are checked in the
        // pattern's.
        TRuleCheckCase{"ReplacementClosesLessThanThePattern", "]]a[", "]a",
                       "ungültig bei a=0 x=0 y=0 z=0: Muster 1, Ersatz 0 (geprüft als "
                       "[x[y]]a[z] = [x[y]az])"},
        // Any number of letters is checked, not only as many as every assignment allows.
        TRuleCheckCase{"ManyVariables", "[abcdefghijklmnopqrstu]", "[utsrqponmlkjihgfedcba]",
                       "gültig"},
        TRuleCheckCase{"ManyVariablesOneLost", "[abcdefghijklmnopqrstuvwxyzABCD]",
                       "[abcdefghijklmnopqrstuvwxyzABC]",
                       "ungültig bei A=0 B=0 C=0 D=1 a=0 b=0 c=0 d=0 e=0 f=0 g=0 h=0 i=0 j=0 "
                       "k=0 l=0 m=0 n=0 o=0 p=0 q=0 r=0 s=0 t=0 u=0 v=0 w=0 x=0 y=0 z=0: "
                       "Muster 0, Ersatz 1"}),
    [](const testing::TestParamInfo<TRuleCheckCase>& Info) { return Info.param.Name; });

TEST(RuleCheck, GivesTheCounterexampleAndTheCheckedSides) {
  const TRuleCheck check = CheckRule({"R", "[[a]]b]", "a]"}, TCrosses{});
  EXPECT_EQ(check.Verdict, TRuleVerdict::Unsound);
  EXPECT_TRUE(check.Enclosed);
  EXPECT_EQ(check.CheckedPattern, "[x[[a]]b]");
  EXPECT_EQ(check.CheckedReplacement, "[xa]");
  EXPECT_EQ(check.Comparison.Counterexample,
            (TTermAssignment{{'a', false}, {'b', true}, {'x', false}}));
}

TEST(RuleCheck, PicksEnclosingContentTheRuleDoesNotUse) {
  const TRuleCheck check = CheckRule({"R", "[[x]]y]", "xy]"}, TCrosses{});
  EXPECT_EQ(check.Verdict, TRuleVerdict::Sound);
  EXPECT_EQ(check.CheckedPattern, "[z[[x]]y]");
}

TEST(RuleCheck, ChecksEveryRuleInTheRuleFilesCrossCharacters) {
  TPatterns patterns;
  patterns.Crosses.Start = '(';
  patterns.Crosses.End = ')';
  patterns.Rules = {{"C1", "((a))b)", "ab)"}, {"X", "(a)", "a"}, {"Y", "[a]", "a][a"}};
  const std::vector<TRuleCheck> checks = CheckRules(patterns);
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(RuleCheckText(checks[0]), "gültig");
  EXPECT_EQ(RuleCheckText(checks[1]), "ungültig bei a=0: Muster 1, Ersatz 0");
  // "[" and "]" are mere variables in this file.
  EXPECT_EQ(RuleCheckText(checks[2]), "gültig");
}

TEST(RuleSetCheck, FindsTheRuleOfAStepLabel) {
  TPatterns patterns;
  patterns.Rules = {
      {"C1", "[[a]]", "a"}, {"X", "[a]", "a"}, {"2 * X", "a", "[[a]]"}, {"X", "[[a]]", "a"}};
  const TRuleSetCheck checks(patterns);
  struct TLookup {
    std::string Label;
    const char* Text; // nullptr: no rule
  };
  for (const TLookup& lookup : std::vector<TLookup>{
           {"C1", "gültig"},
           {"3 * C1", "gültig"},
           {"X", "ungültig bei a=0: Muster 1, Ersatz 0"},
           {"12 * X", "ungültig bei a=0: Muster 1, Ersatz 0"},
           {"2 * X", "gültig"},
           {"C5", nullptr},
           {"2 * C5", nullptr},
           {"Ende", nullptr},
           {"x * C1", nullptr},
           {" * C1", nullptr},
       }) {
    const TRuleCheck* check = checks.ForStepLabel(lookup.Label);
    if (lookup.Text == nullptr) {
      EXPECT_EQ(check, nullptr) << lookup.Label;
    } else {
      ASSERT_NE(check, nullptr) << lookup.Label;
      EXPECT_EQ(RuleCheckText(*check), lookup.Text) << lookup.Label;
    }
  }
}

} // namespace
