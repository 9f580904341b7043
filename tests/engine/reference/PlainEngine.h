#pragma once
// The engine as it was before it kept its work incremental: one canonical pass over the whole
// term per cycle and one full scan per rule tried. It stays here, unchanged in what it computes,
// as the yardstick every faster engine must match step for step.
#include "engine/U_Term.h"

#include <string>

namespace PlainEngine {

int ApplyC5(std::string& Term, char StartCross, char EndCross, int& MaxDepth, int& CountAtMaxDepth);

int ApplyRule(std::string& Term, char StartCross, char EndCross, const std::string& RuleName,
              const TPatterns& Patterns, const TTransformOptions& Options = {});

// Like the engine's TransformTerm, but over a rule set already in memory.
std::string TransformTerm(const std::string& Term, char StartCross, char EndCross,
                          const TPatterns& Patterns, const TTransformStepEvent& OnStep,
                          const TTransformOptions& Options = {});

} // namespace PlainEngine
