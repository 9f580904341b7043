#include "export/U_ExportSize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// What Qt writes for an element of an SVG picture, in bytes: a line is a polyline of two points
// (four numbers of Digits digits), a character a text element with its font and place; every row
// adds the groups for its fills and pens.
constexpr long long SvgHeaderBytes = 1'000;
constexpr long long SvgRowBytes = 1'000;
long long SvgLineBytes(int Digits) {
  return 60 + 4 * Digits;
}
long long SvgTextBytes(int Digits) {
  return 190 + 2 * Digits;
}

// A PDF compresses its page streams, in which an element is a few numbers of Digits digits; the
// embedded font and the objects of a page are about fixed.
constexpr long long PdfHeaderBytes = 20'000;
constexpr long long PdfPageBytes = 2'000;
long long PdfElementBytes(int Digits) {
  return 2 + Digits;
}

// A PNG of few grey levels compresses well; an eighth of its pixels is a generous guess.
constexpr long long PngCompression = 8;

int DecimalDigits(long long Value) {
  int digits = 1;
  for (; Value >= 10; Value /= 10)
    ++digits;
  return digits;
}

long long Utf8Bytes(const std::string& Latin1) {
  return static_cast<long long>(Latin1.size()) +
         std::count_if(Latin1.begin(), Latin1.end(),
                       [](char C) { return static_cast<unsigned char>(C) >= 0x80; });
}

std::string FormatName(TExportFormat Format) {
  switch (Format) {
  case TExportFormat::Svg:
    return "ein SVG-Bild";
  case TExportFormat::Pdf:
    return "ein PDF-Dokument";
  case TExportFormat::Png:
    return "ein PNG-Bild";
  case TExportFormat::Text:
    break;
  case TExportFormat::Latex:
    return "ein LaTeX-Dokument";
  }
  return "einen Text";
}

// "4,3 GB", "395 MB", "12 kB": a size as a person reads it.
std::string AboutBytes(long long Bytes) {
  const char* const units[] = {"Bytes", "kB", "MB", "GB", "TB"};
  double value = static_cast<double>(Bytes);
  std::size_t unit = 0;
  while (value >= 1000 && unit + 1 < std::size(units)) {
    value /= 1000;
    ++unit;
  }
  if (unit == 0 || value >= 10)
    return std::to_string(std::llround(value)) + " " + units[unit];
  const long long tenths = std::llround(value * 10);
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " " + units[unit];
}

} // namespace

TMeasuredRow TDerivationSize::Add(const TDerivationStep& Step) {
  if (FNotation == TNotation::Parens)
    ParensText(Step.Term, TCrosses{}); // refuses a form that could not be read back
  TMeasuredRow row{Step.Label, ShownTerm(Step.Term), {}, 0, 0, 0};
  row.Info.Canvas = &FCanvas;
  row.Info.Notation = FNotation;
  row.Info.Crosses.Start = '[';
  row.Info.Crosses.End = ']';
  row.Info.LineWidth = 1;
  row.Info.Gap = 2;
  MeasureTerm(row.Shown, row.Info);
  int labelWidth = 0;
  int labelHeight = 0;
  FCanvas.TextExtent(Step.Label, labelWidth, labelHeight);
  row.LabelWidth = labelWidth + 2 * CellMargin;
  row.TermWidth = row.Info.Width + 2 * CellMargin;
  row.Height = row.Info.Height + 2 * CellMargin;

  // Every cross draws its overbar and its stroke, the four sides of its box or its oval, or two
  // parentheses as texts; every other character is a text. The row adds its label, the label's
  // background and two lines of the grid.
  const long long crossCharacters = std::count_if(row.Shown.begin(), row.Shown.end(),
                                                  [](char C) { return C == '[' || C == ']'; });
  long long characters = static_cast<long long>(row.Shown.size()) - crossCharacters;
  long long lines = crossCharacters;
  if (FNotation == TNotation::Box)
    lines = 2 * crossCharacters;
  if (FNotation == TNotation::Parens) {
    characters += crossCharacters;
    lines = 0;
  }
  FLines += lines + 2;
  FTexts += characters + 2;

  if (FRows == 0 || FLastPageHeight + row.Height > PdfPageHeight) {
    FPageStarts.push_back(FRows);
    FLastPageHeight = 0;
  }
  FLastPageHeight += row.Height;
  FPageHeight = std::max(FPageHeight, FLastPageHeight);

  ++FRows;
  FLabelWidth = std::max(FLabelWidth, row.LabelWidth);
  FTermWidth = std::max(FTermWidth, row.TermWidth);
  FHeight += row.Height;
  FTextBytes += Utf8Bytes(Step.Label) + Utf8Bytes(Step.Term) + 2;
  return row;
}

