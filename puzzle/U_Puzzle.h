#pragma once
// The puzzle model: yes/no attributes (a letter and a name each), function templates with their
// descriptions, and conditions, each one use of a function whose placeholders are bound to
// attributes. The window's grids and check list hold the puzzle; this core works on the records
// and on a plain snapshot of it (TPuzzle), which the window takes when it needs one and the
// command-line program builds from a file.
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
  std::vector<int> Values; // bound attribute rows; a single placeholder holds exactly one (-1: none)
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
