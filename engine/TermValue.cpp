// Values of terms, 64 assignments at a time: every variable gets one machine word whose bit j is
// its value in the j-th assignment of a batch, so one pass over the term evaluates a whole batch.
#include "engine/TermValue.h"

#include "config/U_Text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

using TWord = std::uint64_t;
// Six digits because 2^6 = 64 is the number of bits in a TWord. The digit patterns, the shifts by
// BatchDigits and the 64 in ValueTable's bit loop all rest on this match, so they can only change
// together.
constexpr int BatchDigits = 6; // 64 assignments to a batch

// The words of all variables in one batch, indexed by the variable's byte.
using TBatchWords = std::array<TWord, 256>;

// Goes through unsigned char because plain char may be signed: byte 0xE4 would then be negative
// and turn into a huge index instead of 228.
std::size_t ByteOf(char C) {
  return static_cast<unsigned char>(C);
}

std::string CharacterText(char C) {
  return Latin1ToUtf8(std::string(1, C));
}

// Assignment number r gives variable k of n the binary digit n-1-k of r. Within a batch of 64
// numbers the six lowest digits follow a fixed pattern over the bits; the higher ones are the
// same for the whole batch.
TWord DigitWord(int Digit, std::size_t Batch) {
  // Bit j of pattern d is binary digit d of j. Digit 0 is set in every odd j, which gives 0xAA...;
  // digit 1 is set for j = 2, 3, 6, 7 and so on, which gives 0xCC...
  static constexpr TWord LowDigitPatterns[BatchDigits] = {0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu,
                                                          0xF0F0F0F0F0F0F0F0u, 0xFF00FF00FF00FF00u,
                                                          0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u};
  if (Digit < BatchDigits) {
    return LowDigitPatterns[Digit];
  }
  // Assignment r lies in batch r >> 6, so digit 6 of r is digit 0 of the batch number. Batch 1
  // covers 64 to 127, where digit 6 is 1 throughout, hence a word of all ones.
  return (Batch >> (Digit - BatchDigits)) & 1u ? ~TWord{0} : TWord{0};
}

// Up to six variables fit into one batch; eight need 1 << 2 = 4. Callers check their variable
// limit first, which keeps the shift in range.
std::size_t BatchCount(std::size_t VariableCount) {
  return VariableCount <= BatchDigits ? 1 : std::size_t{1} << (VariableCount - BatchDigits);
}

// The bits of a batch that belong to an assignment: all 64 unless there are fewer assignments.
TWord UsedBits(std::size_t VariableCount) {
  // Two variables have 4 assignments and give the mask 0xF; none gives 1, for the single empty
  // assignment. Six or more are handled apart because shifting a 64-bit word by 64 is undefined.
  return VariableCount >= BatchDigits ? ~TWord{0}
                                      : (TWord{1} << (std::size_t{1} << VariableCount)) - 1;
}

// Writes only the entries of Variables. Since these are the same in each batch, one array can be
// refilled without clearing it.
void FillBatchWords(TBatchWords& Words, const std::string& Variables, std::size_t Batch) {
  const int count = static_cast<int>(Variables.size());
  for (int k = 0; k < count; ++k) {
    Words[ByteOf(Variables[k])] = DigitWord(count - 1 - k, Batch);
  }
}

// The values of the balanced Term for one batch. Open holds the "or" so far of every space that
// is still open; it is kept by the caller so that its memory serves every batch.
TWord EvaluateBatch(const std::string& Term, char StartCross, char EndCross,
                    const TBatchWords& Words, std::vector<TWord>& Open) {
  // The bottom entry is the outermost space, outside all crosses. It starts as 0 because an empty
  // space is unmarked.
  Open.assign(1, 0);
  for (const char c : Term) {
    if (c == StartCross) {
      Open.push_back(0);
    } else if (c == EndCross) {
      // A cross contributes the complement of its contents to the space around it. With a = 1100
      // and b = 1010 in the low bits, "[a]b" first yields ~a = 0011 and then 0011 | 1010 = 1011.
      // The term must be balanced, or this would pop the outermost space and leave nothing to
      // write to.
      const TWord inner = Open.back();
      Open.pop_back();
      Open.back() |= ~inner;
    } else {
      Open.back() |= Words[ByteOf(c)];
    }
  }
  return Open.back();
}

// Reads the digits in the same order as FillBatchWords, first variable highest: number 2 over "ab"
// is a=1, b=0.
TTermAssignment AssignmentOfNumber(const std::string& Variables, std::size_t Number) {
  TTermAssignment assignment;
  const std::size_t count = Variables.size();
  for (std::size_t k = 0; k < count; ++k) {
    assignment.push_back({Variables[k], ((Number >> (count - 1 - k)) & 1u) != 0});
  }
  return assignment;
}

} // namespace

