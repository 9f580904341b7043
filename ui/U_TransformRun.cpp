#include "ui/U_TransformRun.h"

#include "config/U_Text.h"
#include "ui/U_Application.h"

#include <QThread>

#include <cstddef>
#include <exception>
#include <new>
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
  Start(std::move(Work), Batching == TBatching::LastStep ? TStepKeeping{0, 0} : TStepKeeping{});
}

void TTransformRun::Start(TWork Work, const TStepKeeping& Keeping) {
  if (FThread) {
    throw std::logic_error("Es läuft schon eine Umformung");
  }
  FStopRequested = false;
  FOutcome = {};
  FStepsToKeep = Keeping.Steps;
  FCharactersToKeep = Keeping.Characters;
  FLatest.reset();
  FThread = QThread::create([this, work = std::move(Work), ruleFileName = RuleFileName] {
    TTransformOptions options;
    options.RuleFileName = ruleFileName;
    options.StopRequested = [this] { return FStopRequested.load(); };
    options.OnWarning = [this](const std::string& Message) {
      FOutcome.Warnings.push_back(Message);
    };
    const TTransformStepEvent onStep = [this](const TStepReport& Step) {
      AddStep(Step.Label(), Step.Term, Step.MaxDepth, Step.CountAtMaxDepth);
    };
    try {
      FOutcome.Result = work(options, onStep);
    } catch (const std::exception& Error) {
      // The engine ends a run it was asked to stop with an error; that is no failure.
      FOutcome.Stopped = FStopRequested.load();
      if (!FOutcome.Stopped) {
        FOutcome.Error =
            dynamic_cast<const std::bad_alloc*>(&Error) != nullptr ? OutOfMemoryText : Error.what();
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

// On the worker. Once a step is not kept, none after it is, so that the kept steps are the
// run's first ones without a gap.
void TTransformRun::AddStep(const std::string& Label, const std::string& Term, int MaxDepth,
                            int CountAtMaxDepth) {
  const std::lock_guard lock(FMutex);
  ++FPendingCount;
  const std::size_t characters = Label.size() + Term.size();
  if (FStepsToKeep > 0 && characters <= FCharactersToKeep) {
    --FStepsToKeep;
    FCharactersToKeep -= characters;
    FPending.push_back({Label, Term, MaxDepth, CountAtMaxDepth});
    return;
  }
  FStepsToKeep = 0;
  if (!FLatest) {
    FLatest.emplace();
  }
  // Assigned into the strings already there, so that the steps of a batch that are not kept
  // allocate once, not each.
  FLatest->Label = Label;
  FLatest->Term = Term;
  FLatest->MaxDepth = MaxDepth;
  FLatest->CountAtMaxDepth = CountAtMaxDepth;
}

void TTransformRun::DeliverPending() {
  std::vector<TTransformStep> steps;
  int count = 0;
  int kept = 0;
  {
    const std::lock_guard lock(FMutex);
    steps.swap(FPending);
    std::swap(count, FPendingCount);
    kept = static_cast<int>(steps.size());
    if (FLatest) {
      steps.push_back(std::move(*FLatest));
      FLatest.reset();
    }
  }
  if (count > 0) {
    emit StepsArrived(steps, count, kept);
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
  // Shown after the window has taken the outcome: a message box lets the user start the next run.
  const std::vector<std::string> warnings = std::move(FOutcome.Warnings);
  emit Finished(FOutcome);
  for (const std::string& warning : warnings) {
    TApplication::ShowWarningOnce(QString::fromUtf8(warning));
  }
}
