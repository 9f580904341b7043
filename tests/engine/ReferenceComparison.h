#pragma once
// What the comparisons with the plain engine of reference/ share: its rule set and limits made
// from the engine's, and each side's outcome of C5, of one rule and of a whole run written as
// text in the same way, so that a difference shows as two texts side by side.
#include "engine/U_Term.h"
#include "tests/engine/reference/PlainEngine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The random sweeps run longer in an optimised build without sanitizers, where they cost little;
// the sanitizer run keeps to the base rounds.
#ifdef KF_WIDE_REFERENCE_SWEEPS
inline constexpr int SweepFactor = 8;
#else
inline constexpr int SweepFactor = 1;
#endif

// The cross characters of a comparison: the engine's, and those its rules are written in.
struct TCrossCase {
  const char* Name;
  char EngineOpen;
  char EngineClose;
  char RuleOpen;
  char RuleClose;
};

inline void PrintTo(const TCrossCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

// Both sides in brackets, in parentheses and in angles, and rules written in other characters than
// the engine's, which the rule set translates.
inline const std::vector<TCrossCase> CrossCases = {{"Brackets", '[', ']', '[', ']'},
                                                   {"Parentheses", '(', ')', '(', ')'},
                                                   {"Angles", '<', '>', '<', '>'},
                                                   {"RulesInBrackets", '(', ')', '[', ']'},
                                                   {"RulesInBracketsOnAngles", '<', '>', '[', ']'},
                                                   {"RulesInParentheses", '[', ']', '(', ')'}};

inline std::string CrossCaseName(const testing::TestParamInfo<TCrossCase>& Info) {
  return Info.param.Name;
}

inline PlainEngine::TPatterns PlainPatterns(const TPatterns& Patterns) {
  PlainEngine::TPatterns plain;
  plain.StartCross = Patterns.Crosses.Start;
  plain.EndCross = Patterns.Crosses.End;
  for (const TPattern& rule : Patterns.Rules)
    plain.Rules.push_back({rule.Name, rule.Pattern, rule.Replacement});
  return plain;
}

inline PlainEngine::TLimits PlainLimits(const TTransformLimits& Limits) {
  PlainEngine::TLimits plain;
  plain.MaxCycles = Limits.MaxCycles;
  plain.MaxReplacementsPerRule = Limits.MaxReplacementsPerRule;
  plain.MaxTermLength = Limits.MaxTermLength;
  return plain;
}

// How a run ended early, the same for both sides: the reason, and for the replacement limit the
// rule it names.
inline std::string StopText(TStopReason Reason, const std::string& RuleName) {
  switch (Reason) {
  case TStopReason::Cycles:
    return "Halt: Schritte";
  case TStopReason::Replacements:
    return "Halt: Ersetzungen der Regel " + RuleName;
  case TStopReason::TermLength:
    return "Halt: Termlänge";
  case TStopReason::Stopped:
    return "Halt: abgebrochen";
  case TStopReason::Work:
    return "Halt: Rechenarbeit";
  case TStopReason::Time:
    return "Halt: Zeit";
  }
  return "Halt: ?";
}

inline std::string StopText(const PlainEngine::TStopped& Stop) {
  switch (Stop.Reason) {
  case PlainEngine::TStopReason::EqualCrosses:
    return "Fehler";
  case PlainEngine::TStopReason::Cycles:
    return StopText(TStopReason::Cycles, "");
  case PlainEngine::TStopReason::Replacements:
    return StopText(TStopReason::Replacements, Stop.RuleName);
  case PlainEngine::TStopReason::TermLength:
    return StopText(TStopReason::TermLength, "");
  }
  return "Halt: ?";
}

// The engine names the stopped rule in its message, in quotes.
inline std::string StopText(const TTransformStopped& Stop, const std::vector<std::string>& Names) {
  std::string named;
  for (const std::string& name : Names)
    if (named.empty() && std::string(Stop.what()).find('"' + name + '"') != std::string::npos)
      named = name;
  return StopText(Stop.Reason(), named);
}

inline std::vector<std::string> RuleNames(const TPatterns& Patterns) {
  std::vector<std::string> names;
  for (const TPattern& rule : Patterns.Rules)
    names.push_back(rule.Name);
  return names;
}

inline std::string C5Text(const std::string& Term, int Changes, int MaxDepth, int CountAtMaxDepth) {
  std::ostringstream text;
  text << '"' << Term << "\" Änderungen " << Changes << " Tiefe " << MaxDepth << " Anzahl "
       << CountAtMaxDepth;
  return text.str();
}

inline std::string EngineC5(std::string Term, char StartCross, char EndCross) {
  int maxDepth = -1;
  int count = -1;
  const int changes = ApplyC5(Term, TCrosses{StartCross, EndCross}, maxDepth, count);
  return C5Text(Term, changes, maxDepth, count);
}

inline std::string PlainC5(std::string Term, char StartCross, char EndCross) {
  int maxDepth = -1;
  int count = -1;
  const int changes = PlainEngine::ApplyC5(Term, StartCross, EndCross, maxDepth, count);
  return C5Text(Term, changes, maxDepth, count);
}

inline std::string RuleText(const std::string& Term, int Count) {
  return std::to_string(Count) + " mal: \"" + Term + '"';
}

// One ApplyRule call of the engine: the count and the term, or how a limit stopped it.
inline std::string EngineRule(std::string Term, char StartCross, char EndCross,
                              const std::string& RuleName, const TPatterns& Patterns,
                              const TTransformLimits& Limits) {
  TTransformOptions options;
  options.Limits = Limits;
  try {
    const int count = ApplyRule(Term, TCrosses{StartCross, EndCross}, RuleName, Patterns, options);
    return RuleText(Term, count);
  } catch (const TTransformStopped& stop) {
    return StopText(stop, RuleNames(Patterns));
  }
}

inline std::string PlainRule(std::string Term, char StartCross, char EndCross,
                             const std::string& RuleName, const TPatterns& Patterns,
                             const TTransformLimits& Limits) {
  try {
    const int count = PlainEngine::ApplyRule(Term, StartCross, EndCross, RuleName,
                                             PlainPatterns(Patterns), PlainLimits(Limits));
    return RuleText(Term, count);
  } catch (const PlainEngine::TStopped& stop) {
    return StopText(stop);
  }
}

// What a run shows: one line per step, then the result or how the run ended early.
struct TRunRecord {
  std::vector<std::string> Steps;
  std::string Outcome;
};

// Steps are written as "label, term, depth, count".
class TStepRecorder {
public:
  explicit TStepRecorder(TRunRecord& Record) : FRecord(Record) {}
  // The engine reports a step as a record; the label text it makes is compared with the one the
  // plain engine makes itself.
  void operator()(const TStepReport& Step) const {
    (*this)(Step.Label(), Step.Term, Step.MaxDepth, Step.CountAtMaxDepth);
  }
  void operator()(const std::string& Label, const std::string& Term, int MaxDepth,
                  int CountAtMaxDepth) const {
    std::ostringstream line;
    line << Label << '\t' << Term << '\t' << MaxDepth << '\t' << CountAtMaxDepth;
    FRecord.Steps.push_back(line.str());
  }

private:
  TRunRecord& FRecord;
};

inline TRunRecord EngineRun(const std::string& Input, char StartCross, char EndCross,
                            const TPatterns& Patterns, const TTransformLimits& Limits) {
  TRunRecord record;
  TTransformOptions options;
  options.Limits = Limits;
  try {
    record.Outcome = "Ergebnis " + TransformTerm(Input, TCrosses{StartCross, EndCross}, Patterns,
                                                 TStepRecorder(record), options);
  } catch (const TTransformStopped& stop) {
    record.Outcome = StopText(stop, RuleNames(Patterns));
  } catch (const std::runtime_error&) {
    record.Outcome = "Fehler";
  }
  return record;
}

inline TRunRecord PlainRun(const std::string& Input, char StartCross, char EndCross,
                           const TPatterns& Patterns, const TTransformLimits& Limits) {
  TRunRecord record;
  try {
    record.Outcome = "Ergebnis " + PlainEngine::TransformTerm(
                                       Input, StartCross, EndCross, PlainPatterns(Patterns),
                                       TStepRecorder(record), PlainLimits(Limits));
  } catch (const PlainEngine::TStopped& stop) {
    record.Outcome = StopText(stop);
  }
  return record;
}
