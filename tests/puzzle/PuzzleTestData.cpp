/*
 * Builds small puzzles for the tests and turns conditions and solutions into plain values that
 * compare with ==. ColourPuzzle appends a function row per setup, and MakeCondition reads the
 * template back from the puzzle by its row, so the function has to be stored before its condition
 * is made. EnumeratedSolutions and ListedSolutions write the reference's answer and the solver's
 * rows in the same form, strings of attribute letters, so that a test can compare the two lists
 * directly.
 */
#include "tests/puzzle/PuzzleTestData.h"

#include "reference/PuzzleReference.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

TPuzzle ColourPuzzle(const std::vector<TConditionSetup>& Conditions) {
  TPuzzle puzzle;
  puzzle.Attributes = {{"a", "Rot"}, {"b", Gruen}, {"c", "Blau"}};
  for (const TConditionSetup& setup : Conditions) {
    // The size before the push_back is the index the new function is about to get.
    const int row = static_cast<int>(puzzle.Functions.size());
    puzzle.Functions.push_back({setup.Template, setup.Description});
    TCondition condition = MakeCondition(puzzle, row);
    for (const auto& [letter, rows] : setup.Bindings) {
      const TConditionVariable* variable = FindVariable(condition, letter);
      if (variable == nullptr) {
        throw std::logic_error("test puzzle binds a letter its template lacks");
      }
      // The pointer points into condition.Variables, so its distance from data() is the
      // placeholder's index, which BindAttribute takes.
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

// Every assignment of the puzzle's attribute rows under which the puzzle holds, found by the
// reference's exhaustive search, in the order the solver lists them: true before false, row by
// row. Each solution is the letters of its true attributes in row order.
std::vector<std::string> EnumeratedSolutions(const TPuzzle& Puzzle,
                                             const TReferencePuzzle& Reference) {
  std::string letters;
  for (const TPuzzleAttribute& attribute : Puzzle.Attributes) {
    letters += attribute.Letter;
  }
  const TTruthFunction function = [&Reference](const TAssignment& Assignment) {
    return Reference.Value(Assignment);
  };
  std::vector<std::vector<bool>> assignments;
  for (const std::string& trueLetters : TrueLetterSets(function, letters)) {
    std::vector<bool>& values = assignments.emplace_back();
    for (char letter : letters) {
      values.push_back(trueLetters.find(letter) != std::string::npos);
    }
  }
  // Vectors of bool compare from row 0 on with true above false, so descending order gives "ab",
  // "a", "b", "" for two free attributes. Sorting the strings themselves in descending order would
  // put "b" first.
  std::sort(assignments.begin(), assignments.end(), std::greater<>());
  std::vector<std::string> solutions;
  for (const std::vector<bool>& values : assignments) {
    std::string& solution = solutions.emplace_back();
    for (std::size_t r = 0; r < values.size(); ++r) {
      // Position r in letters is row r only while each attribute's letter is a single character.
      // An assignment with nothing true becomes an empty string, which still counts as a solution.
      solution += values[r] ? std::string(1, letters[r]) : "";
    }
  }
  return solutions;
}

std::vector<std::string> ListedSolutions(const TPuzzle& Puzzle,
                                         const std::vector<std::vector<int>>& Rows) {
  std::vector<std::string> rows;
  for (const std::vector<int>& row : Rows) {
    std::string letters;
    for (int r : row) {
      letters += Puzzle.Attributes[static_cast<std::size_t>(r)].Letter;
    }
    rows.push_back(letters);
  }
  return rows;
}
