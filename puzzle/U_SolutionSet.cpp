/*
 * Validates the letters and the term, then lets the logic core count the solutions over one
 * variable per attribute row.
 */
#include "puzzle/U_SolutionSet.h"

#include "engine/TermValue.h"
#include "puzzle/U_PuzzleTerm.h"

#include <utility>

TSolutionSet CompleteSolutions(const std::string& Term,
                               const std::vector<TPuzzleAttribute>& Attributes, std::size_t RowCap,
                               const std::function<bool()>& StopRequested, std::size_t MaxNodes) {
  static_assert(MaxAttributes <= MaxDiagramVariables, "a count of solutions must fit");
  // Must run before the loop below, since front() on an empty letter is undefined; an empty letter
  // throws here.
  CheckAttributeLetters(Attributes);
  CheckBalanced(Term, TCrosses{});
  // Position equals attribute row: rows B, a give "Ba".
  std::string letters;
  for (const TPuzzleAttribute& attribute : Attributes) {
    letters += attribute.Letter.front();
  }
  TTermModels models = TermModels(Term, TCrosses{}, TTermVariables::Of(letters), RowCap, true,
                                  StopRequested, MaxNodes);
  return {models.Count, std::move(models.Rows)};
}
