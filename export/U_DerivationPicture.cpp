#include "export/U_DerivationPicture.h"

#include "config/U_FileSystem.h"
#include "export/U_ExportSize.h"
#include "export/U_QtCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A PDF page may be at most 200 inches (14 400 points) on a side; larger tables are drawn smaller.
constexpr double PdfMaxPagePixels = 200 * 72;

const QColor LabelBackground(0xf0, 0xf0, 0xf0);
const QColor GridLine(0xc0, 0xc0, 0xc0);

int ToPixels(long long Extent) {
  if (Extent > std::numeric_limits<int>::max() / 2)
    throw std::runtime_error("Die Umformung ist zu groß für ein Bild");
  return static_cast<int>(Extent);
}

// Asks for the stop and tells the progress of one export. Measuring the rows counts as its first
// tenth, drawing them as the rest.
class TExportProgress {
public:
  TExportProgress(const TPictureSettings& Settings, std::size_t Rows)
      : FSettings(Settings), FRows(std::max<std::size_t>(Rows, 1)) {}

  void Measured(std::size_t Rows) { Report(10 * Rows / FRows); }
  void Drawn(std::size_t Rows) { Report(10 + 90 * Rows / FRows); }

private:
  const TPictureSettings& FSettings;
  std::size_t FRows;
  std::size_t FPercent = 0;

  void Report(std::size_t Percent) {
    if (FSettings.StopRequested && FSettings.StopRequested())
      throw std::runtime_error("Export abgebrochen");
    if (Percent > FPercent && FSettings.OnProgress) {
      FPercent = Percent;
      FSettings.OnProgress(static_cast<int>(Percent));
    }
  }
};

// The rows of the derivation measured as the grid measures them, and their drawing.
class TDerivationTable {
public:
  TDerivationTable(const QFont& Font, TNotation Notation)
      : FCanvas(Font), FMeasures(FCanvas, Notation) {}

  // Measures Step as the next row; refuses it, and so the export, when the rows so far are
  // already too large for Format.
  void Add(const TDerivationStep& Step, TExportFormat Format, double Scale) {
    FRows.push_back(FMeasures.Add(Step));
    CheckExportCost(FMeasures, Format, Scale, false);
  }

  // After the last row: the check of the whole table, and its size in pixels.
  void Finish(TExportFormat Format, double Scale) {
    CheckExportCost(FMeasures, Format, Scale);
    FLabelWidth = ToPixels(FMeasures.LabelWidth());
    FSize = QSize(ToPixels(FMeasures.Width()), ToPixels(FMeasures.Height()));
  }

  const TDerivationSize& Measures() const { return FMeasures; }
  QSize Size() const { return FSize; }
  void SetClipsText(bool ClipsText) { FCanvas.SetClipsText(ClipsText); }
  std::size_t RowCount() const { return FRows.size(); }

  // Rows [First, End) with the top of row First at Top.
  void Paint(QPainter& Painter, std::size_t First, std::size_t End, int Top,
             TExportProgress& Progress) {
    Painter.fillRect(QRect(0, Top, FSize.width(), RowsHeight(First, End)), Qt::white);
    Painter.setBrush(Qt::NoBrush); // the background is white already
    FCanvas.Begin(Painter);
    int y = Top;
    for (std::size_t i = First; i < End; ++i) {
      PaintRow(Painter, FRows[i], y);
      y += static_cast<int>(FRows[i].Height);
      Progress.Drawn(i + 1);
    }
    FCanvas.End();
  }

  // Groups of whole rows, each at most PdfPageHeight pixels high unless one row alone is higher.
  std::vector<std::pair<std::size_t, std::size_t>> Pages() const {
    const std::vector<std::size_t>& starts = FMeasures.PageStarts();
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    for (std::size_t i = 0; i < starts.size(); ++i)
      pages.emplace_back(starts[i], i + 1 < starts.size() ? starts[i + 1] : FRows.size());
    return pages;
  }

  int RowsHeight(std::size_t First, std::size_t End) const {
    long long height = 0;
    for (std::size_t i = First; i < End; ++i)
      height += FRows[i].Height;
    return static_cast<int>(height);
  }

private:
  TQtCanvas FCanvas;
  TDerivationSize FMeasures;
  std::vector<TMeasuredRow> FRows;
  int FLabelWidth = 0;
  QSize FSize;