void CheckBalanced(const std::string& Term, char StartCross, char EndCross) {
  std::size_t open = 0;
  for (std::size_t i = 0; i < Term.size(); ++i) {
    if (Term[i] == StartCross) {
      ++open;
    } else if (Term[i] == EndCross && open == 0) {
      // Thrown at once, since a later opening cross could otherwise bring the count back to zero,
      // as in "][". The position shown counts from 1.
      throw std::runtime_error("Der Term ist nicht ausgeglichen: das \"" + CharacterText(EndCross) +
                               "\" an Stelle " + std::to_string(i + 1) +
                               " schließt kein offenes Kreuz");
    } else if (Term[i] == EndCross) {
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

// One flag per byte value removes duplicates, and reading the flags in ascending order gives the
// byte order without sorting.
std::string TermVariables(const std::vector<std::string>& Texts, char StartCross, char EndCross) {
  std::array<bool, 256> seen{};
  for (const std::string& text : Texts) {
    for (const char c : text) {
      seen[ByteOf(c)] = true;
    }
  }
  // Cleared after all texts are read, so the cross characters never count as variables.
  seen[ByteOf(StartCross)] = false;
  seen[ByteOf(EndCross)] = false;
  std::string variables;
  for (std::size_t code = 0; code < seen.size(); ++code) {
    if (seen[code]) {
      variables += static_cast<char>(code);
    }
  }
  return variables;
}

bool EvaluateTerm(const std::string& Term, char StartCross, char EndCross,
                  const TTermAssignment& Assignment) {
  CheckBalanced(Term, StartCross, EndCross);
  TBatchWords words{};
  for (const TVariableValue& value : Assignment) {
    // All 64 bits get the same value, so the result can be read from bit 0. If a variable is named
    // twice, the last value holds.
    words[ByteOf(value.Variable)] = value.Marked ? ~TWord{0} : TWord{0};
  }
  std::vector<TWord> open;
  return (EvaluateBatch(Term, StartCross, EndCross, words, open) & 1u) != 0;
}

TValueTable ValueTable(const std::string& Term, char StartCross, char EndCross) {
  CheckBalanced(Term, StartCross, EndCross);
  TValueTable table;
  table.Variables = TermVariables({Term}, StartCross, EndCross);
  const std::size_t count = table.Variables.size();
  // Checked before the row count is computed and the table allocated, as each further variable
  // doubles both.
  if (count > MaxTableVariables) {
    throw std::runtime_error("Der Term hat " + std::to_string(count) +
                             " Variablen; eine Wertetabelle zeigt höchstens " +
                             std::to_string(MaxTableVariables));
  }
  const std::size_t rows = std::size_t{1} << count;
  table.Values.resize(rows);
  TBatchWords words{};
  std::vector<TWord> open;
  for (std::size_t batch = 0; batch < BatchCount(count); ++batch) {
    FillBatchWords(words, table.Variables, batch);
    const TWord values = EvaluateBatch(Term, StartCross, EndCross, words, open);
    // The second condition ends a table of fewer than 64 rows early: two variables fill rows 0 to
    // 3 only.
    for (std::size_t bit = 0; bit < 64 && (batch << BatchDigits) + bit < rows; ++bit) {
      table.Values[(batch << BatchDigits) + bit] = ((values >> bit) & 1u) != 0;
    }
  }
  return table;
}

TTermAssignment RowAssignment(const TValueTable& Table, std::size_t Row) {
  return AssignmentOfNumber(Table.Variables, Row);
}

TTermComparison CompareTerms(const std::string& First, const std::string& Second, char StartCross,
                             char EndCross) {
  CheckBalanced(First, StartCross, EndCross);
  CheckBalanced(Second, StartCross, EndCross);
  // Both terms share one numbering of assignments. A variable that occurs in only one of them
  // still takes a digit, so "a" and "b" are compared over four assignments.
  const std::string variables = TermVariables({First, Second}, StartCross, EndCross);
  const std::size_t count = variables.size();
  if (count > MaxCompareVariables) {
    throw std::runtime_error("Die Terme haben zusammen " + std::to_string(count) +
                             " Variablen; verglichen werden höchstens " +
                             std::to_string(MaxCompareVariables));
  }
  const std::size_t batches = BatchCount(count);
  // Dividing the limit avoids a product that could overflow. With 20 variables there are 2^14
  // batches, which leaves 2^16 = 65536 characters for both terms together.
  if ((First.size() + Second.size()) > MaxCompareWork / batches) {
    throw std::runtime_error("Die Terme sind zu lang, um alle Belegungen ihrer " +
                             std::to_string(count) + " Variablen zu vergleichen");
  }
  TBatchWords words{};
  std::vector<TWord> open;
  for (std::size_t batch = 0; batch < batches; ++batch) {
    FillBatchWords(words, variables, batch);
    const TWord first = EvaluateBatch(First, StartCross, EndCross, words, open);
    const TWord second = EvaluateBatch(Second, StartCross, EndCross, words, open);
    const TWord differing = (first ^ second) & UsedBits(count);
    if (differing != 0) {
      // The lowest differing bit in the first differing batch is the smallest differing number.
      // For "a" and "b" the low bits are 1100 and 1010, which differ in 0110; bit 1 is the lowest,
      // so the counterexample is a=0, b=1.
      const int bit = std::countr_zero(differing);
      return {false, AssignmentOfNumber(variables, (batch << BatchDigits) + bit),
              ((first >> bit) & 1u) != 0, ((second >> bit) & 1u) != 0};
    }
  }
  return {};
}

std::string VariableLabel(char Variable) {
  const std::size_t code = ByteOf(Variable);
  if (Variable == ' ') {
    return "\u2423";
  }
  if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
    // The longest text is four characters, such as \x0A, plus the terminating null.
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

// Does not look at Equal: a comparison without a difference would also have no counterexample and
// read as two zeros, so call it only for terms that differ.
std::string DifferenceText(const TTermComparison& Comparison, const std::string& FirstName,
                           const std::string& SecondName) {
  const std::string where =
      Comparison.Counterexample.empty() ? "" : " bei " + AssignmentText(Comparison.Counterexample);
  return where + ": " + FirstName + (Comparison.FirstValue ? " 1, " : " 0, ") + SecondName +
         (Comparison.SecondValue ? " 1" : " 0");
}
