#include "U_PuzzleTerm.h"

#include <stdexcept>
#include <vector>

namespace {

const std::string ExactlyOneStart = "<1|{";
const std::string ExactlyOneEnd = "}>";
constexpr std::size_t ExactlyOneLetterIndex = 4;

class TConditionTermBuilder {
public:
  TConditionTermBuilder(const TPuzzle& Puzzle, std::size_t ConditionIndex)
      : FPuzzle(Puzzle), FIndex(ConditionIndex),
        FCondition(Puzzle.Conditions[ConditionIndex].Condition) {}

  std::string Build() const {
    const std::string& functionTemplate = FunctionOfCondition(FPuzzle, FIndex).Template;
    std::string part;
    for (std::size_t p = 0; p < functionTemplate.size(); ++p) {
      const char c = functionTemplate[p];
      const std::size_t blockEnd = c == '<' ? functionTemplate.find('>', p) : std::string::npos;
      if (blockEnd != std::string::npos) {
        part += BlockTerm(functionTemplate.substr(p, blockEnd - p + 1));
        p = blockEnd;
      } else if (IsPlaceholderLetter(c)) {
        part += AttributeText(c, LastValue(c));
      } else {
        part += c;
      }
    }
    return part;
  }

private:
  const TPuzzle& FPuzzle;
  std::size_t FIndex;
  const TCondition& FCondition;

  [[noreturn]] void ThrowUnbound(char Letter, const char* Attribute = "kein Merkmal") const {
    throw std::runtime_error("Bedingung " + std::to_string(FIndex + 1) + ": Platzhalter \"" +
                             std::string(1, Letter) + "\" ist an " + Attribute + " gebunden");
  }

  int LastValue(char Letter) const {
    const TConditionVariable* variable = FindVariable(FCondition, Letter);
    if (variable == nullptr || variable->Values.empty()) {
      ThrowUnbound(Letter);
    }
    return variable->Values.back();
  }

  // The letter cell of attribute row Row. A row beyond the attributes was deleted after it was
  // bound: its letter would stand in the term for no attribute at all, and the solutions would
  // show it without a name, so the condition must be bound anew.
  const std::string& AttributeText(char Letter, int Row) const {
    if (Row < 0) {
      ThrowUnbound(Letter);
    }
    if (static_cast<std::size_t>(Row) >= FPuzzle.Attributes.size()) {
      ThrowUnbound(Letter, "ein gelöschtes Merkmal");
    }
    return FPuzzle.Attributes[static_cast<std::size_t>(Row)].Letter;
  }

  std::string BlockTerm(const std::string& Block) const {
    const bool isExactlyOne = Block.starts_with(ExactlyOneStart) && Block.ends_with(ExactlyOneEnd);
    if (!isExactlyOne) {
      return "";
    }
    const char letter = Block[ExactlyOneLetterIndex];
    const TConditionVariable* variable = FindVariable(FCondition, letter);
    return variable == nullptr ? "" : ExactlyOne(*variable);
  }

  // One cross per bound attribute in which that attribute alone stands in a cross: together they
  // hold when exactly one of the attributes holds.
  std::string ExactlyOne(const TConditionVariable& Variable) const {
    std::vector<std::string> letters;
    for (int row : Variable.Values) {
      letters.push_back(AttributeText(Variable.Letter, row));
    }
    std::string expansion;
    for (std::size_t j = 0; j < letters.size(); ++j) {
      expansion += '[';
      for (std::size_t i = 0; i < letters.size(); ++i) {
        expansion += i == j ? "[" + letters[i] + "]" : letters[i];
      }
      expansion += ']';
    }
    return expansion;
  }
};

} // namespace

std::string BuildPuzzleTerm(const TPuzzle& Puzzle) {
  std::string whole;
  for (std::size_t i = 0; i < Puzzle.Conditions.size(); ++i) {
    if (Puzzle.Conditions[i].Checked) {
      whole += "[" + TConditionTermBuilder(Puzzle, i).Build() + "]";
    }
  }
  return "[" + whole + "]";
}