  void PaintRow(QPainter& Painter, const TMeasuredRow& Row, int Top) {
    const int height = static_cast<int>(Row.Height);
    const QRect labelCell(0, Top, FLabelWidth, height);
    Painter.fillRect(labelCell, LabelBackground);
    Painter.setPen(GridLine);
    Painter.drawLine(0, Top + height - 1, FSize.width() - 1, Top + height - 1);
    Painter.drawLine(FLabelWidth - 1, Top, FLabelWidth - 1, Top + height - 1);
    Painter.setPen(Qt::black);
    Painter.drawText(labelCell.adjusted(CellMargin, 0, -CellMargin, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(Row.Label));
    DrawTerm(Row.Shown, Row.Info, FLabelWidth + CellMargin, Top + CellMargin);
  }
};

void BeginPainting(QPainter& Painter, QPaintDevice& Device) {
  if (!Painter.begin(&Device))
    throw std::runtime_error("Das Bild der Umformung kann nicht gezeichnet werden");
}

class TByteSink {
public:
  TByteSink() : FBuffer(&FBytes) { FBuffer.open(QIODevice::WriteOnly); }
  QIODevice& Device() { return FBuffer; }
  std::string Bytes() const { return FBytes.toStdString(); }

private:
  QByteArray FBytes;
  QBuffer FBuffer;
};

std::string Svg(TDerivationTable& Table, TExportProgress& Progress) {
  TByteSink sink;
  QSvgGenerator svg;
  svg.setOutputDevice(&sink.Device());
  svg.setSize(Table.Size());
  svg.setViewBox(QRect(QPoint(0, 0), Table.Size()));
  // SVG viewers take a font size as user units, which are the grid's pixels here; Qt writes it in
  // points, so points and pixels are made the same.
  svg.setResolution(72);
  svg.setTitle(QStringLiteral("Umformung"));
  Table.SetClipsText(false);
  QPainter painter;
  BeginPainting(painter, svg);
  Table.Paint(painter, 0, Table.RowCount(), 0, Progress);
  painter.end();
  return sink.Bytes();
}

// Pages as wide as the table, as high as the highest group of rows; vector graphics in which a
// pixel of the grid is a point of the page, so that page sizes are whole points.
std::string Pdf(TDerivationTable& Table, TExportProgress& Progress) {
  const auto pages = Table.Pages();
  const int pageHeight = static_cast<int>(Table.Measures().PageHeight());
  const double shrink = std::min({1.0, PdfMaxPagePixels / std::max(Table.Size().width(), 1),
                                  PdfMaxPagePixels / std::max(pageHeight, 1)});
  const QPageSize pageSize(QSize(static_cast<int>(std::ceil(Table.Size().width() * shrink)),
                                 static_cast<int>(std::ceil(pageHeight * shrink))),
                           QString(), QPageSize::ExactMatch);
  TByteSink sink;
  QPdfWriter pdf(&sink.Device());
  pdf.setResolution(72);
  pdf.setCreator(QStringLiteral("kreuzform"));
  pdf.setTitle(QStringLiteral("Umformung"));
  pdf.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF()));
  Table.SetClipsText(false);
  QPainter painter;
  BeginPainting(painter, pdf);
  painter.scale(shrink, shrink);
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (page > 0)
      pdf.newPage();
    Table.Paint(painter, pages[page].first, pages[page].second, 0, Progress);
  }
  painter.end();
  return sink.Bytes();
}

std::string Png(TDerivationTable& Table, double Scale, TExportProgress& Progress) {
  const TExportCost cost = ExportCost(Table.Measures(), TExportFormat::Png, Scale);
  QImage image(static_cast<int>(std::max(cost.PixelWidth, 1LL)),
               static_cast<int>(std::max(cost.PixelHeight, 1LL)), QImage::Format_Grayscale8);
  if (image.isNull())
    throw std::runtime_error("Nicht genug Speicher für das PNG-Bild");
  image.fill(Qt::white);
  QPainter painter;
  BeginPainting(painter, image);
  painter.scale(Scale, Scale);
  Table.Paint(painter, 0, Table.RowCount(), 0, Progress);
  painter.end();
  TByteSink sink;
  // Fast compression: a large picture of few grey levels shrinks well at any level.
  if (!image.save(&sink.Device(), "PNG", 80))
    throw std::runtime_error("Das PNG-Bild kann nicht erzeugt werden");
  return sink.Bytes();
}

void CheckScale(TExportFormat Format, double Scale) {
  if (Format == TExportFormat::Png && !(Scale >= MinPngScale && Scale <= MaxPngScale))
    throw std::runtime_error("Der Maßstab eines PNG-Bildes muss zwischen 0.25 und 8 liegen");
}

void WritePicture(const std::string& FileName, TExportFormat Format, TDerivationTable& Table,
                  const TPictureSettings& Settings, TExportProgress& Progress) {
  Table.Finish(Format, Settings.Scale);
  switch (Format) {
  case TExportFormat::Svg:
    ReplaceFile(FileName, Svg(Table, Progress));
    break;
  case TExportFormat::Pdf:
    ReplaceFile(FileName, Pdf(Table, Progress));
    break;
  case TExportFormat::Png:
    ReplaceFile(FileName, Png(Table, Settings.Scale, Progress));
    break;
  case TExportFormat::Text:
  case TExportFormat::Latex:
    throw std::logic_error("ExportDerivationPicture: Text und LaTeX sind keine Bilder");
  }
}

} // namespace

QFont ConverterFont() {
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  font.setFamily(font.defaultFamily());
  font.setPixelSize(16);
  return font;
}

QSize DerivationPictureSize(const TDerivation& Derivation, const QFont& Font, TNotation Notation) {
  TQtCanvas canvas(Font);
  TDerivationSize size(canvas, Notation);
  for (const TDerivationStep& step : Derivation)
    size.Add(step);
  return QSize(ToPixels(size.Width()), ToPixels(size.Height()));
}

void ExportDerivationPicture(const std::string& FileName, TExportFormat Format,
                             const TDerivation& Derivation, const TPictureSettings& Settings) {
  CheckScale(Format, Settings.Scale);
  TExportProgress progress(Settings, Derivation.size());
  TDerivationTable table(Settings.Font, Settings.Notation);
  for (std::size_t i = 0; i < Derivation.size(); ++i) {
    table.Add(Derivation[i], Format, Settings.Scale);
    progress.Measured(i + 1);
  }
  WritePicture(FileName, Format, table, Settings, progress);
}

void ExportTermPicture(const std::string& FileName, TExportFormat Format, const std::string& Input,
                       const TTransformOptions& Options, const TPictureSettings& Settings) {
  CheckScale(Format, Settings.Scale);
  TDerivationTable table(Settings.Font, Settings.Notation);
  DeriveTerm(Input, Options,
             [&](const TDerivationStep& Row) { table.Add(Row, Format, Settings.Scale); });
  TExportProgress progress(Settings, table.RowCount());
  WritePicture(FileName, Format, table, Settings, progress);
}
