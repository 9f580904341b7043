#include "puzzle/U_PuzzleTerm.h"

#include "config/U_Text.h"
#include "engine/TransformErrors.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

const std::string ExactlyOneStart = "<1|{";
const std::string ExactlyOneEnd = "}>";
constexpr std::size_t ExactlyOneLetterIndex = 4;
constexpr std::size_t ExactlyOneLength = 7;

// The term grows condition by condition; every piece is measured before it is made, so that a
// file within every value limit (a thousand conditions of a thousand members would describe a
// gigabyte) stops with the engine's own length error instead of filling the memory first.
class TTermBudget {
public:
  explicit TTermBudget(std::size_t MaxTermLength) : FMax(MaxTermLength) {}

  void Spend(std::size_t Length) {
    if (Length > FMax - std::min(FMax, FUsed)) {
      throw std::runtime_error(TermLengthText(FMax));
    }
    FUsed += Length;
  }

private:
  std::size_t FMax;
  std::size_t FUsed = 0;
};

class TConditionTermBuilder {
public:
  TConditionTermBuilder(const TPuzzle& Puzzle, std::size_t ConditionIndex, TTermBudget& Budget,
                        std::vector<std::string>& Warnings)
      : FPuzzle(Puzzle), FIndex(ConditionIndex),
        FCondition(Puzzle.Conditions[ConditionIndex].Condition),
        FTemplate(FunctionOfCondition(Puzzle, ConditionIndex).Template), FBudget(Budget),
        FWarnings(Warnings) {}

  std::string Build() {
    CheckTemplate();
    std::string part;
    for (std::size_t p = 0; p < FTemplate.size(); ++p) {
      const char c = FTemplate[p];
      if (c == '<') {
        const std::size_t blockEnd = FTemplate.find('>', p);
        part += BlockTerm(FTemplate.substr(p, blockEnd - p + 1));
        p = blockEnd;
      } else if (IsPlaceholderLetter(c)) {
        Append(part, AttributeText(c, LastValue(c)));
      } else {
        Append(part, std::string(1, c));
      }
    }
    return part;
  }

private:
  const TPuzzle& FPuzzle;
  std::size_t FIndex;
  const TCondition& FCondition;
  const std::string& FTemplate;
  TTermBudget& FBudget;
  std::vector<std::string>& FWarnings;

  void Append(std::string& Part, const std::string& Text) {
    FBudget.Spend(Text.size());
    Part += Text;
  }

  // "Bedingung 2 (Funktion 1 "[x][y"): " in front of what is wrong with a template.
  std::string Subject() const {
    return "Bedingung " + std::to_string(FIndex + 1) + " (Funktion " +
           std::to_string(FCondition.FunctionRow + 1) + " \"" + Latin1ToUtf8(FTemplate) + "\"): ";
  }

  [[noreturn]] void ThrowTemplateError(const std::string& What) const {
    throw std::runtime_error(Subject() + What);
  }

  void Warn(const std::string& What) {
    const std::string warning = Subject() + What;
    if (std::find(FWarnings.begin(), FWarnings.end(), warning) == FWarnings.end()) {
      FWarnings.push_back(warning);
    }
  }

  // A template that would put an unbalanced or cut term into the puzzle term makes the whole
  // puzzle mean something else than its conditions, so it is refused instead of solved.
  void CheckTemplate() const {
    int depth = 0;
    for (std::size_t p = 0; p < FTemplate.size(); ++p) {
      const char c = FTemplate[p];
      if (c == '<') {
        p = FTemplate.find('>', p);
        if (p == std::string::npos) {
          ThrowTemplateError("zu \"<\" fehlt das schließende \">\"");
        }
      } else if (c == ';') {
        ThrowTemplateError("\";\" kann nicht im Rätselterm stehen");
      } else if (c == '[' || c == ']') {
        depth += c == '[' ? 1 : -1;
        if (depth < 0) {
          break;
        }
      }
    }
    if (depth != 0) {
      ThrowTemplateError("die Kreuze sind nicht ausgeglichen");
    }
  }

