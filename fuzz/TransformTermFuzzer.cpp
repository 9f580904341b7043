// A term with substitutions through the whole driver, under a rule set taken from the same input.
//
// Input: two bytes, the cross characters in which the rules are written; then one line with the
// term and its substitutions (";name=text"); then one rule per line ("Name=Pattern=Replacement").
// The engine works with "[" and "]", so rules written in other characters are translated.
//
// Limit errors are expected; crashes, hangs, leaks and broken promises are not: every step's term
// stays within the length limit, the last step is "Ende" with the result, and the result is a
// term that C5 leaves as it is. A rule may itself be named "Ende"; only then may a step of that
// label come before the last one.
#include "fuzz/FuzzSupport.h"

#include "engine/U_Term.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

struct TStepRecord {
  long Count = 0;
  std::string Label;
  std::string Term;
  int CountAtMaxDepth = 0;
};

std::string RuleFileText(TCrosses Crosses, const std::string& Rules) {
  return std::string("[Zeichen]\nStartCross=") + Crosses.Start + "\nEndCross=" + Crosses.End +
         "\n[Regeln]\n" + Rules;
}

void RequireFixedPoint(const std::string& Result, const TStepRecord& Last,
                       const TTransformOptions& Options) {
  Require(Last.Count >= 1 && Last.Count <= Options.Limits.MaxCycles,
          "every transformation reports between one and MaxCycles steps");
  Require(Last.Label == "Ende", "the last step is \"Ende\"");
  Require(Last.Term == Result, "the last step carries the result");
  Require((Last.CountAtMaxDepth == 0) == Result.empty(),
          "only an empty final term has no sub-term at the greatest depth");
  std::string again = Result;
  int maxDepth = 0;
  int count = 0;
  Require(ApplyC5(again, TCrosses{}, maxDepth, count) == 0 && again == Result,
          "C5 leaves the result of a transformation unchanged");
}

bool HasRuleNamedEnde(const std::string& RuleFileName) {
  TPatterns patterns;
  LoadPatterns(patterns, RuleFileName);
  return std::any_of(patterns.Rules.begin(), patterns.Rules.end(),
                     [](const TPattern& Rule) { return Rule.Name == "Ende"; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 2)
    return 0;
  const std::string input = InputText(Data, Size);
  const auto [term, rules] = SplitFirstLine(input.substr(2));
  const std::string ruleFile = ScratchFile("rules.ini");
  WriteBytes(ruleFile, RuleFileText({input[0], input[1]}, rules));

  const TTransformOptions options = SmallLimits(ruleFile);
  TStepRecord last;
  bool ruleNamedEnde = false;
  const TTransformStepEvent onStep = [&](const TStepReport& Step) {
    Require(Step.Term.size() <= options.Limits.MaxTermLength, "no step exceeds the length limit");
    Require(Step.MaxDepth >= 0 && Step.CountAtMaxDepth >= 0, "depth figures are not negative");
    Require(last.Label != "Ende" || ruleNamedEnde, "nothing follows the step \"Ende\"");
    last = {last.Count + 1, Step.Label(), Step.Term, Step.CountAtMaxDepth};
  };
  try {
    ruleNamedEnde = HasRuleNamedEnde(ruleFile);
    const std::string result = TransformTerm(term, TCrosses{}, onStep, options);
    RequireFixedPoint(result, last, options);
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
  }
  return 0;
}
