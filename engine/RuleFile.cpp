// Reading the rule file: the cross characters in which its rules are written and the rules
// themselves. The file is the user's; we only ever add the two keys of section "Zeichen".
#include "U_Term.h"

#include "U_ConfigFile.h"

#include <utility>

namespace {

// The first character of the key's value. An empty value names no character at all, so the
// default serves; a missing key is written back with its default by the config file itself.
char ReadCrossCharacter(TConfigFile& RuleFile, const std::string& Key, char Default) {
  const std::string value = RuleFile.ReadString("Zeichen", Key, std::string(1, Default));
  return value.empty() ? Default : value.front();
}

} // namespace

void LoadPatterns(TPatterns& Patterns, const std::string& RuleFileName) {
  TConfigFile ruleFile(RuleFileName);
  ruleFile.Separator.assign(1, '=');
  Patterns.StartCross = ReadCrossCharacter(ruleFile, "StartCross", '[');
  Patterns.EndCross = ReadCrossCharacter(ruleFile, "EndCross", ']');

  std::vector<std::string> lines;
  ruleFile.ReadSectionValues("Regeln", lines);
  Patterns.Rules.clear();
  Patterns.Rules.reserve(lines.size());
  for (std::string& line : lines) {
    TPattern rule;
    rule.Name = ruleFile.NextField(line);
    rule.Pattern = ruleFile.NextField(line);
    rule.Replacement = ruleFile.NextField(line);
    Patterns.Rules.push_back(std::move(rule));
  }
}
