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

// Options whose stop check also ends the run, with the time error, once Options.Limits.MaxSeconds
// have passed since this call. Every poll of the stop check (once per cycle, inside long C5 passes
// and inside long rule scans) therefore looks at the clock too.
TTransformOptions WithTimeLimit(const TTransformOptions& Options);

// Throws the length error when a term of Length characters would exceed the limit.
inline void CheckTermLength(std::size_t Length, const TTransformLimits& Limits) {
  if (Length > Limits.MaxTermLength)
    throw TTransformStopped(TStopReason::TermLength, TermLengthText(Limits.MaxTermLength));
}
