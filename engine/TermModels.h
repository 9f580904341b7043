#pragma once
// What a term means, decided in one place: the assignments of its variables under which it is
// marked, counted exactly and listed in counting order. The solver's completion, the value
// tables, the comparison of terms and the rule check all ask here.
//
// Two readings share the work. The decision diagram is quickest where the term is close to a
// disjunction of its solutions, as the rewriting leaves a finished puzzle; where its table
// fills up, the counting search, which does not blow up on loose clauses, takes over from the
// start. Both give the same count and the same rows in the same order.
#include "engine/TermVariables.h"
#include "engine/U_Term.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Counts go up to 2^63: the decision diagram reads at most this many variables.
constexpr int MaxDiagramVariables = 63;

struct TTermModels {
  // Every assignment under which the term is marked, also those not listed.
  std::uint64_t Count = 0;
  // The first of them, each the ascending variables that are true in it.
  std::vector<std::vector<int>> Rows;
};

// The diagram's size at which the counting search takes over, about 12 MB.
constexpr std::size_t HandOverDiagramNodes = std::size_t{1} << 18;

// The models of the balanced Term over Variables, at most Cap of them listed, true before false
// when TrueFirst. Counts beyond 2^64 - 1 stay there. A MaxDiagramNodes of 0 goes to the counting
// search at once, for a term known to be far from its solutions. Throws the stop error when
// StopRequested asks for it.
TTermModels TermModels(const std::string& Term, TCrosses Crosses, const TTermVariables& Variables,
                       std::size_t Cap, bool TrueFirst,
                       const std::function<bool()>& StopRequested = {},
                       std::size_t MaxDiagramNodes = HandOverDiagramNodes);
