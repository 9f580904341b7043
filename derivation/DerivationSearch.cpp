#include "derivation/DerivationSearch.h"
#include "derivation/DerivationSteps.h"

#include "engine/RulePlaces.h"
#include "engine/TransformErrors.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

// More letters to fill in than this, or more ways to fill them, and the place is passed over.
constexpr std::size_t MaxNewLetters = 2;
// A search round that ran out of forms within its bounds is tried again with room for this many
// more characters in the forms it goes through and this many more texts for new letters, until
// its time is up: a derivation that has to go through long forms is found late, but found.
constexpr std::size_t LengthMarginStep = 8;
// A space of forms that grows by a few forms a round only wants still longer forms: after so
// many rounds the phase ends.
constexpr std::size_t MostRounds = 5;
constexpr std::size_t FirstLetterValues = 12;
constexpr std::size_t LetterValuesStep = 6;

// Every sub-term of every space of Term: each character but a closing one starts one.
std::vector<std::string> SubTermsOf(const std::string& Term) {
  std::vector<std::string> terms;
  for (std::size_t start = 0; start < Term.size(); ++start) {
    if (Term[start] == DerivationCrosses.End) {
      continue;
    }
    std::size_t end = start;
    for (long level = 0; end < Term.size();) {
      level += Term[end] == DerivationCrosses.Start ? 1
               : Term[end] == DerivationCrosses.End ? -1
                                                    : 0;
      ++end;
      if (level == 0) {
        break;
      }
    }
    terms.push_back(Term.substr(start, end - start));
  }
  return terms;
}

// The texts a rule read backward may put in for a letter it cannot bind, at most Count of them:
// the unmarked and the marked state, then the sub-terms the two ends hold, shortest first, then
// the crosses of those, since a derivation between two forms rarely needs other texts.
std::vector<std::string> LetterValues(const std::string& Start, const std::string& Goal,
                                      std::size_t Count) {
  std::set<std::pair<std::size_t, std::string>> byLength;
  for (const std::string* form : {&Start, &Goal}) {
    for (std::string& term : SubTermsOf(*form)) {
      byLength.insert({term.size(), std::move(term)});
    }
  }
  std::vector<std::string> values = {"",
                                     std::string{DerivationCrosses.Start, DerivationCrosses.End}};
  const auto add = [&values, Count](const std::string& Value) {
    if (values.size() < Count && std::find(values.begin(), values.end(), Value) == values.end()) {
      values.push_back(Value);
    }
  };
  for (const auto& [length, term] : byLength) {
    add(term);
  }
  for (const auto& [length, term] : byLength) {
    add(DerivationCrosses.Start + term + DerivationCrosses.End);
  }
  return values;
}

std::string Canonical(std::string Term) {
  int maxDepth = 0;
  int countAtMaxDepth = 0;
  while (ApplyC5(Term, DerivationCrosses, maxDepth, countAtMaxDepth) > 0) {
  }
  return Term;
}

// One step of a derivation: the rule, where and with which new letters it applied, what it gave
// and that result in canonical order.
struct TMove {
  std::string RuleName;
  TRuleDirection Direction = TRuleDirection::Forward;
  std::string Result;
  std::string Reached;
  // The next step applies to Result itself, without C5 between.
  bool BeforeC5 = false;
};

// A step as the search keeps it, small since it keeps one for every form it visits: the rule
// read one way (its index among the readings), the place's position and, for each new letter,
// the index of its text among the letter values.
struct TStepKey {
  std::uint16_t Reading = 0;
  std::uint32_t Position = 0;
  std::array<std::uint8_t, MaxNewLetters> Choice{};
  // The step's result is taken as it is, not in C5's order.
  bool BeforeC5 = false;
};

// How a round of the search ended.
enum class TRoundEnd { Found, RanOut, Bounded };

