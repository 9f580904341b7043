#pragma once
// The puzzle model: yes/no attributes (a letter and a name each), function templates with their
// descriptions, and conditions, each one use of a function whose placeholders are bound to
// attributes. The window's grids and check list hold the puzzle; this core works on the records
// and on a plain snapshot of it (TPuzzle), which the window takes when it needs one and the
// command-line program builds from a file.
#include <cstddef>
#include <string>
#include <vector>

constexpr int MaxAttributes = 52;
constexpr int MaxConditions = 1000;

struct TVariableOccurrence {
  int Position = 0; // 1-based index in the condition's Text of the character the placeholder is
  int Left = -1;    // x extent of the occurrence when it was last drawn; -1 until drawn
  int Right = -1;
};

struct TConditionVariable {
  char Letter = 0;
  bool IsList = true;
  std::vector<int>
      Values; // bound attribute rows; a single placeholder holds exactly one (-1: none)
  std::vector<TVariableOccurrence> Occurrences;
};

struct TCondition {
  int FunctionRow = 0;
  std::string Text;
  std::vector<TConditionVariable> Variables;
};

struct TPuzzleAttribute {
  std::string Letter;
  std::string Name;
};

struct TPuzzleFunction {
  std::string Template;
  std::string Description;
};

struct TPuzzleCondition {
  TCondition Condition;
  bool Checked = true;
};

struct TPuzzle {
  std::vector<TPuzzleAttribute> Attributes;
  std::vector<TPuzzleFunction> Functions;
  std::vector<TPuzzleCondition> Conditions;
};

// ---------------------------------------------------------------------------------------------
// Attributes

// The letter that attribute row Row gets when it is added: a to z for rows 0 to 25, A to Z for
// rows 26 to 51. Throws a German error for any other row.
char AttributeLetter(int Row);

// True for the placeholder letters of a template: A to Z and a to z (no other Latin-1 letters).
bool IsPlaceholderLetter(char C);

// The number of yes/no combinations of AttributeRows attributes, 2 raised to that count, in
// decimal digits: written in full however many attributes a file brings (a double would give up
// at 1024).
std::string CombinationCount(std::size_t AttributeRows);

// The puzzle of a fresh window: the attribute "a" without a name and the function "<1|{a}>"
// described as "nur 1 aus {a}", no conditions.
TPuzzle InitialPuzzle();

// ---------------------------------------------------------------------------------------------
// Conditions

// (Re)binds Condition to function row FunctionRow whose template and description are given. The
// placeholders still in the template keep their bindings (a list meeting a single occurrence keeps
// its first member, a single meeting a list occurrence keeps a bound row as the only member), the
// others are dropped, new letters are appended unbound. The display text is the description, or
// the template where that is empty; the placeholders' places are found in it and their drawn
// extents reset to -1.
void RebindCondition(TCondition& Condition, int FunctionRow, const std::string& Template,
                     const std::string& Description);

// The variable of Condition whose Letter is Letter, or nullptr.
const TConditionVariable* FindVariable(const TCondition& Condition, char Letter);

// Binds attribute row Row to the placeholder VariableIndex of Condition: a list placeholder gains
// it at its end unless it already holds it, a single placeholder's row is replaced. Returns
// whether the condition changed (an index outside the placeholders changes nothing).
bool BindAttribute(TCondition& Condition, int VariableIndex, int Row);

// The function row of condition ConditionIndex (0-based list position) of Puzzle. Throws a German
// error naming the condition when the snapshot has no such function row.
const TPuzzleFunction& FunctionOfCondition(const TPuzzle& Puzzle, std::size_t ConditionIndex);

// ---------------------------------------------------------------------------------------------
// Deleting a function row. Conditions refer to their function by row, so the conditions made from
// the deleted row go with it (the window asks first, telling how many there are) and those made
// from later rows move up one row with their function.

// How many of Conditions were made from function row Row.
int CountConditionsOfFunction(const std::vector<const TCondition*>& Conditions, int Row);

// Renumbers Condition for the deletion of function row DeletedRow. Returns true when the condition
// was made from DeletedRow itself and has to be removed (it is left unchanged then).
bool RenumberForDeletedFunction(TCondition& Condition, int DeletedRow);
