#pragma once
// Small puzzles for the puzzle tests.
#include "puzzle/U_Puzzle.h"

#include <string>
#include <utility>
#include <vector>

// "Grün" in the one-byte code the puzzle keeps its texts in.
inline const std::string Gruen = "Gr\xFCn";

// One condition of a test puzzle: its function and the rows bound to its placeholders, in binding
// order (a single placeholder takes the last one).
struct TConditionSetup {
  std::string Template;
  std::string Description;
  std::vector<std::pair<char, std::vector<int>>> Bindings;
  bool Checked = true;
};

// The attributes a (Rot), b (Grün) and c (Blau), and one function row per condition.
TPuzzle ColourPuzzle(const std::vector<TConditionSetup>& Conditions);

// The example of the file format: "<1|{a}>" over all three colours and "[x][y]" with x bound to
// row 0 and y unbound.
TPuzzle ExamplePuzzle();

// A condition made afresh from function row Row of Puzzle.
TCondition MakeCondition(const TPuzzle& Puzzle, int Row);

// Placeholder letter, kind and bound rows of every variable, for comparing conditions briefly.
struct TBinding {
  char Letter = 0;
  bool IsList = false;
  std::vector<int> Values;
  bool operator==(const TBinding&) const = default;
};
std::vector<TBinding> Bindings(const TCondition& Condition);

struct TReferencePuzzle;

// Every assignment of the puzzle's attribute rows under which the puzzle holds, found by the
// reference's exhaustive search, in the order the solver lists them: true before false, row by
// row. Each solution is the letters of its true attributes in row order.
std::vector<std::string> EnumeratedSolutions(const TPuzzle& Puzzle,
                                             const TReferencePuzzle& Reference);

// The solver's rows the same way.
std::vector<std::string> ListedSolutions(const TPuzzle& Puzzle,
                                         const std::vector<std::vector<int>>& Rows);
