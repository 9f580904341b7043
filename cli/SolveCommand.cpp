// kreuzform-cli solve: the puzzle solver on the command line.
#include "CliCommands.h"
#include "PuzzleArgument.h"

#include "U_PuzzleTerm.h"
#include "U_Solver.h"
#include "U_Text.h"

#include <iostream>

namespace {

// The statistics the window shows beside its labels while a solve runs.
struct TSolveStatistics {
  long Steps = 0;
  std::size_t TermLength = 0;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
};

void WriteValue(const char* Label, const std::string& Value) {
  std::cout << Label << '\t' << Value << '\n';
}

void WriteRows(const TSolutionRows& Rows) {
  for (const TSolutionRow& row : Rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      std::cout << (column > 0 ? "\t" : "") << Latin1ToUtf8(row[column]);
    }
    std::cout << '\n';
  }
}

void Solve(const TPuzzle& Puzzle, const TTransformOptions& Options) {
  TSolveStatistics statistics;
  TSolveEvents events;
  events.OnStart = [&](const std::string& PuzzleTerm) {
    statistics.TermLength = PuzzleTerm.size();
  };
  events.OnStep = [&](const std::string&, const std::string& Term, int MaxDepth,
                      int CountAtMaxDepth) {
    statistics = {statistics.Steps + 1, Term.size(), MaxDepth, CountAtMaxDepth};
  };
  const std::string solutionTerm = SolvePuzzle(Puzzle, events, Options);
  TSolutionRows rows;
  ReadSolutionRows(solutionTerm, NamesByLetter(Puzzle.Attributes), rows);

  WriteValue("Schritte:", std::to_string(statistics.Steps));
  WriteValue("Termlänge:", std::to_string(statistics.TermLength));
  WriteValue("Max.Termtiefe:", std::to_string(statistics.MaxDepth));
  WriteValue("Anzahl Terme mit max. Termtiefe:", std::to_string(statistics.CountAtMaxDepth));
  WriteValue("Lösungsterm:", Latin1ToUtf8(solutionTerm));
  WriteValue("Anzahl Lösungen:",
             SolutionCount(solutionTerm, rows.size(), Puzzle.Attributes.size()));
  WriteRows(rows);
}

void RunSolve(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {"--term"}, {"--rules"});
  if (options.Operands().size() != 1) {
    throw TUsageError("Genau eine Rätseldatei angeben");
  }
  const TPuzzle puzzle = LoadPuzzleArgument(options.Operands().front());
  if (options.Flag("--term")) {
    std::cout << Latin1ToUtf8(BuildPuzzleTerm(puzzle)) << '\n';
    return;
  }
  TTransformOptions transformOptions;
  transformOptions.RuleFileName = RuleFileOption(options);
  transformOptions.OnWarning = ReportWarning;
  Solve(puzzle, transformOptions);
}

} // namespace

const TCliCommand SolveCommand = {
    "solve", "eine Rätseldatei lösen wie \"Lösen...\"",
    "Aufruf: kreuzform-cli solve [--rules DATEI] [--term] RÄTSEL.ini",
    "Lädt die Rätseldatei (jede Bedingung angehakt), baut den Rätselterm, formt ihn mit den\n"
    "Regeln der Regeldatei um und gibt die Statistik, den Lösungsterm und jede Lösung als\n"
    "Zeile aus (die Namen der wahren Merkmale, durch Tabulatoren getrennt), oder \"Wahr\"\n"
    "bzw. \"Falsch\".\n"
    "\n"
    "  --rules DATEI  Regeldatei (sonst kreuzform.ini neben dem Programm, installiert\n"
    "                 ~/.config/kreuzform/kreuzform.ini)\n"
    "  --term         nur den Rätselterm ausgeben\n",
    RunSolve};
