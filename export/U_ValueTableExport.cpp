/*
 * Turns a value table into text in one of three formats and writes it to a file. The header and
 * each row are first built as plain cells; Line then joins them and alone knows the separators,
 * line ends and CSV quoting. ValueTableText adds the LaTeX frame around these lines.
 */
#include "export/U_ValueTableExport.h"

#include "config/U_FileSystem.h"
#include "export/U_DerivationLatex.h"

#include <stdexcept>
#include <vector>

namespace {

// A quote inside a quoted field is doubled, so a"b becomes "a""b"; a field without special
// characters is returned unchanged.
std::string CsvField(const std::string& Field) {
  if (Field.find_first_of(",\"\r\n") == std::string::npos)
    return Field;
  std::string quoted = "\"";
  for (char c : Field)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// One line of Cells in Format.
std::string Line(const std::vector<std::string>& Cells, TValueTableFormat Format) {
  std::string line;
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    if (i > 0)
      line += Format == TValueTableFormat::Text  ? "\t"
              : Format == TValueTableFormat::Csv ? ","
                                                 : " & ";
    // LaTeX cells are joined as they are, so they must already be valid LaTeX; Header sees to that
    // for the variables.
    line += Format == TValueTableFormat::Csv ? CsvField(Cells[i]) : Cells[i];
  }
  switch (Format) {
  case TValueTableFormat::Text:
    return line + "\n";
  case TValueTableFormat::Csv:
    return line + "\r\n";
  case TValueTableFormat::Latex:
    return line + " \\\\\n";
  }
  // Reached only by a value outside the enumeration, as each format returns above.
  return line;
}

std::vector<std::string> Header(const TValueTable& Table, TValueTableFormat Format) {
  std::vector<std::string> cells;
  for (char variable : Table.Variables)
    cells.push_back(Format == TValueTableFormat::Latex ? LatexVariable(variable)
                                                       : VariableLabel(variable));
  cells.push_back("Wert");
  return cells;
}

// Index must be below Table.Values.size(). The value comes last, under the "Wert" of Header.
std::vector<std::string> Row(const TValueTable& Table, std::size_t Index) {
  std::vector<std::string> cells;
  for (const TVariableValue& value : RowAssignment(Table, Index))
    cells.push_back(value.Marked ? "1" : "0");
  cells.push_back(Table.Values[Index] ? "1" : "0");
  return cells;
}

} // namespace

TValueTableFormat ValueTableFormatOf(const std::string& FileName) {
  const std::string extension = LowerCaseExtension(FileName);
  if (extension == ".txt")
    return TValueTableFormat::Text;
  if (extension == ".csv")
    return TValueTableFormat::Csv;
  if (extension == ".tex")
    return TValueTableFormat::Latex;
  throw std::runtime_error("Das Format von \"" + FileName +
                           "\" ist unbekannt: der Name muss auf .txt, .csv oder .tex enden");
}

std::string ValueTableText(const TValueTable& Table, TValueTableFormat Format) {
  std::string text;
  // One centred column per variable and one for the value: two variables give "cc|c".
  if (Format == TValueTableFormat::Latex)
    text = "\\begin{tabular}{" + std::string(Table.Variables.size(), 'c') + "|c}\n";
  text += Line(Header(Table, Format), Format);
  if (Format == TValueTableFormat::Latex)
    text += "\\hline\n";
  for (std::size_t row = 0; row < Table.Values.size(); ++row)
    text += Line(Row(Table, row), Format);
  if (Format == TValueTableFormat::Latex)
    text += "\\end{tabular}\n";
  return text;
}

void ExportValueTable(const std::string& FileName, const TValueTable& Table) {
  // Determined first, so an unknown extension throws before the file is touched.
  const TValueTableFormat format = ValueTableFormatOf(FileName);
  ReplaceFile(FileName, ValueTableText(Table, format));
}