class TDerivationFinder {
public:
  TDerivationFinder(const TPatterns& Patterns, const TDerivationLimits& Limits,
                    const std::function<bool()>& StopRequested, TDerivationSearch& Search)
      : FReadings(RuleReadings(Patterns)), FStopRequested(StopRequested), FSearch(Search),
        FDeadline(std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(Limits.TimeLimit))) {}

  // The moves from Start to Goal (both canonical), or false when the bounds end the search first.
  // Forms may be MaxLength characters long; with Widen, a round that runs out of forms while it
  // passed over longer ones is tried again with more room and more texts for new letters.
  // The search goes in two phases. The first applies every rule to a form in C5's order, which
  // keeps the forms few and the derivations plain; it has half the time and half the forms. C5
  // takes apart at once what a rule read backward puts in beside a copy of its parts, though,
  // and some derivations need a second rule on that form first: the second phase may also apply
  // a rule to the result of the step before, ahead of C5.
  bool Find(const std::string& Start, const std::string& Goal, std::size_t MaxLength, bool Widen,
            std::vector<TMove>& Path) {
    const auto now = std::chrono::steady_clock::now();
    FPhaseDeadline = now + (FDeadline - now) / 2;
    FPhaseMaxForms = FSearch.MaxForms / 2;
    FBeforeC5 = false;
    FMoved = false;
    if (Phase(Start, Goal, MaxLength, Widen, Path)) {
      return true;
    }
    // Without a step from either end there is none before C5 either.
    if (!FMoved) {
      return false;
    }
    FPhaseDeadline = FDeadline;
    FPhaseMaxForms = FSearch.MaxForms;
    FBeforeC5 = true;
    return Phase(Start, Goal, MaxLength, Widen, Path);
  }

