/*
 * Binds the placeholder letters of function templates to attribute rows and records where each
 * letter stands in a condition's display text. RebindCondition drives the helpers above it: one
 * pass over the template settles which variables exist and whether each is a list, and a second
 * pass over a differing description only relocates them. BindAttribute then fills the variables by
 * index, so an index taken before a rebind may name another placeholder afterwards. Functions are
 * referred to by row number, which FunctionOfCondition checks on lookup and
 * RenumberForDeletedFunction keeps in step after a deletion.
 */
#include "puzzle/U_Puzzle.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr int LettersPerCase = 26;

// The first variable with the given letter, for const and mutable variable lists alike.
template <class TVariables> auto FindLetter(TVariables& Variables, char Letter) {
  return std::find_if(Variables.begin(), Variables.end(),
                      [Letter](const TConditionVariable& V) { return V.Letter == Letter; });
}

TConditionVariable& VariableFor(TCondition& Condition, char Letter) {
  auto found = FindLetter(Condition.Variables, Letter);
  if (found != Condition.Variables.end()) {
    return *found;
  }
  // Appending may reallocate the vector, so a reference returned earlier must not be used after
  // this call.
  TConditionVariable& added = Condition.Variables.emplace_back();
  added.Letter = Letter;
  return added;
}

// A placeholder changes its kind when an occurrence of the other kind comes along: a list keeps
// only its first member as the single binding, a single binding becomes the list's only member.
void ChangeKind(TConditionVariable& Variable, bool IsList) {
  Variable.IsList = IsList;
  if (IsList) {
    // An unbound single holds -1, which is no list member; erasing it leaves an empty list.
    std::erase(Variable.Values, -1);
  } else {
    // Cuts {4, 7} to {4} and fills an empty list up to {-1}, so a single has exactly one value.
    Variable.Values.resize(1, -1);
  }
}

// Only a letter directly between braces counts: the "a" in "{a}" does, those in "{ab}" or "{ a }"
// do not.
bool IsListOccurrence(const std::string& Template, std::size_t Index) {
  return Index > 0 && Index + 1 < Template.size() && Template[Index - 1] == '{' &&
         Template[Index + 1] == '}';
}

void AddOccurrence(TConditionVariable& Variable, std::size_t Index) {
  Variable.Occurrences.push_back({static_cast<int>(Index) + 1, -1, -1});
}

void TemplatePass(TCondition& Condition, const std::string& Template) {
  for (std::size_t i = 0; i < Template.size(); ++i) {
    if (!IsPlaceholderLetter(Template[i])) {
      continue;
    }
    TConditionVariable& variable = VariableFor(Condition, Template[i]);
    const bool isList = IsListOccurrence(Template, i);
    // A new variable starts as an empty list, so a first single occurrence converts it here. If a
    // template uses a letter both ways, its last occurrence decides the kind.
    if (isList != variable.IsList) {
      ChangeKind(variable, isList);
    }
    AddOccurrence(variable, i);
  }
}

// A placeholder in a description is a one-letter word. Before the letter any non-letter ends a
// word, after it only characters outside 'A'..'z' do, so "x_" and "x]" are plain text while "_x"
// and "[x" are placeholders.
bool EndsWord(char Next) {
  const auto code = static_cast<unsigned char>(Next);
  return code < 'A' || code > 'z';
}

// In "nur 1 aus {a}" the "a" of "aus" is followed by a letter and is passed over, while the one in
// braces is recorded at position 12.
void DescriptionPass(TCondition& Condition) {
  const std::string& text = Condition.Text;
  bool wordStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsPlaceholderLetter(c)) {
      wordStart = true;
      continue;
    }
    if (wordStart && i + 1 < text.size()) {
      wordStart = EndsWord(text[i + 1]);
    }
    if (wordStart) {
      // A one-letter word that the template does not use stays plain text; this pass never adds a
      // variable.
      auto found = FindLetter(Condition.Variables, c);
      if (found != Condition.Variables.end()) {
        AddOccurrence(*found, i);
      }
    }
    wordStart = false;
  }
}

void ClearOccurrences(TCondition& Condition) {
  for (TConditionVariable& variable : Condition.Variables) {
    variable.Occurrences.clear();
  }
}

} // namespace

char AttributeLetter(int Row) {
  if (Row < 0 || Row >= MaxAttributes) {
    throw std::runtime_error("Für Zeile " + std::to_string(Row) +
                             " gibt es keinen Merkmalsbuchstaben.");
  }
  return static_cast<char>(Row < LettersPerCase ? 'a' + Row : 'A' + (Row - LettersPerCase));
}

