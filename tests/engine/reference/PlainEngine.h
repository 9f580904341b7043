#pragma once
// The engine as it was before it kept its work incremental: one canonical pass over the whole
// term per cycle and one full scan per rule tried. It stays here, unchanged in what it computes,
// as the yardstick every faster engine must match step for step.
#include "engine/U_Term.h"

#include <functional>
#include <string>

namespace PlainEngine {

// Called once per cycle with the step's label as the converter lists it, the term after the step
// and the depth figures of the cycle's C5 pass.
using TStepEvent = std::function<void(const std::string& Label, const std::string& Term,
                                      int MaxDepth, int CountAtMaxDepth)>;

int ApplyC5(std::string& Term, char StartCross, char EndCross, int& MaxDepth, int& CountAtMaxDepth);

int ApplyRule(std::string& Term, char StartCross, char EndCross, const std::string& RuleName,
              const TPatterns& Patterns, const TTransformOptions& Options = {});

// Like the engine's TransformTerm, but over a rule set already in memory.
std::string TransformTerm(const std::string& Term, char StartCross, char EndCross,
                          const TPatterns& Patterns, const TStepEvent& OnStep,
                          const TTransformOptions& Options = {});

} // namespace PlainEngine
