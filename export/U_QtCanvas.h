#pragma once
// TQtCanvas: the engine's drawing surface over a QFont for measuring and a QPainter for drawing.
//
// A canvas lives as long as the widget or picture it belongs to; it measures at any time and
// draws only between Begin and End, while a painter is active.
#include "engine/U_Term.h"

#include <QFont>
#include <QRect>

#include <array>
#include <optional>

class QPainter;

class TQtCanvas : public TCanvas {
public:
  explicit TQtCanvas(const QFont& Font = QFont());

  // The font text is measured and drawn in; a drawing painter gets it too.
  void SetFont(const QFont& Font);

  // Whether a character is clipped to its slot (the default). A character's ink may reach a pixel
  // beyond its advance; the grid cuts it off, while an exported SVG or PDF leaves it, as clipping
  // every character there costs a state change and a clip path each. Only a character whose ink
  // comes near the edge of its slot is clipped: for the others a clip changes no pixel and would
  // double the time of drawing a long term.
  void SetClipsText(bool ClipsText) { FClipsText = ClipsText; }

  // Draw on Painter until End; the painter's pen colour and brush are the caller's.
  void Begin(QPainter& Painter);
  void End();

  void TextExtent(const std::string& Text, int& Width, int& Height) override;
  void TextRect(const TRect& Rect, int X, int Y, const std::string& Text) override;
  void SetPenWidth(int Width) override;
  void Line(int X0, int Y0, int X1, int Y1) override;
  void Oval(const TRect& Rect) override;
  TBrushStyle BrushStyle() const override;
  TRect VisibleRect() const override;

private:
  struct TExtent {
    int Width;
    int Height;
    QRect Ink; // around the pen position on the baseline
  };

  QFont FFont;
  QPainter* FPainter = nullptr;
  bool FClipsText = true;
  // Terms are measured one character at a time, again and again; the extent of every byte is
  // asked of the font once.
  std::array<std::optional<TExtent>, 256> FCharExtents;

  QPainter& Painter() const;
  const TExtent& CharExtent(char C);
  bool InkFits(const TRect& Rect, int X, int Y, const std::string& Text);
};
