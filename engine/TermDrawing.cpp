// Measuring and drawing a term as nested crosses: every cross an overbar over its contents and a
// stroke at its right end down to the common bottom, a box or an oval around its contents, or the
// parentheses of the text notation; every other character text on one top line.
#include "engine/U_Term.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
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

// Draws C in its slot at (X, Top), the slot filled down to Bottom; returns the slot's width, its
// text width plus 2.
long long DrawText(TCanvas& Canvas, const TDrawWindow& Window, char C, long long X, long long Top,
                   long long Bottom) {
  const long long width = TextWidth(Canvas, C) + 2;
  if (Window.MeetsColumns(X, X + width) && Window.MeetsRows(Top, Bottom)) {
    const TRect cell{ClampToInt(X), ClampToInt(Top), ClampToInt(X + width), ClampToInt(Bottom)};
    Canvas.TextRect(cell, cell.Left, cell.Top, std::string(1, C));
  }
  return width;
}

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
      if (c == FInfo.Crosses.Start) {
        Open();
      } else if (c == FInfo.Crosses.End) {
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

  void Text(char C) { FX += DrawText(FCanvas, FWindow, C, FX, FTextTop, FBottom); }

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

// The layout of boxes and ovals. All text stands on one line; a cross reaches as many steps above
// and below it as it has levels of crosses, itself included, so an outline lies a step outside
// the outlines inside it and each cross is as large as its own contents need. Horizontally a
// cross takes its left pad, its contents and its right pad; its outline's right side stands a
// step before the end of the right pad, like the stroke of an overbar, which leaves a gap before
// the next sibling.
class TEnclosingLayout {
public:
  struct TCross {
    int LeftPad;
    int RightPad;
    int Levels;      // 1 for a cross without crosses inside
    long long Width; // pads and contents
  };

  // MaxDepth crosses open at most, text TextHeight high.
  TEnclosingLayout(const std::string& Term, const TTermDrawInfo& Info, int MaxDepth, int TextHeight)
      : FInfo(Info), FStep(Info.LineWidth + Info.Gap), FMaxDepth(MaxDepth),
        FTextHeight(TextHeight) {
    Lay(Term);
  }

  // The layout of a term not measured yet: its text height and nesting are looked up first, as
  // the pads of an oval depend on its height.
  static TEnclosingLayout Measured(const std::string& Term, const TTermDrawInfo& Info) {
    int open = 0;
    int maxDepth = 0;
    int textHeight = 0;
    for (char c : Term) {
      if (c == Info.Crosses.Start) {
        maxDepth = std::max(maxDepth, ++open);
      } else if (c == Info.Crosses.End) {
        open = std::max(open - 1, 0);
      } else {
        int cx = 0;
        int cy = 0;
        Info.Canvas->TextExtent(std::string(1, c), cx, cy);
        textHeight = std::max(textHeight, cy);
      }
    }
    return TEnclosingLayout(Term, Info, maxDepth, textHeight);
  }

  int MaxDepth() const { return FMaxDepth; }
  long long Width() const { return FWidth; }
  long long Height() const { return FTextHeight + 2LL * FStep * FMaxDepth; }
  int Step() const { return FStep; }
  int TextHeight() const { return FTextHeight; }
  // The crosses in the order of their opening characters.
  const std::vector<TCross>& Crosses() const { return FCrosses; }

  // The height of the outline of a cross of that many levels.
  long long OutlineHeight(int Levels) const { return FTextHeight + 2LL * FStep * Levels; }

private:
  const TTermDrawInfo& FInfo;
  int FStep;
  int FMaxDepth = 0;
  int FTextHeight = 0;
  long long FWidth = 0;
  std::vector<TCross> FCrosses;

  // Room from an oval's outline to its contents, so that text standing there stays inside the
  // round end: the inner edge of the end is a half circle around the middle of the text line.
  int OvalPad(int Levels) const {
    const double radius = OutlineHeight(Levels) / 2.0 - FInfo.LineWidth;
    const double halfText = FTextHeight / 2.0;
    const double reach = std::sqrt(std::max(0.0, radius * radius - halfText * halfText));
    const int indent = static_cast<int>(std::ceil(OutlineHeight(Levels) / 2.0 - reach)) + 1;
    return std::max(FStep, indent);
  }

  // Sizes bottom up: a cross's contents and levels are known at its closing character, and only
  // then its pads.
  void Lay(const std::string& Term) {
    struct TOpen {
      std::size_t Index;
      long long Contents;
      int InnerLevels;
    };
    std::vector<TOpen> open;
    const auto grow = [&](long long Width) {
      (open.empty() ? FWidth : open.back().Contents) += Width;
    };
    const auto close = [&] {
      const TOpen cross = open.back();
      open.pop_back();
      TCross& laid = FCrosses[cross.Index];
      laid.Levels = cross.InnerLevels + 1;
      if (FInfo.Notation == TNotation::Circle) {
        laid.LeftPad = OvalPad(laid.Levels);
        laid.RightPad = laid.LeftPad + FInfo.Gap;
        // An oval narrower than high would be an ellipse, whose ends no longer follow the pads.
        const long long outline =
            laid.LeftPad + cross.Contents + laid.RightPad - FStep + FInfo.LineWidth;
        const long long missing = OutlineHeight(laid.Levels) - outline;
        if (missing > 0) {
          laid.LeftPad += static_cast<int>(missing / 2);
          laid.RightPad += static_cast<int>(missing - missing / 2);
        }
      } else {
        laid.LeftPad = FStep;
        laid.RightPad = FStep;
      }
      laid.Width = laid.LeftPad + cross.Contents + laid.RightPad;
      grow(laid.Width);
      if (!open.empty()) {
        open.back().InnerLevels = std::max(open.back().InnerLevels, laid.Levels);
      }
    };
    for (char c : Term) {
      if (c == FInfo.Crosses.Start) {
        FCrosses.push_back({0, 0, 0, 0});
        open.push_back({FCrosses.size() - 1, 0, 0});
      } else if (c == FInfo.Crosses.End) {
        if (open.empty()) {
          grow(FStep);
        } else {
          close();
        }
      } else {
        grow(TextWidth(*FInfo.Canvas, c) + 2);
      }
    }
    while (!open.empty()) {
      close();
    }
  }
};

// Draws boxes or ovals from their layout, each outline as its opening character is reached, so
// that drawing can stop at the right edge of what is visible.
class TEnclosingPainter {
public:
  TEnclosingPainter(const std::string& Term, const TTermDrawInfo& Info, int X, int Y)
      : FInfo(Info), FCanvas(*Info.Canvas), FWindow(FCanvas.VisibleRect(), Info.LineWidth),
        FLayout(
            Term, Info, Info.MaxDepth,
            static_cast<int>(std::max(0LL, static_cast<long long>(Info.Height) -
                                               2LL * (Info.LineWidth + Info.Gap) * Info.MaxDepth))),
        FX(X), FY(Y) {}

  void Draw(const std::string& Term) {
    FCanvas.SetPenWidth(FInfo.LineWidth);
    const long long textTop = FY + static_cast<long long>(FLayout.Step()) * FInfo.MaxDepth;
    std::size_t next = 0;
    std::vector<const TEnclosingLayout::TCross*> open;
    for (char c : Term) {
      if (FX >= FWindow.Right) {
        break;
      }
      if (c == FInfo.Crosses.Start) {
        const TEnclosingLayout::TCross& cross = FLayout.Crosses()[next++];
        Outline(cross, textTop);
        open.push_back(&cross);
        FX += cross.LeftPad;
      } else if (c == FInfo.Crosses.End) {
        FX += open.empty() ? FLayout.Step() : open.back()->RightPad;
        if (!open.empty()) {
          open.pop_back();
        }
      } else {
        FX += DrawText(FCanvas, FWindow, c, FX, textTop, textTop + FLayout.TextHeight());
      }
    }
  }

private:
  const TTermDrawInfo& FInfo;
  TCanvas& FCanvas;
  TDrawWindow FWindow;
  TEnclosingLayout FLayout;
  long long FX;
  long long FY;

  void Outline(const TEnclosingLayout::TCross& Cross, long long TextTop) {
    const long long top = TextTop - static_cast<long long>(FLayout.Step()) * Cross.Levels;
    const long long bottom = top + FLayout.OutlineHeight(Cross.Levels);
    const long long right = FX + Cross.Width - FLayout.Step() + FInfo.LineWidth;
    if (!FWindow.MeetsColumns(FX, right) || !FWindow.MeetsRows(top, bottom) || right <= FX ||
        bottom <= top) {
      return;
    }
    const TRect rect{ClampToInt(FX), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
    if (FInfo.Notation == TNotation::Circle) {
      FCanvas.Oval(rect);
      return;
    }
    const int inner = FInfo.LineWidth;
    FCanvas.Line(rect.Left, rect.Top, rect.Right, rect.Top);
    FCanvas.Line(rect.Left, rect.Bottom - inner, rect.Right, rect.Bottom - inner);
    FCanvas.Line(rect.Left, rect.Top, rect.Left, rect.Bottom);
    FCanvas.Line(rect.Right - inner, rect.Top, rect.Right - inner, rect.Bottom);
  }
};

char ParensCharacter(char C, const TTermDrawInfo& Info) {
  return C == Info.Crosses.Start ? '(' : C == Info.Crosses.End ? ')' : C;
}

void MeasureParens(const std::string& Term, TTermDrawInfo& Info) {
  long long width = 0;
  int height = 0;
  for (char c : Term) {
    int cx = 0;
    int cy = 0;
    Info.Canvas->TextExtent(std::string(1, ParensCharacter(c, Info)), cx, cy);
    width += cx + 2;
    height = std::max(height, cy);
  }
  Info.Width = ClampToInt(width);
  Info.Height = height;
}

void DrawParens(const std::string& Term, const TTermDrawInfo& Info, int X, int Y) {
  TCanvas& canvas = *Info.Canvas;
  const TDrawWindow window(canvas.VisibleRect(), Info.LineWidth);
  long long x = X;
  for (char c : Term) {
    if (x >= window.Right) {
      break;
    }
    x += DrawText(canvas, window, ParensCharacter(c, Info), x, Y,
                  static_cast<long long>(Y) + Info.Height);
  }
}

// Opening minus closing cross characters, and the greatest value on the way.
void CountDepth(const std::string& Term, TTermDrawInfo& Info) {
  Info.MaxDepth = 0;
  Info.Depth = 0;
  for (char c : Term) {
    if (c == Info.Crosses.Start) {
      Info.MaxDepth = std::max(Info.MaxDepth, ++Info.Depth);
    } else if (c == Info.Crosses.End) {
      --Info.Depth;
    }
  }
}

void MeasureOverbars(const std::string& Term, TTermDrawInfo& Info) {
  const long long step = Info.LineWidth + Info.Gap;
  long long width = 0;
  int height = 0;
  for (char c : Term) {
    if (c == Info.Crosses.End && c != Info.Crosses.Start) {
      width += step;
    } else if (c != Info.Crosses.Start) {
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

} // namespace

TRect TCanvas::VisibleRect() const {
  constexpr int Far = std::numeric_limits<int>::max() / 2;
  return {-Far, -Far, Far, Far};
}

void MeasureTerm(const std::string& Term, TTermDrawInfo& Info) {
  CountDepth(Term, Info);
  switch (Info.Notation) {
  case TNotation::Overbar:
    MeasureOverbars(Term, Info);
    break;
  case TNotation::Parens:
    MeasureParens(Term, Info);
    break;
  case TNotation::Box:
  case TNotation::Circle: {
    const TEnclosingLayout layout = TEnclosingLayout::Measured(Term, Info);
    Info.MaxDepth = layout.MaxDepth();
    Info.Width = ClampToInt(layout.Width());
    Info.Height = ClampToInt(layout.Height());
    break;
  }
  }
}

void DrawTerm(const std::string& Term, const TTermDrawInfo& Info, int X, int Y) {
  switch (Info.Notation) {
  case TNotation::Overbar:
    TTermPainter(Info, X, Y).Draw(Term);
    break;
  case TNotation::Parens:
    DrawParens(Term, Info, X, Y);
    break;
  case TNotation::Box:
  case TNotation::Circle:
    TEnclosingPainter(Term, Info, X, Y).Draw(Term);
    break;
  }
}

const char* NotationName(TNotation Notation) {
  switch (Notation) {
  case TNotation::Overbar:
    return "overbar";
  case TNotation::Box:
    return "box";
  case TNotation::Circle:
    return "circle";
  case TNotation::Parens:
    return "parens";
  }
  return "overbar";
}

bool NotationNamed(std::string_view Name, TNotation& Notation) {
  for (TNotation notation : Notations) {
    if (Name == NotationName(notation)) {
      Notation = notation;
      return true;
    }
  }
  return false;
}

std::string ParensText(const std::string& Term, TCrosses Crosses) {
  std::string text = Term;
  for (char& c : text) {
    if (c == Crosses.Start) {
      c = '(';
    } else if (c == Crosses.End) {
      c = ')';
    } else if (c == '(' || c == ')') {
      throw std::runtime_error(std::string("Der Term enthält \"") + c +
                               "\" als Variable; in der Klammerschreibweise ließe er sich nicht "
                               "wieder lesen");
    }
  }
  return text;
}
