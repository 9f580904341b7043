// Values of terms. One assignment is evaluated in one pass over the term; value tables and
// comparisons ask the logic core (TermModels.h), which does not go through every assignment.
#include "engine/TermValue.h"

#include "engine/TermModels.h"

#include "config/U_Text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

using TWord = std::uint64_t;

// The words of all variables, indexed by the variable's byte: all ones for a marked one.
using TBatchWords = std::array<TWord, 256>;

// Where char is signed, a byte from 0x80 up would turn into a huge index without the cast.
std::size_t ByteOf(char C) {
  return static_cast<unsigned char>(C);
}

// The byte is read as Latin-1, so 0xE4 becomes the two UTF-8 bytes of "ä" before it enters a
// message.
std::string CharacterText(char C) {
  return Latin1ToUtf8(std::string(1, C));
}

// The value of the balanced Term in every bit. Open holds the "or" so far of every space that
// is still open.
TWord EvaluateBatch(const std::string& Term, TCrosses Crosses, const TBatchWords& Words,
                    std::vector<TWord>& Open) {
  // The bottom entry is the space outside every cross. It starts unmarked, so an empty term gives
  // 0 and "[]" gives all ones.
  Open.assign(1, 0);
  for (const char c : Term) {
    if (c == Crosses.Start) {
      Open.push_back(0);
    } else if (c == Crosses.End) {
      const TWord inner = Open.back();
      Open.pop_back();
      // A cross is marked exactly where its inside is not. The term must be balanced: a stray
      // closing character would pop the bottom entry and leave nothing here to write to.
      Open.back() |= ~inner;
    } else {
      Open.back() |= Words[ByteOf(c)];
    }
  }
  return Open.back();
}

// The first variable takes the highest bit: for "ABC", number 5 (binary 101) marks A and C and
// leaves B unmarked.
TTermAssignment AssignmentOfNumber(const std::string& Variables, std::size_t Number) {
  TTermAssignment assignment;
  const std::size_t count = Variables.size();
  for (std::size_t k = 0; k < count; ++k) {
    assignment.push_back({Variables[k], ((Number >> (count - 1 - k)) & 1u) != 0});
  }
  return assignment;
}

} // namespace

// A closing character is tested against open == 0 before the decrement, so the counter cannot
// wrap. The place reported counts bytes from 1: "[A]]" names place 4.
void CheckBalanced(const std::string& Term, TCrosses Crosses) {
  std::size_t open = 0;
  for (std::size_t i = 0; i < Term.size(); ++i) {
    if (Term[i] == Crosses.Start) {
      ++open;
    } else if (Term[i] == Crosses.End && open == 0) {
      throw std::runtime_error("Der Term ist nicht ausgeglichen: das \"" +
                               CharacterText(Crosses.End) + "\" an Stelle " +
                               std::to_string(i + 1) + " schließt kein offenes Kreuz");
    } else if (Term[i] == Crosses.End) {
      --open;
    }
  }
  if (open == 1) {
    throw std::runtime_error("Der Term ist nicht ausgeglichen: ein Kreuz bleibt offen");
  }
  if (open > 1) {
    throw std::runtime_error("Der Term ist nicht ausgeglichen: " + std::to_string(open) +
                             " Kreuze bleiben offen");
  }
}

// Going through the table by byte value yields each variable once, in ascending order: "BA[B]"
// gives "AB". Callers use positions in this string as variable numbers.
std::string TermVariables(const std::vector<std::string>& Texts, TCrosses Crosses) {
  std::array<bool, 256> seen{};
  for (const std::string& text : Texts) {
    for (const char c : text) {
      seen[ByteOf(c)] = true;
    }
  }
  seen[ByteOf(Crosses.Start)] = false;
  seen[ByteOf(Crosses.End)] = false;
  std::string variables;
  for (std::size_t code = 0; code < seen.size(); ++code) {
    if (seen[code]) {
      variables += static_cast<char>(code);
    }
  }
  return variables;
}

// A variable missing from Assignment counts as unmarked, and of two entries for one variable the
// later wins. Each word is all ones or all zeros, so reading the lowest bit is enough.
bool EvaluateTerm(const std::string& Term, TCrosses Crosses, const TTermAssignment& Assignment) {
  CheckBalanced(Term, Crosses);
  TBatchWords words{};
  for (const TVariableValue& value : Assignment) {
    words[ByteOf(value.Variable)] = value.Marked ? ~TWord{0} : TWord{0};
  }
  std::vector<TWord> open;
  return (EvaluateBatch(Term, Crosses, words, open) & 1u) != 0;
}

