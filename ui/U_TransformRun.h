#pragma once
// TTransformRun: one transformation or solve at a time on a worker thread.
//
// The work gets a stop check and a step callback. Steps are collected on the worker and handed to
// the window's thread in batches, at most about every 100 ms, so that the window repaints at a
// steady pace whatever the step rate; the window never has to process events from inside the
// engine. Stop() asks the work to end at its next check; the run then finishes as stopped, quietly.
#include "engine/U_Term.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
  // Which steps the window gets: every one (the converter lists them all), or only the last of
  // each batch with the number of steps it stands for (a solve shows statistics only).
  enum class TBatching { EveryStep, LastStep };

  // Starts Work on a new worker; one run at a time.
  void Start(TWork Work, TBatching Batching = TBatching::EveryStep);
  void Stop() { FStopRequested = true; }
  // Stops a running run and waits until it has finished, its last signals delivered.
  void StopAndWait();

signals:
  // Steps in the order they were made, standing for Count steps in all; delivered on the window's
  // thread.
  void StepsArrived(const std::vector<TTransformStep>& Steps, int Count);
  // After the last StepsArrived of the run, on the window's thread.
  void Finished(const TTransformOutcome& Outcome);

private:
  std::atomic<bool> FStopRequested = false;
  QThread* FThread = nullptr;
  QTimer FBatchTimer;
  std::mutex FMutex;
  TBatching FBatching = TBatching::EveryStep;
  std::vector<TTransformStep> FPending; // guarded by FMutex
  int FPendingCount = 0;                // guarded by FMutex
  TTransformOutcome FOutcome;           // written by the worker before it ends

  void DeliverPending();
  void Finish();
};
