// kreuzform-cli derive and check: a derivation between two forms found, and one written down
// checked step by step.
#include "cli/CliCommands.h"
#include "cli/TransformExport.h"

#include "config/U_FileSystem.h"
#include "derivation/DerivationCheck.h"
#include "derivation/DerivationSearch.h"
#include "derivation/DerivationText.h"
#include "engine/TermValue.h"

#include <charconv>
#include <iostream>
#include <utility>

namespace {

// Warnings about the rule file go out before any search or check begins and do not stop the run,
// which goes on with the rules that were loaded. derive and check both take their rules from here,
// so a derivation found under a rule file can be checked under the same one.
TPatterns LoadedRules(const TOptions& Options) {
  TPatterns patterns;
  LoadPatterns(patterns, RuleFileOption(Options));
  for (const std::string& warning : patterns.Warnings) {
    ReportWarning(warning);
  }
  return patterns;
}

// The value of a number option between Least and Most (written so in Range), or Default when it
// is not given.
template <typename TNumber>
TNumber NumberOption(const TOptions& Options, const std::string& Name, TNumber Default,
                     TNumber Least, TNumber Most, const char* Range) {
  // Default is returned without a range check, so it may lie outside Least and Most on purpose, as
  // the 0 of --max-length does.
  if (!Options.Flag(Name)) {
    return Default;
  }
  const std::string text = Options.Value(Name);
  TNumber value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so end has to be the end of the text:
  // "12x" gives 12 and is still refused. A minus sign before an unsigned number and a value too
  // large for TNumber come back as errors. The comparisons are negated because from_chars reads
  // "nan" as a double, and nan fails every comparison: value < Least would let it through, !(value
  // >= Least) does not.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= Least) ||
      !(value <= Most)) {
    throw TUsageError(Name + " braucht eine Zahl von " + Range + ", nicht \"" + text + "\"");
  }
  return value;
}

// The derivation from START to GOAL; a pair without one is answered here, with its exit code.
TDerivation FoundDerivation(const TOptions& Options) {
  // Every number is checked before the rule file is loaded, so a mistyped limit ends the run
  // before any rule warning appears.
  TDerivationLimits limits;
  limits.TimeLimit =
      NumberOption<double>(Options, "--time-limit", TDerivationLimits::DefaultTimeLimit, 0.001,
                           86400, "0.001 bis 86400");
  // 0 can only mean that the option was not given, here and for --max-forms, since a typed 0 lies
  // below the least value of 1 and is refused.
  limits.MaxTermLength =
      NumberOption<std::size_t>(Options, "--max-length", 0, 1, 10'000, "1 bis 10000");
  limits.MaxForms =
      NumberOption<std::size_t>(Options, "--max-forms", 0, 1, 100'000'000, "1 bis 100000000");
  const TPatterns patterns = LoadedRules(Options);
  // Needs exactly two operands, which RunDerive has checked before either of its ways here.
  TDerivationSearch search = FindDerivation(Utf8ToLatin1(Options.Operands()[0]),
                                            Utf8ToLatin1(Options.Operands()[1]), patterns, limits);
  switch (search.Outcome) {
  // Different is a definite answer and goes to standard output with the assignment that tells the
  // forms apart. NotFound leaves the question open, so it goes to standard error and ends with
  // another exit code; a script can tell "no derivation exists" from "none within the limits".
  case TDerivationOutcome::Different:
    std::cout << "verschieden" << DifferenceText(search.Comparison, "Start", "Ziel") << '\n';
    throw TAnswerNo();
  case TDerivationOutcome::NotFound:
    std::cout.flush();
    std::cerr << "kreuzform-cli: " << NotFoundText(search) << '\n';
    throw TAnswerUndecided();
  case TDerivationOutcome::Found:
    break;
  }
  // Steps is a member of a local, which a return statement would copy; the explicit move avoids
  // copying the whole derivation.
  return std::move(search.Steps);
}

// With --export the derivation goes to a file, otherwise to standard output with one step per
// line. Both ways get it from FoundDerivation, so a pair without a derivation is answered alike in
// both, by an exception that passes through this function.
void RunDerive(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {"--latex-fragment"},
                         {"--rules", "--time-limit", "--max-length", "--max-forms", "--export",
                          "--scale", "--notation"});
  if (options.Operands().size() != 2) {
    throw TUsageError("Genau zwei Formen angeben, START und ZIEL (\"\" für die leere Form)");
  }
  if (options.Flag("--export")) {
    // The search is handed over as a function, not as a result, so that the export can refuse a
    // bad file name, scale or notation before a search that may take the whole time limit. The
    // lambda refers to options, so it must not be kept beyond this call.
    ExportFoundDerivation(Arguments, options, [&options] { return FoundDerivation(options); });
    return;
  }
  // Without --export these options would have no effect, so they are refused instead of being
  // ignored. Here that includes --notation, which transform accepts for its printed terms as well.
  for (const char* exportOnly : {"--scale", "--latex-fragment", "--notation"}) {
    if (options.Flag(exportOnly)) {
      throw TUsageError(std::string(exportOnly) + " gilt nur mit --export");
    }
  }
  // The loop keeps the returned derivation alive until its end. The search is over before the
  // first step is printed, so a failed one leaves no partial list behind. Both fields are escaped,
  // which leaves the tab between them as the only one in the line.
  for (const TDerivationStep& step : FoundDerivation(options)) {
    std::cout << OutputField(step.Label) << '\t' << OutputField(step.Term) << '\n';
  }
}

