// The transformation driver: substitutions, then cycles of C5 and the rules until nothing changes.
#include "config/U_Utils.h"
#include "engine/RuleScan.h"
#include "engine/RuleTreeScan.h"
#include "engine/TermC5.h"
#include "engine/TransformErrors.h"
#include "engine/TransformLimits.h"
#include "engine/U_Term.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

TTransformOptions WithTimeLimit(const TTransformOptions& Options) {
  TTransformOptions timed = Options;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(Options.Limits.MaxSeconds));
  timed.StopRequested = [asked = Options.StopRequested, deadline,
                         seconds = Options.Limits.MaxSeconds] {
    if (asked && asked()) {
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      throw TTransformStopped(TStopReason::Time, TimeLimitText(seconds));
    }
    return false;
  };
  return timed;
}

namespace {

// How often Name occurs in Text, counted as ReplaceText finds it: left to right, without overlaps.
std::size_t CountOccurrences(const std::string& Text, const std::string& Name) {
  std::size_t count = 0;
  for (std::size_t found = Text.find(Name); found != std::string::npos;
       found = Text.find(Name, found + Name.size()))
    ++count;
  return count;
}

// Replaces Name by NewText in Term. A short name with a long text multiplies the term's size, so
// the limit is checked on the length the result would have, before the result is built.
void Substitute(std::string& Term, const std::string& Name, const std::string& NewText,
                const TTransformLimits& Limits) {
  if (Name.empty())
    return;
  if (NewText.size() > Name.size()) {
    const std::size_t growth = NewText.size() - Name.size();
    const std::size_t room =
        Limits.MaxTermLength > Term.size() ? Limits.MaxTermLength - Term.size() : 0;
    if (CountOccurrences(Term, Name) > room / growth)
      throw TTransformStopped(TStopReason::TermLength, TermLengthText(Limits.MaxTermLength));
  }
  Term = ReplaceText(Term, Name, NewText);
}

// Takes the term off Input and applies the substitutions written behind it (";name=text"), each
// to the result of the ones before.
std::string ApplySubstitutions(std::string Input, const TTransformLimits& Limits) {
  std::string term = SplitFirstField(Input, ";");
  CheckTermLength(term.size(), Limits);
  while (!Input.empty()) {
    std::string newText = SplitFirstField(Input, ";");
    const std::string name = SplitFirstField(newText, "=");
    Substitute(term, name, newText, Limits);
  }
  return term;
}

// What the rules of a transformation keep from one cycle to the next.
struct TRuleMemo {
  TScanMemo Text;
  TBranchPlaces Branches;
  // C5's moves of its tree that Branches followed.
  std::uint64_t Moves = 0;

  // Follows the crosses of the branches when C5 moved them into a fresh tree.
  void FollowMoves(const TC5Memo& C5) {
    if (C5.Moves != Moves)
      Branches.Follow(C5.Moved);
    Moves = C5.Moves;
  }
};

// Tries the rules in file order until one applies; returns its replacements (0 when none did)
// and its name in Label. Term is as C5 left it unchanged, and a rule that does not apply leaves
// it so. A rule that fits the tree is tried on the tree C5 left, when that says the term; the
// others on the text.
int ApplyFirstRule(std::string& Term, const TPreparedRuleSet& Rules,
                   const TTransformOptions& Options, TWorkMeter& Work, TRuleMemo& Memo, TC5Memo& C5,
                   std::string& Label) {
  std::optional<TTreeTerm> tree;
  if (C5.RootIsTerm)
    tree.emplace(TTreeTerm{*C5.Tree, C5.Root, Term.size()});
  // Made when the first rule is tried: a rule whose literal texts the term lacks is not tried.
  std::optional<TCrossRuns> runs;
  Memo.Text.StartCycle();
  Memo.Branches.StartCycle();
  int changes = 0;
  for (std::size_t k = 0; k < Rules.Rules.size() && changes <= 0; ++k) {
    const std::optional<TPreparedRule>& rule = Rules.Rules[k];
    if (!rule)
      continue;
    if (!runs)
      runs.emplace(Term, Rules.Crosses);
    if (!runs->MayMatch(*rule))
      continue;
    if (tree && rule->FitsTree) {
      changes = ApplyRuleOnTree(*tree, *rule, Rules.Crosses, Options, Work, &Memo.Branches, k);
      if (changes > 0) {
        WriteRoot(C5, tree->Length, Term);
        Work.AddCopied(Term.size());
      }
    } else {
      changes = ApplyPreparedRule(Term, *rule, Rules.Crosses, true, Options, Work, &Memo.Text, k);
    }
    if (changes > 0)
      Label = rule->Name;
  }
  Memo.Text.Spaces.Clear();
  return changes;
}

// Cycles C5 and the rules over the substituted term until nothing changes.
std::string RunCycles(std::string Term, TCrosses Crosses, const TPatterns& Patterns,
                      const TTransformStepEvent& OnStep, const TTransformOptions& Options) {
  const TTransformOptions timed = WithTimeLimit(Options);
  // The caller learns what the rule set's reading found odd before the first step.
  for (const std::string& warning : Patterns.Warnings) {
    if (timed.OnWarning)
      timed.OnWarning(warning);
  }
  const TPreparedRuleSet rules = PrepareRuleSet(Patterns, Crosses);
  TWorkMeter work(timed.Limits.MaxWork);
  TC5Memo memo;
  TRuleMemo scans;
  for (long cycle = 0;; ++cycle) {
    CheckStopRequested(timed);
    if (cycle >= timed.Limits.MaxCycles)
      throw TTransformStopped(TStopReason::Cycles, CycleLimitText(timed.Limits.MaxCycles));
    work.Check();
    const std::size_t length = Term.size();
    int maxDepth = 0;
    int countAtMaxDepth = 0;
    std::string label = "C5";
    int changes = ApplyC5(Term, Crosses, maxDepth, countAtMaxDepth, memo, timed);
    scans.FollowMoves(memo);
    // The pass reads every character and writes the result.
    work.Add(length);
    if (changes <= 0)
      changes = ApplyFirstRule(Term, rules, timed, work, scans, memo, label);
    if (OnStep)
      OnStep(changes > 0 ? TStepReport{changes, label, maxDepth, countAtMaxDepth, Term}
                         : TStepReport{0, "Ende", maxDepth, countAtMaxDepth, Term});
    if (changes <= 0)
      return Term;
  }
}

} // namespace

std::string TransformTerm(const std::string& Term, TCrosses Crosses,
                          const TTransformStepEvent& OnStep, const TTransformOptions& Options) {
  if (Crosses.Start == Crosses.End)
    throw std::runtime_error(EqualCrossesText);
  std::string term = ApplySubstitutions(Term, Options.Limits);
  TPatterns patterns;
  LoadPatterns(patterns, Options.RuleFileName);
  return RunCycles(std::move(term), Crosses, patterns, OnStep, Options);
}

std::string TransformTerm(const std::string& Term, TCrosses Crosses, const TPatterns& Patterns,
                          const TTransformStepEvent& OnStep, const TTransformOptions& Options) {
  if (Crosses.Start == Crosses.End)
    throw std::runtime_error(EqualCrossesText);
  return RunCycles(ApplySubstitutions(Term, Options.Limits), Crosses, Patterns, OnStep, Options);
}

std::string SubstitutedTerm(const std::string& Term, const TTransformLimits& Limits) {
  return ApplySubstitutions(Term, Limits);
}
