#pragma once
// The picture of a whole derivation, laid out as the converter's grid shows it: the labels in a
// column on the left, every term beside its label measured and drawn by the engine (MeasureTerm,
// DrawTerm) in the converter's font, each cell 4 pixels larger than what it shows, each row as
// high as its term. Written as SVG, PDF or PNG, after its size has been checked against the
// bounds of U_ExportSize.h: a picture that would be too large is refused before it is drawn.
#include "export/U_Derivation.h"

#include <QFont>
#include <QSize>

#include <functional>
#include <string>

// The converter's font: the default sans-serif font at 16 pixels.
QFont ConverterFont();

struct TPictureSettings {
  QFont Font = ConverterFont();
  double Scale = 1; // PNG only
  // Asked between two rows while the picture is measured and drawn; true ends the export with
  // the error "Export abgebrochen", and nothing is written.
  std::function<bool()> StopRequested;
  // Told how far the export has got, in percent, whenever that grows.
  std::function<void(int Percent)> OnProgress;
  TNotation Notation = TNotation::Overbar;
};

// The size of the whole table in pixels of the grid: the size of an SVG picture and of a PNG at
// scale 1, the width of every PDF page.
QSize DerivationPictureSize(const TDerivation& Derivation, const QFont& Font,
                            TNotation Notation = TNotation::Overbar);

// Writes the picture of Derivation into FileName as Format (not Text or Latex): the file is
// replaced as a whole or left as it was. Needs a QGuiApplication for the fonts.
void ExportDerivationPicture(const std::string& FileName, TExportFormat Format,
                             const TDerivation& Derivation, const TPictureSettings& Settings);

// Transforms Input with Options and writes the picture of its derivation like
// ExportDerivationPicture. The size is checked after every step, so a derivation too large for
// the picture is refused as soon as its first rows are, without being made to its end.
void ExportTermPicture(const std::string& FileName, TExportFormat Format, const std::string& Input,
                       const TTransformOptions& Options, const TPictureSettings& Settings);
