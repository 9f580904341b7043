#pragma once
// TTransformRun: one transformation or solve at a time on a worker thread.
//
// The work gets a stop check and a step callback. Steps are collected on the worker and handed to
// the window's thread in batches, at most about every 100 ms, so that the window repaints at a
// steady pace whatever the step rate; the window never has to process events from inside the
// engine. Stop() asks the work to end at its next check; the run then finishes as stopped, quietly.
// A run keeps only as many steps as its TStepKeeping allows, so that a rule set that never ends
// costs the window neither memory nor time beyond that.
#include "engine/U_Term.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QThread;

struct TTransformStep {
  std::string Label;
  std::string Term;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
};

struct TTransformOutcome {
  bool Stopped = false;
  // The German message of an error that ended the run; empty when it ran to its end or stopped.
  std::string Error;
  // What the work returned.
  std::string Result;
  // What the rule file's reading found odd (German); shown once the run has finished.
  std::vector<std::string> Warnings;
};

class TTransformRun : public QObject {
  Q_OBJECT

public:
  // Runs on the worker; returns its result. Throws a German error when it cannot go on.
  using TWork = std::function<std::string(const TTransformOptions& Options,
                                          const TTransformStepEvent& OnStep)>;

  explicit TTransformRun(QObject* Parent = nullptr);
  // Stops a run still going and waits for its thread.
  ~TTransformRun() override;
  TTransformRun(const TTransformRun&) = delete;
  TTransformRun& operator=(const TTransformRun&) = delete;

  bool Running() const { return FThread != nullptr; }

  // The rule file every run reads (empty: the one beside the program); the next run takes a
  // change.
  std::string RuleFileName;

  // Which steps the window gets one by one: the first Steps of a run, as long as their labels and
  // terms come to at most Characters in all. Beyond that only the last step of each batch comes,
  // standing for the whole batch.
  struct TStepKeeping {
    long long Steps = std::numeric_limits<long long>::max();
    std::size_t Characters = std::numeric_limits<std::size_t>::max();
  };
  // Every step (with no bound), or only the last of each batch (a solve shows statistics only).
  enum class TBatching { EveryStep, LastStep };

  // Starts Work on a new worker; one run at a time.
  void Start(TWork Work, TBatching Batching = TBatching::EveryStep);
  void Start(TWork Work, const TStepKeeping& Keeping);
  void Stop() { FStopRequested = true; }
  // Stops a running run and waits until it has finished, its last signals delivered.
  void StopAndWait();

signals:
  // Steps in the order they were made, standing for Count steps in all; delivered on the window's
  // thread. The first Kept of them are the run's next steps; a step after them is the last step
  // of the batch, standing for the Count - Kept steps beyond the kept ones.
  void StepsArrived(const std::vector<TTransformStep>& Steps, int Count, int Kept);
  // After the last StepsArrived of the run, on the window's thread.
  void Finished(const TTransformOutcome& Outcome);

private:
  std::atomic<bool> FStopRequested = false;
  QThread* FThread = nullptr;
  QTimer FBatchTimer;
  std::mutex FMutex;
  // What the run may still keep; both guarded by FMutex.
  long long FStepsToKeep = 0;
  std::size_t FCharactersToKeep = 0;
  std::vector<TTransformStep> FPending;  // kept steps not yet delivered; guarded by FMutex
  std::optional<TTransformStep> FLatest; // the last step beyond them; guarded by FMutex
  int FPendingCount = 0;                 // guarded by FMutex
  TTransformOutcome FOutcome;            // written by the worker before it ends

  void AddStep(const std::string& Label, const std::string& Term, int MaxDepth,
               int CountAtMaxDepth);
  void DeliverPending();
  void Finish();
};
