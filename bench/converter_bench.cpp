// What a transformation costs the window's thread: a batch of steps as the worker hands it over,
// taken into the converter's rows and the grid, on a grid that already holds Rows rows. A batch
// of kept steps costs in proportion to its steps; a batch beyond the kept ones costs the same
// however many steps it stands for and however many rows the grid holds, which is what keeps
// the window answering during a run of millions of steps.
#include "ui/U_Converter.h"
#include "ui/U_StringGrid.h"
#include "ui/U_TransformRun.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The converter with its input, its grid in a visible window of the designed size, and a run
// that never starts: the benchmarks hand it the batches themselves.
struct TConverterBench {
  QWidget Window;
  QLineEdit* Input = new QLineEdit(&Window);
  TStringGrid* Grid = new TStringGrid(&Window);
  QMenu Popup;
  TTransformRun Run;
  TConverter Converter{*Input, *Grid, Popup, Run};

  TConverterBench() {
    Grid->SetFixedCols(1);
    Window.resize(758, 495);
    Grid->setGeometry(0, 33, 750, 431);
    Window.show();
  }
};

// Steps of the doubling rule X=a=aa on ‹[]ab›, as the run reports them.
std::vector<TTransformStep> Steps(int Count) {
  std::vector<TTransformStep> steps;
  steps.reserve(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    steps.push_back(i % 2 == 0 ? TTransformStep{"X", "[]ab[]ab", 1, 1}
                               : TTransformStep{"3 * C5", "[]ab", 1, 1});
  }
  return steps;
}

// A batch of Steps kept steps into a grid that holds only the input row.
void BM_KeptBatch(benchmark::State& State) {
  const int count = static_cast<int>(State.range(0));
  const std::vector<TTransformStep> steps = Steps(count);
  for (auto _ : State) {
    State.PauseTiming();
    auto bench = std::make_unique<TConverterBench>();
    State.ResumeTiming();
    bench->Converter.AddTransformRows(steps, count, count);
    State.PauseTiming();
    bench.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * count);
}
BENCHMARK(BM_KeptBatch)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A batch beyond the kept steps, standing for 150 000 steps (what the worker makes in about a
// tenth of a second), into a grid that already holds Rows kept rows.
void BM_BatchBeyondTheKept(benchmark::State& State) {
  const int rows = static_cast<int>(State.range(0));
  TConverterBench bench;
  bench.Converter.AddTransformRows(Steps(rows), rows, rows);
  const std::vector<TTransformStep> latest = Steps(1);
  for (auto _ : State) {
    bench.Converter.AddTransformRows(latest, 150'000, 0);
  }
}
BENCHMARK(BM_BatchBeyondTheKept)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int Argc, char** Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(Argc, Argv);
  benchmark::Initialize(&Argc, Argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
