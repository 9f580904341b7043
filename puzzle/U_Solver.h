#pragma once
// Solving a puzzle: the puzzle term is transformed by the engine with the rules of the rule file,
// and the solutions of the transformed term are completed, counted and listed exactly (see
// U_SolutionSet.h): every row one solution, naming exactly its true attributes.
//
// The rewriting alone cannot answer every puzzle: it has to turn the whole puzzle into a
// disjunction of solution crosses inside one term before anything is counted, and a puzzle with
// millions of solutions has no short such disjunction. So where every rule of the rule file is
// "gültig" (keeps what a term means), the rewriting runs under a budget of the solver's own,
// far below the engine's limits. Every term it reaches means exactly what the puzzle means, so
// when the budget runs out, the last term reached is handed to the logic core, which counts it
// exactly and lists only the rows shown, and the result says so. A puzzle that the rewriting
// finishes within the budget is answered from its final term as before. Where a rule is not
// "gültig" the rewritten term may mean something else; then the run takes no budget, the answer
// is read from the rewritten term alone, and a warning says why.
#include "engine/U_Term.h"
#include "puzzle/U_Puzzle.h"
#include "puzzle/U_PuzzleTerm.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The rows of the solution table: "Falsch", "Wahr", or one row per listed solution holding the
// names of its true attributes in attribute-row order, maybe followed by the line that tells how
// many more there are. Texts are Latin-1, as the names.
using TSolutionRow = std::vector<std::string>;
using TSolutionRows = std::vector<TSolutionRow>;

// More rows than a person reads; beyond them the table ends with the number of the others.
constexpr std::size_t DefaultSolutionRowCap = 10000;

enum class TSolutionKind { None, Some, All };

struct TSolveResult {
  // The engine's last term, which "Lösungsterm" shows.
  std::string SolutionTerm;
  // None: no solution ("Falsch"); All: every combination of the attributes ("Wahr"); Some: the
  // solutions of Rows and Count.
  TSolutionKind Kind = TSolutionKind::None;
  // The exact number of solutions, also of those not listed.
  std::uint64_t Count = 0;
  // The listed solutions (at most the cap, none for "Wahr"), each the ascending rows of the
  // attributes that hold in it, in a stable order.
  std::vector<std::vector<int>> Rows;
  // What the puzzle term's conditions say but their user can hardly have meant (German). That a
  // rule is not "gültig" is told to Options.OnWarning, with the rule file's other warnings.
  std::vector<std::string> Warnings;
  // The budget ran out: the rest was counted from the term reached, which SolutionTerm then is.
  bool Completed = false;
};

// What the solver lets the rewriting spend before the logic core counts the rest.
struct TSolveBudget {
  // Characters read and written by the rewriting (the engine's measure of work).
  std::uint64_t MaxWork = 20'000'000;
  // The term may grow to this many times the puzzle term's length, and at least to
  // MinTermLength: the logic core reads the term reached in proportion to its length.
  std::size_t MaxGrowth = 8;
  std::size_t MinTermLength = std::size_t{1} << 14;
};

struct TSolveEvents {
  // The puzzle term, before the transformation starts (the window shows its length).
  std::function<void(const std::string& PuzzleTerm)> OnStart;
  // Every step of the transformation.
  TTransformStepEvent OnStep;
};

// Builds the puzzle term of Puzzle, transforms it with "[" and "]" under Options (rule file, stop
// check, limits) and Budget, and completes the solutions of the result over every attribute row
// of Puzzle, listing at most RowCap. Throws the German errors of the puzzle term (a malformed
// puzzle is refused before the transformation starts), of the rule file, the stop error, the
// time error when the whole solve takes longer than Options.Limits.MaxSeconds, and, only where a
// rule is not "gültig", the errors of the transformation's limits.
TSolveResult SolvePuzzle(const TPuzzle& Puzzle, const TSolveEvents& Events,
                         const TTransformOptions& Options,
                         std::size_t RowCap = DefaultSolutionRowCap,
                         const TSolveBudget& Budget = {});

// The same for the puzzle term PuzzleTerm that MakePuzzleTerm made of Puzzle, for a caller that
// built it already (the window, which refuses a malformed puzzle before it starts the worker).
TSolveResult SolvePuzzle(const TPuzzle& Puzzle, TPuzzleTerm PuzzleTerm, const TSolveEvents& Events,
                         const TTransformOptions& Options,
                         std::size_t RowCap = DefaultSolutionRowCap,
                         const TSolveBudget& Budget = {});

// The line beside the statistics of a solve whose rest was counted without rewriting (UTF-8).
std::string CompletionText();

// The number beside "Anzahl Lösungen:", in decimal digits.
std::string SolutionCountText(const TSolveResult& Result);

// The rows of the solution table, with the names of Attributes: the caller takes them after the
// solve, so that names edited during a long run are the ones shown. A row beyond Attributes (an
// attribute deleted meanwhile) gives an empty name.
TSolutionRows SolutionTable(const TSolveResult& Result,
                            const std::vector<TPuzzleAttribute>& Attributes);

// The last row of a cut table: "... und 12345 weitere Lösungen" (Latin-1).
std::string MoreSolutionsText(std::uint64_t More);
