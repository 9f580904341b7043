#pragma once
// What an export of a derivation will cost, known from its measured rows before anything is
// drawn: the size of the table, the lines and characters a picture puts down, its PDF pages, and
// from these the size of each format's file and the memory it is drawn in. An export beyond the
// bounds below is refused with a German message before it starts, so a derivation of thousands of
// deep steps cannot fill the memory or the disk, nor keep the program drawing for minutes.
//
// The rows can be added while the derivation is still being made: a caller that checks after
// every row stops a run that could never be exported long before its end.
#include "export/U_Derivation.h"

#include <cstddef>
#include <string>
#include <vector>

// The grid's measures that a picture keeps: a cell is 4 pixels larger than what it shows, drawn
// 2 pixels in, and a column is never narrower than the grid's default width.
constexpr int CellMargin = 2;
constexpr int DefaultColumnWidth = 64;

// A PDF page breaks only between two rows and holds at most this many pixels of the grid in
// height (the height of an A4 page, with a pixel of the grid drawn as one point), unless a
// single row is taller.
constexpr int PdfPageHeight = 842;

// The bounds of an export: the file it writes, the lines and characters drawn (drawing takes
// about 8 microseconds for each, so this is about 8 seconds), and the pixels a PNG is drawn into
// (one byte each). Text is written as it is and has no bound of its own.
constexpr long long MaxExportBytes = 50'000'000;
constexpr long long MaxExportElements = 1'000'000;
constexpr long long MaxImageBytes = 250'000'000;

// One row measured as the grid measures it.
struct TMeasuredRow {
  std::string Label;
  std::string Shown; // the term as the grid shows it (ShownTerm)
  TTermDrawInfo Info;
  long long LabelWidth = 0; // the cells, margins included
  long long TermWidth = 0;
  long long Height = 0;
};

// The measures of a whole table of rows.
class TDerivationSize {
public:
  // Canvas measures the characters in the picture's font; it must outlive this object. The rows
  // are drawn in Notation.
  explicit TDerivationSize(TCanvas& Canvas, TNotation Notation = TNotation::Overbar)
      : FCanvas(Canvas), FNotation(Notation) {}

  // Measures Step as the next row of the table and adds it to the totals. In parentheses a term
  // holding "(" or ")" as a variable is refused (see ParensText).
  TMeasuredRow Add(const TDerivationStep& Step);

  std::size_t Rows() const { return FRows; }
  long long LabelWidth() const { return FLabelWidth; }
  long long Width() const { return FLabelWidth + FTermWidth; }
  long long Height() const { return FHeight; }
  // Lines (overbars, strokes, the sides of boxes, ovals, the grid's lines) and characters (labels
  // and terms, parentheses too) of a picture, each drawn element of its own.
  long long Lines() const { return FLines; }
  long long Texts() const { return FTexts; }
  long long Elements() const { return FLines + FTexts; }
  // The bytes of the text form, as UTF-8.
  long long TextBytes() const { return FTextBytes; }
  // The first row of every PDF page, and the height of the tallest page.
  const std::vector<std::size_t>& PageStarts() const { return FPageStarts; }
  long long PageHeight() const { return FPageHeight; }

private:
  TCanvas& FCanvas;
  TNotation FNotation;
  std::size_t FRows = 0;
  long long FLabelWidth = DefaultColumnWidth;
  long long FTermWidth = DefaultColumnWidth;
  long long FHeight = 0;
  long long FLines = 0;
  long long FTexts = 0;
  long long FTextBytes = 0;
  std::vector<std::size_t> FPageStarts;
  long long FLastPageHeight = 0;
  long long FPageHeight = 0;
};

// The estimated cost of writing a table of Size as Format (Scale for a PNG).
struct TExportCost {
  long long Elements = 0;
  long long OutputBytes = 0;
  long long ImageBytes = 0; // PNG: the picture drawn in memory before it is compressed
  long long PixelWidth = 0; // PNG
  long long PixelHeight = 0;
};

TExportCost ExportCost(const TDerivationSize& Size, TExportFormat Format, double Scale);

// Refuses an export of Size as Format beyond the bounds above with a German message that gives
// the size and what to do instead. Complete tells whether Size holds all rows of the derivation
// or only its first ones, which already are too many.
void CheckExportCost(const TDerivationSize& Size, TExportFormat Format, double Scale,
                     bool Complete = true);
