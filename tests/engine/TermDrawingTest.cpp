// Measuring and drawing terms, checked on a canvas that records every call and turns lines into
// the pixels the "start point drawn, end point not" rule gives them.
#include "U_Term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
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

// PixelWindow and Visible are separate on purpose: the first only limits what is recorded, the
// second is what the drawing code is told it may skip. The culling test depends on setting one
// without the other.
class TRecordingCanvas : public TCanvas {
public:
  // Only pixels inside PixelWindow are kept, so that huge terms stay cheap to record.
  TRect PixelWindow{-1000, -1000, 1000, 1000};
  TRect Visible = TCanvas::VisibleRect();
  // While this is false, VisibleRect answers with the base class's rectangle and Visible is
  // ignored.
  bool UseVisible = false;

  // A set, so a pixel covered by two lines counts once and the way a shape is split into lines
  // doesn't matter to a comparison.
  TPixels Pixels;
  std::vector<TTextCall> Texts;
  // Keeps each SetPenWidth call, so comparing with a one-element vector also checks that the width
  // is set exactly once per drawing.
  std::vector<int> PenWidths;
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

// The info keeps a pointer to Canvas, which must outlive it. Fields not set here keep their
// defaults, and a test may later point info.Canvas at another canvas to reuse the measurement.
TTermDrawInfo MakeInfo(TCanvas& Canvas, char StartCross = '[', char EndCross = ']') {
  TTermDrawInfo info;
  info.Canvas = &Canvas;
  info.StartCross = StartCross;
  info.EndCross = EndCross;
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

// Lines are compared as pixels, so their order and division are free, while Texts must match call
// by call. Name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
struct TDrawCase {
  std::string Name;
  std::string Term;
  char StartCross;
  char EndCross;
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
  TTermDrawInfo info = MakeInfo(canvas, c.StartCross, c.EndCross);
  // The arbitrary 99 in each result field would show through if MeasureTerm added to old values
  // instead of resetting them.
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

// In "]a[" the closing cross takes the depth to -1, so its stroke starts at -1 * 3 = -3, while
// MaxDepth stays 0 and adds no height. The "[" at the end brings Depth back to 0 and has nothing
// to its right, so it leaves no bar. In "|a|" the opening meaning wins: both characters open,
// giving depth 2 and height 10 + 6 = 16, and the second has no bar for the same reason.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TermDrawingCases,
    testing::Values(
        TDrawCase{"Empty", "", '[', ']', 0, 0, 0, 0, {}, {}},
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
        TDrawCase{"EmptyCross_BareStroke", "[]", '[', ']', 3, 3, 1, 0, {{0, 0, 0, 3}}, {}},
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

class TermDrawingCulling : public testing::TestWithParam<TCullingCase> {};

TEST_P(TermDrawingCulling, VisiblePartMatchesFullDrawing) {
  const TCullingCase& c = GetParam();
  TRecordingCanvas full;
  // Limits only the recording. This canvas still reports everything as visible, so the drawing
  // code gets no reason to skip anything.
  full.PixelWindow = c.Window;
  TRecordingCanvas windowed;
  windowed.PixelWindow = c.Window;
  windowed.Visible = c.Window;
  windowed.UseVisible = true;

  TTermDrawInfo info = MakeInfo(full);
  MeasureTerm(c.Term, info);
  DrawTerm(c.Term, info, 0, 0);
  info.Canvas = &windowed;
  DrawTerm(c.Term, info, 0, 0);

  EXPECT_EQ(windowed.Pixels, full.Pixels);
  // Without this, two empty drawings would agree and a badly placed window would prove nothing.
  EXPECT_FALSE(windowed.Pixels.empty()) << "the window shows part of the term";
  // Strict comparisons: a text rectangle that merely touches the window's edge does not count as
  // visible, and the windowed drawing must leave it out too.
  auto meetsWindow = [&](const TTextCall& t) {
    return t.Rect.Left < c.Window.Right && t.Rect.Right > c.Window.Left &&
           t.Rect.Top < c.Window.Bottom && t.Rect.Bottom > c.Window.Top;
  };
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

// In the first case the term is 7 + 9 + 150 * 3 = 466 wide. Its bars lie 3 apart, so rows 200 to
// 259 hold the 20 bars from y 201 to 258; the strokes in those columns and the text start further
// down. In "LongTermMiddle" each piece is 32 wide, so the window covers about three of 300.
INSTANTIATE_TEST_SUITE_P(
    Windows, TermDrawingCulling,
    testing::Values(
        TCullingCase{"DeepTermMiddleLevels", Nested(150, "ab"), {20, 200, 140, 260}},
        TCullingCase{"DeepTermRightEdge", Nested(150, "ab") + "a", {440, 0, 480, 500}},
        TCullingCase{"LongTermMiddle", Repeated("[a][[b]a]", 300), {3000, 0, 3100, 40}},
        TCullingCase{"LongTermStartingLeftOfOrigin", Repeated("[ab]", 300), {-50, -5, 60, 30}},
        TCullingCase{"WindowCutsStrokesAndBars", Nested(40, "[a]b[[a]]"), {100, 50, 180, 110}}),
    [](const testing::TestParamInfo<TCullingCase>& Info) { return Info.param.Name; });

// A very deep and a very long term cost what is visible: the number of lines drawn stays small
// however large the term is.
TEST(TermDrawing, HugeTermsDrawOnlyWhatIsVisible) {
  // In the nested term, 34 of the 10000 bars fall into the 100 visible rows, at y 0, 3 and so on
  // to 99. In the long one, about seven pieces of width 32 fit into 200 columns. The limits below
  // leave room above both.
  const std::vector<std::string> terms = {Nested(10000, "a"), Repeated("[a][[b]a]", 12000)};
  for (const std::string& term : terms) {
    TRecordingCanvas canvas;
    canvas.Visible = {0, 0, 200, 100};
    canvas.UseVisible = true;
    canvas.PixelWindow = canvas.Visible;
    TTermDrawInfo info = MakeInfo(canvas);
    MeasureTerm(term, info);
    DrawTerm(term, info, 0, 0);
    // Rules out a drawing that meets the upper limits by drawing nothing.
    EXPECT_GT(canvas.LineCalls, 0);
    EXPECT_LT(canvas.LineCalls, 250) << term.size() << " characters";
    EXPECT_LT(canvas.Texts.size(), 50u);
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

} // namespace
