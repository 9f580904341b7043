#include "export/U_DerivationPicture.h"

#include "config/U_FileSystem.h"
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

// The grid's measures: a cell is 4 pixels larger than what it shows, drawn 2 pixels in, and a
// column is never narrower than the grid's default width.
constexpr int CellMargin = 2;
constexpr int DefaultColumnWidth = 64;

// A PDF page may be at most 200 inches (14 400 points) on a side; larger tables are drawn smaller.
constexpr double PdfMaxPagePixels = 200 * 72;

// A PNG is drawn in one byte per pixel; beyond this (256 MiB) it is refused.
constexpr long long MaxPngPixels = 1LL << 28;

const QColor LabelBackground(0xf0, 0xf0, 0xf0);
const QColor GridLine(0xc0, 0xc0, 0xc0);

long long CellExtent(long long Measured) {
  return Measured + 2 * CellMargin;
}

int ToPixels(long long Extent) {
  if (Extent > std::numeric_limits<int>::max() / 2)
    throw std::runtime_error("Die Umformung ist zu groß für ein Bild");
  return static_cast<int>(Extent);
}

struct TRow {
  std::string Label;
  std::string Shown;
  TTermDrawInfo Info;
  int Height;
};

// The rows of the derivation measured as the grid measures them, and their drawing.
class TDerivationTable {
public:
  TDerivationTable(const TDerivation& Derivation, const QFont& Font, TNotation Notation)
      : FCanvas(Font), FNotation(Notation) {
    long long labelWidth = DefaultColumnWidth;
    long long termWidth = DefaultColumnWidth;
    long long height = 0;
    FRows.reserve(Derivation.size());
    for (const TDerivationStep& step : Derivation) {
      if (Notation == TNotation::Parens)
        ParensText(step.Term, '[', ']'); // refuses a form that could not be read back
      TRow row{step.Label, ShownTerm(step.Term), ConverterDrawInfo(), 0};
      MeasureTerm(row.Shown, row.Info);
      int textWidth = 0;
      int textHeight = 0;
      FCanvas.TextExtent(step.Label, textWidth, textHeight);
      labelWidth = std::max(labelWidth, CellExtent(textWidth));
      termWidth = std::max(termWidth, CellExtent(row.Info.Width));
      row.Height = ToPixels(CellExtent(row.Info.Height));
      height += row.Height;
      FRows.push_back(std::move(row));
    }
    FLabelWidth = ToPixels(labelWidth);
    FSize = QSize(ToPixels(labelWidth + termWidth), ToPixels(height));
  }

  QSize Size() const { return FSize; }
  void SetClipsText(bool ClipsText) { FCanvas.SetClipsText(ClipsText); }
  std::size_t RowCount() const { return FRows.size(); }

  // Rows [First, End) with the top of row First at Top.
  void Paint(QPainter& Painter, std::size_t First, std::size_t End, int Top) {
    Painter.fillRect(QRect(0, Top, FSize.width(), RowsHeight(First, End)), Qt::white);
    Painter.setBrush(Qt::NoBrush); // the background is white already
    FCanvas.Begin(Painter);
    int y = Top;
    for (std::size_t i = First; i < End; ++i) {
      PaintRow(Painter, FRows[i], y);
      y += FRows[i].Height;
    }
    FCanvas.End();
  }