private:
  bool Phase(const std::string& Start, const std::string& Goal, std::size_t MaxLength, bool Widen,
             std::vector<TMove>& Path) {
    for (std::size_t round = 0; round < MostRounds; ++round) {
      FSearch.MaxTermLength = MaxLength + round * LengthMarginStep;
      FLetterValues = LetterValues(Start, Goal, FirstLetterValues + round * LetterValuesStep);
      FCut = false;
      const TRoundEnd end = Round(Start, Goal, Path);
      // A round whose every step is too long visits nothing that would look at the clock: the
      // next one starts only within the bounds.
      if (end != TRoundEnd::RanOut || !Widen || !FCut || !WithinBounds()) {
        return end == TRoundEnd::Found;
      }
    }
    return false;
  }

  // How a form was reached: from the form From by Step, unless it is the end its side grew from
  // (From null). On the goal's side Step leads from this form to From.
  struct TReached {
    const std::string* From = nullptr;
    TStepKey Step;
  };
  struct TSide {
    std::unordered_map<std::string, TReached> Seen;
    std::vector<const std::string*> Frontier;
  };

  TRoundEnd Round(const std::string& Start, const std::string& Goal, std::vector<TMove>& Path) {
    TSide fromStart;
    TSide fromGoal;
    fromStart.Frontier = {&fromStart.Seen.try_emplace(Start).first->first};
    fromGoal.Frontier = {&fromGoal.Seen.try_emplace(Goal).first->first};
    FSearch.FormsVisited += 2;
    // The smaller side grows; a side that has run out of forms still holds the forms the other
    // may meet.
    while (!fromStart.Frontier.empty() || !fromGoal.Frontier.empty()) {
      const bool forward =
          !fromStart.Frontier.empty() &&
          (fromGoal.Frontier.empty() || fromStart.Frontier.size() <= fromGoal.Frontier.size());
      TSide& side = forward ? fromStart : fromGoal;
      TSide& other = forward ? fromGoal : fromStart;
      std::vector<const std::string*> next;
      for (const std::string* form : side.Frontier) {
        bool bounded = false;
        const std::string* meeting = nullptr;
        ForEachMove(
            *form,
            [&](const TStepKey& Step, std::string&& Reached) {
              if (!WithinBounds()) {
                bounded = true;
                return false;
              }
              if (side.Seen.contains(Reached)) {
                return true;
              }
              TReached how{form, Step};
              // The goal's side looks for forms a step leads from to the goal's side: a rule read
              // the other way may undo this step, unless C5 rearranged its result beyond that.
              if (!forward && !StepBack(Reached, *form, Step.Reading ^ 1u, how.Step)) {
                return true;
              }
              const auto [entry, added] = side.Seen.try_emplace(std::move(Reached), how);
              ++FSearch.FormsVisited;
              next.push_back(&entry->first);
              if (other.Seen.contains(entry->first)) {
                meeting = &entry->first;
                return false;
              }
              return true;
            },
            forward && FBeforeC5);
        if (meeting) {
          Path = Join(fromStart, fromGoal, *meeting);
          return TRoundEnd::Found;
        }
        if (bounded) {
          return TRoundEnd::Bounded;
        }
      }
      side.Frontier = std::move(next);
    }
    return TRoundEnd::RanOut;
  }

  bool WithinBounds() {
    if (FStopRequested && FStopRequested()) {
      throw std::runtime_error("Suche abgebrochen");
    }
    return FSearch.FormsVisited < FPhaseMaxForms &&
           std::chrono::steady_clock::now() < FPhaseDeadline;
  }

  std::vector<TLetterValue> NewLetters(const TRulePlace& Place, const TStepKey& Step) const {
    std::vector<TLetterValue> letters;
    for (std::size_t k = 0; k < Place.Unbound.size(); ++k) {
      letters.push_back({Place.Unbound[k], FLetterValues[Step.Choice[k]]});
    }
    return letters;
  }

  // Calls Visit with every step from Form by the readings from FirstReading to LastReading and
  // the canonical form it reaches, with BeforeC5 also with its result as it is, until it returns
  // false. The letters a rule read backward cannot bind take each combination of the letter
  // values.
  template <typename TVisit>
  void ForEachMove(const std::string& Form, TVisit Visit, bool BeforeC5 = false,
                   std::size_t FirstReading = 0,
                   std::size_t LastReading = std::numeric_limits<std::size_t>::max()) {
    const std::size_t count = FLetterValues.size();
    for (std::size_t r = FirstReading; r < FReadings.size() && r <= LastReading; ++r) {
      for (const TRulePlace& place : FReadings[r].Places(Form)) {
        if (place.Unbound.size() > MaxNewLetters) {
          continue;
        }
        TStepKey step{
            static_cast<std::uint16_t>(r), static_cast<std::uint32_t>(place.Position), {}};
        do {
          std::string result = FReadings[r].ApplyAt(Form, place, NewLetters(place, step));
          if (result.size() > FSearch.MaxTermLength) {
            FCut = true;
            continue;
          }
          FMoved = true;
          if (BeforeC5 && !Visit(TStepKey{step.Reading, step.Position, step.Choice, true},
                                 std::string(result))) {
            return;
          }
          std::string reached = Canonical(std::move(result));
          if (reached.size() > FSearch.MaxTermLength) {
            FCut = true;
          } else if (reached != Form && !Visit(step, std::move(reached))) {
            return;
          }
        } while (NextChoice(step.Choice, place.Unbound.size(), count));
      }
    }
  }

  static bool NextChoice(std::array<std::uint8_t, MaxNewLetters>& Choice, std::size_t Letters,
                         std::size_t Count) {
    for (std::size_t k = 0; k < Letters; ++k) {
      if (++Choice[k] < Count) {
        return true;
      }
      Choice[k] = 0;
    }
    return false;
  }

  // A step by the reading Reading from Form to the canonical form Target, when there is one.
  bool StepBack(const std::string& Form, const std::string& Target, std::size_t Reading,
                TStepKey& Step) {
    bool found = false;
    ForEachMove(
        Form,
        [&](const TStepKey& Candidate, std::string&& Reached) {
          found = Reached == Target;
          Step = Candidate;
          return !found;
        },
        false, Reading, Reading);
    return found;
  }

  TMove MoveOf(const std::string& Form, const TStepKey& Step) const {
    const TRuleReading& reading = FReadings[Step.Reading];
    const TRulePlace place = reading.Places(Form, Step.Position, Step.Position).front();
    TMove move{reading.Name(), place.Direction,
               reading.ApplyAt(Form, place, NewLetters(place, Step)), ""};
    move.BeforeC5 = Step.BeforeC5;
    move.Reached = Step.BeforeC5 ? move.Result : Canonical(move.Result);
    return move;
  }

  // The path from the start through Meeting to the goal: the start's side up to Meeting, then
  // the goal's side, whose steps lead from each form towards the goal.
  std::vector<TMove> Join(const TSide& FromStart, const TSide& FromGoal,
                          const std::string& Meeting) const {
    std::vector<TMove> path;
    for (const std::string* form = &Meeting;;) {
      const TReached& reached = FromStart.Seen.at(*form);
      if (!reached.From) {
        break;
      }
      path.push_back(MoveOf(*reached.From, reached.Step));
      form = reached.From;
    }
    std::reverse(path.begin(), path.end());
    for (const std::string* form = &Meeting;;) {
      const TReached& reached = FromGoal.Seen.at(*form);
      if (!reached.From) {
        break;
      }
      path.push_back(MoveOf(*form, reached.Step));
      form = reached.From;
    }
    return path;
  }

  const std::vector<TRuleReading> FReadings;
  const std::function<bool()>& FStopRequested;
  TDerivationSearch& FSearch;
  std::chrono::steady_clock::time_point FDeadline;
  std::vector<std::string> FLetterValues;
  // Whether the round passed over a form for its length, so that more room may find more.
  bool FCut = false;
  // The bounds of the phase under way, within those of the whole search.
  std::chrono::steady_clock::time_point FPhaseDeadline;
  std::size_t FPhaseMaxForms = 0;
  // Whether the start's side may take a step's result as it is, ahead of C5.
  bool FBeforeC5 = false;
  // Whether any step was taken.
  bool FMoved = false;
};

