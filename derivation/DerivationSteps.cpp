#include "derivation/DerivationSteps.h"

#include <charconv>

std::string RuleStepLabel(const std::string& RuleName, TRuleDirection Direction) {
  return Direction == TRuleDirection::Backward ? RuleName + BackwardMark : RuleName;
}

TStepLabel ParseStepLabel(const std::string& Label) {
  TStepLabel parsed;
  parsed.Name = Label;
  const std::size_t times = Label.find(" * ");
  if (times != std::string::npos && times > 0) {
    int count = 0;
    const auto [end, error] = std::from_chars(Label.data(), Label.data() + times, count);
    if (error == std::errc() && end == Label.data() + times && count > 0) {
      parsed.Count = count;
      parsed.Counted = true;
      parsed.Name = Label.substr(times + 3);
    }
  }
  const std::string mark = BackwardMark;
  if (parsed.Name.size() > mark.size() && parsed.Name.ends_with(mark)) {
    parsed.Name.resize(parsed.Name.size() - mark.size());
    parsed.Direction = TRuleDirection::Backward;
  }
  return parsed;
}

void AppendCanonicalSteps(std::string& Term, TDerivation& Steps) {
  for (;;) {
    int maxDepth = 0;
    int countAtMaxDepth = 0;
    const int changes = ApplyC5(Term, DerivationCrosses, maxDepth, countAtMaxDepth);
    if (changes <= 0) {
      return;
    }
    Steps.push_back({changes == 1 ? "C5" : std::to_string(changes) + " * C5", Term});
  }
}
