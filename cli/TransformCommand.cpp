// kreuzform-cli transform: the term converter on the command line.
#include "CliCommands.h"

#include "U_Term.h"
#include "U_Text.h"

#include <algorithm>
#include <iostream>

namespace {

// The converter's cross characters.
constexpr char StartCross = '[';
constexpr char EndCross = ']';

// The window transforms a term only when it holds as many opening as closing cross characters;
// here the other input is refused with a message, since nothing at all would happen otherwise.
void CheckCrossCounts(const std::string& Input) {
  if (std::count(Input.begin(), Input.end(), StartCross) !=
      std::count(Input.begin(), Input.end(), EndCross)) {
    throw std::runtime_error("Ungleich viele \"[\" und \"]\" in \"" + Latin1ToUtf8(Input) + "\"");
  }
}

void WriteStep(const std::string& Label, const std::string& Term, int MaxDepth,
               int CountAtMaxDepth) {
  std::cout << Latin1ToUtf8(Label) << '\t' << Latin1ToUtf8(Term) << '\t' << MaxDepth << '\t'
            << CountAtMaxDepth << '\n';
}

class TTransformRun {
public:
  TTransformRun(const TTransformOptions& Options, bool FinalOnly)
      : FOptions(Options), FFinalOnly(FinalOnly) {}

  void Transform(const std::string& Utf8Input) {
    const std::string input = Utf8ToLatin1(Utf8Input);
    CheckCrossCounts(input);
    if (FFinalOnly) {
      std::cout << Latin1ToUtf8(TransformTerm(input, StartCross, EndCross, nullptr, FOptions))
                << '\n';
    } else {
      if (FTermsDone > 0) {
        std::cout << '\n';
      }
      TransformTerm(input, StartCross, EndCross, WriteStep, FOptions);
    }
    ++FTermsDone;
    std::cout.flush();
  }

private:
  const TTransformOptions& FOptions;
  bool FFinalOnly;
  long FTermsDone = 0;
};

void RunTransform(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {"--final"}, {"--rules"});
  TTransformOptions transformOptions;
  transformOptions.RuleFileName = RuleFileOption(options);
  TTransformRun run(transformOptions, options.Flag("--final"));
  if (!options.Operands().empty()) {
    for (const std::string& term : options.Operands()) {
      run.Transform(term);
    }
    return;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.ends_with('\r')) {
      line.pop_back();
    }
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
    "getrennt; eine Leerzeile trennt die Schritte zweier Terme.\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm)\n"
    "  --final        nur den Endterm jeder Eingabe ausgeben\n",
    RunTransform};
