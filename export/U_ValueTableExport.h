#pragma once
// A value table as text for other programs: TAB-separated for pasting into a spreadsheet, CSV,
// or a LaTeX tabular. A header line names the variables and "Wert"; every row gives 1 for marked
// and 0 for unmarked, as the dialog shows them.
#include "engine/TermValue.h"

#include <string>

enum class TValueTableFormat { Text, Csv, Latex };

// The format named by the extension of FileName (".txt", ".csv", ".tex", in any case); any other
// name is refused with a German message that lists them.
TValueTableFormat ValueTableFormatOf(const std::string& FileName);

// The table in Format, as UTF-8. Text and LaTeX lines end with "\n"; CSV lines end with "\r\n"
// and a field holding a comma, a quote or a line break is quoted, as CSV readers expect.
std::string ValueTableText(const TValueTable& Table, TValueTableFormat Format);

// Writes the table into FileName in the format of its extension; the file is replaced as a whole
// or left as it was.
void ExportValueTable(const std::string& FileName, const TValueTable& Table);