TExportCost ExportCost(const TDerivationSize& Size, TExportFormat Format, double Scale) {
  TExportCost cost;
  cost.Elements = Size.Elements();
  const int digits = DecimalDigits(std::max(Size.Width(), Size.Height()));
  switch (Format) {
  case TExportFormat::Svg:
    cost.OutputBytes = SvgHeaderBytes + SvgRowBytes * static_cast<long long>(Size.Rows()) +
                       SvgLineBytes(digits) * Size.Lines() + SvgTextBytes(digits) * Size.Texts();
    break;
  case TExportFormat::Pdf:
    cost.OutputBytes = PdfHeaderBytes +
                       PdfPageBytes * static_cast<long long>(Size.PageStarts().size()) +
                       PdfElementBytes(digits) * Size.Elements();
    break;
  case TExportFormat::Png:
    cost.PixelWidth = static_cast<long long>(std::ceil(static_cast<double>(Size.Width()) * Scale));
    cost.PixelHeight =
        static_cast<long long>(std::ceil(static_cast<double>(Size.Height()) * Scale));
    cost.ImageBytes = cost.PixelWidth * cost.PixelHeight;
    cost.OutputBytes = cost.ImageBytes / PngCompression;
    break;
  case TExportFormat::Text:
  case TExportFormat::Latex: // bounded by its own measure of the terms (U_DerivationLatex.h)
    cost.Elements = 0;
    cost.OutputBytes = Size.TextBytes();
    break;
  }
  return cost;
}

void CheckExportCost(const TDerivationSize& Size, TExportFormat Format, double Scale,
                     bool Complete) {
  if (Format == TExportFormat::Text)
    return;
  const TExportCost cost = ExportCost(Size, Format, Scale);
  const bool one = Size.Rows() == 1;
  const std::string rows = Complete ? std::to_string(Size.Rows()) + (one ? " Zeile" : " Zeilen")
                           : one    ? "schon die erste Zeile"
                                    : "schon die ersten " + std::to_string(Size.Rows()) + " Zeilen";
  const std::string instead =
      "Als Text (.txt) lässt sich die Umformung exportieren, als Bild mit weniger Schritten.";
  const std::string tooLarge = "Die Umformung ist zu groß für " + FormatName(Format) + ": ";
  if (Format == TExportFormat::Png && cost.ImageBytes > MaxImageBytes)
    throw std::runtime_error(
        tooLarge + rows + (one ? " bräuchte " : " bräuchten ") + std::to_string(cost.PixelWidth) +
        " × " + std::to_string(cost.PixelHeight) + " Pixel, etwa " + AboutBytes(cost.ImageBytes) +
        " Speicher; erlaubt sind " + AboutBytes(MaxImageBytes) + ". Ein kleinerer Maßstab hilft. " +
        instead);
  const std::size_t pages = Size.PageStarts().size();
  const std::string onPages = Format != TExportFormat::Pdf ? ""
                              : pages == 1                 ? " auf 1 Seite"
                                           : " auf " + std::to_string(pages) + " Seiten";
  if (cost.Elements > MaxExportElements || cost.OutputBytes > MaxExportBytes)
    throw std::runtime_error(tooLarge + rows + (one ? " hätte " : " hätten ") +
                             std::to_string(cost.Elements) + " Linien und Zeichen" + onPages +
                             ", etwa " + AboutBytes(cost.OutputBytes) + "; erlaubt sind " +
                             std::to_string(MaxExportElements) + " Linien und Zeichen und " +
                             AboutBytes(MaxExportBytes) + ". " + instead);
}
