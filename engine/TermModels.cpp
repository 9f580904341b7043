/*
 * Sends a term first to the decision diagram; if that throws TDiagramTooLarge, its partial work is
 * dropped and the counting search starts afresh on the whole term. Other exceptions leave the
 * function uncaught.
 */
#include "engine/TermModels.h"

#include "engine/CountingSearch.h"
#include "engine/DecisionDiagram.h"

TTermModels TermModels(const std::string& Term, TCrosses Crosses, const TTermVariables& Variables,
                       std::size_t Cap, bool TrueFirst, const std::function<bool()>& StopRequested,
                       std::size_t MaxDiagramNodes) {
  // Tested before the call, since past 63 variables the diagram's count could exceed 64 bits.
  if (MaxDiagramNodes > 0 && Variables.Count <= MaxDiagramVariables) {
    try {
      return DiagramModels(Term, Crosses, Variables, Cap, TrueFirst, StopRequested,
                           MaxDiagramNodes);
    } catch (const TDiagramTooLarge&) {
      // The term is far from a disjunction of its solutions; the search does not mind.
    }
  }
  TCountingSearch search(Term, Crosses, Variables, StopRequested);
  TTermModels models;
  models.Count = search.Count();
  models.Rows = search.List(Cap, TrueFirst);
  return models;
}
