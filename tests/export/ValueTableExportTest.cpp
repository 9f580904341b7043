// A value table written for other programs: TAB-separated text, CSV with its quoting, and a LaTeX
// tabular, each with the header of variables and "Wert".
#include "export/U_ValueTableExport.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

struct TTableCase {
  // Ends up in the test's name through the lambda below, so GoogleTest needs it unique and made of
  // letters, digits or underscores.
  std::string Name;
  std::string Term;
  TValueTableFormat Format;
  std::string Text;
};

// GoogleTest finds this overload by argument-dependent lookup and reports a failing case by its
// name instead of dumping the bytes of the struct.
void PrintTo(const TTableCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ValueTableTexts : public testing::TestWithParam<TTableCase> {};

TEST_P(ValueTableTexts, HeaderThenOneLinePerAssignment) {
  const TTableCase& c = GetParam();
  EXPECT_EQ(ValueTableText(ValueTable(c.Term, TCrosses{}), c.Format), c.Text);
}

// Rows count up in binary with the last column changing fastest, and a term without variables
// still has one row. Columns need not follow the term: in the quoting case the quote comes before
// the comma although the term names the comma first, so the row 0,1 means quote 0, comma 1, and
// its value is 0. CSV lines end in "\r\n", those of the other formats in "\n".
INSTANTIATE_TEST_SUITE_P(
    Formats, ValueTableTexts,
    testing::Values(
        TTableCase{"Text", "[a]b", TValueTableFormat::Text,
                   "a\tb\tWert\n0\t0\t1\n0\t1\t1\n1\t0\t0\n1\t1\t1\n"},
        TTableCase{"Csv", "[a]b", TValueTableFormat::Csv,
                   "a,b,Wert\r\n0,0,1\r\n0,1,1\r\n1,0,0\r\n1,1,1\r\n"},
        TTableCase{"Latex", "[a]b", TValueTableFormat::Latex,
                   "\\begin{tabular}{cc|c}\n$a$ & $b$ & Wert \\\\\n\\hline\n0 & 0 & 1 \\\\\n"
                   "0 & 1 & 1 \\\\\n1 & 0 & 0 \\\\\n1 & 1 & 1 \\\\\n\\end{tabular}\n"},
        // A comma and a quote as variables are quoted as CSV readers expect; a blank shows.
        TTableCase{"CsvQuoting", "[,]\"", TValueTableFormat::Csv,
                   "\"\"\"\",\",\",Wert\r\n0,0,1\r\n0,1,0\r\n1,0,1\r\n1,1,1\r\n"},
        TTableCase{"TextBlank", "[ ]", TValueTableFormat::Text, "\xe2\x90\xa3\tWert\n0\t1\n1\t0\n"},
        TTableCase{"LatexSpecialVariables", "[#]", TValueTableFormat::Latex,
                   "\\begin{tabular}{c|c}\n\\texttt{\\char35} & Wert \\\\\n\\hline\n0 & 1 \\\\\n"
                   "1 & 0 \\\\\n\\end{tabular}\n"},
        TTableCase{"NoVariables", "[]", TValueTableFormat::Latex,
                   "\\begin{tabular}{|c}\nWert \\\\\n\\hline\n1 \\\\\n\\end{tabular}\n"}),
    [](const testing::TestParamInfo<TTableCase>& Info) { return Info.param.Name; });

TEST(ValueTableExport, FormatFollowsTheExtensionAndOthersAreRefused) {
  TTempDir dir;
  const TValueTable table = ValueTable("a", TCrosses{});
  // The capital extension must choose CSV too; the file is compared with ValueTableText, whose
  // output the cases above pin down.
  ExportValueTable(dir.File("t.CSV"), table);
  EXPECT_EQ(ReadBytes(dir.File("t.CSV")), ValueTableText(table, TValueTableFormat::Csv));
  ExportValueTable(dir.File("t.tex"), table);
  EXPECT_EQ(ReadBytes(dir.File("t.tex")), ValueTableText(table, TValueTableFormat::Latex));
  try {
    ExportValueTable(dir.File("t.xls"), table);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Das Format von \"" + dir.File("t.xls") +
                                             "\" ist unbekannt: der Name muss auf .txt, .csv "
                                             "oder .tex enden");
  }
  // The refused name must leave no file behind, not even an empty one. Each name is followed by a
  // blank, hence the one at the end.
  EXPECT_EQ(dir.EntryNames(), "t.CSV t.tex ");
}

} // namespace