  // Groups of whole rows, each at most MaxHeight pixels high unless one row alone is higher.
  std::vector<std::pair<std::size_t, std::size_t>> Pages(int MaxHeight) const {
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    std::size_t first = 0;
    long long height = 0;
    for (std::size_t i = 0; i < FRows.size(); ++i) {
      if (i > first && height + FRows[i].Height > MaxHeight) {
        pages.emplace_back(first, i);
        first = i;
        height = 0;
      }
      height += FRows[i].Height;
    }
    pages.emplace_back(first, FRows.size());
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
  TNotation FNotation;
  std::vector<TRow> FRows;
  int FLabelWidth = 0;
  QSize FSize;

  TTermDrawInfo ConverterDrawInfo() {
    TTermDrawInfo info;
    info.Canvas = &FCanvas;
    info.Notation = FNotation;
    info.StartCross = '[';
    info.EndCross = ']';
    info.LineWidth = 1;
    info.Gap = 2;
    return info;
  }

  void PaintRow(QPainter& Painter, const TRow& Row, int Top) {
    const QRect labelCell(0, Top, FLabelWidth, Row.Height);
    Painter.fillRect(labelCell, LabelBackground);
    Painter.setPen(GridLine);
    Painter.drawLine(0, Top + Row.Height - 1, FSize.width() - 1, Top + Row.Height - 1);
    Painter.drawLine(FLabelWidth - 1, Top, FLabelWidth - 1, Top + Row.Height - 1);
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

std::string Svg(TDerivationTable& Table) {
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
  Table.Paint(painter, 0, Table.RowCount(), 0);
  painter.end();
  return sink.Bytes();
}

// Pages as wide as the table, as high as the highest group of rows; vector graphics in which a
// pixel of the grid is a point of the page, so that page sizes are whole points.
std::string Pdf(TDerivationTable& Table) {
  const auto pages = Table.Pages(PdfPageHeight);
  int pageHeight = 0;
  for (const auto& [first, end] : pages)
    pageHeight = std::max(pageHeight, Table.RowsHeight(first, end));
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
    Table.Paint(painter, pages[page].first, pages[page].second, 0);
  }
  painter.end();
  return sink.Bytes();
}

std::string Png(TDerivationTable& Table, double Scale) {
  if (!(Scale >= MinPngScale && Scale <= MaxPngScale))
    throw std::runtime_error("Der Maßstab eines PNG-Bildes muss zwischen 0.25 und 8 liegen");
  const long long width = std::llround(std::ceil(Table.Size().width() * Scale));
  const long long height = std::llround(std::ceil(Table.Size().height() * Scale));
  if (width * height > MaxPngPixels)
    throw std::runtime_error("Das PNG-Bild wäre mit " + std::to_string(width) + " × " +
                             std::to_string(height) +
                             " Pixeln zu groß; ein kleinerer Maßstab oder PDF hilft");
  QImage image(static_cast<int>(std::max(width, 1LL)), static_cast<int>(std::max(height, 1LL)),
               QImage::Format_Grayscale8);
  if (image.isNull())
    throw std::runtime_error("Nicht genug Speicher für das PNG-Bild");
  image.fill(Qt::white);
  QPainter painter;
  BeginPainting(painter, image);
  painter.scale(Scale, Scale);
  Table.Paint(painter, 0, Table.RowCount(), 0);
  painter.end();
  TByteSink sink;
  // Fast compression: a large picture of few grey levels shrinks well at any level.
  if (!image.save(&sink.Device(), "PNG", 80))
    throw std::runtime_error("Das PNG-Bild kann nicht erzeugt werden");
  return sink.Bytes();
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
  return TDerivationTable(Derivation, Font, Notation).Size();
}

void ExportDerivationPicture(const std::string& FileName, TExportFormat Format,
                             const TDerivation& Derivation, const TPictureSettings& Settings) {
  TDerivationTable table(Derivation, Settings.Font, Settings.Notation);
  switch (Format) {
  case TExportFormat::Svg:
    ReplaceFile(FileName, Svg(table));
    break;
  case TExportFormat::Pdf:
    ReplaceFile(FileName, Pdf(table));
    break;
  case TExportFormat::Png:
    ReplaceFile(FileName, Png(table, Settings.Scale));
    break;
  case TExportFormat::Text:
  case TExportFormat::Latex:
    throw std::logic_error("ExportDerivationPicture: Text und LaTeX sind keine Bilder");
  }
}