bool IsPlaceholderLetter(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

std::string CombinationCount(std::size_t AttributeRows) {
  // Limbs of nine decimal digits, lowest first, multiplied by up to 2^29 at a time: a limb times
  // 2^29 plus the carry still fits into 64 bits.
  constexpr std::uint64_t limbBase = 1000000000;
  constexpr std::size_t maxShift = 29;
  std::vector<std::uint64_t> limbs = {1};
  for (std::size_t left = AttributeRows; left > 0;) {
    const std::size_t shift = std::min(left, maxShift);
    left -= shift;
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t value = (limb << shift) + carry;
      limb = value % limbBase;
      carry = value / limbBase;
    }
    // The carry stays below limbBase, so one new limb per round is enough.
    if (carry > 0)
      limbs.push_back(carry);
  }
  std::string digits = std::to_string(limbs.back());
  for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    // Inner limbs need their leading zeros: 2^30 is held as 73741824 and 1, and gives
    // "1073741824".
    digits += std::string(9 - part.size(), '0') + part;
  }
  return digits;
}

TPuzzle InitialPuzzle() {
  TPuzzle puzzle;
  puzzle.Attributes.push_back({std::string(1, AttributeLetter(0)), ""});
  puzzle.Functions.push_back({"<1|{a}>", "nur 1 aus {a}"});
  return puzzle;
}

void RebindCondition(TCondition& Condition, int FunctionRow, const std::string& Template,
                     const std::string& Description) {
  Condition.FunctionRow = FunctionRow;
  Condition.Text = Description.empty() ? Template : Description;
  ClearOccurrences(Condition);
  TemplatePass(Condition, Template);
  // Must run before the description pass: a placeholder the description does not mention has no
  // occurrences afterwards, yet has to keep its binding.
  std::erase_if(Condition.Variables,
                [](const TConditionVariable& V) { return V.Occurrences.empty(); });
  // When the text is the template itself, the positions just found already fit it, including
  // letters inside longer words that the description pass would skip.
  if (Condition.Text != Template) {
    ClearOccurrences(Condition);
    DescriptionPass(Condition);
  }
}

const TConditionVariable* FindVariable(const TCondition& Condition, char Letter) {
  auto found = FindLetter(Condition.Variables, Letter);
  return found == Condition.Variables.end() ? nullptr : &*found;
}

bool BindAttribute(TCondition& Condition, int VariableIndex, int Row) {
  if (VariableIndex < 0 || static_cast<std::size_t>(VariableIndex) >= Condition.Variables.size()) {
    return false;
  }
  TConditionVariable& variable = Condition.Variables[static_cast<std::size_t>(VariableIndex)];
  std::vector<int>& values = variable.Values;
  if (!variable.IsList) {
    const bool changed = values.size() != 1 || values.front() != Row;
    values.assign(1, Row);
    return changed;
  }
  if (std::find(values.begin(), values.end(), Row) != values.end()) {
    return false;
  }
  values.push_back(Row);
  return true;
}

const TPuzzleFunction& FunctionOfCondition(const TPuzzle& Puzzle, std::size_t ConditionIndex) {
  // An index past the conditions throws std::out_of_range from at(), not the runtime_error used
  // below for a bad function row.
  const int row = Puzzle.Conditions.at(ConditionIndex).Condition.FunctionRow;
  if (row < 0 || static_cast<std::size_t>(row) >= Puzzle.Functions.size()) {
    throw std::runtime_error("Bedingung " + std::to_string(ConditionIndex + 1) +
                             " verweist auf keine vorhandene Funktion.");
  }
  return Puzzle.Functions[static_cast<std::size_t>(row)];
}

int CountConditionsOfFunction(const std::vector<const TCondition*>& Conditions, int Row) {
  return static_cast<int>(
      std::count_if(Conditions.begin(), Conditions.end(),
                    [Row](const TCondition* C) { return C->FunctionRow == Row; }));
}

// Call it once per condition for each deletion: with row 2 deleted, 3 becomes 2 and 1 stays, but a
// second call would take that 2 for the deleted row.
bool RenumberForDeletedFunction(TCondition& Condition, int DeletedRow) {
  if (Condition.FunctionRow == DeletedRow) {
    return true;
  }
  if (Condition.FunctionRow > DeletedRow) {
    --Condition.FunctionRow;
  }
  return false;
}
