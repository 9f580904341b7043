#pragma once
// Whether a rule of the rule file keeps the value of every term it rewrites. A rule that does not
// is still applied (the user may want it), but a derivation through it proves nothing, so the
// check is offered beside the rules.
#include "engine/TermValue.h"
#include "engine/U_Term.h"

#include <string>
#include <vector>

enum class TRuleVerdict {
  Sound,       // pattern and replacement have the same value for every assignment
  Unsound,     // they differ for the assignment in Comparison
  Unbalancing, // the replacement closes more crosses, or leaves a different number open, than
               // the pattern
  Unchecked,   // the comparison was refused; Reason says why
};

struct TRuleCheck {
  TRuleVerdict Verdict = TRuleVerdict::Sound;
  // The two sides as compared, in the rule's cross characters: the pattern and the replacement
  // themselves, or, for a pattern that reaches out of its space, both inside the crosses that
  // enclose them, with those crosses' other content as variables of their own.
  std::string CheckedPattern;
  std::string CheckedReplacement;
  // Whether the checked sides are the rule's texts inside enclosing crosses.
  bool Enclosed = false;
  // For an unsound rule: the first assignment where the checked sides differ.
  TTermComparison Comparison;
  // For an unchecked rule: why, in German.
  std::string Reason;
};

// Checks Rule, written with the cross characters Crosses.
TRuleCheck CheckRule(const TPattern& Rule, TCrosses Crosses);

// The check of every rule of Patterns, in the order of its rules.
std::vector<TRuleCheck> CheckRules(const TPatterns& Patterns);

// The checks of a rule set, looked up by the label of a transformation step.
class TRuleSetCheck {
public:
  TRuleSetCheck() = default;
  explicit TRuleSetCheck(const TPatterns& Patterns);

  // The check of the rule that a step labelled Label applied ("C1", or "2 * C1" for a step that
  // applied it twice), or nullptr when no rule has that name (C5, "Ende").
  const TRuleCheck* ForStepLabel(const std::string& Label) const;

private:
  std::vector<std::string> FNames;
  std::vector<TRuleCheck> FChecks;
};

// "gültig", or what makes the rule unsound or unchecked, as shown to a person (UTF-8).
std::string RuleCheckText(const TRuleCheck& Check);
