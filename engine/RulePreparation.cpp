// Rules prepared for matching: a pattern cut into its literal cross texts and the letters between
// them, the replacement read against the pattern's letters, both in the engine's cross
// characters, once per rule and transformation.
#include "engine/RuleMatch.h"
#include "engine/RuleScan.h"
#include "engine/RuleTreeScan.h"

#include "config/U_Utils.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

int FindVariable(const std::vector<TVariable>& Variables, char Name) {
  const auto found =
      std::find_if(Variables.begin(), Variables.end(),
                   [Name](const TVariable& Variable) { return Variable.Name == Name; });
  return found == Variables.end() ? -1 : static_cast<int>(found - Variables.begin());
}

int FindOrAddVariable(std::vector<TVariable>& Variables, char Name) {
  const int index = FindVariable(Variables, Name);
  if (index >= 0) {
    return index;
  }
  TVariable variable;
  variable.Name = Name;
  Variables.push_back(variable);
  return static_cast<int>(Variables.size() - 1);
}

std::size_t RunEnd(const std::string& Text, std::size_t Start, bool OfCrosses, TCrosses Crosses) {
  while (Start < Text.size() && IsCross(Text[Start], Crosses) == OfCrosses) {
    ++Start;
  }
  return Start;
}

} // namespace

void DecomposePattern(const std::string& Pattern, TCrosses Crosses, TPreparedRule& Rule) {
  std::size_t position = RunEnd(Pattern, 0, true, Crosses);
  Rule.Prefix = Pattern.substr(0, position);
  while (position < Pattern.size()) {
    const std::size_t lettersEnd = RunEnd(Pattern, position, false, Crosses);
    const std::size_t followEnd = RunEnd(Pattern, lettersEnd, true, Crosses);
    TPatternPart part;
    part.Letters = Pattern.substr(position, lettersEnd - position);
    part.Follow = Pattern.substr(lettersEnd, followEnd - lettersEnd);
    const int partNumber = static_cast<int>(Rule.Parts.size());
    for (const char letter : part.Letters) {
      const int index = FindOrAddVariable(Rule.Variables, letter);
      Rule.Variables[index].Occurrences.push_back(partNumber);
      part.VariableIndex.push_back(index);
    }
    Rule.Parts.push_back(std::move(part));
    position = followEnd;
  }
}

std::string TranslateCrosses(const std::string& Text, const TPatterns& Patterns, TCrosses Crosses) {
  std::string result = Text;
  if (Patterns.Crosses.Start != Crosses.Start) {
    result =
        ReplaceText(result, std::string(1, Patterns.Crosses.Start), std::string(1, Crosses.Start));
  }
  if (Patterns.Crosses.End != Crosses.End) {
    result = ReplaceText(result, std::string(1, Patterns.Crosses.End), std::string(1, Crosses.End));
  }
  return result;
}

