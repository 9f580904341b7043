// Measuring and drawing long and deep terms in each notation, on a canvas that only counts, as a
// grid row does it: the whole term measured, the part in a window of 800 by 40 pixels drawn.
#include "engine/U_Term.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each benchmark builds its term once and passes it to MeasureAndDraw, which casts the benchmark's
// argument to a notation and runs MeasureTerm, then DrawTerm, on one shared TTermDrawInfo per
// round. The canvas paints nothing, so the timings leave out the cost of real painting.
class TCountingCanvas : public TCanvas {
public:
  long Calls = 0;

  // Every text gets the same size whatever its length, so no font work enters the timing.
  void TextExtent(const std::string&, int& Width, int& Height) override {
    Width = 9;
    Height = 19;
  }
  void TextRect(const TRect&, int, int, const std::string&) override { ++Calls; }
  void SetPenWidth(int) override {}
  void Line(int, int, int, int) override { ++Calls; }
  void Oval(const TRect&) override { ++Calls; }
  TBrushStyle BrushStyle() const override { return TBrushStyle::Solid; }
  TRect VisibleRect() const override { return {0, 0, 800, 40}; }
};

std::string Repeated(const std::string& Piece, std::size_t Length) {
  std::string term;
  // Appends whole pieces, so the result can overshoot Length; Piece must not be empty, or the loop
  // never ends.
  while (term.size() < Length)
    term += Piece;
  return term;
}

std::string Nested(std::size_t Depth) {
  // Depth 2 gives "[[a]]"; the length is 2 * Depth + 1.
  return std::string(Depth, '[') + "a" + std::string(Depth, ']');
}

void MeasureAndDraw(benchmark::State& State, const std::string& Term) {
  const auto notation = static_cast<TNotation>(State.range(0));
  TCountingCanvas canvas;
  for (auto _ : State) {
    // Fresh in each round, so no round starts from the previous one's measurements.
    TTermDrawInfo info;
    info.Canvas = &canvas;
    info.Notation = notation;
    MeasureTerm(Term, info);
    DrawTerm(Term, info, 0, 0);
    benchmark::DoNotOptimize(info.Width);
  }
  State.SetLabel(NotationName(notation));
  State.SetBytesProcessed(static_cast<long long>(State.iterations()) *
                          static_cast<long long>(Term.size()));
}

void BM_Draw_LongFlatTerm(benchmark::State& State) {
  // Static, because the library calls this function repeatedly, for each notation and while
  // settling the iteration count.
  static const std::string term = Repeated("[a][[b]a]c", 1'000'000);
  MeasureAndDraw(State, term);
}

void BM_Draw_DeepTerm(benchmark::State& State) {
  static const std::string term = Nested(100'000);
  MeasureAndDraw(State, term);
}

} // namespace

// DenseRange includes both ends: arguments 0, 1, 2 and 3.
BENCHMARK(BM_Draw_LongFlatTerm)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw_DeepTerm)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
