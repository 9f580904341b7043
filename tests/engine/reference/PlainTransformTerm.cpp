// The transformation driver of the plain engine: substitutions, then cycles of C5 and the rules
// until nothing changes.
#include "tests/engine/reference/PlainEngine.h"

#include "config/U_Utils.h"
#include "engine/TransformErrors.h"

#include <stdexcept>
#include <string>

namespace PlainEngine {

namespace {

// How often Name occurs in Text, counted as ReplaceText finds it: left to right, without overlaps.
std::size_t CountOccurrences(const std::string& Text, const std::string& Name) {
  std::size_t count = 0;
  for (std::size_t found = Text.find(Name); found != std::string::npos;
       found = Text.find(Name, found + Name.size()))
    ++count;
  return count;
}

// Replaces Name by NewText in Term. A short name with a long text multiplies the term's size, so
// the limit is checked on the length the result would have, before the result is built.
void Substitute(std::string& Term, const std::string& Name, const std::string& NewText,
                const TTransformLimits& Limits) {
  if (Name.empty())
    return;
  if (NewText.size() > Name.size()) {
    const std::size_t growth = NewText.size() - Name.size();
    const std::size_t room =
        Limits.MaxTermLength > Term.size() ? Limits.MaxTermLength - Term.size() : 0;
    if (CountOccurrences(Term, Name) > room / growth)
      throw std::runtime_error(TermLengthText(Limits.MaxTermLength));
  }
  Term = ReplaceText(Term, Name, NewText);
}

// Takes the term off Input and applies the substitutions written behind it (";name=text"), each
// to the result of the ones before.
std::string ApplySubstitutions(std::string Input, const TTransformLimits& Limits) {
  std::string term = SplitFirstField(Input, ";");
  CheckTermLength(term.size(), Limits);
  while (!Input.empty()) {
    std::string newText = SplitFirstField(Input, ";");
    const std::string name = SplitFirstField(newText, "=");
    Substitute(term, name, newText, Limits);
  }
  return term;
}

std::string StepLabel(int Changes, const std::string& Label) {
  if (Changes <= 0)
    return "Ende";
  if (Changes == 1)
    return Label;
  return std::to_string(Changes) + " * " + Label;
}

// Tries the rules in file order until one applies; returns its replacements (0 when none did)
// and its name in Label.
int ApplyFirstRule(std::string& Term, char StartCross, char EndCross, const TPatterns& Patterns,
                   const TTransformOptions& Options, std::string& Label) {
  for (const TPattern& rule : Patterns.Rules) {
    const int changes =
        PlainEngine::ApplyRule(Term, StartCross, EndCross, rule.Name, Patterns, Options);
    if (changes > 0) {
      Label = rule.Name;
      return changes;
    }
  }
  return 0;
}

} // namespace

std::string TransformTerm(const std::string& Term, char StartCross, char EndCross,
                          const TPatterns& Patterns, const TStepEvent& OnStep,
                          const TTransformOptions& Options) {
  if (StartCross == EndCross)
    throw std::runtime_error(EqualCrossesText);
  std::string term = ApplySubstitutions(Term, Options.Limits);
  for (long cycle = 0;; ++cycle) {
    CheckStopRequested(Options);
    if (cycle >= Options.Limits.MaxCycles)
      throw std::runtime_error(CycleLimitText(Options.Limits.MaxCycles));
    int maxDepth = 0;
    int countAtMaxDepth = 0;
    std::string label = "C5";
    int changes = PlainEngine::ApplyC5(term, StartCross, EndCross, maxDepth, countAtMaxDepth);
    if (changes <= 0)
      changes = ApplyFirstRule(term, StartCross, EndCross, Patterns, Options, label);
    if (OnStep)
      OnStep(StepLabel(changes, label), term, maxDepth, countAtMaxDepth);
    if (changes <= 0)
      return term;
  }
}

} // namespace PlainEngine
