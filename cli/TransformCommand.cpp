// kreuzform-cli transform: the term converter on the command line.
#include "cli/CliCommands.h"
#include "cli/TransformExport.h"

#include "engine/U_Term.h"
#include "config/U_Text.h"

#include "config/U_FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The converter's cross characters.
constexpr TCrosses Crosses{};

// A line of standard input longer than this is refused as soon as it gets there: it could not
// hold a term the engine takes, even with every character taking two bytes of UTF-8.
constexpr std::size_t MaxInputLineBytes = 2 * TTransformLimits::DefaultMaxTermLength;

std::string LineName(long Number) {
  return "Zeile " + std::to_string(Number);
}

// Reads the next line of In without its line break into Line; false at the end of the input. A
// line that grows beyond MaxInputLineBytes is refused before its rest is read.
bool ReadInputLine(std::istream& In, std::string& Line, long Number) {
  Line.clear();
  std::streambuf& buffer = *In.rdbuf();
  for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
    if (c == '\n')
      return true;
    if (Line.size() == MaxInputLineBytes)
      throw std::runtime_error(LineName(Number) + " der Eingabe ist länger als " +
                               std::to_string(MaxInputLineBytes) + " Bytes");
    Line += static_cast<char>(c);
  }
  return !Line.empty();
}

// The window transforms a term only when it holds as many opening as closing cross characters;
// here the other input is refused with a message, since nothing at all would happen otherwise.
void CheckCrossCounts(const std::string& Input) {
  if (std::count(Input.begin(), Input.end(), Crosses.Start) !=
      std::count(Input.begin(), Input.end(), Crosses.End)) {
    throw std::runtime_error("Ungleich viele \"[\" und \"]\" in \"" + Latin1ToUtf8(Input) + "\"");
  }
}

class TTransformRun {
public:
  TTransformRun(const TTransformOptions& Options, bool FinalOnly, TNotation Notation)
      : FOptions(Options), FFinalOnly(FinalOnly), FNotation(Notation) {}

  // Where names the input's line in the error about its characters; empty for an argument, which
  // the user sees whole.
  void Transform(const std::string& Utf8Input, const std::string& Where = "") {
    const std::string input = ToLatin1(Utf8Input, Where);
    CheckCrossCounts(input);
    // A term that could not be read back is refused before it is transformed.
    Written(input);
    if (FFinalOnly) {
      std::cout << Written(TransformTerm(input, Crosses, nullptr, FOptions)) << '\n';
    } else {
      if (FTermsDone > 0) {
        std::cout << '\n';
      }
      TransformTerm(
          input, Crosses,
          [this](const TStepReport& Step) {
            std::cout << OutputField(Step.Label()) << '\t' << Written(Step.Term) << '\t'
                      << Step.MaxDepth << '\t' << Step.CountAtMaxDepth << '\n';
          },
          FOptions);
    }
    ++FTermsDone;
    std::cout.flush();
  }

private:
  static std::string ToLatin1(const std::string& Utf8, const std::string& Where) {
    try {
      return Utf8ToLatin1(Utf8);
    } catch (const std::runtime_error& error) {
      if (Where.empty())
        throw;
      throw std::runtime_error(Where + ": " + error.what());
    }
  }

  // Term as one output field in the chosen notation.
  std::string Written(const std::string& Term) const {
    return OutputField(FNotation == TNotation::Parens ? ParensText(Term, Crosses) : Term);
  }

  const TTransformOptions& FOptions;
  bool FFinalOnly;
  TNotation FNotation;
  long FTermsDone = 0;
};

// Without a term the input is the work; a closed input or a folder in its place would end the run
// at once and pass for one with nothing to do.
void RequireReadableInput() {
  struct stat input {};
  if (::fstat(STDIN_FILENO, &input) != 0)
    throw std::runtime_error("Die Standardeingabe ist geschlossen");
  if (S_ISDIR(input.st_mode))
    throw std::runtime_error("Die Standardeingabe ist ein Verzeichnis");
}

