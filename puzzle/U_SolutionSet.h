#pragma once
// The solutions of a transformed puzzle term, exactly: every assignment of the puzzle's
// attributes under which the term is marked, counted in full and listed up to a cap.
//
// The rules of a rule file take the term as far as they can: ideally to solution crosses that
// each name every attribute, one per solution. What they leave may still be crosses that leave
// attributes out (each then stands for several solutions), crosses that overlap (a solution
// twice), crosses holding a disjunction ("[[ae][bf]]"), which no rule can split, or, where the
// solver's budget ran out, a term still far from solution crosses. Rather than handle each
// leftover form, the term is read for what it means (side by side "or", a cross "not") by the
// engine's logic core (TermModels.h) over the attribute rows, in row order: the count is exact,
// and the rows are listed true branch first in row order, a stable order in which the names of
// a row stand in attribute order; for crosses that already name every lower-case letter once,
// it is the order in which C5 sorts them.
// Characters of the term that are no attribute letter (a blank or a brace copied from a
// template) stand for the empty space: nothing in the puzzle can mark them.
#include "engine/TermModels.h"
#include "puzzle/U_Puzzle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The size of the decision diagram at which the counting search takes over.
constexpr std::size_t MaxSolutionNodes = HandOverDiagramNodes;

struct TSolutionSet {
  // Every solution, also those not listed; at most 2^52 with 52 attributes.
  std::uint64_t Count = 0;
  // The first solutions, each the ascending rows of the attributes that hold in it.
  std::vector<std::vector<int>> Rows;
};

// The solutions of Term over Attributes, listing at most RowCap of them; a decision diagram
// beyond MaxNodes hands over to the counting search (at once for 0). Throws a German error for
// attribute letters that cannot stand for a solution's values (see CheckAttributeLetters), for an
// unbalanced term, and the stop error when StopRequested asks for it.
TSolutionSet CompleteSolutions(const std::string& Term,
                               const std::vector<TPuzzleAttribute>& Attributes, std::size_t RowCap,
                               const std::function<bool()>& StopRequested = {},
                               std::size_t MaxNodes = MaxSolutionNodes);
