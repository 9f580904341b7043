/*
 * Runs a puzzle through a fixed chain: build its term, transform it, then complete, count and
 * classify the solutions. An error in any stage leaves as an exception, so a result that is
 * returned is complete. The result keeps attribute rows rather than names, and the table functions
 * look up names only when they are called.
 */
#include "puzzle/U_Solver.h"

#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_SolutionSet.h"

#include <utility>

namespace {

constexpr char StartCross = '[';
constexpr char EndCross = ']';

// "Wahr" and "Falsch" say more than a list: every combination, or none, is a solution.
TSolutionKind KindOf(std::uint64_t Count, std::size_t AttributeRows) {
  if (Count == 0) {
    return TSolutionKind::None;
  }
  // With n attributes there are 2^n combinations: for 3 attributes a count of 8 is All and 7 is
  // Some. Without attributes the shift gives 1, so a count of 1 is All. The 52 possible attribute
  // letters keep the shift below 64 bits.
  return Count == std::uint64_t{1} << AttributeRows ? TSolutionKind::All : TSolutionKind::Some;
}

TSolutionRow NamesOf(const std::vector<int>& Rows,
                     const std::vector<TPuzzleAttribute>& Attributes) {
  TSolutionRow names;
  for (int row : Rows) {
    const auto index = static_cast<std::size_t>(row);
    names.push_back(index < Attributes.size() ? Attributes[index].Name : std::string());
  }
  return names;
}

} // namespace

TSolveResult SolvePuzzle(const TPuzzle& Puzzle, const TSolveEvents& Events,
                         const TTransformOptions& Options, std::size_t RowCap) {
  TPuzzleTerm puzzleTerm = MakePuzzleTerm(Puzzle, Options.Limits.MaxTermLength);
  if (Events.OnStart) {
    Events.OnStart(puzzleTerm.Term);
  }
  TSolveResult result;
  result.SolutionTerm =
      TransformTerm(puzzleTerm.Term, StartCross, EndCross, Events.OnStep, Options);
  result.Warnings = std::move(puzzleTerm.Warnings);
  // The same stop check is passed on here, so a stop also works after the transformation has
  // ended.
  TSolutionSet solutions =
      CompleteSolutions(result.SolutionTerm, Puzzle.Attributes, RowCap, Options.StopRequested);
  result.Count = solutions.Count;
  result.Kind = KindOf(result.Count, Puzzle.Attributes.size());
  // For All the listed rows are dropped, since the single row "Wahr" replaces them.
  if (result.Kind == TSolutionKind::Some) {
    result.Rows = std::move(solutions.Rows);
  }
  return result;
}

std::string SolutionCountText(const TSolveResult& Result) {
  return std::to_string(Result.Count);
}

TSolutionRows SolutionTable(const TSolveResult& Result,
                            const std::vector<TPuzzleAttribute>& Attributes) {
  switch (Result.Kind) {
  case TSolutionKind::None:
    return {{"Falsch"}};
  case TSolutionKind::All:
    return {{"Wahr"}};
  case TSolutionKind::Some:
    break;
  }
  TSolutionRows table;
  for (const std::vector<int>& rows : Result.Rows) {
    table.push_back(NamesOf(rows, Attributes));
  }
  if (Result.Count > Result.Rows.size()) {
    table.push_back({MoreSolutionsText(Result.Count - Result.Rows.size())});
  }
  return table;
}

std::string MoreSolutionsText(std::uint64_t More) {
  return "... und " + std::to_string(More) +
         (More == 1 ? " weitere L\xF6sung" : " weitere L\xF6sungen");
}
