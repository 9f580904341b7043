// The engine at sizes far beyond what anyone types: a term of a million characters, one nested a
// hundred thousand deep, and a rule file of ten thousand rules. Nothing here is timed; the point
// is that every step works without recursion, comes out right and only draws what is visible.
#include "tests/support/TempFiles.h"
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::size_t LongTermLength = 1'000'000;
constexpr int DeepNesting = 100'000;

std::string Nested(int Depth, const std::string& Inside) {
  return std::string(Depth, '[') + Inside + std::string(Depth, ']');
}

// The letters A to Z and a to z in ascending byte order.
std::string Letters() {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    letters += c;
  for (char c = 'a'; c <= 'z'; ++c)
    letters += c;
  return letters;
}

// Double crosses around four different letters, "[[ABCD]][[ABCE]]...", in canonical order and
// all different, up to Length characters.
std::string CanonicalDoubleCrosses(std::size_t Length) {
  const std::string letters = Letters();
  const std::size_t n = letters.size();
  std::string term;
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = a + 1; b < n; ++b)
      for (std::size_t c = b + 1; c < n; ++c)
        for (std::size_t d = c + 1; d < n && term.size() < Length; ++d)
          term += std::string("[[") + letters[a] + letters[b] + letters[c] + letters[d] + "]]";
  return term;
}

// The distinct variables of Term in ascending byte order: a flat space in canonical form.
std::string SortedVariables(const std::string& Term) {
  std::string seen(256, '\0');
  for (char c : Term) {
    if (c != '[' && c != ']')
      seen[static_cast<unsigned char>(c)] = c;
  }
  std::string sorted;
  for (char c : seen) {
    if (c != '\0')
      sorted += c;
  }
  return sorted;
}

std::string WithoutCrosses(const std::string& Term) {
  std::string letters;
  for (char c : Term) {
    if (c != '[' && c != ']')
      letters += c;
  }
  return letters;
}

struct TStep {
  std::string Label;
  std::string Term;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
};

class StressEngineTest : public testing::Test {
protected:
  void SetUp() override { FOptions.RuleFileName = FDir.File("rules.ini"); }

  void WriteRuleFile(const std::string& Text) { WriteBytes(FOptions.RuleFileName, Text); }

  std::vector<TStep> Transform(const std::string& Term) {
    std::vector<TStep> steps;
    const std::string result = TransformTerm(
        Term, TCrosses{},
        [&steps](const TStepReport& Step) {
          steps.push_back({Step.Label(), Step.Term, Step.MaxDepth, Step.CountAtMaxDepth});
        },
        FOptions);
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(result, steps.back().Term);
    return steps;
  }

  TTempDir FDir;
  TTransformOptions FOptions;
};

TEST_F(StressEngineTest, LongTermThroughC5AndARule) {
  const std::string term = CanonicalDoubleCrosses(LongTermLength);
  ASSERT_EQ(term.size(), LongTermLength);
  const int crosses = static_cast<int>(LongTermLength / 8);

  std::string canonical = term;
  int maxDepth = 0;
  int count = 0;
  EXPECT_EQ(ApplyC5(canonical, TCrosses{}, maxDepth, count), 0);
  EXPECT_EQ(canonical, term);
  EXPECT_EQ(maxDepth, 2);
  EXPECT_EQ(count, crosses);

  // Every double cross gives up its letters at once; the next C5 pass folds the flat term.
  WriteRuleFile("[Regeln]\nC1=[[a]]=a\n");
  const std::vector<TStep> steps = Transform(term);
  const std::string letters = SortedVariables(term);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].Label, std::to_string(crosses) + " * C1");
  EXPECT_EQ(steps[0].Term, WithoutCrosses(term));
  EXPECT_EQ(steps[0].MaxDepth, 2);
  EXPECT_EQ(steps[1].Term, letters);
  EXPECT_EQ(steps[2].Label, "Ende");
  EXPECT_EQ(steps[2].Term, letters);
  EXPECT_EQ(steps[2].CountAtMaxDepth, static_cast<int>(letters.size()));
}

