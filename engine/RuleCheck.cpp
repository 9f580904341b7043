// Checking rules by value.
//
// A letter of a pattern stands for a run of whole sub-terms of one space (in a space with several
// letters, for a share of that space's sub-terms). A space is marked exactly when one of its
// sub-terms is, so all a run contributes to its space is the "or" of its sub-terms: one truth
// value. The value of a side therefore depends on its letters only through their truth values,
// and both values occur (the empty run is unmarked, "[]" marked). Hence pattern and replacement
// have the same value under every binding exactly when they are equal as formulas with each
// letter a truth variable. What the matcher demands besides (a letter written twice binds equal
// texts, a shared letter takes the common sub-terms) only narrows which bindings occur: a rule
// that passes is safe for all of them, and one that fails claims a false equation, even where the
// matcher might never meet the counterexample.
//
// A balanced side matches a run of whole sub-terms of one space, which the rest of the term sees
// only through that run's value, so comparing the two sides alone is enough. A side whose count
// of crosses drops below zero reaches out of its space: it closes crosses opened before the
// matched text (such as the last "]" of "[[a]]b]"), and a side whose count ends above zero leaves
// crosses open after it. Such a text means nothing on its own, so both sides are completed to the
// smallest balanced text: as many crosses opened in front as the pattern closes, and at the end
// the ones then left open closed.
//
// The enclosing crosses hold more than the matched text: whatever stands in each of them in front
// of the match, and behind its end. That content is a fresh variable, not the empty space. A
// marked piece of it makes its cross unmarked whatever the rule changed inside, and then what the
// rule writes beside that cross decides alone. "a][a]" = "a]" shows the difference: with empty
// content both sides mean "not a" ("[a][a]" and "[a]"), but with marked content x in front they do
// not ("[xa][a]" is marked for a unmarked, "[xa]" is not). One letter per space suffices, since a
// space's content counts only through its "or".
#include "engine/RuleCheck.h"

#include "config/U_Text.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// How the count of open crosses runs through a text: its lowest point and where it ends.
struct TCrossCount {
  long Lowest = 0;
  long Final = 0;
};

TCrossCount CountCrosses(const std::string& Text, TCrosses Crosses) {
  TCrossCount count;
  for (const char c : Text) {
    if (c == Crosses.Start) {
      ++count.Final;
    } else if (c == Crosses.End) {
      --count.Final;
      count.Lowest = std::min(count.Lowest, count.Final);
    }
  }
  return count;
}

// Count characters the rule does not use, preferring letters, so that a counterexample names the
// enclosing content readably.
std::string FreshVariables(std::size_t Count, const std::string& Used, TCrosses Crosses) {
  std::array<bool, 256> taken{};
  for (const char c : Used + Crosses.Start + Crosses.End) {
    taken[static_cast<unsigned char>(c)] = true;
  }
  std::string candidates = "xyzuvwpqrstmnklhijgfedcbaXYZUVWPQRSTMNKLHIJGFEDCBA";
  for (int code = 0x21; code <= 0xFF; ++code) {
    candidates += static_cast<char>(code);
  }
  std::string fresh;
  for (const char c : candidates) {
    if (fresh.size() == Count) {
      break;
    }
    if (!taken[static_cast<unsigned char>(c)]) {
      taken[static_cast<unsigned char>(c)] = true;
      fresh += c;
    }
  }
  return fresh;
}

// Side inside Opened crosses in front and Closed at the end, with the content of each enclosing
// space beside it: Context[0..Opened) after the opening characters, the rest before the closing
// ones.
std::string Enclose(const std::string& Side, long Opened, long Closed, const std::string& Context,
                    TCrosses Crosses) {
  std::string text;
  std::size_t next = 0;
  for (long i = 0; i < Opened; ++i) {
    text += Crosses.Start;
    text += Context[next++];
  }
  text += Side;
  for (long i = 0; i < Closed; ++i) {
    text += Context[next++];
    text += Crosses.End;
  }
  return text;
}

