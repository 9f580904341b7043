#pragma once
// A term as a reduced ordered decision diagram over its variables, in their order:
// - it is canonical, so overlapping crosses merge and every solution is one path;
// - a variable that no path tests is free and doubles the count, so counting is one pass over
//   the nodes, without listing anything (40 free variables are one number);
// - the paths are listed in counting order, variable by variable.
// It is the quickest reading of a term that is already close to a disjunction of solutions, and
// hopeless for one far from it (52 letters of loose clauses): its table is bounded, and a
// diagram that does not fit ends with TDiagramTooLarge, so the caller can take the counting
// search instead (see TermModels.h).
#include "engine/TermModels.h"
#include "engine/TermVariables.h"
#include "engine/U_Term.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// The diagram's table holds at most this many nodes by default, at about 100 MB. Nodes that no
// partial result reaches any more are swept out when it fills, so the limit bounds the live
// diagram.
constexpr std::size_t MaxDiagramNodes = std::size_t{1} << 21;

// Raised when a sweep leaves the table nearly full.
class TDiagramTooLarge : public std::runtime_error {
public:
  explicit TDiagramTooLarge(std::size_t MaxNodes);
};

// The models of the balanced Term over Variables (at most MaxDiagramVariables), listing at most
// Cap, true before false when TrueFirst. Throws TDiagramTooLarge beyond MaxNodes, and the stop
// error when StopRequested asks for it.
TTermModels DiagramModels(const std::string& Term, TCrosses Crosses,
                          const TTermVariables& Variables, std::size_t Cap, bool TrueFirst,
                          const std::function<bool()>& StopRequested,
                          std::size_t MaxNodes = MaxDiagramNodes);
