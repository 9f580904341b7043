// kreuzform-cli transform: the term converter on the command line.
#include "CliCommands.h"
#include "TransformExport.h"

#include "U_Term.h"
#include "U_Text.h"

#include <algorithm>
#include <iostream>

namespace {

// The converter's cross characters.
constexpr char StartCross = '[';
// Used for the count check and for both TransformTerm calls, so the check covers the same
// characters the converter is given.
constexpr char EndCross = ']';

// The window transforms a term only when it holds as many opening as closing cross characters;
// here the other input is refused with a message, since nothing at all would happen otherwise.
void CheckCrossCounts(const std::string& Input) {
  // Only the totals are compared, not the order: "[[]" is refused with two against one, while "]["
  // passes with one of each.
  if (std::count(Input.begin(), Input.end(), StartCross) !=
      std::count(Input.begin(), Input.end(), EndCross)) {
    throw std::runtime_error("Ungleich viele \"[\" und \"]\" in \"" + Latin1ToUtf8(Input) + "\"");
  }
}

// Handed to TransformTerm as its step callback, so the parameters have to fit that callback's
// type.
void WriteStep(const std::string& Label, const std::string& Term, int MaxDepth,
               int CountAtMaxDepth) {
  std::cout << Latin1ToUtf8(Label) << '\t' << Latin1ToUtf8(Term) << '\t' << MaxDepth << '\t'
            << CountAtMaxDepth << '\n';
}

// Holds what the terms of one call share: the options, the output form and the number of terms
// done, which decides about the separating blank line.
class TTransformRun {
public:
  TTransformRun(const TTransformOptions& Options, bool FinalOnly)
      : FOptions(Options), FFinalOnly(FinalOnly) {}

  void Transform(const std::string& Utf8Input) {
    // Conversion and check come before any output, so a refused term prints nothing, not even a
    // separator.
    const std::string input = Utf8ToLatin1(Utf8Input);
    CheckCrossCounts(input);
    if (FFinalOnly) {
      // Without a callback no step lines are written; just the returned final term is printed.
      std::cout << Latin1ToUtf8(TransformTerm(input, StartCross, EndCross, nullptr, FOptions))
                << '\n';
    } else {
      // The blank line goes before every term but the first, so two terms have one between them
      // and none follows the last.
      if (FTermsDone > 0) {
        std::cout << '\n';
      }
      TransformTerm(input, StartCross, EndCross, WriteStep, FOptions);
    }
    ++FTermsDone;
    // Flushing after each term lets a program that feeds lines through a pipe read the answer
    // before it sends the next one.
    std::cout.flush();
  }

private:
  // A reference, so the options must outlive the run; RunTransform declares them before it.
  const TTransformOptions& FOptions;
  bool FFinalOnly;
  long FTermsDone = 0;
};

void RunTransform(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {"--final"}, {"--rules", "--export", "--scale"});
  TTransformOptions transformOptions;
  // Looked up once, before any term is read, so a mistyped rule file stops the call without
  // partial output.
  transformOptions.RuleFileName = RuleFileOption(options);
  if (options.Flag("--export")) {
    // Export needs its term as an operand; standard input is not read on this path.
    if (options.Operands().size() != 1 || options.Flag("--final"))
      throw TUsageError("--export schreibt die Umformung genau eines TERMs, ohne --final");
    const std::string input = Utf8ToLatin1(options.Operands().front());
    CheckCrossCounts(input);
    ExportTransform(options, DeriveTerm(input, transformOptions));
    return;
  }
  // Reached only without --export, where a scale would have no effect, so it is refused rather
  // than ignored.
  if (options.Flag("--scale"))
    throw TUsageError("--scale gilt nur mit --export");
  TTransformRun run(transformOptions, options.Flag("--final"));
  // A single operand is enough to keep standard input from being read.
  if (!options.Operands().empty()) {
    for (const std::string& term : options.Operands()) {
      run.Transform(term);
    }
    return;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    // Input with Windows line ends keeps the "\r" after getline, and it would otherwise become a
    // character of the term.
    if (line.ends_with('\r')) {
      line.pop_back();
    }
    // An empty line is passed on as an empty term. A refused line throws and ends the loop, but
    // the results before it are already flushed.
    run.Transform(line);
  }
}

} // namespace

const TCliCommand TransformCommand = {
    "transform", "Terme umformen wie der Formumwandler",
    "Aufruf: kreuzform-cli transform [--rules DATEI] [--final] [TERM ...]",
    "Formt jeden TERM um, ohne TERM jede Zeile der Standardeingabe, mit den Kreuzzeichen\n"
    "\"[\" und \"]\" und den Regeln der Regeldatei. Jeder Schritt gibt eine Zeile aus:\n"
    "Bezeichnung, Term, max. Termtiefe und Anzahl Terme mit max. Termtiefe, durch Tabulatoren\n"
    "getrennt; eine Leerzeile trennt die Schritte zweier Terme. Mit --export DATEI geht die\n"
    "ganze Umformung eines einzigen TERMs in eine Datei statt auf die Ausgabe.\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm, installiert\n"
    "                 ~/.config/kreuzform/kreuzform.ini)\n"
    "  --final        nur den Endterm jeder Eingabe ausgeben\n"
    "  --export DATEI die ganze Umformung in DATEI schreiben, jeden Schritt mit seiner\n"
    "                 Bezeichnung, das Format nach der Endung: .svg, .pdf (Seiten), .png oder\n"
    "                 .txt (Bezeichnung, Tabulator, Term je Zeile)\n"
    "  --scale FAKTOR Maßstab eines PNG-Bildes, 0.25 bis 8 (sonst 1)\n",
    RunTransform};