void CompareSides(TRuleCheck& Check, TCrosses Crosses) {
  try {
    Check.Comparison = CompareTerms(Check.CheckedPattern, Check.CheckedReplacement, Crosses);
    Check.Verdict = Check.Comparison.Equal ? TRuleVerdict::Sound : TRuleVerdict::Unsound;
  } catch (const std::runtime_error& refusal) {
    Check.Verdict = TRuleVerdict::Unchecked;
    Check.Reason = refusal.what();
  }
}

// How an enclosed rule was checked, so that the counterexample's extra letters make sense.
std::string EnclosedText(const TRuleCheck& Check) {
  if (!Check.Enclosed) {
    return "";
  }
  return " (geprüft als " + Latin1ToUtf8(Check.CheckedPattern) + " = " +
         Latin1ToUtf8(Check.CheckedReplacement) + ")";
}

} // namespace

TRuleCheck CheckRule(const TPattern& Rule, TCrosses Crosses) {
  TRuleCheck check;
  check.CheckedPattern = Rule.Pattern;
  check.CheckedReplacement = Rule.Replacement;
  const TCrossCount pattern = CountCrosses(Rule.Pattern, Crosses);
  const TCrossCount replacement = CountCrosses(Rule.Replacement, Crosses);
  // A pattern matches only where the crosses it closes exist; a replacement that closes more of
  // them, or leaves a different number open, unbalances the term it is written into.
  if (pattern.Final != replacement.Final || replacement.Lowest < pattern.Lowest) {
    check.Verdict = TRuleVerdict::Unbalancing;
    return check;
  }
  const long opened = -pattern.Lowest;
  const long closed = opened + pattern.Final;
  const std::size_t contextCount = static_cast<std::size_t>(opened + closed);
  const std::string ruleVariables = TermVariables({Rule.Pattern, Rule.Replacement}, Crosses);
  check.Enclosed = contextCount > 0;
  const std::string context = FreshVariables(contextCount, ruleVariables, Crosses);
  check.CheckedPattern = Enclose(Rule.Pattern, opened, closed, context, Crosses);
  check.CheckedReplacement = Enclose(Rule.Replacement, opened, closed, context, Crosses);
  CompareSides(check, Crosses);
  return check;
}

std::vector<TRuleCheck> CheckRules(const TPatterns& Patterns) {
  std::vector<TRuleCheck> checks;
  checks.reserve(Patterns.Rules.size());
  for (const TPattern& rule : Patterns.Rules) {
    checks.push_back(CheckRule(rule, Patterns.Crosses));
  }
  return checks;
}

TRuleSetCheck::TRuleSetCheck(const TPatterns& Patterns) : FChecks(CheckRules(Patterns)) {
  for (const TPattern& rule : Patterns.Rules) {
    FNames.push_back(rule.Name);
  }
}

const TRuleCheck* TRuleSetCheck::ForStepLabel(const std::string& Label) const {
  // The driver writes "%d * %s" for a step that applied more than once; a rule may have such a
  // name itself, so the whole label is looked up first.
  std::string name = Label;
  if (std::find(FNames.begin(), FNames.end(), name) == FNames.end()) {
    const std::size_t times = Label.find(" * ");
    const bool counted =
        times != std::string::npos && times > 0 && Label.find_first_not_of("0123456789") == times;
    name = counted ? Label.substr(times + 3) : "";
  }
  // The driver applies the first rule of a name, so its check is the one that counts.
  const auto found = std::find(FNames.begin(), FNames.end(), name);
  return found == FNames.end() ? nullptr : &FChecks[found - FNames.begin()];
}

std::string RuleCheckText(const TRuleCheck& Check) {
  switch (Check.Verdict) {
  case TRuleVerdict::Sound:
    return "gültig";
  case TRuleVerdict::Unsound:
    return "ungültig" + DifferenceText(Check.Comparison, "Muster", "Ersatz") + EnclosedText(Check);
  case TRuleVerdict::Unbalancing:
    return "ungültig: nach dem Ersetzen wären die Kreuze des Terms nicht mehr ausgeglichen";
  case TRuleVerdict::Unchecked:
    return "nicht geprüft: " + Check.Reason;
  }
  return {};
}
