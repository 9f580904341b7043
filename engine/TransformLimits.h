#pragma once
// Inside the engine: the checks that end a running transformation with one of its errors.
#include "engine/TransformErrors.h"
#include "engine/U_Term.h"

#include <cstddef>

// Throws the stop error when the caller's stop check asks for it.
inline void CheckStopRequested(const TTransformOptions& Options) {
  if (Options.StopRequested && Options.StopRequested())
    throw TTransformStopped(TStopReason::Stopped, TransformStoppedText);
}

// Asks the stop check once every so many steps of a rule scan: often enough to react at once,
// rarely enough to cost nothing.
class TStopPoll {
public:
  explicit TStopPoll(const TTransformOptions& Options) : FOptions(Options) {}

  void Step() {
    if (++FSteps < Interval)
      return;
    FSteps = 0;
    CheckStopRequested(FOptions);
  }

private:
  static constexpr long Interval = 1024;

  const TTransformOptions& FOptions;
  long FSteps = 0;
};

// Options whose stop check also ends the run, with the time error, once Options.Limits.MaxSeconds
// have passed since this call. Every poll of the stop check (once per cycle, inside long C5 passes
// and inside long rule scans) therefore looks at the clock too.
TTransformOptions WithTimeLimit(const TTransformOptions& Options);

// Throws the length error when a term of Length characters would exceed the limit.
inline void CheckTermLength(std::size_t Length, const TTransformLimits& Limits) {
  if (Length > Limits.MaxTermLength)
    throw TTransformStopped(TStopReason::TermLength, TermLengthText(Limits.MaxTermLength));
}
