#pragma once
// What a term means. Read as logic, writing side by side is "or" and a cross is "not": the empty
// space is unmarked (false), "[]" is marked (true), and a variable stands for a space, which is
// marked or unmarked as a whole. Here a term is evaluated, tabulated over all assignments of its
// variables, and compared with another term; the last two ask the logic core (TermModels.h).
//
// Every character other than the two cross characters is a variable, blanks and digits included.
// Variables are listed in byte order.
#include "engine/U_Term.h"

#include <cstddef>
#include <string>
#include <vector>

struct TVariableValue {
  char Variable = 0;
  bool Marked = false;
  bool operator==(const TVariableValue&) const = default;
};

// Values of variables, in byte order of the variables.
using TTermAssignment = std::vector<TVariableValue>;

// The largest value table shown: 4 096 rows are still readable.
constexpr int MaxTableVariables = 12;

// Throws std::runtime_error with a German message unless every closing cross character closes an
// open cross and no cross stays open.
void CheckBalanced(const std::string& Term, TCrosses Crosses);

// The distinct variables of Texts, in byte order.
std::string TermVariables(const std::vector<std::string>& Texts, TCrosses Crosses);

// The value of the balanced Term; a variable that Assignment does not name stands for the empty
// space.
bool EvaluateTerm(const std::string& Term, TCrosses Crosses, const TTermAssignment& Assignment);

struct TValueTable {
  // The term's variables in byte order.
  std::string Variables;
  // One value per row. Row r assigns the variables the binary digits of r, the first variable the
  // highest digit, so the rows count up from all unmarked to all marked.
  std::vector<bool> Values;
};

// The value table of Term. Throws std::runtime_error with a German message for an unbalanced
// term or one with more than MaxTableVariables variables.
TValueTable ValueTable(const std::string& Term, TCrosses Crosses);

// The assignment of row Row of Table.
TTermAssignment RowAssignment(const TValueTable& Table, std::size_t Row);

struct TTermComparison {
  bool Equal = true;
  // When not equal: the first assignment in counting order (as in a value table over the
  // variables of both terms) where the values differ, and the two values there.
  TTermAssignment Counterexample;
  bool FirstValue = false;
  bool SecondValue = false;
};

// Compares First and Second over every assignment of the variables of both, through the logic
// core: any number of variables. Throws std::runtime_error with a German message for an
// unbalanced term.
TTermComparison CompareTerms(const std::string& First, const std::string& Second, TCrosses Crosses);

// The name of a variable as shown to a person (UTF-8): a blank, invisible otherwise, as "␣", other
// control characters as "\xNN", every other character as itself.
std::string VariableLabel(char Variable);

// "a=1 b=0": every variable with 1 for marked and 0 for unmarked, as shown to a person (UTF-8).
std::string AssignmentText(const TTermAssignment& Assignment);

// Where the two terms of Comparison differ, to follow a verdict such as "ungültig" (UTF-8):
// " bei a=1 b=0: Muster 1, Ersatz 0" with FirstName "Muster" and SecondName "Ersatz", or only
// ": Muster 1, Ersatz 0" when the terms have no variables.
std::string DifferenceText(const TTermComparison& Comparison, const std::string& FirstName,
                           const std::string& SecondName);