// The innermost space is out of order; C5 puts it right without going down the call stack, and
// the rules are tried at every one of the hundred thousand openings without applying anywhere.
// (C2 binds its b to nothing at every opening; subtracting that nothing used to read the whole
// rest of the term each time.)
TEST_F(StressEngineTest, DeepTermThroughC5AndTheRules) {
  const std::string term = Nested(DeepNesting, "ba");
  const std::string canonical = Nested(DeepNesting, "ab");
  WriteRuleFile("[Regeln]\nC2=[ab]b=[a]b\nC3=[]a=[]\nC4=[[a]b]a=a\n"
                "C8=[[a][br][cr]]=[[a][b][c]][[a][r]]\nJ2=[[ar][br]]=[[a][b]]r\nL=a[]=[]\n");
  const std::vector<TStep> steps = Transform(term);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].Label, "C5");
  EXPECT_EQ(steps[0].Term, canonical);
  EXPECT_EQ(steps[0].MaxDepth, DeepNesting);
  EXPECT_EQ(steps[0].CountAtMaxDepth, 1);
  EXPECT_EQ(steps[1].Label, "Ende");
  EXPECT_EQ(steps[1].Term, canonical);
}

// A deep term that a rule changes at its centre: the innermost "[]x" loses its x, which leaves a
// term that C5 has nothing to change in, so the run ends after one rule step.
TEST_F(StressEngineTest, DeepTermChangedByARuleAtItsCentre) {
  WriteRuleFile("[Regeln]\nC3=[]a=[]\n");
  const std::vector<TStep> steps = Transform(Nested(DeepNesting, "[]x"));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].Label, "C3");
  EXPECT_EQ(steps[0].Term, Nested(DeepNesting + 1, ""));
  EXPECT_EQ(steps[1].Label, "Ende");
  EXPECT_EQ(steps[1].MaxDepth, DeepNesting + 1);
}

// Ten thousand rules, the one that applies first: the file is read in one go and left as it is,
// every rule is seen, however long the names together, and the last cycle tries every rule.
TEST_F(StressEngineTest, RuleFileWithTenThousandRules) {
  constexpr int ruleCount = 10'000;
  std::vector<std::string> names = {"C1"};
  std::string text = "[Regeln]\nC1=[[a]]=a\n";
  for (int i = 1; i < ruleCount; ++i) {
    names.push_back("R" + std::to_string(i));
    text += names.back() + "=[[[a]]" + std::string(1 + i % 7, 'b') + "]=a\n";
  }
  WriteRuleFile(text);

  TPatterns patterns;
  LoadPatterns(patterns, FOptions.RuleFileName);
  ASSERT_EQ(patterns.Rules.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(patterns.Rules[i].Name, names[i]);
  EXPECT_EQ(patterns.Rules[1234].Pattern, "[[[a]]bbb]");
  EXPECT_EQ(patterns.Rules[1234].Replacement, "a");
  EXPECT_EQ(ReadBytes(FOptions.RuleFileName), text);

  const std::vector<TStep> steps = Transform("[[[x]]][[xy]]");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].Label, "2 * C1");
  EXPECT_EQ(steps[0].Term, "[x]xy");
  EXPECT_EQ(steps[1].Label, "C5");
  EXPECT_EQ(steps[1].Term, "[]xy");
  EXPECT_EQ(steps[2].Label, "Ende");
}

// ---------------------------------------------------------------------------------------------
// Drawing

// Every character 6 pixels wide and 10 high; counts what is drawn and where.
class TCountingCanvas : public TCanvas {
public:
  static constexpr TRect Window{0, 0, 200, 100};

  int TextExtentCalls = 0;
  int TextCalls = 0;
  int LineCalls = 0;
  bool AllNearWindow = true;

