// The driver the plain way: the substitutions behind the term, then cycles of C5 and, on a term C5
// left unchanged, the rules in file order until one applies, each cycle reported.
#include "tests/engine/reference/PlainEngine.h"
#include "tests/engine/reference/PlainText.h"

#include <string>

namespace PlainEngine {

namespace {

void CheckLength(const std::string& Term, const TLimits& Limits) {
  if (Term.size() > Limits.MaxTermLength)
    throw TStopped(TStopReason::TermLength, "");
}

} // namespace

std::string SubstitutedTerm(const std::string& Input, const TLimits& Limits) {
  std::string rest = Input;
  std::string term = SplitFirstField(rest, ";");
  CheckLength(term, Limits);
  while (!rest.empty()) {
    std::string pair = SplitFirstField(rest, ";");
    const std::string name = SplitFirstField(pair, "=");
    // What is left of the pair after the first "=" is the new text, blanks and all.
    term = ReplaceAll(term, name, pair);
    CheckLength(term, Limits);
  }
  return term;
}

std::string TransformTerm(const std::string& Input, char StartCross, char EndCross,
                          const TPatterns& Patterns, const TStepEvent& OnStep,
                          const TLimits& Limits) {
  if (StartCross == EndCross)
    throw TStopped(TStopReason::EqualCrosses, "");
  std::string term = SubstitutedTerm(Input, Limits);
  for (long cycle = 0;; ++cycle) {
    if (cycle >= Limits.MaxCycles)
      throw TStopped(TStopReason::Cycles, "");
    int maxDepth = 0;
    int countAtMaxDepth = 0;
    std::string label = "C5";
    int changes = ApplyC5(term, StartCross, EndCross, maxDepth, countAtMaxDepth);
    for (std::size_t k = 0; k < Patterns.Rules.size() && changes <= 0; ++k) {
      label = Patterns.Rules[k].Name;
      changes = ApplyRule(term, StartCross, EndCross, label, Patterns, Limits);
    }
    if (changes <= 0)
      label = "Ende";
    if (changes > 1)
      label = std::to_string(changes) + " * " + label;
    if (OnStep)
      OnStep(label, term, maxDepth, countAtMaxDepth);
    if (changes <= 0)
      return term;
  }
}

} // namespace PlainEngine
