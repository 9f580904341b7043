/*
 * Builds the puzzles the tests share by the same steps for each condition: add a function row,
 * derive the condition from it, then bind attribute rows to its placeholders. Bindings goes the
 * other way and reduces a condition to comparable values.
 */
#include "PuzzleTestData.h"

#include <stdexcept>

TPuzzle ColourPuzzle(const std::vector<TConditionSetup>& Conditions) {
  TPuzzle puzzle;
  puzzle.Attributes = {{"a", "Rot"}, {"b", Gruen}, {"c", "Blau"}};
  for (const TConditionSetup& setup : Conditions) {
    const int row = static_cast<int>(puzzle.Functions.size());
    puzzle.Functions.push_back({setup.Template, setup.Description});
    // Needs the function row added just above, since MakeCondition reads the template back from
    // the puzzle.
    TCondition condition = MakeCondition(puzzle, row);
    for (const auto& [letter, rows] : setup.Bindings) {
      const TConditionVariable* variable = FindVariable(condition, letter);
      // A mistyped letter in a test table stops here instead of leaving a placeholder silently
      // unbound.
      if (variable == nullptr) {
        throw std::logic_error("test puzzle binds a letter its template lacks");
      }
      // BindAttribute wants an index, which is the pointer's distance from the first variable.
      const int index = static_cast<int>(variable - condition.Variables.data());
      for (int boundRow : rows) {
        BindAttribute(condition, index, boundRow);
      }
    }
    puzzle.Conditions.push_back({condition, setup.Checked});
  }
  return puzzle;
}

TPuzzle ExamplePuzzle() {
  return ColourPuzzle(
      {{"<1|{a}>", "nur 1 aus {a}", {{'a', {0, 1, 2}}}}, {"[x][y]", "", {{'x', {0}}}}});
}

TCondition MakeCondition(const TPuzzle& Puzzle, int Row) {
  const TPuzzleFunction& function = Puzzle.Functions.at(static_cast<std::size_t>(Row));
  TCondition condition;
  RebindCondition(condition, Row, function.Template, function.Description);
  return condition;
}

std::vector<TBinding> Bindings(const TCondition& Condition) {
  std::vector<TBinding> bindings;
  for (const TConditionVariable& variable : Condition.Variables) {
    bindings.push_back({variable.Letter, variable.IsList, variable.Values});
  }
  return bindings;
}
