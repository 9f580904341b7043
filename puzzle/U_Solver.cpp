#include "puzzle/U_Solver.h"

#include "config/U_Text.h"
#include "engine/RuleCheck.h"
#include "engine/TransformErrors.h"
#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_SolutionSet.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr TCrosses Crosses{};

// "Wahr" and "Falsch" say more than a list: every combination, or none, is a solution.
TSolutionKind KindOf(std::uint64_t Count, std::size_t AttributeRows) {
  if (Count == 0) {
    return TSolutionKind::None;
  }
  // With n attributes there are 2^n combinations: for 3 attributes a count of 8 is All and 7 is
  // Some. Without attributes the shift gives 1, so a count of 1 is All. The 52 possible attribute
  // letters keep the shift below 64 bits.
  return Count == std::uint64_t{1} << AttributeRows ? TSolutionKind::All : TSolutionKind::Some;
}

TSolutionRow NamesOf(const std::vector<int>& Rows,
                     const std::vector<TPuzzleAttribute>& Attributes) {
  TSolutionRow names;
  for (int row : Rows) {
    const auto index = static_cast<std::size_t>(row);
    names.push_back(index < Attributes.size() ? Attributes[index].Name : std::string());
  }
  return names;
}

// The names of the rules that are not "gültig", Latin-1.
std::vector<std::string> UnsoundRules(const TPatterns& Patterns) {
  std::vector<std::string> names;
  const std::vector<TRuleCheck> checks = CheckRules(Patterns);
  for (std::size_t k = 0; k < checks.size(); ++k) {
    if (checks[k].Verdict != TRuleVerdict::Sound) {
      names.push_back(Patterns.Rules[k].Name);
    }
  }
  return names;
}

constexpr std::size_t MaxNamedRules = 5;

std::string UnsoundRulesWarning(const std::vector<std::string>& Names) {
  std::string named;
  for (std::size_t k = 0; k < std::min(Names.size(), MaxNamedRules); ++k) {
    named += (k > 0 ? ", " : "") + Latin1ToUtf8(Names[k]);
  }
  if (Names.size() > MaxNamedRules) {
    named += " und " + std::to_string(Names.size() - MaxNamedRules) + " weitere";
  }
  return (Names.size() == 1 ? "Die Regel " + named + " ist" : "Die Regeln " + named + " sind") +
         " nicht gültig: der umgeformte Term kann etwas anderes bedeuten als das Rätsel, und "
         "die Lösungen werden allein aus ihm gelesen";
}

// The engine's limits, lowered to Budget where it is tighter.
TTransformLimits BudgetLimits(const TTransformLimits& Limits, const TSolveBudget& Budget,
                              std::size_t PuzzleTermLength) {
  TTransformLimits budget = Limits;
  budget.MaxWork = std::min(Limits.MaxWork, Budget.MaxWork);
  const std::size_t growth = PuzzleTermLength > Limits.MaxTermLength / Budget.MaxGrowth
                                 ? Limits.MaxTermLength
                                 : PuzzleTermLength * Budget.MaxGrowth;
  budget.MaxTermLength =
      std::min(Limits.MaxTermLength, std::max({growth, Budget.MinTermLength, PuzzleTermLength}));
  return budget;
}

using TClock = std::chrono::steady_clock;

TClock::time_point DeadlineOf(const TTransformLimits& Limits) {
  return TClock::now() + std::chrono::duration_cast<TClock::duration>(
                             std::chrono::duration<double>(Limits.MaxSeconds));
}

// The solutions of Term, under the caller's stop check and what is left of the solve's time. A
// term that the rewriting did not finish is far from a disjunction of solutions, and its
// decision diagram would only fill up before the counting search takes over.
TSolutionSet CompleteWithin(const std::string& Term, bool Finished,
                            const std::vector<TPuzzleAttribute>& Attributes, std::size_t RowCap,
                            const TTransformOptions& Options, TClock::time_point Deadline) {
  bool late = false;
  const auto stopRequested = [&] {
    if (Options.StopRequested && Options.StopRequested()) {
      return true;
    }
    late = TClock::now() > Deadline;
    return late;
  };
  try {
    return CompleteSolutions(Term, Attributes, RowCap, stopRequested,
                             Finished ? MaxSolutionNodes : 0);
  } catch (const TTransformStopped&) {
    if (late) {
      throw TTransformStopped(TStopReason::Time, "Lösen nach " +
                                                     SecondsText(Options.Limits.MaxSeconds) +
                                                     " Sekunden abgebrochen");
    }
    throw;
  }
}

} // namespace

