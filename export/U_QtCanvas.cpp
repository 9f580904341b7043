#include "export/U_QtCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

TQtCanvas::TQtCanvas(const QFont& Font) : FFont(Font) {}

void TQtCanvas::SetFont(const QFont& Font) {
  if (Font != FFont) {
    FFont = Font;
    FCharExtents.fill(std::nullopt);
  }
  if (FPainter) {
    FPainter->setFont(FFont);
  }
}

void TQtCanvas::Begin(QPainter& Painter) {
  FPainter = &Painter;
  FPainter->setFont(FFont);
}

void TQtCanvas::End() {
  FPainter = nullptr;
}

QPainter& TQtCanvas::Painter() const {
  if (!FPainter) {
    throw std::logic_error("TQtCanvas: Zeichnen ohne aktiven QPainter");
  }
  return *FPainter;
}

const TQtCanvas::TExtent& TQtCanvas::CharExtent(char C) {
  std::optional<TExtent>& cached = FCharExtents[static_cast<unsigned char>(C)];
  if (!cached) {
    const QFontMetrics metrics(FFont);
    const QChar character = QChar::fromLatin1(C);
    cached = TExtent{metrics.horizontalAdvance(character), metrics.height(),
                     metrics.boundingRect(character)};
  }
  return *cached;
}

void TQtCanvas::TextExtent(const std::string& Text, int& Width, int& Height) {
  if (Text.size() == 1) {
    const TExtent& extent = CharExtent(Text[0]);
    Width = extent.Width;
    Height = extent.Height;
    return;
  }
  const QFontMetrics metrics(FFont);
  Width = metrics.horizontalAdvance(QString::fromLatin1(Text));
  Height = metrics.height();
}

// Whether the ink of a single character written at (X, Y) stays inside Rect by more than a pixel
// of the device on every side: a pixel that the slot's edge cuts gets only part of its ink when
// clipped, and a picture drawn smaller than the grid has pixels of several of its units.
bool TQtCanvas::InkFits(const TRect& Rect, int X, int Y, const std::string& Text) {
  if (Text.size() != 1)
    return false;
  const QTransform& transform = Painter().transform();
  const double scale = std::min(std::abs(transform.m11()), std::abs(transform.m22()));
  if (!(scale > 0) || transform.isRotating())
    return false;
  const int margin = 1 + static_cast<int>(std::ceil(1 / scale));
  const QRect ink = CharExtent(Text[0])
                        .Ink.translated(X, Y + QFontMetrics(FFont).ascent())
                        .adjusted(-margin, -margin, margin, margin);
  return ink.left() >= Rect.Left && ink.right() < Rect.Right && ink.top() >= Rect.Top &&
         ink.bottom() < Rect.Bottom;
}

void TQtCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
  QPainter& painter = Painter();
  const QRect area(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  if (painter.brush().style() != Qt::NoBrush) {
    painter.fillRect(area, painter.brush());
  }
  const QPoint baseline(X, Y + QFontMetrics(FFont).ascent());
  if (!FClipsText || InkFits(Rect, X, Y, Text)) {
    painter.drawText(baseline, QString::fromLatin1(Text));
    return;
  }
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  painter.drawText(baseline, QString::fromLatin1(Text));
  painter.restore();
}

void TQtCanvas::SetPenWidth(int Width) {
  QPainter& painter = Painter();
  QPen pen = painter.pen();
  pen.setWidth(Width);
  painter.setPen(pen);
}

// Qt draws both end points of a line; the engine's lines leave the end point out, so the line
// ends one pixel earlier along its longer axis.
void TQtCanvas::Line(int X0, int Y0, int X1, int Y1) {
  const int dx = X1 - X0;
  const int dy = Y1 - Y0;
  const int length = std::max(std::abs(dx), std::abs(dy));
  if (length == 0) {
    return;
  }
  const int endX = X0 + static_cast<int>(std::lround(dx * (length - 1.0) / length));
  const int endY = Y0 + static_cast<int>(std::lround(dy * (length - 1.0) / length));
  Painter().drawLine(X0, Y0, endX, endY);
}

// The outline runs along the middle of the rectangle's edge pixels, as a line does; smoothed
// where the picture has grey levels, on whole pixels in a picture of one bit per pixel.
void TQtCanvas::Oval(const TRect& Rect) {
  QPainter& painter = Painter();
  const bool smooth = painter.device()->depth() > 1;
  const double inset = smooth ? 0.5 : 0;
  const QRectF outline(Rect.Left + inset, Rect.Top + inset, Rect.Right - Rect.Left - 1.0,
                       Rect.Bottom - Rect.Top - 1.0);
  const double radius = std::min(outline.width(), outline.height()) / 2;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  painter.drawRoundedRect(outline, radius, radius);
  painter.restore();
}

TBrushStyle TQtCanvas::BrushStyle() const {
  return Painter().brush().style() == Qt::NoBrush ? TBrushStyle::Clear : TBrushStyle::Solid;
}

TRect TQtCanvas::VisibleRect() const {
  const QPainter& painter = Painter();
  const QPaintDevice* device = painter.device();
  // The painter's own transform, not the device transform: a widget paints into its window's
  // backing store, and the device transform adds the widget's place in the window, which would
  // count the widget's bottom and right parts as hidden (a grid's lower rows never drawn).
  QRectF visible =
      painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
  if (painter.hasClipping()) {
    visible &= painter.clipBoundingRect();
  }
  return {static_cast<int>(std::floor(visible.left())), static_cast<int>(std::floor(visible.top())),
          static_cast<int>(std::ceil(visible.right())),
          static_cast<int>(std::ceil(visible.bottom()))};
}
