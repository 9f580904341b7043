// Measuring and drawing a term as nested crosses: every cross an overbar over its contents and a
// stroke at its right end down to the common bottom, every other character text on one top line.
#include "U_Term.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr long long IntMax = std::numeric_limits<int>::max();

int ClampToInt(long long Value) {
  return static_cast<int>(std::clamp<long long>(Value, -IntMax, IntMax));
}

int TextWidth(TCanvas& Canvas, char C) {
  int width = 0;
  int height = 0;
  Canvas.TextExtent(std::string(1, C), width, height);
  return width;
}

// Where DrawTerm may put pixels: the canvas's visible part, widened by the pen width so that a
// thick line just outside still gets drawn where it reaches in.
struct TDrawWindow {
  long long Left;
  long long Top;
  long long Right;
  long long Bottom;

  TDrawWindow(const TRect& Visible, int LineWidth)
      : Left(static_cast<long long>(Visible.Left) - std::max(LineWidth, 1)),
        Top(static_cast<long long>(Visible.Top) - std::max(LineWidth, 1)),
        Right(static_cast<long long>(Visible.Right) + std::max(LineWidth, 1)),
        Bottom(static_cast<long long>(Visible.Bottom) + std::max(LineWidth, 1)) {}

  bool MeetsColumns(long long X0, long long X1) const { return X0 < Right && X1 > Left; }
  bool MeetsRows(long long Y0, long long Y1) const { return Y0 < Bottom && Y1 > Top; }
};

// Draws the term in one pass. The overbar of a nesting level is drawn as one line per cross
// instead of one per character slot: the pixels are the same, but a deep term then costs one
// line per visible cross rather than one per character and level.
class TTermPainter {
public:
  TTermPainter(const TTermDrawInfo& Info, int X, int Y)
      : FInfo(Info), FCanvas(*Info.Canvas), FWindow(FCanvas.VisibleRect(), Info.LineWidth),
        FStep(Info.LineWidth + Info.Gap), FY(Y), FX(X),
        FTextTop(static_cast<long long>(Y) + static_cast<long long>(FStep) * Info.MaxDepth),
        FBottom(static_cast<long long>(Y) + Info.Height) {}

  void Draw(const std::string& Term) {
    FCanvas.SetPenWidth(FInfo.LineWidth);
    for (char c : Term) {
      if (FX >= FWindow.Right) {
        break; // nothing further right can show; the open overbars are finished below
      }
      if (c == FInfo.StartCross) {
        Open();
      } else if (c == FInfo.EndCross) {
        Close();
      } else {
        Text(c);
      }
    }
    while (FOpen > 0) {
      --FOpen;
      FinishOverbar(FOpen);
    }
  }

private:
  const TTermDrawInfo& FInfo;
  TCanvas& FCanvas;
  TDrawWindow FWindow;
  int FStep;
  long long FY;
  long long FX;
  long long FTextTop;
  long long FBottom;
  int FOpen = 0;                     // crosses open so far; negative after a surplus closing
  std::vector<long long> FBarStarts; // per level: where its current overbar began

  long long LevelY(int Level) const { return FY + static_cast<long long>(Level) * FStep; }

  void Open() {
    if (FOpen >= 0) {
      if (FBarStarts.size() <= static_cast<std::size_t>(FOpen)) {
        FBarStarts.resize(FOpen + 1);
      }
      FBarStarts[FOpen] = FX;
    }
    ++FOpen;
  }

  void Close() {
    --FOpen;
    if (FOpen >= 0) {
      FinishOverbar(FOpen);
    }
    Stroke(FX, LevelY(FOpen));
    FX += FStep;
  }

  void Text(char C) {
    const long long width = TextWidth(FCanvas, C) + 2;
    if (FWindow.MeetsColumns(FX, FX + width) && FWindow.MeetsRows(FTextTop, FBottom)) {
      const TRect cell{ClampToInt(FX), ClampToInt(FTextTop), ClampToInt(FX + width),
                       ClampToInt(FBottom)};
      FCanvas.TextRect(cell, cell.Left, cell.Top, std::string(1, C));
    }
    FX += width;
  }

  void FinishOverbar(int Level) {
    const long long y = LevelY(Level);
    const long long x0 = std::max(FBarStarts[Level], FWindow.Left);
    const long long x1 = std::min(FX, FWindow.Right);
    if (x0 < x1 && FWindow.MeetsRows(y, y + 1)) {
      FCanvas.Line(ClampToInt(x0), ClampToInt(y), ClampToInt(x1), ClampToInt(y));
    }
  }

  void Stroke(long long X, long long Top) {
    const long long y0 = std::max(Top, FWindow.Top);
    const long long y1 = std::min(FBottom, FWindow.Bottom);
    if (y0 < y1 && FWindow.MeetsColumns(X, X + 1)) {
      FCanvas.Line(ClampToInt(X), ClampToInt(y0), ClampToInt(X), ClampToInt(y1));
    }
  }
};

} // namespace

TRect TCanvas::VisibleRect() const {
  constexpr int Far = std::numeric_limits<int>::max() / 2;
  return {-Far, -Far, Far, Far};
}

void MeasureTerm(const std::string& Term, TTermDrawInfo& Info) {
  const long long step = Info.LineWidth + Info.Gap;
  long long width = 0;
  int height = 0;
  Info.MaxDepth = 0;
  Info.Depth = 0;
  for (char c : Term) {
    if (c == Info.StartCross) {
      ++Info.Depth;
      Info.MaxDepth = std::max(Info.MaxDepth, Info.Depth);
    } else if (c == Info.EndCross) {
      --Info.Depth;
      width += step;
    } else {
      int cx = 0;
      int cy = 0;
      Info.Canvas->TextExtent(std::string(1, c), cx, cy);
      width += cx + 2;
      height = std::max(height, cy);
    }
  }
  Info.Width = ClampToInt(width);
  Info.Height = ClampToInt(height + step * Info.MaxDepth);
}

void DrawTerm(const std::string& Term, const TTermDrawInfo& Info, int X, int Y) {
  TTermPainter(Info, X, Y).Draw(Term);
}
