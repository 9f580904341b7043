// Measuring and drawing terms, checked on a canvas that records every call and turns lines into
// the pixels the "start point drawn, end point not" rule gives them.
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using TPixels = std::set<std::pair<int, int>>;

// One recorded TextRect call. Tests compare whole vectors of these, so the order of the text calls
// counts as well as their positions.
struct TTextCall {
  char Character;
  int X;
  int Y;
  TRect Rect;
};

// Needed by the TTextCall comparison below, so it has to be declared before it.
bool operator==(const TRect& A, const TRect& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

bool operator==(const TTextCall& A, const TTextCall& B) {
  return A.Character == B.Character && A.X == B.X && A.Y == B.Y && A.Rect == B.Rect;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const TTextCall& Call, std::ostream* Out) {
  *Out << "'" << Call.Character << "' at (" << Call.X << ", " << Call.Y << ") in ("
       << Call.Rect.Left << ", " << Call.Rect.Top << ", " << Call.Rect.Right << ", "
       << Call.Rect.Bottom << ")";
}

// Character sizes of the fake font: every character its own width and height, so that a slot
// taken from the wrong character shows up.
struct TGlyph {
  int Width;
  int Height;
};

const std::map<char, TGlyph> Glyphs = {{'a', {5, 10}}, {'b', {7, 12}}, {' ', {3, 11}}};

// A character missing from the table gets 6 by 11. If a bracket were measured as text, it would
// add a slot of 8 instead of the 3 that a closing cross takes, and the width checks would fail.
TGlyph GlyphOf(char C) {
  const auto found = Glyphs.find(C);
  return found != Glyphs.end() ? found->second : TGlyph{6, 11};
}

// Slot width of a text character: its text width plus 2.
int Slot(char C) {
  // 'a' gives 5 + 2 = 7, 'b' gives 9 and a blank 5. The expected widths and positions in the tests
  // are built from these numbers.
  return GlyphOf(C).Width + 2;
}

class TRecordingCanvas : public TCanvas {
public:
  // Only pixels inside PixelWindow are kept, so that huge terms stay cheap to record.
  TRect PixelWindow{-1000, -1000, 1000, 1000};
  TRect Visible = TCanvas::VisibleRect();
  // While this is false, VisibleRect answers with the base class's rectangle and Visible is
  // ignored.
  bool UseVisible = false;

  TPixels Pixels;
  std::vector<TTextCall> Texts;
  std::vector<int> PenWidths;
  std::vector<TRect> Ovals;
  int LineCalls = 0;
  int TextExtentCalls = 0;

  void TextExtent(const std::string& Text, int& Width, int& Height) override {
    ++TextExtentCalls;
    Width = 0;
    Height = 0;
    // Widths add up and the tallest character decides the height: "ab" measures 12 by 12, and an
    // empty text 0 by 0.
    for (char c : Text) {
      Width += GlyphOf(c).Width;
      Height = std::max(Height, GlyphOf(c).Height);
    }
  }

  void TextRect(const TRect& Rect, int X, int Y, const std::string& Text) override {
    // A fatal assertion returns from this function, so a text of another length is reported and
    // not recorded, and Text[0] below always exists.
    ASSERT_EQ(Text.size(), 1u);
    Texts.push_back({Text[0], X, Y, Rect});
  }

  void SetPenWidth(int Width) override { PenWidths.push_back(Width); }

  void Line(int X0, int Y0, int X1, int Y1) override {
    // Counted before any clipping to PixelWindow, so lines that leave no recorded pixel still show
    // up as drawing cost.
    ++LineCalls;
    ASSERT_TRUE(X0 == X1 || Y0 == Y1) << "the drawing uses only straight lines";
    // A line whose two ends coincide takes this branch and adds no pixel, because its end point is
    // not drawn.
    if (X0 == X1) {
      AddRun(X0, Y0, Y1, false);
    } else {
      AddRun(Y0, X0, X1, true);
    }
  }

  void Oval(const TRect& Rect) override { Ovals.push_back(Rect); }

  TBrushStyle BrushStyle() const override { return TBrushStyle::Solid; }

  TRect VisibleRect() const override { return UseVisible ? Visible : TCanvas::VisibleRect(); }

private:
  // A run along one axis from From (drawn) towards To (not drawn).
  void AddRun(int Fixed, int From, int To, bool Horizontal) {
    const int crossLow = Horizontal ? PixelWindow.Top : PixelWindow.Left;
    const int crossHigh = Horizontal ? PixelWindow.Bottom : PixelWindow.Right;
    // The window is half-open, like the lines: with Left 20 and Right 140, columns 20 to 139 are
    // kept.
    if (Fixed < crossLow || Fixed >= crossHigh) {
      return;
    }
    const int low = Horizontal ? PixelWindow.Left : PixelWindow.Top;
    const int high = Horizontal ? PixelWindow.Right : PixelWindow.Bottom;
    // When From equals To the step is -1, but the loop below ends before its first pass.
    const int step = To > From ? 1 : -1;
    for (int v = From; v != To; v += step) {
      // Stops once the run has left the window on the far side, forwards at high or backwards
      // below low, so the rest of a very long line costs nothing.
      if ((step > 0 && v >= high) || (step < 0 && v < low)) {
        break;
      }
      // Skips the part before the run enters the window; that part is still walked through pixel
      // by pixel.
      if (v >= low && v < high) {
        // Pixels are stored as (x, y), so the running coordinate comes first for a horizontal run
        // and second for a vertical one.
        Horizontal ? Pixels.insert({v, Fixed}) : Pixels.insert({Fixed, v});
      }
    }
  }
};

// Pixels of lines written in the same convention as the drawing: (X0, Y0) drawn, (X1, Y1) not.
struct TLine {
  int X0, Y0, X1, Y1;
};

// Expected lines go through the same canvas code as the real drawing, so both sides follow one
// end-point rule. The default PixelWindow applies here, so expected lines should stay within -1000
// to 999.
TPixels PixelsOf(const std::vector<TLine>& Lines) {
  TRecordingCanvas canvas;
  for (const TLine& line : Lines) {
    canvas.Line(line.X0, line.Y0, line.X1, line.Y1);
  }
  return canvas.Pixels;
}

TTermDrawInfo MakeInfo(TCanvas& Canvas, TCrosses Crosses = {}) {
  TTermDrawInfo info;
  info.Canvas = &Canvas;
  info.Crosses.Start = Crosses.Start;
  info.Crosses.End = Crosses.End;
  return info;
}

TEST(TermDrawing, WorkedExampleMeasures) {
  TRecordingCanvas canvas;
  TTermDrawInfo info = MakeInfo(canvas);
  MeasureTerm("[[a]b]", info);
  const int wa = Slot('a');
  const int wb = Slot('b');
  // Each closing cross takes a slot of 3 after its content: 7 + 3 + 9 + 3 = 22.
  EXPECT_EQ(info.Width, wa + 3 + wb + 3);
  // The taller character plus 3 for each of the two levels: 12 + 6 = 18.
  EXPECT_EQ(info.Height, std::max(GlyphOf('a').Height, GlyphOf('b').Height) + 6);
  EXPECT_EQ(info.MaxDepth, 2);
  // Depth is what remains open at the end, so a balanced term gives 0.
  EXPECT_EQ(info.Depth, 0);
}

TEST(TermDrawing, WorkedExampleDrawsBarsStrokesAndText) {
  TRecordingCanvas canvas;
  TTermDrawInfo info = MakeInfo(canvas);
  MeasureTerm("[[a]b]", info);
  DrawTerm("[[a]b]", info, 0, 0);

  const int wa = Slot('a');
  const int wb = Slot('b');
  const int bottom = info.Height;
  // The corners show the end-point rule: the outer bar covers x 0 to 18, and the pixel at (19, 0)
  // comes from the outer stroke, which runs down to y 17.
  const TPixels expected = PixelsOf({
      {0, 0, wa + 3 + wb, 0},                // outer overbar over a, the inner closing slot and b
      {0, 3, wa, 3},                         // inner overbar over a only
      {wa, 3, wa, bottom},                   // inner stroke from its own level down
      {wa + 3 + wb, 0, wa + 3 + wb, bottom}, // outer stroke from the top
  });
  EXPECT_EQ(canvas.Pixels, expected);
  // Both texts start at y 6, two levels of 3, although b lies under one bar only: the tops share
  // the line set by the deepest level, and the rectangles reach down to the bottom at 18.
  const std::vector<TTextCall> texts = {
      {'a', 0, 6, {0, 6, wa, bottom}},
      {'b', wa + 3, 6, {wa + 3, 6, wa + 3 + wb, bottom}},
  };
  EXPECT_EQ(canvas.Texts, texts);
  EXPECT_EQ(canvas.PenWidths, std::vector<int>{1});
}

TEST(TermDrawing, DrawingAtAnOffsetMovesEveryPixel) {
  TRecordingCanvas atOrigin;
  TRecordingCanvas moved;
  TTermDrawInfo info = MakeInfo(atOrigin);
  MeasureTerm("[[a]b][a]", info);
  DrawTerm("[[a]b][a]", info, 0, 0);
  // The measurement is reused on a second canvas, so it must not depend on the canvas that a
  // drawing goes to.
  info.Canvas = &moved;
  DrawTerm("[[a]b][a]", info, 7, 5);

  TPixels shifted;
  for (const auto& [x, y] : atOrigin.Pixels) {
    shifted.insert({x + 7, y + 5});
  }
  EXPECT_EQ(moved.Pixels, shifted);
  // Fatal, because the loop below indexes both vectors with the same counter.
  ASSERT_EQ(moved.Texts.size(), atOrigin.Texts.size());
  for (std::size_t i = 0; i < moved.Texts.size(); ++i) {
    EXPECT_EQ(moved.Texts[i].X, atOrigin.Texts[i].X + 7);
    EXPECT_EQ(moved.Texts[i].Y, atOrigin.Texts[i].Y + 5);
  }
}

struct TDrawCase {
  std::string Name;
  std::string Term;
  TCrosses Crosses;
  int Width;
  int Height;
  int MaxDepth;
  int Depth;
  std::vector<TLine> Lines;
  std::vector<TTextCall> Texts;
};

void PrintTo(const TDrawCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class TermDrawingCases : public testing::TestWithParam<TDrawCase> {};

TEST_P(TermDrawingCases, MeasuresAndDraws) {
  const TDrawCase& c = GetParam();
  TRecordingCanvas canvas;
  TTermDrawInfo info = MakeInfo(canvas, c.Crosses);
  info.Width = info.Height = info.MaxDepth = info.Depth = 99; // measuring starts from nothing
  MeasureTerm(c.Term, info);
  EXPECT_EQ(info.Width, c.Width);
  EXPECT_EQ(info.Height, c.Height);
  EXPECT_EQ(info.MaxDepth, c.MaxDepth);
  EXPECT_EQ(info.Depth, c.Depth);

  const TTermDrawInfo before = info;
  DrawTerm(c.Term, info, 0, 0);
  EXPECT_EQ(canvas.Pixels, PixelsOf(c.Lines));
  EXPECT_EQ(canvas.Texts, c.Texts);
  EXPECT_EQ(info.Width, before.Width) << "drawing changes no field";
  EXPECT_EQ(info.Height, before.Height);
}

// These are computed at run time from Glyphs, so they must stay below it in this file. Their
// values are 7, 9, 10 and 12.
const int wa = Slot('a');
const int wb = Slot('b');
const int ha = GlyphOf('a').Height;
const int hb = GlyphOf('b').Height;

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TermDrawingCases,
    testing::Values(
        TDrawCase{"Empty", "", {'[', ']'}, 0, 0, 0, 0, {}, {}},
        TDrawCase{"NoCrosses_TopsOnOneLineFilledToBottom",
                  "ab",
                  '[',
                  ']',
                  wa + wb,
                  std::max(ha, hb),
                  0,
                  0,
                  {},
                  {{'a', 0, 0, {0, 0, wa, hb}}, {'b', wa, 0, {wa, 0, wa + wb, hb}}}},
        TDrawCase{"EmptyCross_BareStroke", "[]", {'[', ']'}, 3, 3, 1, 0, {{0, 0, 0, 3}}, {}},
        TDrawCase{"Unclosed_BarWithoutStroke",
                  "[a",
                  '[',
                  ']',
                  wa,
                  ha + 3,
                  1,
                  1,
                  {{0, 0, wa, 0}},
                  {{'a', 0, 3, {0, 3, wa, ha + 3}}}},
        TDrawCase{"ClosedFirst_StrokeStartsAboveTop",
                  "]a[",
                  '[',
                  ']',
                  3 + wa,
                  ha,
                  0,
                  0,
                  {{0, -3, 0, ha}},
                  {{'a', 3, 0, {3, 0, 3 + wa, ha}}}},
        TDrawCase{"SameCharacterForBothEnds_EveryOneOpens",
                  "|a|",
                  '|',
                  '|',
                  wa,
                  ha + 6,
                  2,
                  2,
                  {{0, 0, wa, 0}},
                  {{'a', 0, 6, {0, 6, wa, ha + 6}}}},
        TDrawCase{
            "SiblingCrosses_SeparateBars",
            "[a][b]",
            '[',
            ']',
            wa + 3 + wb + 3,
            hb + 3,
            1,
            0,
            {{0, 0, wa, 0},
             {wa, 0, wa, hb + 3},
             {wa + 3, 0, wa + 3 + wb, 0},
             {wa + 3 + wb, 0, wa + 3 + wb, hb + 3}},
            {{'a', 0, 3, {0, 3, wa, hb + 3}}, {'b', wa + 3, 3, {wa + 3, 3, wa + 3 + wb, hb + 3}}}},
        TDrawCase{
            "DisplayedEmptyCross_BarOverTwoSpaces",
            "[  ]",
            '[',
            ']',
            2 * Slot(' ') + 3,
            GlyphOf(' ').Height + 3,
            1,
            0,
            {{0, 0, 2 * Slot(' '), 0}, {2 * Slot(' '), 0, 2 * Slot(' '), GlyphOf(' ').Height + 3}},
            {{' ', 0, 3, {0, 3, Slot(' '), GlyphOf(' ').Height + 3}},
             {' ', Slot(' '), 3, {Slot(' '), 3, 2 * Slot(' '), GlyphOf(' ').Height + 3}}}}),
    [](const testing::TestParamInfo<TDrawCase>& Info) { return Info.param.Name; });

TEST(TermDrawing, WiderPenWidensTheStepAndIsSet) {
  TRecordingCanvas canvas;
  TTermDrawInfo info = MakeInfo(canvas);
  // Pen width and gap must be set before measuring, since they decide the step: 2 + 3 = 5 per
  // level, so two levels add 10 to the width and to the height.
  info.LineWidth = 2;
  info.Gap = 3;
  MeasureTerm("[[a]]", info);
  EXPECT_EQ(info.Width, wa + 10);
  EXPECT_EQ(info.Height, ha + 10);
  DrawTerm("[[a]]", info, 0, 0);
  EXPECT_EQ(canvas.PenWidths, std::vector<int>{2});
  ASSERT_EQ(canvas.Texts.size(), 1u);
  EXPECT_EQ(canvas.Texts[0].Y, 10);
}

// The same term drawn once on a canvas that shows everything and once on one that shows only a
// window of it: inside the window the pixels and texts must agree.
struct TCullingCase {
  std::string Name;
  std::string Term;
  TRect Window;
};

void PrintTo(const TCullingCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class TermDrawingCulling : public testing::TestWithParam<std::tuple<TCullingCase, TNotation>> {};

// Rectangles as tuples, which the standard library compares.
std::vector<std::tuple<int, int, int, int>> Corners(const std::vector<TRect>& Rects) {
  std::vector<std::tuple<int, int, int, int>> corners;
  for (const TRect& rect : Rects)
    corners.emplace_back(rect.Left, rect.Top, rect.Right, rect.Bottom);
  return corners;
}

bool Meets(const TRect& A, const TRect& B) {
  return A.Left < B.Right && A.Right > B.Left && A.Top < B.Bottom && A.Bottom > B.Top;
}

TEST_P(TermDrawingCulling, VisiblePartMatchesFullDrawing) {
  const TCullingCase& c = std::get<0>(GetParam());
  TRecordingCanvas full;
  full.PixelWindow = c.Window;
  TRecordingCanvas windowed;
  windowed.PixelWindow = c.Window;
  windowed.Visible = c.Window;
  windowed.UseVisible = true;

  TTermDrawInfo info = MakeInfo(full);
  info.Notation = std::get<1>(GetParam());
  MeasureTerm(c.Term, info);
  DrawTerm(c.Term, info, 0, 0);
  info.Canvas = &windowed;
  DrawTerm(c.Term, info, 0, 0);

  EXPECT_EQ(windowed.Pixels, full.Pixels);
  // The windows are chosen for the drawings of nested crosses; the parentheses stand on one
  // line of text, which some of them do not reach.
  if (std::get<1>(GetParam()) != TNotation::Parens) {
    EXPECT_FALSE(windowed.Pixels.empty() && windowed.Ovals.empty())
        << "the window shows part of the term";
  }
  // What lies just outside may be drawn, as a thick pen reaches in.
  const TRect near{c.Window.Left - 1, c.Window.Top - 1, c.Window.Right + 1, c.Window.Bottom + 1};
  std::vector<TRect> visibleOvals;
  std::copy_if(full.Ovals.begin(), full.Ovals.end(), std::back_inserter(visibleOvals),
               [&](const TRect& Oval) { return Meets(Oval, near); });
  EXPECT_EQ(Corners(windowed.Ovals), Corners(visibleOvals));
  auto meetsWindow = [&](const TTextCall& t) { return Meets(t.Rect, near); };
  std::vector<TTextCall> visibleTexts;
  std::copy_if(full.Texts.begin(), full.Texts.end(), std::back_inserter(visibleTexts), meetsWindow);
  EXPECT_EQ(windowed.Texts, visibleTexts);
}

// Nested(2, "a") gives "[[a]]"; a depth of 0 returns Core unchanged.
std::string Nested(int Depth, const std::string& Core) {
  return std::string(Depth, '[') + Core + std::string(Depth, ']');
}

std::string Repeated(const std::string& Piece, int Count) {
  std::string result;
  for (int i = 0; i < Count; ++i) {
    result += Piece;
  }
  return result;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TermDrawingCulling,
    testing::Combine(
        testing::Values(
            TCullingCase{"DeepTermMiddleLevels", Nested(150, "ab"), {20, 200, 140, 260}},
            TCullingCase{"DeepTermRightEdge", Nested(150, "ab") + "a", {440, 0, 480, 500}},
            TCullingCase{"LongTermMiddle", Repeated("[a][[b]a]", 300), {3000, 0, 3100, 40}},
            TCullingCase{"LongTermStartingLeftOfOrigin", Repeated("[ab]", 300), {-50, -5, 60, 30}},
            TCullingCase{"WindowCutsStrokesAndBars", Nested(40, "[a]b[[a]]"), {100, 50, 180, 110}}),
        testing::ValuesIn(Notations)),
    [](const testing::TestParamInfo<std::tuple<TCullingCase, TNotation>>& Info) {
      const TNotation notation = std::get<1>(Info.param);
      return std::get<0>(Info.param).Name +
             (notation == TNotation::Overbar ? "" : std::string("_") + NotationName(notation));
    });

// A very deep and a very long term cost what is visible: the number of lines drawn stays small
// however large the term is.
// Term drawn in Notation on Canvas, which shows a window of 200 by 100 pixels.
void DrawInSmallWindow(const std::string& Term, TNotation Notation, TRecordingCanvas& Canvas) {
  Canvas.Visible = {0, 0, 200, 100};
  Canvas.UseVisible = true;
  Canvas.PixelWindow = Canvas.Visible;
  TTermDrawInfo info = MakeInfo(Canvas);
  info.Notation = Notation;
  MeasureTerm(Term, info);
  DrawTerm(Term, info, 0, 0);
}

TEST(TermDrawing, HugeTermsDrawOnlyWhatIsVisible) {
  const std::vector<std::string> terms = {Nested(10000, "a"), Repeated("[a][[b]a]", 12000)};
  for (const std::string& term : terms) {
    TRecordingCanvas canvas;
    DrawInSmallWindow(term, TNotation::Overbar, canvas);
    EXPECT_GT(canvas.LineCalls, 0);
    EXPECT_LT(canvas.LineCalls, 250) << term.size() << " characters";
    EXPECT_LT(canvas.Texts.size(), 50u);
  }
}

// The same in the other notations: an outline is drawn when its cross opens in view, so what is
// drawn stays bounded by the visible width, whatever lies beyond it.
TEST(TermDrawing, HugeTermsDrawOnlyWhatIsVisibleInEveryNotation) {
  const std::vector<std::string> terms = {Nested(10000, "a"), Repeated("[a][[b]a]", 12000)};
  for (TNotation notation : {TNotation::Box, TNotation::Circle, TNotation::Parens}) {
    for (const std::string& term : terms) {
      TRecordingCanvas canvas;
      DrawInSmallWindow(term, notation, canvas);
      const std::size_t drawn = canvas.LineCalls + canvas.Ovals.size() + canvas.Texts.size();
      EXPECT_GT(drawn, 0u) << NotationName(notation);
      EXPECT_LT(drawn, 400u) << NotationName(notation) << ", " << term.size() << " characters";
    }
  }
}

TEST(TermDrawing, DefaultVisibleRectShowsEverything) {
  TRecordingCanvas canvas;
  // The qualified name calls the base class's version directly, past the override.
  const TRect all = canvas.TCanvas::VisibleRect();
  EXPECT_LT(all.Left, -1000000);
  EXPECT_LT(all.Top, -1000000);
  EXPECT_GT(all.Right, 1000000);
  EXPECT_GT(all.Bottom, 1000000);
}

// ---------------------------------------------------------------------------------------------
// The other notations

TTermDrawInfo NotationInfo(TCanvas& Canvas, TNotation Notation) {
  TTermDrawInfo info = MakeInfo(Canvas);
  info.Notation = Notation;
  return info;
}

struct TNotationMeasureCase {
  std::string Name;
  TNotation Notation;
  std::string Term;
  int Width;
  int Height;
  int MaxDepth;
  int Depth;
};

void PrintTo(const TNotationMeasureCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class NotationMeasures : public testing::TestWithParam<TNotationMeasureCase> {};

TEST_P(NotationMeasures, WidthHeightAndDepths) {
  const TNotationMeasureCase& c = GetParam();
  TRecordingCanvas canvas;
  TTermDrawInfo info = NotationInfo(canvas, c.Notation);
  info.Width = info.Height = info.MaxDepth = info.Depth = 99;
  MeasureTerm(c.Term, info);
  EXPECT_EQ(info.Width, c.Width);
  EXPECT_EQ(info.Height, c.Height);
  EXPECT_EQ(info.MaxDepth, c.MaxDepth);
  EXPECT_EQ(info.Depth, c.Depth);
}

// The fake font: 'a' 5 by 10 (slot 7), 'b' 7 by 12 (slot 9), "(" and ")" 6 by 11 (slot 8); a step
// is 3. A box takes a step on either side and a step above and below per level; an oval pads a
// side until the text's corners clear its round end, is widened to be at least as round as high,
// and keeps one gap more on its right.
const int wp = Slot('(');
const int hp = GlyphOf('(').Height;

INSTANTIATE_TEST_SUITE_P(
    Table, NotationMeasures,
    testing::Values(
        TNotationMeasureCase{"Overbar", TNotation::Overbar, "[[a]b]", wa + 3 + wb + 3, hb + 6, 2,
                             0},
        TNotationMeasureCase{"BoxEmpty", TNotation::Box, "", 0, 0, 0, 0},
        TNotationMeasureCase{"BoxText", TNotation::Box, "ab", wa + wb, hb, 0, 0},
        TNotationMeasureCase{"BoxOne", TNotation::Box, "[a]", 3 + wa + 3, ha + 6, 1, 0},
        TNotationMeasureCase{"BoxNested", TNotation::Box, "[[a]b]", 3 + (3 + wa + 3) + wb + 3,
                             hb + 12, 2, 0},
        TNotationMeasureCase{"BoxSiblings", TNotation::Box, "[a][b]", 2 * 6 + wa + wb, hb + 6, 1,
                             0},
        // A surplus closing character closes nothing but takes a step; the cross left open is
        // closed at the end.
        TNotationMeasureCase{"BoxUnbalanced", TNotation::Box, "]a[", 3 + wa + 6, ha + 6, 1, 0},
        // Height 16 around text 10 high: the inner edge's radius 7 reaches sqrt(49 - 25) = 4.9
        // to either side of the middle, so the text stands ceil(8 - 4.9) + 1 = 5 in.
        TNotationMeasureCase{"CircleOne", TNotation::Circle, "[a]", 5 + wa + 7, ha + 6, 1, 0},
        // Outer height 24, text 12: pad ceil(12 - sqrt(121 - 36)) + 1 = 4. Inner height 18: pad
        // ceil(9 - sqrt(64 - 36)) + 1 = 5, outline 5 + 7 + 7 - 3 + 1 = 17, one short of 18, so
        // its right pad grows by one.
        TNotationMeasureCase{"CircleNested", TNotation::Circle, "[[a]b]", 4 + (5 + wa + 8) + wb + 6,
                             hb + 12, 2, 0},
        // An empty cross: a pad of a step, one of a step and a gap, an outline 3 + 5 - 3 + 1 = 6
        // wide and 6 high, a circle.
        TNotationMeasureCase{"CircleEmpty", TNotation::Circle, "[]", 3 + 5, 6, 1, 0},
        TNotationMeasureCase{"Parens", TNotation::Parens, "[[a]b]", 4 * wp + wa + wb,
                             std::max(hp, hb), 2, 0},
        TNotationMeasureCase{"ParensUnbalanced", TNotation::Parens, "[a", wp + wa, hp, 1, 1}),
    [](const testing::TestParamInfo<TNotationMeasureCase>& Info) { return Info.param.Name; });

TEST(NotationDrawing, NestedBoxesAroundTheText) {
  TRecordingCanvas canvas;
  TTermDrawInfo info = NotationInfo(canvas, TNotation::Box);
  MeasureTerm("[[a]]", info);
  DrawTerm("[[a]]", info, 0, 0);
  // Outer box: columns 0 to 16 (its right side a step before its end), rows 0 to 21; the inner
  // one a step inside it; the text a step inside that.
  const int outerRight = 3 + (3 + wa + 3) + 3 - 3;
  const int innerRight = 3 + 3 + wa;
  const int bottom = info.Height;
  const TPixels expected = PixelsOf({
      {0, 0, outerRight + 1, 0},
      {0, bottom - 1, outerRight + 1, bottom - 1},
      {0, 0, 0, bottom},
      {outerRight, 0, outerRight, bottom},
      {3, 3, innerRight + 1, 3},
      {3, bottom - 4, innerRight + 1, bottom - 4},
      {3, 3, 3, bottom - 3},
      {innerRight, 3, innerRight, bottom - 3},
  });
  EXPECT_EQ(canvas.Pixels, expected);
  const std::vector<TTextCall> texts = {{'a', 6, 6, {6, 6, 6 + wa, 6 + ha}}};
  EXPECT_EQ(canvas.Texts, texts);
  EXPECT_TRUE(canvas.Ovals.empty());
}

// A shallow cross beside a deep one is only as high as its own levels need, around the same
// middle line.
TEST(NotationDrawing, EachOvalIsAsHighAsItsOwnLevels) {
  TRecordingCanvas canvas;
  TTermDrawInfo info = NotationInfo(canvas, TNotation::Circle);
  MeasureTerm("[[a]][b]", info);
  DrawTerm("[[a]][b]", info, 0, 0);
  ASSERT_EQ(canvas.Ovals.size(), 3u);
  const int textTop = 6; // two levels of 3 above the text, which is 12 high
  const auto height = [](const TRect& Rect) { return Rect.Bottom - Rect.Top; };
  EXPECT_EQ(canvas.Ovals[0].Top, 0);
  EXPECT_EQ(height(canvas.Ovals[0]), hb + 12);
  EXPECT_EQ(canvas.Ovals[1].Top, textTop - 3);
  EXPECT_EQ(height(canvas.Ovals[1]), hb + 6);
  EXPECT_EQ(canvas.Ovals[2].Top, textTop - 3);
  EXPECT_EQ(height(canvas.Ovals[2]), hb + 6);
  EXPECT_EQ(info.Height, hb + 12);
}

bool InsideOval(const TRect& Oval, double X, double Y) {
  // The middle of the outline, as the pen draws it.
  const double left = Oval.Left + 0.5;
  const double right = Oval.Right - 0.5;
  const double top = Oval.Top + 0.5;
  const double bottom = Oval.Bottom - 0.5;
  const double radius = std::min(right - left, bottom - top) / 2;
  const double centreX = std::clamp(X, left + radius, right - radius);
  const double centreY = std::clamp(Y, top + radius, bottom - radius);
  return (X - centreX) * (X - centreX) + (Y - centreY) * (Y - centreY) <= radius * radius;
}

bool Encloses(const TRect& Outer, const TRect& Inner) {
  return Outer.Left < Inner.Left && Inner.Right < Outer.Right && Outer.Top < Inner.Top &&
         Inner.Bottom < Outer.Bottom;
}

// Every oval is round at its ends, and every text and every oval inside another lies within its
// round outline, not only within its rectangle.
class NotationOvals : public testing::TestWithParam<std::string> {};

TEST_P(NotationOvals, TextAndInnerOvalsStayInsideTheRoundOutline) {
  const std::string term = GetParam();
  TRecordingCanvas canvas;
  TTermDrawInfo info = NotationInfo(canvas, TNotation::Circle);
  MeasureTerm(term, info);
  DrawTerm(term, info, 0, 0);
  ASSERT_EQ(canvas.Ovals.size(),
            static_cast<std::size_t>(std::count(term.begin(), term.end(), '[')));
  EXPECT_TRUE(canvas.Pixels.empty());
  for (const TRect& outer : canvas.Ovals) {
    EXPECT_GE(outer.Right - outer.Left, outer.Bottom - outer.Top) << "an oval, not an ellipse";
    EXPECT_LE(outer.Right, info.Width);
    EXPECT_LE(outer.Bottom, info.Height);
    for (const TTextCall& text : canvas.Texts) {
      const int glyphRight = text.X + GlyphOf(text.Character).Width;
      const int glyphBottom = text.Y + GlyphOf(text.Character).Height;
      if (text.X < outer.Left || glyphRight > outer.Right) {
        continue;
      }
      for (const auto& [x, y] :
           {std::pair{text.X, text.Y}, std::pair{glyphRight, text.Y},
            std::pair{text.X, glyphBottom}, std::pair{glyphRight, glyphBottom}})
        EXPECT_TRUE(InsideOval(outer, x, y)) << text.Character << " corner " << x << "," << y;
    }
    for (const TRect& inner : canvas.Ovals) {
      if (&inner == &outer || !Encloses(outer, inner)) {
        continue;
      }
      const double radius = (inner.Bottom - inner.Top - 1) / 2.0;
      for (int i = 0; i < 36; ++i) {
        // Points of the inner outline's round ends and straight sides.
        const double angle = i * 3.14159265358979 / 18;
        const double cx =
            std::cos(angle) < 0 ? inner.Left + 0.5 + radius : inner.Right - 0.5 - radius;
        const double x = cx + radius * std::cos(angle);
        const double y = (inner.Top + inner.Bottom) / 2.0 + radius * std::sin(angle);
        EXPECT_TRUE(InsideOval(outer, x, y)) << "inner oval point " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terms, NotationOvals,
                         testing::Values("[a]", "[  ]", "[[a]b]", "[ab][[b]a]", "[[[[a]]]b[[b]]]",
                                         "[bbbbbbbbbb[a]]", "[[[[[[a]]]]]]"));

// Random terms, unbalanced ones too, in every notation: whatever is drawn lies inside the measured
// size, and the text characters follow each other on one line without overlapping. Only overbars
// draw the stroke of a closing character without an open cross above the top, as their layout
// has it.
class NotationBounds : public testing::TestWithParam<TNotation> {};

bool ClosesOnlyOpenCrosses(const std::string& Term) {
  int open = 0;
  for (char c : Term) {
    open += c == '[' ? 1 : c == ']' ? -1 : 0;
    if (open < 0)
      return false;
  }
  return true;
}

TEST_P(NotationBounds, DrawingStaysInsideTheMeasuredSize) {
  std::mt19937 random(20270102);
  const std::string alphabet = "[[[]]]ab ";
  for (int round = 0; round < 300; ++round) {
    std::string term;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i)
      term += alphabet[random() % alphabet.size()];
    if (GetParam() == TNotation::Overbar && !ClosesOnlyOpenCrosses(term))
      continue;
    TRecordingCanvas canvas;
    TTermDrawInfo info = NotationInfo(canvas, GetParam());
    MeasureTerm(term, info);
    DrawTerm(term, info, 0, 0);
    SCOPED_TRACE(term);
    for (const auto& [x, y] : canvas.Pixels) {
      ASSERT_TRUE(x >= 0 && x < info.Width && y >= 0 && y < info.Height) << x << "," << y;
    }
    for (const TRect& oval : canvas.Ovals) {
      ASSERT_TRUE(oval.Left >= 0 && oval.Right <= info.Width && oval.Top >= 0 &&
                  oval.Bottom <= info.Height);
    }
    int right = 0;
    for (const TTextCall& text : canvas.Texts) {
      ASSERT_GE(text.Rect.Left, right);
      ASSERT_LE(text.Rect.Right, info.Width);
      ASSERT_GE(text.Rect.Top, 0);
      ASSERT_LE(text.Rect.Bottom, info.Height);
      right = text.Rect.Right;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Notations, NotationBounds, testing::ValuesIn(Notations),
                         [](const testing::TestParamInfo<TNotation>& Info) {
                           return std::string(NotationName(Info.param));
                         });

TEST(NotationDrawing, ParenthesesAreTextOnOneLine) {
  TRecordingCanvas canvas;
  TTermDrawInfo info = NotationInfo(canvas, TNotation::Parens);
  MeasureTerm("[[a]b]", info);
  DrawTerm("[[a]b]", info, 0, 0);
  const int h = info.Height;
  const std::vector<TTextCall> texts = {
      {'(', 0, 0, {0, 0, wp, h}},
      {'(', wp, 0, {wp, 0, 2 * wp, h}},
      {'a', 2 * wp, 0, {2 * wp, 0, 2 * wp + wa, h}},
      {')', 2 * wp + wa, 0, {2 * wp + wa, 0, 3 * wp + wa, h}},
      {'b', 3 * wp + wa, 0, {3 * wp + wa, 0, 3 * wp + wa + wb, h}},
      {')', 3 * wp + wa + wb, 0, {3 * wp + wa + wb, 0, 4 * wp + wa + wb, h}},
  };
  EXPECT_EQ(canvas.Texts, texts);
  EXPECT_TRUE(canvas.Pixels.empty());
}

TEST(NotationText, ParensTextWritesCrossesAsParentheses) {
  EXPECT_EQ(ParensText("[[a]b]", TCrosses{}), "((a)b)");
  EXPECT_EQ(ParensText("", TCrosses{}), "");
  EXPECT_EQ(ParensText("<a>x", TCrosses{'<', '>'}), "(a)x");
}

TEST(NotationText, ParenthesisAsVariableIsRefused) {
  for (const std::string term : {"[(]", "a)", "[[x](]"}) {
    try {
      ParensText(term, TCrosses{});
      ADD_FAILURE() << term << " was accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("als Variable"), std::string::npos) << error.what();
    }
  }
}

TEST(NotationText, NamesReadBack) {
  for (TNotation notation : Notations) {
    TNotation read = TNotation::Overbar;
    ASSERT_TRUE(NotationNamed(NotationName(notation), read));
    EXPECT_EQ(read, notation);
  }
  TNotation unchanged = TNotation::Box;
  EXPECT_FALSE(NotationNamed("Box", unchanged));
  EXPECT_FALSE(NotationNamed("", unchanged));
  EXPECT_EQ(unchanged, TNotation::Box);
}

} // namespace
