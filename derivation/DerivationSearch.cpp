#include "derivation/DerivationSearch.h"
#include "derivation/DerivationSteps.h"

#include "engine/RulePlaces.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace {

// The sub-terms a rule read backward may put in for a letter it cannot bind: the shortest of
// those the two ends hold, since a derivation between two forms rarely needs other texts.
constexpr std::size_t MaxLetterValues = 10;
// More letters to fill in than this, or more ways to fill them, and the place is passed over.
constexpr std::size_t MaxNewLetters = 2;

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

std::vector<std::string> LetterValues(const std::vector<std::string>& Forms) {
  std::set<std::pair<std::size_t, std::string>> byLength;
  for (const std::string& form : Forms) {
    for (std::string& term : SubTermsOf(form)) {
      byLength.insert({term.size(), std::move(term)});
    }
  }
  std::vector<std::string> values;
  for (const auto& [length, term] : byLength) {
    if (values.size() == MaxLetterValues) {
      break;
    }
    values.push_back(term);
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
};

class TDerivationFinder {
public:
  TDerivationFinder(const TPatterns& Patterns, const TDerivationLimits& Limits,
                    const std::function<bool()>& StopRequested, TDerivationSearch& Search)
      : FReadings(RuleReadings(Patterns)), FStopRequested(StopRequested), FSearch(Search),
        FDeadline(std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(Limits.TimeLimit))) {}

  // The moves from Start to Goal (both canonical), or false when the bounds end the search first.
  bool Find(const std::string& Start, const std::string& Goal, std::vector<TMove>& Path) {
    FLetterValues = LetterValues({Start, Goal});
    TSide fromStart;
    TSide fromGoal;
    fromStart.Seen[Start] = {};
    fromStart.Frontier = {Start};
    fromGoal.Seen[Goal] = {};
    fromGoal.Frontier = {Goal};
    FSearch.FormsVisited = 2;
    while (!fromStart.Frontier.empty() && !fromGoal.Frontier.empty()) {
      const bool forward = fromStart.Frontier.size() <= fromGoal.Frontier.size();
      TSide& side = forward ? fromStart : fromGoal;
      TSide& other = forward ? fromGoal : fromStart;
      std::vector<std::string> next;
      for (const std::string& form : side.Frontier) {
        bool bounded = false;
        std::string meeting;
        ForEachMove(form, FLetterValues, [&](TMove&& Move) {
          if (!WithinBounds()) {
            bounded = true;
            return false;
          }
          if (side.Seen.contains(Move.Reached)) {
            return true;
          }
          const std::string reached = Move.Reached;
          side.Seen[reached] = {false, form, std::move(Move)};
          ++FSearch.FormsVisited;
          next.push_back(reached);
          if (other.Seen.contains(reached) && !FFailedMeetings.contains(reached)) {
            meeting = reached;
            return false;
          }
          return true;
        });
        if (!meeting.empty()) {
          if (Join(fromStart, fromGoal, meeting, Path)) {
            return true;
          }
          FFailedMeetings.insert(meeting);
        }
        if (bounded) {
          return false;
        }
      }
      side.Frontier = std::move(next);
    }
    return false;
  }

private:
  // How a form was reached: from the form From by Move, unless it is the end its side grew from.
  struct TReached {
    bool End = true;
    std::string From;
    TMove Move;
  };
  struct TSide {
    std::unordered_map<std::string, TReached> Seen;
    std::vector<std::string> Frontier;
  };

  bool WithinBounds() {
    if (FStopRequested && FStopRequested()) {
      throw std::runtime_error("Suche abgebrochen");
    }
    return FSearch.FormsVisited < FSearch.MaxForms && std::chrono::steady_clock::now() < FDeadline;
  }

  // Calls Visit with every move from Form, until it returns false. The letters a rule read
  // backward cannot bind take each combination of Values.
  template <typename TVisit>
  void ForEachMove(const std::string& Form, const std::vector<std::string>& Values, TVisit Visit) {
    for (const TRuleReading& reading : FReadings) {
      for (const TRulePlace& place : reading.Places(Form)) {
        if (place.Unbound.size() > MaxNewLetters) {
          continue;
        }
        std::vector<std::size_t> choice(place.Unbound.size(), 0);
        do {
          std::vector<TLetterValue> letters;
          for (std::size_t k = 0; k < choice.size(); ++k) {
            letters.push_back({place.Unbound[k], Values[choice[k]]});
          }
          TMove move{reading.Name(), place.Direction, reading.ApplyAt(Form, place, letters), ""};
          if (move.Result.size() <= FSearch.MaxTermLength) {
            move.Reached = Canonical(move.Result);
            if (move.Reached != Form && move.Reached.size() <= FSearch.MaxTermLength &&
                !Visit(std::move(move))) {
              return;
            }
          }
        } while (NextChoice(choice, Values.size()));
      }
    }
  }

  static bool NextChoice(std::vector<std::size_t>& Choice, std::size_t Count) {
    for (std::size_t& index : Choice) {
      if (++index < Count) {
        return true;
      }
      index = 0;
    }
    return false;
  }

  // The path from the start through Meeting to the goal. The goal's side was grown from the goal
  // with the same moves, which lead the other way; each of its steps is found again as a move
  // from the form nearer the start, with the sub-terms of the form it leads to as new letters.
  bool Join(const TSide& FromStart, const TSide& FromGoal, const std::string& Meeting,
            std::vector<TMove>& Path) {
    std::vector<TMove> toMeeting;
    for (std::string form = Meeting; !FromStart.Seen.at(form).End;) {
      const TReached& reached = FromStart.Seen.at(form);
      toMeeting.push_back(reached.Move);
      form = reached.From;
    }
    Path.assign(toMeeting.rbegin(), toMeeting.rend());
    for (std::string form = Meeting; !FromGoal.Seen.at(form).End;) {
      const std::string target = FromGoal.Seen.at(form).From;
      std::vector<std::string> values = FLetterValues;
      for (std::string& term : LetterValues({target})) {
        values.push_back(std::move(term));
      }
      bool found = false;
      ForEachMove(form, values, [&](TMove&& Move) {
        found = Move.Reached == target;
        if (found) {
          Path.push_back(std::move(Move));
        }
        return !found;
      });
      if (!found) {
        return false;
      }
      form = target;
    }
    return true;
  }

  const std::vector<TRuleReading> FReadings;
  const std::function<bool()>& FStopRequested;
  TDerivationSearch& FSearch;
  std::chrono::steady_clock::time_point FDeadline;
  std::vector<std::string> FLetterValues;
  std::unordered_set<std::string> FFailedMeetings;
};

std::string SecondsText(double Seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Seconds);
  return std::string(text) + (Seconds == 1 ? " Sekunde" : " Sekunden");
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
  search.MaxForms = Limits.MaxForms;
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
  if (start != Canonical(goal) && !finder.Find(start, Canonical(goal), path)) {
    search.Outcome = TDerivationOutcome::NotFound;
    search.Steps.clear();
    return search;
  }
  for (TMove& move : path) {
    search.Steps.push_back({RuleStepLabel(move.RuleName, move.Direction), move.Result});
    AppendCanonicalSteps(move.Result, search.Steps);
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
         SecondsText(Search.TimeLimit);
}
