#include "ui/U_TransformRun.h"

#include <QThread>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// The window repaints the steps of a run at most this often.
constexpr int BatchIntervalMs = 100;

} // namespace

TTransformRun::TTransformRun(QObject* Parent) : QObject(Parent) {
  FBatchTimer.setInterval(BatchIntervalMs);
  connect(&FBatchTimer, &QTimer::timeout, this, &TTransformRun::DeliverPending);
}

TTransformRun::~TTransformRun() {
  if (FThread) {
    FStopRequested = true;
    FThread->wait();
    delete FThread;
  }
}

void TTransformRun::Start(TWork Work, TBatching Batching) {
  if (FThread) {
    throw std::logic_error("Es läuft schon eine Umformung");
  }
  FStopRequested = false;
  FOutcome = {};
  FBatching = Batching;
  FThread = QThread::create([this, work = std::move(Work)] {
    TTransformOptions options;
    options.StopRequested = [this] { return FStopRequested.load(); };
    const TTransformStepEvent onStep = [this](const std::string& Label, const std::string& Term,
                                              int MaxDepth, int CountAtMaxDepth) {
      const std::lock_guard lock(FMutex);
      if (FBatching == TBatching::LastStep) {
        FPending.clear();
      }
      FPending.push_back({Label, Term, MaxDepth, CountAtMaxDepth});
      ++FPendingCount;
    };
    try {
      FOutcome.Result = work(options, onStep);
    } catch (const std::exception& Error) {
      // The engine ends a run it was asked to stop with an error; that is no failure.
      FOutcome.Stopped = FStopRequested.load();
      if (!FOutcome.Stopped) {
        FOutcome.Error = Error.what();
      }
    }
  });
  connect(FThread, &QThread::finished, this, &TTransformRun::Finish, Qt::QueuedConnection);
  FBatchTimer.start();
  FThread->start();
}

void TTransformRun::StopAndWait() {
  if (!FThread) {
    return;
  }
  FStopRequested = true;
  FThread->wait();
  Finish();
}

void TTransformRun::DeliverPending() {
  std::vector<TTransformStep> steps;
  int count = 0;
  {
    const std::lock_guard lock(FMutex);
    steps.swap(FPending);
    std::swap(count, FPendingCount);
  }
  if (count > 0) {
    emit StepsArrived(steps, count);
  }
}

void TTransformRun::Finish() {
  // A run finished by StopAndWait also delivers the queued signal of its thread; that one finds
  // nothing left to do.
  if (!FThread || !FThread->isFinished()) {
    return;
  }
  FBatchTimer.stop();
  delete FThread;
  FThread = nullptr;
  DeliverPending();
  emit Finished(FOutcome);
}
