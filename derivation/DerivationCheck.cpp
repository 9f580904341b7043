#include "derivation/DerivationCheck.h"
#include "derivation/DerivationSteps.h"

#include "config/U_Text.h"
#include "engine/RulePlaces.h"
#include "engine/TermValue.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string Quoted(const std::string& Latin1) {
  return "\"" + Latin1ToUtf8(Latin1) + "\"";
}

// Whether one application of the rule at one of its places gives Term.
bool AppliesAtOnePlace(const std::string& Before, const std::string& Term, const TStepLabel& Label,
                       const TPatterns& Patterns) {
  // The step left the text before its place as it was, so the place lies within what the two
  // terms have in common at their start; a long term is not tried at every position.
  const std::size_t common = static_cast<std::size_t>(
      std::mismatch(Before.begin(), Before.end(), Term.begin(), Term.end()).first - Before.begin());
  const TRuleReading reading(Label.Name, Patterns, DerivationCrosses, Label.Direction);
  const std::vector<TRulePlace> places = reading.Places(Before, 0, common);
  return std::any_of(places.begin(), places.end(), [&](const TRulePlace& Place) {
    if (Place.Unbound.empty()) {
      return reading.ApplyAt(Before, Place) == Term;
    }
    std::vector<TLetterValue> letters;
    return reading.NewLettersFor(Before, Place, Term, letters);
  });
}

// Why the step from Before to Term labelled Label does not hold; empty when it holds.
std::string StepFault(const std::string& Before, const std::string& Term, const std::string& Label,
                      const TPatterns& Patterns) {
  if (Label == "Ende") {
    return Term == Before ? "" : "\"Ende\" wiederholt den Term davor nicht";
  }
  const TStepLabel step = ParseStepLabel(Label);
  if (step.Name == "C5" && step.Direction == TRuleDirection::Forward) {
    std::string canonical = Before;
    int maxDepth = 0;
    int countAtMaxDepth = 0;
    const int changes = ApplyC5(canonical, DerivationCrosses, maxDepth, countAtMaxDepth);
    if (canonical != Term) {
      return "ein Schritt C5 ergibt einen anderen Term";
    }
    return changes == step.Count ? ""
                                 : "C5 ändert hier " + std::to_string(changes) + "-mal, nicht " +
                                       std::to_string(step.Count) + "-mal";
  }
  const bool known = std::any_of(Patterns.Rules.begin(), Patterns.Rules.end(),
                                 [&step](const TPattern& Rule) { return Rule.Name == step.Name; });
  if (!known) {
    return "keine Regel " + Quoted(step.Name);
  }
  if (!step.Counted) {
    return AppliesAtOnePlace(Before, Term, step, Patterns)
               ? ""
               : "die Regel " + Quoted(Label) + " ergibt diesen Term an keiner Stelle";
  }
  if (step.Direction == TRuleDirection::Backward) {
    return "eine Regel rückwärts gilt nur an einer Stelle, ohne \"N * \"";
  }
  // One replacement beyond the count written is enough to tell it false, however long the rule
  // would go on.
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = static_cast<long>(step.Count) + 1;
  std::string applied = Before;
  int count = 0;
  try {
    count = ApplyRule(applied, DerivationCrosses, step.Name, Patterns, options);
  } catch (const std::runtime_error&) {
    return "die Regel " + Quoted(step.Name) + " ersetzt hier mehr als " +
           std::to_string(options.Limits.MaxReplacementsPerRule) + "-mal";
  }
  if (applied != Term) {
    return "die Regel " + Quoted(step.Name) + " an allen Stellen ergibt einen anderen Term";
  }
  return count == step.Count
             ? ""
             : "die Regel " + Quoted(step.Name) + " ersetzt hier " + std::to_string(count) +
                   "-mal, nicht " + std::to_string(step.Count) + "-mal";
}

// What a step that does not hold also gets wrong, if it changes the value.
std::string ValueFault(const std::string& Before, const std::string& Term) {
  try {
    const TTermComparison comparison = CompareTerms(Before, Term, DerivationCrosses);
    return comparison.Equal
               ? ""
               : "; die Werte sind verschieden" + DifferenceText(comparison, "vorher", "nachher");
  } catch (const std::runtime_error&) {
    // Too many variables to compare: the step's fault stands alone.
    return "";
  }
}

} // namespace

TDerivationCheck CheckDerivation(const TDerivation& Derivation, const TPatterns& Patterns) {
  TDerivationCheck check;
  const auto fail = [&check](std::size_t Step, const std::string& Reason) {
    check.Valid = false;
    check.FailedStep = Step;
    check.Reason = Reason;
    return check;
  };
  if (Derivation.empty() || Derivation.front().Label != "Eingabe") {
    return fail(0, "die erste Zeile muss die Eingabe sein, mit der Bezeichnung \"Eingabe\"");
  }
  std::string term;
  for (std::size_t k = 0; k < Derivation.size(); ++k) {
    const TDerivationStep& step = Derivation[k];
    try {
      const std::string next = k == 0 ? SubstitutedTerm(step.Term) : step.Term;
      CheckBalanced(next, DerivationCrosses);
      if (k > 0) {
        const std::string fault = StepFault(term, next, step.Label, Patterns);
        if (!fault.empty()) {
          return fail(k, fault + ValueFault(term, next));
        }
        check.StepCount += step.Label != "Ende";
      }
      term = next;
    } catch (const std::runtime_error& error) {
      return fail(k, error.what());
    }
  }
  return check;
}