std::string DurationText(double Seconds) {
  return SecondsText(Seconds) + (Seconds == 1 ? " Sekunde" : " Sekunden");
}

} // namespace

TDerivationSearch FindDerivation(const std::string& Start, const std::string& Goal,
                                 const TPatterns& Patterns, const TDerivationLimits& Limits,
                                 const std::function<bool()>& StopRequested) {
  std::string start = SubstitutedTerm(Start);
  const std::string goal = SubstitutedTerm(Goal);
  for (const std::string* end : {static_cast<const std::string*>(&start), &goal}) {
    CheckBalanced(*end, DerivationCrosses);
    if (end->size() > TDerivationLimits::MaxEndLength) {
      throw std::runtime_error("Eine Herleitung wird nur zwischen Formen bis " +
                               std::to_string(TDerivationLimits::MaxEndLength) +
                               " Zeichen gesucht, nicht " + std::to_string(end->size()));
    }
  }
  TDerivationSearch search;
  search.MaxTermLength = Limits.MaxTermLength > 0 ? Limits.MaxTermLength
                                                  : std::max(start.size(), goal.size()) +
                                                        TDerivationLimits::DefaultLengthMargin;
  search.MaxForms =
      Limits.MaxForms > 0
          ? Limits.MaxForms
          : std::clamp<std::size_t>(
                static_cast<std::size_t>(Limits.TimeLimit * TDerivationLimits::FormsPerSecond), 2,
                TDerivationLimits::MostAutomaticForms);
  search.TimeLimit = Limits.TimeLimit;
  search.Comparison = CompareTerms(start, goal, DerivationCrosses);
  if (!search.Comparison.Equal) {
    search.Outcome = TDerivationOutcome::Different;
    return search;
  }
  search.Steps = {{"Eingabe", Start}};
  AppendCanonicalSteps(start, search.Steps);
  std::vector<TMove> path;
  TDerivationFinder finder(Patterns, Limits, StopRequested, search);
  // A length the caller set is kept to; the automatic one widens while the time lasts.
  if (start != Canonical(goal) &&
      !finder.Find(start, Canonical(goal), search.MaxTermLength, Limits.MaxTermLength == 0, path)) {
    search.Outcome = TDerivationOutcome::NotFound;
    search.Steps.clear();
    return search;
  }
  for (TMove& move : path) {
    search.Steps.push_back({RuleStepLabel(move.RuleName, move.Direction), move.Result});
    if (!move.BeforeC5) {
      AppendCanonicalSteps(move.Result, search.Steps);
    }
    start = move.Result;
  }
  search.Steps.push_back({"Ende", start});
  search.Outcome = TDerivationOutcome::Found;
  return search;
}

std::string NotFoundText(const TDerivationSearch& Search) {
  return "Keine Herleitung innerhalb der Grenzen gefunden: Formen bis " +
         std::to_string(Search.MaxTermLength) + " Zeichen, höchstens " +
         std::to_string(Search.MaxForms) +
         " Formen (besucht: " + std::to_string(Search.FormsVisited) + "), höchstens " +
         DurationText(Search.TimeLimit);
}
