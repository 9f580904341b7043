// kreuzform-cli table and equal: what a term means, as a value table or compared with another.
#include "cli/CliCommands.h"

#include "engine/TermValue.h"

#include <iostream>

namespace {

// The converter's cross characters.
constexpr TCrosses Crosses{};

// The operands as terms, exactly as given: blanks are variables here, so nothing is trimmed.
std::vector<std::string> TermOperands(const std::vector<std::string>& Arguments, std::size_t Count,
                                      const char* CountMessage) {
  // No option is declared here, so table and equal take terms only. The count is checked before
  // any conversion, which lets the callers use front() or the indexes 0 and 1 without a check of
  // their own.
  const TOptions options(Arguments, {}, {});
  if (options.Operands().size() != Count) {
    throw TUsageError(CountMessage);
  }
  std::vector<std::string> terms;
  for (const std::string& operand : options.Operands()) {
    // In Latin-1 each character is one byte, and the engine takes each byte as one variable. Left
    // in UTF-8, an "ä" would count as two variables.
    terms.push_back(Utf8ToLatin1(operand));
  }
  return terms;
}

void RunTable(const std::vector<std::string>& Arguments) {
  // The term is copied out of the temporary list; a reference to front() would dangle after this
  // line.
  const std::string term = TermOperands(Arguments, 1, "Genau einen TERM angeben").front();
  const TValueTable table = ValueTable(term, Crosses);
  for (const char variable : table.Variables) {
    std::cout << VariableLabel(variable) << '\t';
  }
  std::cout << "Wert\n";
  // There is one row per assignment: two variables give four rows. A term without variables, such
  // as "[]", has just the column "Wert" and a single row.
  for (std::size_t row = 0; row < table.Values.size(); ++row) {
    // The marks must come in the order of table.Variables, because the header above was written
    // from that list and nothing else links a value to its column.
    for (const TVariableValue& value : RowAssignment(table, row)) {
      std::cout << (value.Marked ? '1' : '0') << '\t';
    }
    std::cout << (table.Values[row] ? '1' : '0') << '\n';
  }
}

void RunEqual(const std::vector<std::string>& Arguments) {
  const std::vector<std::string> terms = TermOperands(Arguments, 2, "Genau zwei Terme angeben");
  // Variables are matched by character across both terms, so "a" and "b" differ although each is a
  // single variable.
  const TTermComparison comparison = CompareTerms(terms[0], terms[1], Crosses);
  if (comparison.Equal) {
    std::cout << "gleich\n";
    return;
  }
  // The difference is the answer and not an error, so it goes to standard output, and TAnswerNo
  // only sets the exit code.
  std::cout << "verschieden" << DifferenceText(comparison, "erster Term", "zweiter Term") << '\n';
  throw TAnswerNo();
}

} // namespace

// The limit of 12 variables keeps the table to at most 2^12 = 4096 rows.
const TCliCommand TableCommand = {
    "table", "Wertetabelle eines Terms", "Aufruf: kreuzform-cli table TERM",
    "Gibt den Wert von TERM für jede Belegung seiner Variablen aus, höchstens 12 Variablen.\n"
    "Nebeneinander heißt \"oder\", ein Kreuz \"nicht\"; 1 ist markiert (wie \"[]\"), 0\n"
    "unmarkiert (der leere Raum). Jedes Zeichen außer \"[\" und \"]\" ist eine Variable, auch\n"
    "Ziffern und Leerzeichen; ein Leerzeichen heißt in der Kopfzeile \"\u2423\".\n"
    "Eine Zeile je Belegung: die Werte der Variablen in der Reihenfolge der Kopfzeile, dann\n"
    "der Wert des Terms, durch Tabulatoren getrennt.\n",
    RunTable};

const TCliCommand EqualCommand = {
    "equal", "zwei Terme auf gleichen Wert prüfen", "Aufruf: kreuzform-cli equal TERM1 TERM2",
    "Prüft, ob TERM1 und TERM2 für jede Belegung ihrer Variablen (zusammen höchstens 20)\n"
    "denselben Wert haben, und gibt \"gleich\" aus oder die erste Belegung, bei der sie sich\n"
    "unterscheiden, mit beiden Werten (1 markiert, 0 unmarkiert).\n"
    "\n"
    "Rückgabewert: 0 gleich, 1 verschieden (oder falscher Aufruf), 2 Fehler.\n",
    RunEqual};