namespace {

// Whether every attempt of the pattern that starts inside a cross reads only the cross's text: the
// running level of the pattern's cross characters (a part leaves it as it is) has not dropped
// below the level it started at before any further character or part is read. At the lowest
// start inside a cross the level is one, so the last character may still close the cross, as
// C1's does.
bool StaysInsideCross(const TPreparedRule& Rule, char StartCross) {
  long level = 0;
  const auto readCrossCharacters = [&level, StartCross](const std::string& Text) {
    for (const char c : Text) {
      if (level < 0) {
        return false;
      }
      level += c == StartCross ? 1 : -1;
    }
    return true;
  };
  if (!readCrossCharacters(Rule.Prefix)) {
    return false;
  }
  return std::all_of(Rule.Parts.begin(), Rule.Parts.end(), [&](const TPatternPart& Part) {
    return level >= 0 && readCrossCharacters(Part.Follow);
  });
}

// The cross characters of the replacement before, between and after its letters, when the rule
// leaves its values where they stand; empty otherwise. A replacement that is no shorter than its
// match might be the same text, which only a comparison tells, so it is written anew.
std::vector<std::string> InPlaceTexts(const TPreparedRule& Rule) {
  if (Rule.Parts.empty() || Rule.Variables.size() != Rule.Parts.size()) {
    return {};
  }
  std::vector<std::string> texts(1);
  std::size_t part = 0;
  for (std::size_t k = 0; k < Rule.Replacement.size(); ++k) {
    if (Rule.ReplacementVariables[k] < 0) {
      texts.back() += Rule.Replacement[k];
      continue;
    }
    if (part == Rule.Parts.size() || Rule.Parts[part].Letters.size() != 1 ||
        Rule.Parts[part].Letters.front() != Rule.Replacement[k]) {
      return {};
    }
    ++part;
    texts.emplace_back();
  }
  if (part != Rule.Parts.size() || texts.front().size() > Rule.Prefix.size()) {
    return {};
  }
  std::size_t saved = Rule.Prefix.size() - texts.front().size();
  for (std::size_t k = 0; k < Rule.Parts.size(); ++k) {
    if (texts[k + 1].size() > Rule.Parts[k].Follow.size()) {
      return {};
    }
    saved += Rule.Parts[k].Follow.size() - texts[k + 1].size();
  }
  return saved > 0 ? texts : std::vector<std::string>();
}

} // namespace

std::optional<TPreparedRule> PrepareRule(const TPattern& Rule, const TPatterns& Patterns,
                                         TCrosses Crosses) {
  TPreparedRule prepared;
  prepared.Name = Rule.Name;
  const std::string pattern = TranslateCrosses(Rule.Pattern, Patterns, Crosses);
  prepared.Replacement = TranslateCrosses(Rule.Replacement, Patterns, Crosses);
  prepared.ReplacementLonger = pattern.size() < prepared.Replacement.size();
  DecomposePattern(pattern, Crosses, prepared);
  prepared.SkipsCleanCrosses = !prepared.Parts.empty() && StaysInsideCross(prepared, Crosses.Start);
  prepared.Literals.push_back(prepared.Prefix);
  for (const TPatternPart& part : prepared.Parts) {
    prepared.Literals.push_back(part.Follow);
  }
  for (const char c : prepared.Replacement) {
    if (IsCross(c, Crosses)) {
      prepared.ReplacementVariables.push_back(-1);
      continue;
    }
    const int index = FindVariable(prepared.Variables, c);
    if (index < 0) {
      return std::nullopt;
    }
    prepared.ReplacementVariables.push_back(index);
  }
  prepared.InPlaceTexts = InPlaceTexts(prepared);
  prepared.FitsTree = RuleFitsTree(prepared, Crosses);
  return prepared;
}

TPreparedRuleSet PrepareRuleSet(const TPatterns& Patterns, TCrosses Crosses) {
  TPreparedRuleSet ruleSet;
  ruleSet.Crosses = Crosses;
  for (std::size_t k = 0; k < Patterns.Rules.size(); ++k) {
    const std::string& name = Patterns.Rules[k].Name;
    const auto first = std::find_if(Patterns.Rules.begin(), Patterns.Rules.begin() + k,
                                    [&name](const TPattern& Rule) { return Rule.Name == name; });
    const std::size_t firstIndex = static_cast<std::size_t>(first - Patterns.Rules.begin());
    ruleSet.Rules.push_back(firstIndex < k ? ruleSet.Rules[firstIndex]
                                           : PrepareRule(Patterns.Rules[k], Patterns, Crosses));
  }
  return ruleSet;
}

bool BindVariable(std::vector<TVariable>& Variables, char Letter, std::string_view Text) {
  const int index = FindVariable(Variables, Letter);
  if (index < 0) {
    return false;
  }
  TVariable& variable = Variables[index];
  if (variable.Bound) {
    return variable.Value == Text;
  }
  variable.Value = Text;
  variable.Bound = true;
  return true;
}
