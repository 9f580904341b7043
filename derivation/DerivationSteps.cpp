#include "derivation/DerivationSteps.h"

#include <algorithm>
#include <charconv>
#include <optional>

std::string RuleStepLabel(const std::string& RuleName, TRuleDirection Direction) {
  return Direction == TRuleDirection::Backward ? RuleName + BackwardMark : RuleName;
}

TStepLabel ParseStepLabel(const std::string& Label) {
  TStepLabel parsed;
  parsed.Name = Label;
  const std::size_t times = Label.find(" * ");
  if (times != std::string::npos && times > 0) {
    int count = 0;
    const auto [end, error] = std::from_chars(Label.data(), Label.data() + times, count);
    if (error == std::errc() && end == Label.data() + times && count > 0) {
      parsed.Count = count;
      parsed.Counted = true;
      parsed.Name = Label.substr(times + 3);
    }
  }
  const std::string mark = BackwardMark;
  if (parsed.Name.size() > mark.size() && parsed.Name.ends_with(mark)) {
    parsed.Name.resize(parsed.Name.size() - mark.size());
    parsed.Direction = TRuleDirection::Backward;
  }
  return parsed;
}

void AppendCanonicalSteps(std::string& Term, TDerivation& Steps) {
  for (;;) {
    int maxDepth = 0;
    int countAtMaxDepth = 0;
    const int changes = ApplyC5(Term, DerivationCrosses, maxDepth, countAtMaxDepth);
    if (changes <= 0) {
      return;
    }
    Steps.push_back({changes == 1 ? "C5" : std::to_string(changes) + " * C5", Term});
  }
}

std::vector<TRuleReading> RuleReadings(const TPatterns& Patterns) {
  std::vector<std::string> names;
  std::vector<TRuleReading> readings;
  for (const TPattern& rule : Patterns.Rules) {
    if (std::find(names.begin(), names.end(), rule.Name) != names.end()) {
      continue;
    }
    names.push_back(rule.Name);
    for (const TRuleDirection direction : {TRuleDirection::Forward, TRuleDirection::Backward}) {
      readings.emplace_back(rule.Name, Patterns, DerivationCrosses, direction);
    }
  }
  return readings;
}

namespace {

// A cross of a term: the positions of its opening and its closing character.
struct TCrossSpan {
  std::size_t Open = 0;
  std::size_t Close = 0;
};

// The innermost cross whose contents hold every character from First to Last (excluded); with
// First equal to Last, the innermost cross around the place First. None at the outermost space.
// Of the crosses around them the innermost is the first to close.
std::optional<TCrossSpan> CrossAround(const std::string& Term, std::size_t First,
                                      std::size_t Last) {
  std::vector<std::size_t> open;
  for (std::size_t position = 0; position < Term.size(); ++position) {
    if (Term[position] == DerivationCrosses.Start) {
      open.push_back(position);
    } else if (Term[position] == DerivationCrosses.End && !open.empty()) {
      if (open.back() < First && position >= Last) {
        return TCrossSpan{open.back(), position};
      }
      open.pop_back();
    }
  }
  return std::nullopt;
}

// The space a part of a term lies in, named by the opening character of its cross.
std::optional<std::size_t> SpaceOf(const std::string& Term, TTermSpan Span) {
  const auto around = CrossAround(Term, Span.Position, Span.Position + Span.Length);
  return around ? std::optional(around->Open) : std::nullopt;
}

// Where the sub-term starting at Position ends (excluded): after its closing character for a
// cross, after it for a letter.
std::size_t SubTermEnd(const std::string& Term, std::size_t Position) {
  long level = 0;
  std::size_t end = Position;
  do {
    level += Term[end] == DerivationCrosses.Start ? 1 : Term[end] == DerivationCrosses.End ? -1 : 0;
    ++end;
  } while (level > 0 && end < Term.size());
  return end;
}

} // namespace

std::vector<TStepChoice> StepChoicesAt(const std::string& Term,
                                       const std::vector<TRuleReading>& Readings, TTermSpan At) {
  // A place that covers At lies in At's space and starts at or before it, so only the places
  // from that space's start on are tried.
  const std::optional<std::size_t> space = SpaceOf(Term, At);
  const std::size_t spaceStart = space ? *space + 1 : 0;
  std::vector<TStepChoice> choices;
  for (const TRuleReading& reading : Readings) {
    for (TRulePlace& place : reading.Places(Term, spaceStart, At.Position)) {
      const bool before = place.Length == 0 && place.Position == At.Position;
      const bool covers = At.Length > 0 && place.Length > 0 &&
                          place.Position + place.Length >= At.Position + At.Length &&
                          SpaceOf(Term, {place.Position, place.Length}) == space;
      if (before || covers) {
        choices.push_back({&reading, std::move(place)});
      }
    }
  }
  return choices;
}

TDerivation HandStepRows(const std::string& Term, const TStepChoice& Choice,
                         const std::vector<TLetterValue>& NewLetters) {
  std::string result = Choice.Reading->ApplyAt(Term, Choice.Place, NewLetters);
  TDerivation rows{{RuleStepLabel(Choice.Reading->Name(), Choice.Place.Direction), result}};
  AppendCanonicalSteps(result, rows);
  return rows;
}

TTermSpan ChangedPlace(const std::string& Before, const std::string& After) {
  const std::size_t shorter = std::min(Before.size(), After.size());
  std::size_t first = 0;
  while (first < shorter && Before[first] == After[first]) {
    ++first;
  }
  std::size_t kept = 0;
  while (kept < shorter - first &&
         Before[Before.size() - 1 - kept] == After[After.size() - 1 - kept]) {
    ++kept;
  }
  const std::size_t last = After.size() - kept;
  const std::optional<TCrossSpan> around = CrossAround(After, first, last);
  if (first == last) {
    // Only taken out: the cross it was taken from shows where.
    return around ? TTermSpan{around->Open, around->Close + 1 - around->Open} : TTermSpan{};
  }
  // The sub-terms of that space that the change reaches into.
  std::size_t from = last;
  std::size_t to = first;
  for (std::size_t position = around ? around->Open + 1 : 0;
       position < (around ? around->Close : After.size());) {
    const std::size_t end = SubTermEnd(After, position);
    if (end > first && position < last) {
      from = std::min(from, position);
      to = std::max(to, end);
    }
    position = end;
  }
  return from < to ? TTermSpan{from, to - from} : TTermSpan{};
}
