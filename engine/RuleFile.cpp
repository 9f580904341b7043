// Reading the rule file: the cross characters in which its rules are written and the rules
// themselves. The file is the user's: reading it never writes it. Only the program's own rule
// file is created with the two keys of section "Zeichen" when it does not exist yet, so the user
// finds there what to change.
#include "engine/U_Term.h"

#include "config/U_ConfigFile.h"
#include "config/U_FileSystem.h"
#include "config/U_IniText.h"
#include "config/U_Text.h"

#include <algorithm>
#include <bitset>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace {

const char* const DefaultRuleFileText = "[Zeichen]\nStartCross=[\nEndCross=]\n";

// Repeated rule names named in a warning; the rest are counted.
constexpr std::size_t NamedRepeats = 5;

std::string Quoted(const std::string& Latin1) {
  return "\"" + Latin1ToUtf8(Latin1) + "\"";
}

std::string InRuleFile(const TConfigFile& RuleFile) {
  return "Regeldatei " + FileNameText(RuleFile.FileName()) + ": ";
}

// The first character of the key's value. A missing key is the default; a value that is empty or
// longer than one character cannot be what the user meant, so its use is reported.
char ReadCrossCharacter(TConfigFile& RuleFile, const std::string& Key, char Default,
                        std::vector<std::string>& Warnings) {
  const std::string value = RuleFile.ReadString("Zeichen", Key, std::string(1, Default));
  if (value.empty()) {
    Warnings.push_back(InRuleFile(RuleFile) + Key + " ist leer, es gilt " +
                       Quoted(std::string(1, Default)));
    return Default;
  }
  if (value.size() > 1) {
    Warnings.push_back(InRuleFile(RuleFile) + Key + " " + Quoted(value) +
                       " hat mehr als ein Zeichen, es gilt " + Quoted(value.substr(0, 1)));
  }
  return value.front();
}

// A rule name given twice keeps its first line; the later ones are not read, which the user
// should learn rather than wonder why a rule never applies.
void ReportRepeatedNames(TConfigFile& RuleFile, std::vector<std::string>& Warnings) {
  std::unordered_map<std::string, int> seen;
  std::vector<std::string> repeated;
  for (const std::string& name : RuleFile.ReadSection("Regeln")) {
    if (++seen[FoldLatin1(name)] == 2)
      repeated.push_back(name);
  }
  if (repeated.empty())
    return;
  std::string names;
  for (std::size_t i = 0; i < repeated.size() && i < NamedRepeats; ++i)
    names += (i > 0 ? ", " : "") + Quoted(repeated[i]);
  if (repeated.size() > NamedRepeats)
    names += " und " + std::to_string(repeated.size() - NamedRepeats) + " weitere";
  Warnings.push_back(InRuleFile(RuleFile) +
                     "mehrfach vergebene Regelnamen, es gilt jeweils die erste Zeile: " + names);
}

bool HasSection(const TIniText& Text, const std::string& Name) {
  const std::vector<std::string> sections = Text.SectionNames();
  return std::any_of(sections.begin(), sections.end(), [&](const std::string& Section) {
    return FoldLatin1(TrimBlanks(Section)) == FoldLatin1(Name);
  });
}

// What the file's text holds that would silently change the rules: text without either section
// cannot be meant as no rules at all (it may be another file, or a rule file whose headers were
// lost; an empty [Regeln] is the way to ask for C5 alone), and a rule longer than a value is read
// would be cut to another rule.
void ReportOddText(TConfigFile& RuleFile, std::vector<std::string>& Warnings) {
  const TIniText& text = RuleFile.Text();
  if (!TrimBlanks(text.Bytes()).empty() && !HasSection(text, "Zeichen") &&
      !HasSection(text, "Regeln"))
    Warnings.push_back(InRuleFile(RuleFile) +
                       "weder Abschnitt [Zeichen] noch [Regeln] gefunden, es gilt C5 allein");
  for (const TIniText::TUnreadLine& line : text.UnreadLines("Regeln")) {
    if (line.Cut)
      Warnings.push_back(InRuleFile(RuleFile) + "die Regel in Zeile " +
                         std::to_string(line.Number) + " ist länger als " +
                         std::to_string(TIniText::MaxValueLength) +
                         " Zeichen und wird abgeschnitten gelesen");
  }
}

// The letters of Rule's replacement that its pattern does not bind, each once, in their order:
// a match can fill in no value for them, so such a rule never applies.
// Every file is read afresh for each transformation, so this costs one pass over each text.
std::string UnboundReplacementLetters(const TPattern& Rule, TCrosses Crosses) {
  std::bitset<256> named;
  named.set(static_cast<unsigned char>(Crosses.Start));
  named.set(static_cast<unsigned char>(Crosses.End));
  for (const char c : Rule.Pattern)
    named.set(static_cast<unsigned char>(c));
  std::string unbound;
  for (const char c : Rule.Replacement) {
    if (!named.test(static_cast<unsigned char>(c))) {
      unbound += c;
      named.set(static_cast<unsigned char>(c));
    }
  }
  return unbound;
}

void ReportRulesThatNeverApply(const TConfigFile& RuleFile, const TPatterns& Patterns,
                               std::vector<std::string>& Warnings) {
  for (const TPattern& rule : Patterns.Rules) {
    const std::string unbound = UnboundReplacementLetters(rule, Patterns.Crosses);
    if (unbound.empty())
      continue;
    std::string letters;
    for (const char letter : unbound)
      letters += (letters.empty() ? "" : ", ") + Quoted(std::string(1, letter));
    Warnings.push_back(InRuleFile(RuleFile) + "die Regel " + Quoted(rule.Name) + " setzt " +
                       (unbound.size() == 1 ? "den Buchstaben " : "die Buchstaben ") + letters +
                       " ein, die ihr Muster nicht bindet, und wird darum nie angewandt");
  }
}

} // namespace

void LoadPatterns(TPatterns& Patterns, const std::string& RuleFileName) {
  TConfigFile ruleFile(RuleFileName);
  // Created only where nothing is, so no save of the user's can be undone; a folder the user may
  // not write into leaves the defaults in force without a file.
  if (RuleFileName.empty())
    CreateNewFile(ruleFile.FileName(), DefaultRuleFileText);
  ruleFile.Separator.assign(1, '=');
  Patterns.Warnings.clear();
  ReportOddText(ruleFile, Patterns.Warnings);
  Patterns.Crosses.Start = ReadCrossCharacter(ruleFile, "StartCross", '[', Patterns.Warnings);
  Patterns.Crosses.End = ReadCrossCharacter(ruleFile, "EndCross", ']', Patterns.Warnings);
  // With one character for both ends no rule could be read; going on would transform every term
  // as if the file held no rules at all.
  if (Patterns.Crosses.Start == Patterns.Crosses.End)
    throw std::runtime_error(InRuleFile(ruleFile) + "StartCross und EndCross sind beide " +
                             Quoted(std::string(1, Patterns.Crosses.Start)) +
                             ", so lässt sich keine Regel lesen");
  ReportRepeatedNames(ruleFile, Patterns.Warnings);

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
  ReportRulesThatNeverApply(ruleFile, Patterns, Patterns.Warnings);
}