TSolveResult SolvePuzzle(const TPuzzle& Puzzle, const TSolveEvents& Events,
                         const TTransformOptions& Options, std::size_t RowCap,
                         const TSolveBudget& Budget) {
  return SolvePuzzle(Puzzle, MakePuzzleTerm(Puzzle, Options.Limits.MaxTermLength), Events, Options,
                     RowCap, Budget);
}

TSolveResult SolvePuzzle(const TPuzzle& Puzzle, TPuzzleTerm PuzzleTerm, const TSolveEvents& Events,
                         const TTransformOptions& Options, std::size_t RowCap,
                         const TSolveBudget& Budget) {
  const TClock::time_point deadline = DeadlineOf(Options.Limits);
  if (Events.OnStart) {
    Events.OnStart(PuzzleTerm.Term);
  }
  TSolveResult result;
  result.Warnings = std::move(PuzzleTerm.Warnings);
  TPatterns patterns;
  LoadPatterns(patterns, Options.RuleFileName);
  const std::vector<std::string> unsound = UnsoundRules(patterns);
  TTransformOptions rewriting = Options;
  std::string reached = SubstitutedTerm(PuzzleTerm.Term, Options.Limits);
  if (unsound.empty()) {
    rewriting.Limits = BudgetLimits(Options.Limits, Budget, reached.size());
  } else {
    // Told with the rule file's own warnings, before the run, so that a run ended by a limit
    // still says why it had one.
    if (Options.OnWarning) {
      Options.OnWarning(UnsoundRulesWarning(unsound));
    }
  }
  // Every term of the run means the puzzle, so the rest is counted from the shortest of them
  // (often the puzzle term itself, as splitting grows the term before it shrinks): the logic
  // core's work grows with the length of what it reads.
  const TTransformStepEvent onStep = [&](const TStepReport& Step) {
    if (Step.Term.size() < reached.size()) {
      reached = Step.Term;
    }
    if (Events.OnStep) {
      Events.OnStep(Step);
    }
  };
  try {
    result.SolutionTerm = TransformTerm(PuzzleTerm.Term, Crosses, patterns, onStep, rewriting);
  } catch (const TTransformStopped& stop) {
    // Only the user's stop ends a solve whose every term means the puzzle; anything else is the
    // budget (or a limit below it), and the term reached is as good a question as the puzzle.
    if (!unsound.empty() || stop.Reason() == TStopReason::Stopped) {
      throw;
    }
    result.SolutionTerm = std::move(reached);
    result.Completed = true;
  }
  TSolutionSet solutions = CompleteWithin(result.SolutionTerm, !result.Completed, Puzzle.Attributes,
                                          RowCap, Options, deadline);
  result.Count = solutions.Count;
  result.Kind = KindOf(result.Count, Puzzle.Attributes.size());
  if (result.Kind == TSolutionKind::Some) {
    result.Rows = std::move(solutions.Rows);
  }
  return result;
}

std::string CompletionText() {
  return "Rest ohne Umformung gezählt";
}

std::string SolutionCountText(const TSolveResult& Result) {
  return std::to_string(Result.Count);
}

TSolutionRows SolutionTable(const TSolveResult& Result,
                            const std::vector<TPuzzleAttribute>& Attributes) {
  switch (Result.Kind) {
  case TSolutionKind::None:
    return {{"Falsch"}};
  case TSolutionKind::All:
    return {{"Wahr"}};
  case TSolutionKind::Some:
    break;
  }
  TSolutionRows table;
  for (const std::vector<int>& rows : Result.Rows) {
    table.push_back(NamesOf(rows, Attributes));
  }
  if (Result.Count > Result.Rows.size()) {
    table.push_back({MoreSolutionsText(Result.Count - Result.Rows.size())});
  }
  return table;
}

std::string MoreSolutionsText(std::uint64_t More) {
  return "... und " + std::to_string(More) +
         (More == 1 ? " weitere L\xF6sung" : " weitere L\xF6sungen");
}
