#pragma once
// The picture of a whole derivation, laid out as the converter's grid shows it: the labels in a
// column on the left, every term beside its label measured and drawn by the engine (MeasureTerm,
// DrawTerm) in the converter's font, each cell 4 pixels larger than what it shows, each row as
// high as its term. Written as SVG, PDF or PNG.
#include "export/U_Derivation.h"

#include <QFont>
#include <QSize>

#include <string>

// The converter's font: the default sans-serif font at 16 pixels.
QFont ConverterFont();

struct TPictureSettings {
  QFont Font = ConverterFont();
  double Scale = 1; // PNG only
  TNotation Notation = TNotation::Overbar;
};

// The size of the whole table in pixels of the grid: the size of an SVG picture and of a PNG at
// scale 1, the width of every PDF page.
QSize DerivationPictureSize(const TDerivation& Derivation, const QFont& Font,
                            TNotation Notation = TNotation::Overbar);

// A PDF page breaks only between two rows and holds at most this many pixels of the grid in
// height (the height of an A4 page, with a pixel of the grid drawn as one point), unless a
// single row is taller.
constexpr int PdfPageHeight = 842;

// Writes the picture of Derivation into FileName as Format (not Text or Latex): the file is
// replaced as a whole or left as it was. Needs a QGuiApplication for the fonts.
void ExportDerivationPicture(const std::string& FileName, TExportFormat Format,
                             const TDerivation& Derivation, const TPictureSettings& Settings);
