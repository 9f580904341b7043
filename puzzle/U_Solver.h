#pragma once
// Solving a puzzle: the puzzle term is transformed by the engine, the result is ordered into its
// solution crosses, and every solution cross is read as one row of the names of its true
// attributes.
#include "U_Puzzle.h"
#include "U_Term.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Attribute names indexed by the byte value of their letter.
using TNamesByLetter = std::array<std::string, 256>;
// One solution: the names of its true attributes, in the order of the solution cross.
using TSolutionRow = std::vector<std::string>;
using TSolutionRows = std::vector<TSolutionRow>;

// Puts the solution crosses that hold an attribute letter found in no other solution cross in
// front and keeps all others as they are behind them; text outside the crosses is dropped. A term
// that does not begin with exactly two opening crosses ("", "[]", "[a][b]", "[[[a]]]") is
// returned unchanged.
// The other crosses are not simplified further by deleting the letters of the unique ones from
// them: each cross is a solution of its own, and "[[a][b]][[a]c]" would lose its second one (a
// true, c false) that way.
std::string ReduceSolutionTerm(const std::string& Term);

// The names of Attributes by the first character of their letter; a later row with the same letter
// overrides an earlier one, a row with an empty letter gives no name.
TNamesByLetter NamesByLetter(const std::vector<TPuzzleAttribute>& Attributes);

// Reads the solution term into Rows (emptied first): "" is the one row "Falsch", "[]" the one row
// "Wahr"; otherwise every solution cross is one row, and every letter in its member crosses a
// cell with the letter's name. A cross without member crosses is a row too, an empty one: it is
// the solution in which all its attributes are false, and passing it over would hide it.
// Throws the German error "Ungültiges Zeichen ..." at the first character that does not fit this
// form; Rows then holds the rows read so far.
void ReadSolutionRows(const std::string& SolutionTerm, const TNamesByLetter& Names,
                      TSolutionRows& Rows);

// The number of solutions shown beside "Anzahl Lösungen:", in decimal digits: none for "Falsch"
// and every combination of the AttributeRows attributes for "Wahr" (the one row each of them
// shows is no solution count), otherwise one per solution row.
std::string SolutionCount(const std::string& SolutionTerm, std::size_t RowCount,
                          std::size_t AttributeRows);

struct TSolveEvents {
  // The puzzle term, before the transformation starts (the window shows its length).
  std::function<void(const std::string& PuzzleTerm)> OnStart;
  // Every step of the transformation.
  TTransformStepEvent OnStep;
};

// Builds the puzzle term of Puzzle, transforms it with "[" and "]" under Options (rule file, stop
// check, limits) and returns the reduced solution term. The caller takes the attribute names
// afterwards, so that names edited during a long run are the ones shown.
std::string SolvePuzzle(const TPuzzle& Puzzle, const TSolveEvents& Events,
                        const TTransformOptions& Options);