  [[noreturn]] void ThrowUnbound(char Letter, const char* Attribute = "kein Merkmal") const {
    throw std::runtime_error("Bedingung " + std::to_string(FIndex + 1) + ": Platzhalter \"" +
                             std::string(1, Letter) + "\" ist an " + Attribute + " gebunden");
  }

  // The placeholder's last bound row. A list stands for its last member only here, which is
  // hardly what its user means, so the solve says so.
  int LastValue(char Letter) {
    const TConditionVariable* variable = FindVariable(FCondition, Letter);
    if (variable == nullptr || variable->Values.empty()) {
      ThrowUnbound(Letter);
    }
    if (variable->IsList) {
      Warn("der Listenplatzhalter \"" + std::string(1, Letter) +
           "\" steht außerhalb eines Blocks und gilt nur für sein letztes Merkmal");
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

  std::string BlockTerm(const std::string& Block) {
    const bool isExactlyOne = Block.starts_with(ExactlyOneStart) && Block.ends_with(ExactlyOneEnd);
    const TConditionVariable* variable =
        isExactlyOne ? FindVariable(FCondition, Block[ExactlyOneLetterIndex]) : nullptr;
    if (variable == nullptr) {
      Warn("der Block \"" + Latin1ToUtf8(Block) + "\" hat nicht die Form <1|{x}> und zählt nicht");
      return "";
    }
    if (Block.size() != ExactlyOneLength) {
      Warn("vom Block \"" + Latin1ToUtf8(Block) + "\" zählt nur \"" +
           std::string(1, variable->Letter) + "\"");
    }
    return ExactlyOne(*variable);
  }

  // One cross per bound attribute in which that attribute alone stands in a cross: together they
  // hold when exactly one of the attributes holds. Every letter is one character, so the
  // expansion over n attributes takes n * (n + 4) characters, spent before it is built.
  std::string ExactlyOne(const TConditionVariable& Variable) {
    std::string letters;
    for (int row : Variable.Values) {
      letters += AttributeText(Variable.Letter, row);
    }
    const std::size_t n = letters.size();
    FBudget.Spend(n * (n + 4));
    std::string expansion;
    expansion.reserve(n * (n + 4));
    for (std::size_t j = 0; j < n; ++j) {
      expansion += '[';
      expansion.append(letters, 0, j);
      expansion += std::string("[") + letters[j] + "]";
      expansion.append(letters, j + 1);
      expansion += ']';
    }
    return expansion;
  }
};

} // namespace

void CheckAttributeLetters(const std::vector<TPuzzleAttribute>& Attributes) {
  std::array<std::size_t, 256> rowOfLetter{};
  for (std::size_t r = 0; r < Attributes.size(); ++r) {
    const std::string& letter = Attributes[r].Letter;
    const std::string subject =
        "Merkmal " + std::to_string(r + 1) + ": der Buchstabe \"" + Latin1ToUtf8(letter) + "\" ";
    if (letter.size() != 1 || !IsPlaceholderLetter(letter.front())) {
      throw std::runtime_error(subject + "ist kein einzelner Buchstabe a bis z oder A bis Z");
    }
    std::size_t& first = rowOfLetter[static_cast<unsigned char>(letter.front())];
    if (first != 0) {
      throw std::runtime_error(subject + "gehört schon Merkmal " + std::to_string(first));
    }
    first = r + 1;
  }
}

TPuzzleTerm MakePuzzleTerm(const TPuzzle& Puzzle, std::size_t MaxTermLength) {
  CheckAttributeLetters(Puzzle.Attributes);
  TPuzzleTerm result;
  TTermBudget budget(MaxTermLength);
  budget.Spend(2);
  std::string whole;
  for (std::size_t i = 0; i < Puzzle.Conditions.size(); ++i) {
    if (Puzzle.Conditions[i].Checked) {
      budget.Spend(2);
      whole += "[" + TConditionTermBuilder(Puzzle, i, budget, result.Warnings).Build() + "]";
    }
  }
  result.Term = "[" + whole + "]";
  return result;
}

std::string BuildPuzzleTerm(const TPuzzle& Puzzle) {
  return MakePuzzleTerm(Puzzle).Term;
}
