#pragma once
// The solutions of a transformed puzzle term, exactly: every assignment of the puzzle's
// attributes under which the term is marked, counted in full and listed up to a cap.
//
// The rules of a rule file take the term as far as they can: ideally to solution crosses that
// each name every attribute, one per solution. What they leave may still be crosses that leave
// attributes out (each then stands for several solutions), crosses that overlap (a solution
// twice), or crosses holding a disjunction ("[[ae][bf]]"), which no rule can split, since a
// pattern cannot settle two variables in one space. Rather than handle each leftover form, the
// term is read for what it means (side by side "or", a cross "not") and turned into a reduced
// ordered decision diagram over the attribute rows, in row order:
// - it is canonical, so overlapping crosses merge and every solution is one path;
// - an attribute that no path tests is free and doubles the count, so counting is one pass over
//   the nodes, without listing anything (40 free attributes are one number);
// - the paths are listed true branch first in row order, a stable order in which the names of a
//   row stand in attribute order; for crosses that already name every lower-case letter once,
//   it is the order in which C5 sorts them.
// Characters of the term that are no attribute letter (a blank or a brace copied from a
// template) stand for the empty space: nothing in the puzzle can mark them.
#include "puzzle/U_Puzzle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The diagram's table holds at most this many nodes, at about 100 MB. Nodes that no partial
// result reaches any more are swept out when it fills, so the limit bounds the live diagram; it
// gives up with a German error when a sweep leaves the table nearly full. The example puzzles
// need a few hundred.
constexpr std::size_t MaxSolutionNodes = std::size_t{1} << 21;

struct TSolutionSet {
  // Every solution, also those not listed; at most 2^52 with 52 attributes.
  std::uint64_t Count = 0;
  // The first solutions, each the ascending rows of the attributes that hold in it.
  std::vector<std::vector<int>> Rows;
};

// The solutions of Term over Attributes, listing at most RowCap of them. Throws a German error
// for attribute letters that cannot stand for a solution's values (see CheckAttributeLetters),
// for an unbalanced term, for a diagram beyond MaxNodes, and the stop error when StopRequested
// asks for it.
TSolutionSet CompleteSolutions(const std::string& Term,
                               const std::vector<TPuzzleAttribute>& Attributes, std::size_t RowCap,
                               const std::function<bool()>& StopRequested = {},
                               std::size_t MaxNodes = MaxSolutionNodes);