// The answer, whether valid or not, goes to standard output. A derivation that does not hold ends
// in TAnswerNo, while errors in the call or in reading the file leave as other exceptions.
void RunCheck(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {}, {"--rules"});
  if (options.Operands().size() != 1) {
    throw TUsageError("Genau eine DATEI angeben");
  }
  const std::string fileName = ExistingFileArgument(options.Operands().front());
  const TPatterns patterns = LoadedRules(options);
  // A file that cannot be read, or is no UTF-8 text, is an error; a line that is no step does not
  // hold.
  const std::string text = Utf8ToLatin1(ReadWholeFile(fileName).value_or(""));
  // Declared outside the try block so that only ReadDerivationText is guarded. A runtime_error
  // from the conversion above or from CheckDerivation below must stay an error and not be printed
  // as the verdict on a line.
  TWrittenDerivation written;
  try {
    written = ReadDerivationText(text);
  } catch (const std::runtime_error& error) {
    std::cout << error.what() << '\n';
    throw TAnswerNo();
  }
  const TDerivationCheck check = CheckDerivation(written.Steps, patterns);
  if (check.Valid) {
    // Only a count of 1 takes the singular: "1 Schritt", but "0 Schritte" and "2 Schritte".
    std::cout << "Herleitung gültig: " << check.StepCount
              << (check.StepCount == 1 ? " Schritt\n" : " Schritte\n");
    return;
  }
  const long line = check.FailedStep < written.Lines.size() ? written.Lines[check.FailedStep] : 1;
  std::cout << "Zeile " << line << ": " << check.Reason << '\n';
  throw TAnswerNo();
}

} // namespace

// kreuzform-picture picks this same entry by its Name and runs it with the arguments after the
// command word, so options accepted by RunDerive hold for both programs. The limits in the help
// are plain text that nothing here ties to the values in the code; whoever changes one must change
// the other.
const TCliCommand DeriveCommand = {
    "derive", "eine Herleitung von einer Form zu einer anderen suchen",
    "Aufruf: kreuzform-cli derive [--rules DATEI] [--time-limit S] [--max-length N]\n"
    "                             [--max-forms N] [--export DATEI] START ZIEL",
    "Sucht Schritte von START nach ZIEL: je Schritt eine Regel an einer Stelle, vorwärts oder\n"
    "rückwärts (dann steht \" rückwärts\" hinter ihrem Namen), danach C5. Ein leeres ZIEL (\"\")\n"
    "ist die leere Form. Beide werden gelesen wie die Eingabe des Umformers, mit Ersetzungen\n"
    "hinter \";\". Haben die Formen verschiedenen Wert, gibt es keine Herleitung: dann steht\n"
    "\"verschieden\" mit einer Belegung da, bei der sie sich unterscheiden.\n"
    "Die Herleitung wird ausgegeben wie \"transform --export DATEI.txt\" sie schreibt:\n"
    "Bezeichnung, Tabulator, Term, die erste Zeile \"Eingabe\", die letzte \"Ende\" mit ZIEL in\n"
    "der Ordnung von C5; \"check\" liest sie wieder. START und ZIEL haben höchstens 1000\n"
    "Zeichen.\n"
    "\n"
    "  --rules DATEI     Regeldatei (sonst kreuzform.ini neben dem Programm)\n"
    "  --time-limit S    höchstens S Sekunden suchen (10)\n"
    "  --max-length N    keine Form länger als N Zeichen (die längere der beiden plus 12)\n"
    "  --max-forms N     höchstens N Formen besuchen (20000 je Sekunde von --time-limit)\n"
    "  --export DATEI    die Herleitung in DATEI schreiben statt auf die Ausgabe, das Format\n"
    "                    nach der Endung wie bei \"transform --export\": .svg, .pdf, .png, .txt\n"
    "                    oder .tex; dazu --scale, --latex-fragment und --notation wie dort\n"
    "\n"
    "Rückgabewert: 0 gefunden, 1 verschieden (oder falscher Aufruf), 2 Fehler, 3 gleicher\n"
    "Wert, aber keine Herleitung innerhalb der Grenzen.\n",
    RunDerive};

// The help lists no exit code 3, as derive does, because a check is never undecided: either all
// steps hold or the first one that fails is named.
const TCliCommand CheckCommand = {
    "check", "eine aufgeschriebene Herleitung prüfen",
    "Aufruf: kreuzform-cli check [--rules DATEI] DATEI",
    "Prüft jede Zeile der Herleitung in DATEI (Bezeichnung, Tabulator, Term, wie \"transform\"\n"
    "und \"derive\" sie ausgeben): \"Eingabe\" ist die Eingabe mit ihren Ersetzungen, \"C5\" und\n"
    "\"N * C5\" ein Durchgang von C5 mit 1 oder N Änderungen, ein Regelname die Regel an einer\n"
    "Stelle (mit \" rückwärts\" rückwärts gelesen), \"N * Regel\" die Regel an allen Stellen\n"
    "von links nach rechts mit N Ersetzungen, \"Ende\" der letzte Term noch einmal.\n"
    "Gibt \"Herleitung gültig: N Schritte\" aus oder \"Zeile N: \" und warum die erste Zeile\n"
    "nicht gilt.\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm)\n"
    "\n"
    "Rückgabewert: 0 gültig, 1 ungültig (oder falscher Aufruf), 2 Fehler.\n",
    RunCheck};
