#pragma once
// Inside the engine: the driver's pass of C5, which can be stopped.
#include "engine/U_Term.h"

#include <cstddef>

// How much work a pass does between two looks at the stop check: characters read, crosses looked
// into, sub-terms compared. A pass over a long or wide term can take a minute; this answers a
// stop within milliseconds and costs one call to the check (a clock reading) per some ten
// thousand steps.
inline constexpr std::size_t C5StopPollWork = std::size_t{1} << 16;

// ApplyC5, asking Options' stop check (which also watches the time limit when made by
// WithTimeLimit) every C5StopPollWork steps of work. When the check ends the pass with
// TTransformStopped, Term is left as it was.
int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth,
            const TTransformOptions& Options);
