// Rules applied at one place: each place tried on its own, the way one attempt of the driver's
// scan reads it, on the plain text of the term. A derivation step touches one place of a short
// form, so none of the scan's devices for long terms is needed here.
#include "engine/RulePlaces.h"
#include "engine/PatternSettling.h"
#include "engine/RuleMatch.h"
#include "engine/RuleScan.h"

#include "config/U_Text.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

class TPlaceMatcher {
public:
  TPlaceMatcher(const TPreparedRule& Rule, TCrosses Crosses)
      : FRule(Rule), FCrosses(Crosses), FPartInOrder(Rule.Parts.size(), false),
        FTexts(Crosses, FWork, FPartInOrder), FSettling(Rule) {}

  // Matches the rule at Position of Term with every letter free except those of PreBound, which
  // keep their values; Length is then the matched text's length and Variables hold the bindings.
  bool MatchAt(std::string_view Term, std::size_t Position,
               const std::vector<TLetterValue>& PreBound, std::size_t& Length) {
    if (Term.substr(Position).substr(0, FRule.Prefix.size()) != FRule.Prefix) {
      return false;
    }
    FSettling.Start();
    for (const TLetterValue& known : PreBound) {
      const auto variable = std::find_if(
          FRule.Variables.begin(), FRule.Variables.end(),
          [&known](const TVariable& Variable) { return Variable.Name == known.Letter; });
      if (variable != FRule.Variables.end()) {
        FSettling.Preset(static_cast<std::size_t>(variable - FRule.Variables.begin()), known.Value);
      }
    }
    std::size_t start = Position + FRule.Prefix.size();
    FPartTexts.clear();
    for (const TPatternPart& part : FRule.Parts) {
      std::size_t end = 0;
      if (!FindPartEnd(Term, start, part.Follow, end)) {
        return false;
      }
      FPartTexts.push_back(Term.substr(start, end - start));
      start = end + part.Follow.size();
    }
    Length = start - Position;
    return FSettling.Settle(FTexts, FPartTexts);
  }

  // Every letter of the pattern with its value after a match; a letter the match left free has
  // none.
  std::vector<TLetterValue> Letters() const {
    std::vector<TLetterValue> letters;
    for (std::size_t v = 0; v < FRule.Variables.size(); ++v) {
      letters.push_back({FRule.Variables[v].Name, FSettling.Value(v)});
    }
    return letters;
  }

private:
  // A part's text is a run of whole sub-terms of the space it starts in, up to its follow text at
  // its own level or, with an empty follow text, to the end of that space.
  bool FindPartEnd(std::string_view Term, std::size_t Start, const std::string& Follow,
                   std::size_t& End) const {
    long level = 0;
    std::size_t position = Start;
    for (; position < Term.size(); ++position) {
      if (level == 0 && !Follow.empty() && Term.substr(position).starts_with(Follow)) {
        End = position;
        return true;
      }
      if (IsOpening(Term[position], FCrosses)) {
        ++level;
      } else if (IsClosing(Term[position], FCrosses) && --level < 0) {
        break;
      }
    }
    End = position;
    return Follow.empty();
  }

  const TPreparedRule& FRule;
  TCrosses FCrosses;
  // A place is one attempt on a short form: nothing to bound.
  TWorkMeter FWork{UINT64_MAX};
  std::vector<bool> FPartInOrder;
  TTextTexts FTexts;
  TPatternSettling<TTextTexts> FSettling;
  std::vector<std::string_view> FPartTexts;
};

const TLetterValue* FindLetter(const std::vector<TLetterValue>& Letters, char Letter) {
  const auto found =
      std::find_if(Letters.begin(), Letters.end(),
                   [Letter](const TLetterValue& Value) { return Value.Letter == Letter; });
  return found == Letters.end() ? nullptr : &*found;
}

// The letters of Produced that neither Bound nor Given names, each once, in order.
std::string MissingLetters(const std::string& Produced, const std::vector<TLetterValue>& Bound,
                           const std::vector<TLetterValue>& Given, TCrosses Crosses) {
  std::string missing;
  for (const char c : Produced) {
    if (!IsCross(c, Crosses) && !FindLetter(Bound, c) && !FindLetter(Given, c) &&
        missing.find(c) == std::string::npos) {
      missing += c;
    }
  }
  return missing;
}

// Produced with every letter filled in, from Bound or else from Given, which name them all.
std::string FilledIn(const std::string& Produced, const std::vector<TLetterValue>& Bound,
                     const std::vector<TLetterValue>& Given, TCrosses Crosses) {
  std::string built;
  for (const char c : Produced) {
    if (IsCross(c, Crosses)) {
      built += c;
    } else {
      const TLetterValue* value = FindLetter(Bound, c);
      built += (value ? value : FindLetter(Given, c))->Value;
    }
  }
  return built;
}

} // namespace

// One side of the rule decomposed as the pattern, the other as what is put in its place and, for
// reading back what a step put in, decomposed as a pattern too; all in the engine's cross
// characters.
struct TRuleReading::TSides {
  TPreparedRule Match;
  std::string Produced;
  TPreparedRule ProducedAsPattern;

  // The place at Position of Term, when the rule matches there. Matcher, made for Match, keeps
  // its buffers from one position to the next.
  bool PlaceAt(const std::string& Term, TCrosses Crosses, std::size_t Position, TRulePlace& Place,
               TPlaceMatcher& Matcher) const {
    if (Position > Term.size() || !Matcher.MatchAt(Term, Position, {}, Place.Length)) {
      return false;
    }
    Place.Position = Position;
    Place.Bound = Matcher.Letters();
    Place.Unbound = MissingLetters(Produced, Place.Bound, {}, Crosses);
    return true;
  }
};