  void TextExtent(const std::string&, int& Width, int& Height) override {
    ++TextExtentCalls;
    Width = 6;
    Height = 10;
  }
  void TextRect(const TRect& Rect, int, int, const std::string&) override {
    ++TextCalls;
    AllNearWindow = AllNearWindow && Meets(Rect);
  }
  void SetPenWidth(int) override {}
  void Line(int X0, int Y0, int X1, int Y1) override {
    ++LineCalls;
    const TRect line{std::min(X0, X1), std::min(Y0, Y1), std::max(X0, X1), std::max(Y0, Y1)};
    AllNearWindow = AllNearWindow && Meets(line) && line.Left >= Near.Left &&
                    line.Right <= Near.Right && line.Top >= Near.Top && line.Bottom <= Near.Bottom;
  }
  void Oval(const TRect& Rect) override {
    ++LineCalls;
    AllNearWindow = AllNearWindow && Meets(Rect);
  }
  TBrushStyle BrushStyle() const override { return TBrushStyle::Solid; }
  TRect VisibleRect() const override { return Window; }

private:
  // Lines may reach one pen width beyond the window, so that a thick one just outside still shows
  // where it reaches in; text cells are clipped by the canvas and only have to meet it.
  static constexpr TRect Near{Window.Left - 2, Window.Top - 2, Window.Right + 2, Window.Bottom + 2};

  static bool Meets(const TRect& Rect) {
    return Rect.Left <= Near.Right && Rect.Right >= Near.Left && Rect.Top <= Near.Bottom &&
           Rect.Bottom >= Near.Top;
  }
};

struct TDrawCase {
  std::string Name;
  std::string Term;
  // Where the term is drawn, as a share of its width and height left and above of the window.
  double ShiftX;
  double ShiftY;
};

class StressDrawingTest : public testing::TestWithParam<TDrawCase> {};

TEST_P(StressDrawingTest, MeasuresAllAndDrawsOnlyTheVisiblePart) {
  const TDrawCase& c = GetParam();
  TCountingCanvas canvas;
  TTermDrawInfo info;
  info.Canvas = &canvas;
  MeasureTerm(c.Term, info);

  long long variables = 0;
  long long closings = 0;
  int level = 0;
  int deepest = 0;
  for (char ch : c.Term) {
    if (ch == '[')
      deepest = std::max(deepest, ++level);
    else if (ch == ']')
      ++closings, --level;
    else
      ++variables;
  }
  const int step = info.LineWidth + info.Gap;
  EXPECT_EQ(canvas.TextExtentCalls, variables);
  EXPECT_EQ(info.MaxDepth, deepest);
  EXPECT_EQ(info.Depth, 0);
  EXPECT_EQ(info.Width, variables * 8 + closings * step);
  EXPECT_EQ(info.Height, 10 + step * deepest);

  DrawTerm(c.Term, info, -static_cast<int>(info.Width * c.ShiftX),
           -static_cast<int>(info.Height * c.ShiftY));
  EXPECT_GT(canvas.LineCalls + canvas.TextCalls, 0);
  EXPECT_LT(canvas.LineCalls, 400);
  EXPECT_LT(canvas.TextCalls, 100);
  EXPECT_TRUE(canvas.AllNearWindow);
}

INSTANTIATE_TEST_SUITE_P(
    HugeTerms, StressDrawingTest,
    testing::Values(TDrawCase{"LongFromItsStart", CanonicalDoubleCrosses(LongTermLength), 0, 0},
                    TDrawCase{"LongInItsMiddle", CanonicalDoubleCrosses(LongTermLength), 0.5, 0},
                    TDrawCase{"DeepFromItsTop", Nested(DeepNesting, "ab"), 0, 0},
                    TDrawCase{"DeepHalfWayDown", Nested(DeepNesting, "ab"), 0, 0.5},
                    TDrawCase{"DeepAtItsText", Nested(DeepNesting, "ab"), 0, 0.9999}),
    [](const testing::TestParamInfo<TDrawCase>& Info) { return Info.param.Name; });

} // namespace
