// kreuzform-cli solve: the puzzle solver on the command line.
#include "cli/CliCommands.h"
#include "cli/PuzzleArgument.h"

#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_Solver.h"
#include "config/U_Text.h"

#include <iostream>
#include <limits>

namespace {

// The statistics the window shows beside its labels while a solve runs.
struct TSolveStatistics {
  // Counted up by one with each step report; the other fields hold only the values of the latest
  // report.
  long Steps = 0;
  // Set from the puzzle term at the start and replaced with each step, so it ends as the length of
  // the last term reported.
  std::size_t TermLength = 0;
  // Stays 0, like the count below, when the solve reports no step.
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
};

// Value is written as it is, without the escaping that WriteRows applies, so callers must pass
// text without tabs or line breaks.
void WriteValue(const char* Label, const std::string& Value) {
  std::cout << Label << '\t' << Value << '\n';
}

// Names are escaped like every other field, so a tab in a name cannot pass for a column break.
void WriteRows(const TSolutionRows& Rows) {
  for (const TSolutionRow& row : Rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      // The tab goes before each column except the first, so a row of three names has two tabs and
      // none at its end.
      std::cout << (column > 0 ? "\t" : "") << OutputField(row[column]);
    }
    std::cout << '\n';
  }
}

// Each warning once, also one that the solve told before its run.
void WriteWarnings(const std::vector<std::string>& Warnings) {
  for (const std::string& warning : Warnings) {
    ReportWarning(warning);
  }
}

// Nothing is printed until SolvePuzzle has returned, so a solve that ends in an exception leaves
// standard output empty. The two handlers write to the local statistics by reference and must not
// be called after this function ends.
void Solve(const TPuzzle& Puzzle, const TTransformOptions& Options, std::size_t RowCap) {
  TSolveStatistics statistics;
  TSolveEvents events;
  // Without this a puzzle term that no step changes would be reported with length 0.
  events.OnStart = [&](const std::string& PuzzleTerm) {
    statistics.TermLength = PuzzleTerm.size();
  };
  events.OnStep = [&](const TStepReport& Step) {
    // The right side is built completely before the assignment, so Steps + 1 still reads the old
    // count: after two reports the third one stores 3.
    statistics = {statistics.Steps + 1, Step.Term.size(), Step.MaxDepth, Step.CountAtMaxDepth};
  };
  const TSolveResult result = SolvePuzzle(Puzzle, events, Options, RowCap);

  WriteWarnings(result.Warnings);
  WriteValue("Schritte:", std::to_string(statistics.Steps));
  WriteValue("Termlänge:", std::to_string(statistics.TermLength));
  WriteValue("Max.Termtiefe:", std::to_string(statistics.MaxDepth));
  WriteValue("Anzahl Terme mit max. Termtiefe:", std::to_string(statistics.CountAtMaxDepth));
  WriteValue("Lösungsterm:", Latin1ToUtf8(result.SolutionTerm));
  if (result.Completed) {
    std::cout << CompletionText() << '\n';
  }
  // SolutionCountText gets the whole result, not the number of rows, because RowCap may have cut
  // the rows while the count is meant to be exact.
  WriteValue("Anzahl Lösungen:", SolutionCountText(result));
  WriteRows(SolutionTable(result, Puzzle.Attributes));
}

// Loads the puzzle first, for both ways on: --term prints the term built from it, otherwise the
// term is transformed and its solutions are listed.
void RunSolve(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {"--term", "--all"}, {"--rules", "--time-limit"});
  if (options.Operands().size() != 1) {
    throw TUsageError("Genau eine Rätseldatei angeben");
  }
  const TPuzzle puzzle = LoadPuzzleArgument(options.Operands().front());
  // Returns before the rule file and the time limit are looked at, since building the puzzle term
  // needs neither.
  if (options.Flag("--term")) {
    const TPuzzleTerm puzzleTerm = MakePuzzleTerm(puzzle);
    WriteWarnings(puzzleTerm.Warnings);
    std::cout << Latin1ToUtf8(puzzleTerm.Term) << '\n';
    return;
  }
  TTransformOptions transformOptions;
  transformOptions.RuleFileName = RuleFileOption(options);
  // The solve reports its own warnings through this while it runs; those in the result are written
  // by Solve afterwards.
  transformOptions.OnWarning = ReportWarning;
  transformOptions.Limits.MaxSeconds =
      TimeLimitOption(options, TTransformLimits::DefaultMaxSeconds);
  // The largest std::size_t serves as "no cap", as no list of rows can grow to that size. Without
  // --all the default cap applies, which the assertion below ties to the number in the help.
  Solve(puzzle, transformOptions,
        options.Flag("--all") ? std::numeric_limits<std::size_t>::max() : DefaultSolutionRowCap);
}

// The help below names the cap.
static_assert(DefaultSolutionRowCap == 10000);

} // namespace

const TCliCommand SolveCommand = {
    "solve", "eine Rätseldatei lösen wie \"Lösen...\"",
    "Aufruf: kreuzform-cli solve [--rules DATEI] [--term] [--all] [--time-limit SEKUNDEN] "
    "RÄTSEL.ini",
    "Lädt die Rätseldatei (jede Bedingung angehakt), baut den Rätselterm, formt ihn mit den\n"
    "Regeln der Regeldatei um und gibt die Statistik, den Lösungsterm, die genaue Anzahl der\n"
    "Lösungen und jede Lösung als Zeile aus (die Namen der wahren Merkmale in der Reihenfolge\n"
    "der Merkmale, durch Tabulatoren getrennt), oder \"Wahr\" (jede Kombination ist eine\n"
    "Lösung) bzw. \"Falsch\" (keine). Nach 10000 Zeilen sagt eine letzte Zeile, wie viele\n"
    "Lösungen noch folgen. Warnungen zu den Bedingungen stehen auf der Fehlerausgabe.\n"
    "Sind alle Regeln gültig, bekommt die Umformung ein eigenes Budget; reicht es nicht, wird\n"
    "der erreichte Term ohne weitere Umformung genau gezählt, und vor \"Anzahl Lösungen:\"\n"
    "steht die Zeile \"Rest ohne Umformung gezählt\" (der Lösungsterm ist dann der erreichte\n"
    "Term).\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm, installiert\n"
    "                 ~/.config/kreuzform/kreuzform.ini)\n"
    "  --term         nur den Rätselterm ausgeben\n"
    "  --all          alle Lösungen ausgeben, ohne Grenze\n"
    "  --time-limit SEKUNDEN\n"
    "                 höchstens so lange lösen (sonst 60)\n",
    RunSolve};