TValueTable ValueTable(const std::string& Term, TCrosses Crosses) {
  CheckBalanced(Term, Crosses);
  TValueTable table;
  table.Variables = TermVariables({Term}, Crosses);
  const std::size_t count = table.Variables.size();
  // Checked before the shift and the allocation below, as the table doubles with each variable.
  if (count > MaxTableVariables) {
    throw std::runtime_error("Der Term hat " + std::to_string(count) +
                             " Variablen; eine Wertetabelle zeigt höchstens " +
                             std::to_string(MaxTableVariables));
  }
  const std::size_t rows = std::size_t{1} << count;
  table.Values.assign(rows, false);
  // With rows as the cap no model is cut off, since there are only that many assignments; rows
  // without a model keep the false set above.
  const TTermModels models =
      TermModels(Term, Crosses, TTermVariables::Of(table.Variables), rows, false);
  for (const std::vector<int>& model : models.Rows) {
    std::size_t row = 0;
    for (const int variable : model) {
      // Same bit order as AssignmentOfNumber: of three variables, the model {0, 2} sets bits 2 and
      // 0, which is row 5.
      row |= std::size_t{1} << (count - 1 - static_cast<std::size_t>(variable));
    }
    table.Values[row] = true;
  }
  return table;
}

TTermAssignment RowAssignment(const TValueTable& Table, std::size_t Row) {
  return AssignmentOfNumber(Table.Variables, Row);
}

// The two terms differ exactly where "one but not both" is marked, "[[AB][[A][B]]]"; its first
// model in counting order is the first assignment where they differ.
TTermComparison CompareTerms(const std::string& First, const std::string& Second,
                             TCrosses Crosses) {
  // Each term is checked alone, because "[" and "]" would join into balanced text below.
  CheckBalanced(First, Crosses);
  CheckBalanced(Second, Crosses);
  // Taken from both terms, so that a variable occurring in only one of them also gets a value in
  // the counterexample.
  const std::string variables = TermVariables({First, Second}, Crosses);
  const auto cross = [&](const std::string& Inside) {
    return Crosses.Start + Inside + Crosses.End;
  };
  // With A marked and B not, "[AB]" and "[[A][B]]" are both unmarked, so the cross around them is
  // marked; with both marked, "[[A][B]]" is marked and the whole is not.
  const std::string exactlyOne = cross(cross(First + Second) + cross(cross(First) + cross(Second)));
  const TTermModels differences =
      TermModels(exactlyOne, Crosses, TTermVariables::Of(variables), 1, false);
  // One row was allowed, so none means that the terms agree under every assignment.
  if (differences.Rows.empty()) {
    return {};
  }
  // A row names only its true variables, hence all start unmarked. Without variables the
  // assignment stays empty, even though the terms differ, as "[]" and an empty term do.
  TTermAssignment assignment;
  for (const char variable : variables) {
    assignment.push_back({variable, false});
  }
  for (const int variable : differences.Rows.front()) {
    assignment[static_cast<std::size_t>(variable)].Marked = true;
  }
  return {false, assignment, EvaluateTerm(First, Crosses, assignment),
          EvaluateTerm(Second, Crosses, assignment)};
}

std::string VariableLabel(char Variable) {
  const std::size_t code = ByteOf(Variable);
  if (Variable == ' ') {
    return "\u2423";
  }
  // Control characters, 0x7F and the range up to 0x9F have no visible shape, so they appear as
  // hex: byte 7 becomes "\x07", which fits the buffer with its end mark.
  if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(code));
    return text;
  }
  return CharacterText(Variable);
}

std::string AssignmentText(const TTermAssignment& Assignment) {
  std::string text;
  for (const TVariableValue& value : Assignment) {
    if (!text.empty()) {
      text += ' ';
    }
    text += VariableLabel(value.Variable) + (value.Marked ? "=1" : "=0");
  }
  return text;
}

// The text starts with " bei " or the colon so that it can follow other words, as in " bei A=1
// B=0: X 1, Y 0". An empty counterexample drops the " bei " part.
std::string DifferenceText(const TTermComparison& Comparison, const std::string& FirstName,
                           const std::string& SecondName) {
  const std::string where =
      Comparison.Counterexample.empty() ? "" : " bei " + AssignmentText(Comparison.Counterexample);
  return where + ": " + FirstName + (Comparison.FirstValue ? " 1, " : " 0, ") + SecondName +
         (Comparison.SecondValue ? " 1" : " 0");
}
