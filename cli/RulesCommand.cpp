// kreuzform-cli rules: every rule of the rule file, checked by value.
#include "cli/CliCommands.h"

#include "engine/RuleCheck.h"

#include <algorithm>
#include <iostream>

namespace {

// Prints the verdict on every rule first and decides the exit code last, so one bad rule does not
// hide those after it.
void RunRules(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {}, {"--rules"});
  if (!options.Operands().empty()) {
    throw TUsageError("Unerwartetes Argument " + options.Operands().front());
  }
  TPatterns patterns;
  LoadPatterns(patterns, RuleFileOption(options));
  for (const std::string& warning : patterns.Warnings) {
    ReportWarning(warning);
  }
  // A file without rules is not a failure: the run says so and ends with exit code 0.
  if (patterns.Rules.empty()) {
    std::cout << "Die Regeldatei enthält keine Regeln\n";
    return;
  }
  const std::vector<TRuleCheck> checks = CheckRules(patterns);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    // Relies on CheckRules giving one result per rule in the order of patterns.Rules, since the
    // two lists are joined by index alone.
    const TPattern& rule = patterns.Rules[i];
    // Name, pattern and replacement are escaped one by one, so a tab inside a rule cannot shift
    // the columns.
    std::cout << OutputField(rule.Name) << '\t' << OutputField(rule.Pattern) << '='
              << OutputField(rule.Replacement) << '\t' << RuleCheckText(checks[i]) << '\n';
  }
  // Every verdict other than Sound counts, so a rule that could not be checked also gives exit
  // code 1.
  if (std::any_of(checks.begin(), checks.end(),
                  [](const TRuleCheck& Check) { return Check.Verdict != TRuleVerdict::Sound; })) {
    throw TAnswerNo();
  }
}

} // namespace

const TCliCommand RulesCommand = {
    "rules", "Regeln der Regeldatei auf Gültigkeit prüfen",
    "Aufruf: kreuzform-cli rules [--rules DATEI]",
    "Gibt jede Regel der Regeldatei aus, mit Name, Muster=Ersatz und \"gültig\", wenn Muster\n"
    "und Ersatz für jede Belegung ihrer Variablen denselben Wert haben, sonst der ersten\n"
    "Belegung, bei der sie sich unterscheiden (1 markiert, 0 unmarkiert). Ein Muster, das\n"
    "Kreuze um die gefundene Stelle schließt oder offen lässt, wird in diesen Kreuzen geprüft,\n"
    "deren übriger Inhalt als eigene Variable zählt.\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm)\n"
    "\n"
    "Rückgabewert: 0 alle gültig, 1 eine Regel ungültig oder nicht geprüft (oder falscher\n"
    "Aufruf), 2 Fehler.\n",
    RunRules};