TRuleReading::TRuleReading(const std::string& RuleName, const TPatterns& Patterns, TCrosses Crosses,
                           TRuleDirection Direction)
    : FName(RuleName), FDirection(Direction), FCrosses(Crosses) {
  const auto rule =
      std::find_if(Patterns.Rules.begin(), Patterns.Rules.end(),
                   [&RuleName](const TPattern& Candidate) { return Candidate.Name == RuleName; });
  if (rule == Patterns.Rules.end()) {
    throw std::runtime_error("Keine Regel \"" + Latin1ToUtf8(RuleName) + "\"");
  }
  const bool forward = Direction == TRuleDirection::Forward;
  auto sides = std::make_shared<TSides>();
  DecomposePattern(TranslateCrosses(forward ? rule->Pattern : rule->Replacement, Patterns, Crosses),
                   Crosses, sides->Match);
  sides->Produced =
      TranslateCrosses(forward ? rule->Replacement : rule->Pattern, Patterns, Crosses);
  DecomposePattern(sides->Produced, Crosses, sides->ProducedAsPattern);
  FSides = std::move(sides);
}

std::vector<TRulePlace> TRuleReading::Places(const std::string& Term, std::size_t First,
                                             std::size_t Last) const {
  std::vector<TRulePlace> places;
  TPlaceMatcher matcher(FSides->Match, FCrosses);
  for (std::size_t position = First; position <= std::min(Last, Term.size()); ++position) {
    TRulePlace place;
    place.Direction = FDirection;
    if (!FSides->PlaceAt(Term, FCrosses, position, place, matcher)) {
      continue;
    }
    const bool unchanged =
        place.Unbound.empty() && FilledIn(FSides->Produced, place.Bound, {}, FCrosses) ==
                                     std::string_view(Term).substr(position, place.Length);
    if (!unchanged) {
      places.push_back(std::move(place));
    }
  }
  return places;
}

std::string TRuleReading::ApplyAt(const std::string& Term, const TRulePlace& Place,
                                  const std::vector<TLetterValue>& NewLetters) const {
  TRulePlace place;
  TPlaceMatcher matcher(FSides->Match, FCrosses);
  if (!FSides->PlaceAt(Term, FCrosses, Place.Position, place, matcher)) {
    throw std::runtime_error("Regel \"" + Latin1ToUtf8(FName) + "\" passt nicht an Stelle " +
                             std::to_string(Place.Position + 1));
  }
  const std::string missing = MissingLetters(FSides->Produced, place.Bound, NewLetters, FCrosses);
  if (!missing.empty()) {
    throw std::runtime_error("Regel \"" + Latin1ToUtf8(FName) + "\": kein Wert für \"" +
                             Latin1ToUtf8(missing) + "\"");
  }
  return Term.substr(0, Place.Position) +
         FilledIn(FSides->Produced, place.Bound, NewLetters, FCrosses) +
         Term.substr(Place.Position + place.Length);
}

bool TRuleReading::NewLettersFor(const std::string& Term, const TRulePlace& Place,
                                 const std::string& Result,
                                 std::vector<TLetterValue>& NewLetters) const {
  TRulePlace place;
  TPlaceMatcher placeMatcher(FSides->Match, FCrosses);
  if (!FSides->PlaceAt(Term, FCrosses, Place.Position, place, placeMatcher)) {
    return false;
  }
  // What the step put in stands between the text before the place and the text after it.
  const std::size_t kept = Term.size() - place.Length;
  if (Result.size() < kept || Result.compare(0, place.Position, Term, 0, place.Position) != 0 ||
      Result.compare(Result.size() - (kept - place.Position), std::string::npos, Term,
                     place.Position + place.Length) != 0) {
    return false;
  }
  const std::string putIn = Result.substr(place.Position, Result.size() - kept);
  // Read as a pattern, the side put in finds its letters' values in that text; the bound letters
  // keep theirs. Whether those values really give the text is then checked by building it.
  TPlaceMatcher matcher(FSides->ProducedAsPattern, FCrosses);
  std::size_t length = 0;
  if (!matcher.MatchAt(putIn, 0, place.Bound, length) || length != putIn.size()) {
    return false;
  }
  const std::vector<TLetterValue> found = matcher.Letters();
  NewLetters.clear();
  for (const char letter : place.Unbound) {
    NewLetters.push_back(*FindLetter(found, letter));
  }
  return FilledIn(FSides->Produced, place.Bound, NewLetters, FCrosses) == putIn;
}

std::vector<TRulePlace> FindRulePlaces(const std::string& Term, TCrosses Crosses,
                                       const std::string& RuleName, const TPatterns& Patterns,
                                       TRuleDirection Direction) {
  return TRuleReading(RuleName, Patterns, Crosses, Direction).Places(Term);
}

std::string ApplyRuleAt(const std::string& Term, TCrosses Crosses, const std::string& RuleName,
                        const TPatterns& Patterns, const TRulePlace& Place,
                        const std::vector<TLetterValue>& NewLetters) {
  return TRuleReading(RuleName, Patterns, Crosses, Place.Direction)
      .ApplyAt(Term, Place, NewLetters);
}

bool FindNewLetters(const std::string& Term, TCrosses Crosses, const std::string& RuleName,
                    const TPatterns& Patterns, const TRulePlace& Place, const std::string& Result,
                    std::vector<TLetterValue>& NewLetters) {
  return TRuleReading(RuleName, Patterns, Crosses, Place.Direction)
      .NewLettersFor(Term, Place, Result, NewLetters);
}