void RunTransform(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {"--final", "--latex-fragment"},
                         {"--rules", "--export", "--scale", "--notation", "--time-limit"});
  TTransformOptions transformOptions;
  transformOptions.RuleFileName = RuleFileOption(options);
  transformOptions.OnWarning = ReportWarning;
  transformOptions.Limits.MaxSeconds =
      TimeLimitOption(options, TTransformLimits::DefaultMaxSeconds);
  if (options.Flag("--export")) {
    if (options.Operands().size() != 1 || options.Flag("--final"))
      throw TUsageError("--export schreibt die Umformung genau eines TERMs, ohne --final");
    const std::string input = Utf8ToLatin1(options.Operands().front());
    CheckCrossCounts(input);
    if (NotationOption(options) == TNotation::Parens)
      ParensText(input, Crosses); // refused before the transformation runs
    ExportTransform(Arguments, options, input, transformOptions);
    return;
  }
  for (const char* exportOnly : {"--scale", "--latex-fragment"})
    if (options.Flag(exportOnly))
      throw TUsageError(std::string(exportOnly) + " gilt nur mit --export");
  TTransformRun run(transformOptions, options.Flag("--final"), NotationOption(options));
  if (!options.Operands().empty()) {
    for (const std::string& term : options.Operands()) {
      run.Transform(term);
    }
    return;
  }
  RequireReadableInput();
  std::string line;
  for (long number = 1; ReadInputLine(std::cin, line, number); ++number) {
    if (line.ends_with('\r')) {
      line.pop_back();
    }
    run.Transform(line, LineName(number));
  }
  // The end of the input and a failed read look alike to the stream; only stdio tells them apart.
  if (std::ferror(stdin))
    throw std::runtime_error("Die Standardeingabe kann nicht gelesen werden: " +
                             FailureReason(errno));
}

} // namespace

const TCliCommand TransformCommand = {
    "transform", "Terme umformen wie der Formumwandler",
    "Aufruf: kreuzform-cli transform [--rules DATEI] [--final] [--notation ART] "
    "[--time-limit SEKUNDEN] [TERM ...]",
    "Formt jeden TERM um, ohne TERM jede Zeile der Standardeingabe, mit den Kreuzzeichen\n"
    "\"[\" und \"]\" und den Regeln der Regeldatei. Jeder Schritt gibt eine Zeile aus:\n"
    "Bezeichnung, Term, max. Termtiefe und Anzahl Terme mit max. Termtiefe, durch Tabulatoren\n"
    "getrennt; eine Leerzeile trennt die Schritte zweier Terme. Tabulator, Wagenrücklauf und\n"
    "Zeilenvorschub in einer Bezeichnung oder einem Term erscheinen als \\t, \\r und \\n, ein\n"
    "Rückstrich als \\\\. Eine Eingabezeile, die länger ist als jeder zulässige Term, wird\n"
    "abgewiesen. Warnungen zur Regeldatei stehen auf der Standardfehlerausgabe. Mit --export\n"
    "DATEI geht die ganze Umformung eines einzigen TERMs in eine Datei statt auf die Ausgabe;\n"
    "ein Bild, das zu groß würde, wird abgewiesen, bevor es gezeichnet wird.\n"
    "Mit --notation parens stehen die Terme mit \"(\" und \")\" statt \"[\" und \"]\"; ein Term\n"
    "mit \"(\" oder \")\" als Variable wird dann abgewiesen.\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm, installiert\n"
    "                 ~/.config/kreuzform/kreuzform.ini)\n"
    "  --final        nur den Endterm jeder Eingabe ausgeben\n"
    "  --export DATEI die ganze Umformung in DATEI schreiben, jeden Schritt mit seiner\n"
    "                 Bezeichnung, das Format nach der Endung: .svg, .pdf (Seiten), .png,\n"
    "                 .txt (Bezeichnung, Tabulator, Term je Zeile) oder .tex (LaTeX-Dokument\n"
    "                 für pdflatex, die Formen mit TikZ gezeichnet)\n"
    "  --scale FAKTOR Maßstab eines PNG-Bildes, 0.25 bis 8 (sonst 1)\n"
    "  --latex-fragment\n"
    "                 mit .tex: ein Ausschnitt zum \\input in ein Dokument statt eines\n"
    "                 ganzen Dokuments, dazu das Paket kreuzform.sty im selben Ordner\n"
    "                 (\\usepackage{kreuzform}; es bietet auch \\kfcross{...} für den Text)\n"
    "  --notation ART wie die Formen erscheinen: overbar (Überstrich mit Haken, sonst), box\n"
    "                 (Kästen), circle (Ovale) oder parens (Klammern)\n"
    "  --time-limit SEKUNDEN\n"
    "                 höchstens so lange je TERM umformen (sonst 60)\n",
    RunTransform};
