// The size of an export known before it is drawn: the table's measures from its rows, and the
// refusal of a picture beyond the bounds, with the size in the message.
#include "export/U_ExportSize.h"

#include "tests/export/FixedCanvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct TSizeCase {
  std::string Name;
  TDerivation Rows;
  long long Width;
  long long Height;
  long long Lines;
  long long Texts;
  long long TextBytes;
};

void PrintTo(const TSizeCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class SizeCases : public testing::TestWithParam<TSizeCase> {};

TEST_P(SizeCases, MeasuresTheTableAsTheGridLaysItOut) {
  const TSizeCase& c = GetParam();
  TFixedCanvas canvas;
  TDerivationSize size(canvas);
  for (const TDerivationStep& row : c.Rows)
    size.Add(row);
  EXPECT_EQ(size.Rows(), c.Rows.size());
  EXPECT_EQ(size.Width(), c.Width);
  EXPECT_EQ(size.Height(), c.Height);
  EXPECT_EQ(size.Lines(), c.Lines);
  EXPECT_EQ(size.Texts(), c.Texts);
  EXPECT_EQ(size.Elements(), c.Lines + c.Texts);
  EXPECT_EQ(size.TextBytes(), c.TextBytes);
}

// Lines: one overbar and one stroke per cross and two grid lines per row. Texts: every character
// that is no cross, and the label and its background per row.
INSTANTIATE_TEST_SUITE_P(
    Tables, SizeCases,
    testing::Values(
        // Both columns keep the grid's default width of 64; 13 + 4 pixels high.
        TSizeCase{"NarrowRowKeepsDefaultWidths", {{"Eingabe", "ab"}}, 128, 17, 2, 4, 11},
        // An empty cross is shown with two spaces: 2 slots of 8 and a closing one of 3.
        TSizeCase{"EmptyCrossIsShownWithTwoSpaces", {{"Ende", "[]"}}, 128, 20, 4, 4, 8},
        // "[[x]" + 20 letters: 21 slots of 8 and 1 closing slot; the unclosed cross still counts.
        TSizeCase{"WideTermWidensItsColumn",
                  {{"Eingabe", "[[x]" + std::string(20, 'y')}, {"C5", "a"}},
                  64 + 21 * 8 + 3 + 4,
                  (13 + 6 + 4) + 17,
                  3 + 2 + 2,
                  21 + 2 + 1 + 2,
                  (7 + 24 + 2) + (2 + 1 + 2)},
        // A label of 12 characters is 76 wide; "Ä" is two bytes of UTF-8 in the text form.
        TSizeCase{
            "LongLabelWidensItsColumn", {{"1000 * Regel", "\xc4"}}, 76 + 64, 17, 2, 3, 12 + 2 + 2}),
    [](const testing::TestParamInfo<TSizeCase>& Info) { return Info.param.Name; });

// The other notations: a box draws four sides, an oval one outline and parentheses are texts,
// and each measures the row its own way. "[[a]b]" with characters of 6 by 13 pixels.
TEST(ExportSizeTest, EachNotationCountsWhatItDraws) {
  struct TCase {
    TNotation Notation;
    long long Lines;
    long long Texts;
    long long TermHeight;
  };
  const TCase cases[] = {{TNotation::Overbar, 4 + 2, 2 + 2, 13 + 6},
                         {TNotation::Box, 8 + 2, 2 + 2, 13 + 12},
                         {TNotation::Circle, 4 + 2, 2 + 2, 13 + 12},
                         {TNotation::Parens, 0 + 2, 6 + 2, 13}};
  for (const TCase& c : cases) {
    TFixedCanvas canvas;
    TDerivationSize size(canvas, c.Notation);
    const TMeasuredRow row = size.Add({"Eingabe", "[[a]b]"});
    EXPECT_EQ(row.Info.Notation, c.Notation);
    EXPECT_EQ(size.Lines(), c.Lines) << NotationName(c.Notation);
    EXPECT_EQ(size.Texts(), c.Texts) << NotationName(c.Notation);
    EXPECT_EQ(size.Height(), c.TermHeight + 4) << NotationName(c.Notation);
  }
  TFixedCanvas canvas;
  TDerivationSize parens(canvas, TNotation::Parens);
  EXPECT_THROW(parens.Add({"Eingabe", "[(]"}), std::runtime_error);
}

// Rows of 13 + 3 + 4 = 20 pixels (one cross each): 42 fill a page of 842, the 43rd begins the
// next; a row taller than a page stands on a page of its own, and so does the row after it.
TEST(ExportSizeTest, PdfPagesBreakBetweenRowsAtThePageHeight) {
  TFixedCanvas canvas;
  TDerivationSize size(canvas);
  for (int i = 0; i < 50; ++i)
    size.Add({"C5", "[a]"});
  const std::string deep = std::string(300, '[') + "a" + std::string(300, ']');
  size.Add({"C5", deep});
  size.Add({"Ende", "[a]"});
  EXPECT_EQ(size.PageStarts(), (std::vector<std::size_t>{0, 42, 50, 51}));
  EXPECT_EQ(size.PageHeight(), 300 * 3 + 13 + 4);
}

// A table whose every row is Term, Rows times.
TDerivationSize Table(TCanvas& Canvas, const std::string& Term, int Rows) {
  TDerivationSize size(Canvas);
  for (int i = 0; i < Rows; ++i)
    size.Add({"C5", Term});
  return size;
}

std::string RefusalOf(const TDerivationSize& Size, TExportFormat Format, double Scale = 1,
                      bool Complete = true) {
  try {
    CheckExportCost(Size, Format, Scale, Complete);
  } catch (const std::runtime_error& Error) {
    return Error.what();
  }
  return "";
}

// A row of 998 letters has 1 000 texts and 2 lines: 998 such rows come to 998 * 1 002 elements,
// below the bound, and one row more passes it.
TEST(ExportSizeTest, ElementsBeyondTheBoundAreRefusedForEveryPicture) {
  TFixedCanvas canvas;
  const std::string letters(998, 'a');
  TDerivationSize size = Table(canvas, letters, 998);
  ASSERT_LE(size.Elements(), MaxExportElements);
  size.Add({"Ende", letters});
  ASSERT_GT(size.Elements(), MaxExportElements);
  for (const TExportFormat format : {TExportFormat::Svg, TExportFormat::Pdf, TExportFormat::Png}) {
    const std::string refusal = RefusalOf(size, format, 0.25);
    EXPECT_NE(refusal.find("999 Zeilen hätten " + std::to_string(size.Elements()) +
                           " Linien und Zeichen"),
              std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("Als Text (.txt)"), std::string::npos) << refusal;
  }
  // Rows of 13 + 4 pixels: 49 on a page of 842, so 999 rows fill 21 pages.
  EXPECT_NE(RefusalOf(size, TExportFormat::Pdf).find(" Linien und Zeichen auf 21 Seiten, etwa "),
            std::string::npos)
      << RefusalOf(size, TExportFormat::Pdf);
  EXPECT_EQ(RefusalOf(size, TExportFormat::Text), "");
}

struct TRefusalCase {
  std::string Name;
  TExportFormat Format;
  double Scale;
  bool Complete;
  std::string Start;
};

void PrintTo(const TRefusalCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class RefusalCases : public testing::TestWithParam<TRefusalCase> {};

TEST_P(RefusalCases, SaysTheFormatAndHowManyRows) {
  const TRefusalCase& c = GetParam();
  TFixedCanvas canvas;
  const std::string deep = std::string(2000, '[') + std::string(2000, ']');
  const TDerivationSize size = Table(canvas, deep, 12);
  const std::string refusal = RefusalOf(size, c.Format, c.Scale, c.Complete);
  EXPECT_TRUE(refusal.starts_with(c.Start)) << refusal;
}

// 12 rows of 2 000 crosses nested, the innermost shown with two spaces: 48 072 elements, an SVG
// of about 4 MB, and a table of 64 + 6 020 by 12 * 6 017 pixels, 439 million at scale 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalCases,
    testing::Values(
        TRefusalCase{"SvgFits", TExportFormat::Svg, 1, true, ""},
        TRefusalCase{"PdfFits", TExportFormat::Pdf, 1, true, ""},
        TRefusalCase{"PngAtQuarterScaleFits", TExportFormat::Png, 0.25, true, ""},
        TRefusalCase{"PngAtFullScaleIsTooLarge", TExportFormat::Png, 1, true,
                     "Die Umformung ist zu groß für ein PNG-Bild: 12 Zeilen bräuchten 6084 × "
                     "72204 Pixel, etwa 439 MB Speicher; erlaubt sind 250 MB. Ein kleinerer "
                     "Maßstab hilft."},
        TRefusalCase{"FirstRowsOfARunningDerivation", TExportFormat::Png, 2, false,
                     "Die Umformung ist zu groß für ein PNG-Bild: schon die ersten 12 Zeilen "
                     "bräuchten 12168 × 144408 Pixel"}),
    [](const testing::TestParamInfo<TRefusalCase>& Info) { return Info.param.Name; });

TEST(ExportSizeTest, TheFirstRowAloneIsNamedInTheSingular) {
  TFixedCanvas canvas;
  const TDerivationSize size = Table(canvas, std::string(1'100'000, 'a'), 1);
  EXPECT_TRUE(RefusalOf(size, TExportFormat::Svg, 1, false)
                  .starts_with("Die Umformung ist zu groß für ein SVG-Bild: schon die erste "
                               "Zeile hätte 1100004 Linien und Zeichen, etwa "));
}

} // namespace
