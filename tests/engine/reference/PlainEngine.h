#pragma once
// The cross term engine written the plain way, as the yardstick for the real one: C5 as one
// recursive call per cross with a list kept sorted by insertion, each rule matched by decomposing
// its pattern afresh at every position and rebuilding the term after each replacement, and the
// driver cycling them. It is slow on purpose, so that each step reads like the description of
// what it does.
//
// It shares no code with the engine, not even a header or a string helper: a fault in shared code
// would be in both, and a comparison would not see it. The tests translate its rule set, limits
// and stop reasons to the engine's and back.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace PlainEngine {

// One rule: its name, its pattern and its replacement, written in the rule set's cross characters.
struct TPattern {
  std::string Name, Pattern, Replacement;
};

// A rule set: the cross characters its rules are written in, and the rules in file order.
struct TPatterns {
  char StartCross = '[', EndCross = ']';
  std::vector<TPattern> Rules;
};

// The bounds of a run. A rule set can rewrite for ever; these end it with a reason instead.
struct TLimits {
  long MaxCycles = 10'000'000;
  long MaxReplacementsPerRule = 1'000'000;
  std::size_t MaxTermLength = std::size_t{16} << 20;
};

enum class TStopReason {
  EqualCrosses, // one character for both ends of a cross: no term can be read
  Cycles,       // MaxCycles cycles passed and the term still changes
  Replacements, // one ApplyRule call would make more than MaxReplacementsPerRule replacements
  TermLength,   // the term would grow beyond MaxTermLength
};

class TStopped : public std::runtime_error {
public:
  TStopped(TStopReason Reason, const std::string& RuleName)
      : std::runtime_error("plain engine stopped"), Reason(Reason), RuleName(RuleName) {}
  TStopReason Reason;
  // The rule that was stopped, for Replacements; empty otherwise.
  std::string RuleName;
};

// One distinct sub-term of a space while C5 sorts it.
struct TTermInfo {
  std::string Term;
  int Depth = 0;
};

// Rewrites Term in canonical order and returns the number of changes; MaxDepth and
// CountAtMaxDepth describe the top-level sub-terms as they were read.
int ApplyC5(std::string& Term, char StartCross, char EndCross, int& MaxDepth, int& CountAtMaxDepth);

// Applies the first rule named RuleName wherever it matches Term, left to right; returns the
// number of replacements. Throws TStopped when a limit is reached.
int ApplyRule(std::string& Term, char StartCross, char EndCross, const std::string& RuleName,
              const TPatterns& Patterns, const TLimits& Limits);

// The substitutions written behind Input (";name=text") applied to the term before the first ";".
// Throws TStopped when the term grows beyond Limits.MaxTermLength.
std::string SubstitutedTerm(const std::string& Input, const TLimits& Limits);

using TStepEvent = std::function<void(const std::string& Label, const std::string& Term,
                                      int MaxDepth, int CountAtMaxDepth)>;

// Substitutions, then cycles of C5 and the rules until nothing changes, each cycle reported to
// OnStep (which may be empty). Returns the final term; throws TStopped when a limit ends the run.
std::string TransformTerm(const std::string& Input, char StartCross, char EndCross,
                          const TPatterns& Patterns, const TStepEvent& OnStep,
                          const TLimits& Limits);

} // namespace PlainEngine
