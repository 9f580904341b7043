// Rule matching and rewriting, as the plain engine has it: finds where a rule's pattern matches a
// term, binds the pattern's variables to parts of the term and puts the filled-in replacement in
// place of the match.
#include "tests/engine/reference/PlainEngine.h"

#include "config/U_Text.h"
#include "config/U_Utils.h"
#include "engine/RuleMatch.h"
#include "engine/TransformErrors.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace PlainEngine {

bool BindLetter(std::vector<TVariable>& Variables, char Letter, std::string_view Text);

namespace {

// How many scan steps pass between two looks at the stop check: often enough to react at once,
// rarely enough to cost nothing.
constexpr long StopPollInterval = 1024;

// One character for both ends of a cross opens and closes at once, so it reads like a variable,
// as in C5.
bool IsOpening(char C, char StartCross, char EndCross) {
  return C == StartCross && C != EndCross;
}
bool IsClosing(char C, char StartCross, char EndCross) {
  return C == EndCross && C != StartCross;
}
bool IsCross(char C, char StartCross, char EndCross) {
  return C == StartCross || C == EndCross;
}

// Calls Visit for every top-level sub-term of Text, cut the way C5 reads a space, as long as Visit
// returns true.
template <typename TVisit>
void ForEachSubTerm(std::string_view Text, char StartCross, char EndCross, TVisit Visit) {
  long level = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (IsOpening(Text[i], StartCross, EndCross)) {
      ++level;
    } else if (IsClosing(Text[i], StartCross, EndCross)) {
      --level;
    }
    if (level == 0) {
      if (!Visit(Text.substr(start, i + 1 - start))) {
        return;
      }
      start = i + 1;
    }
  }
  // An unfinished cross at the end stays one sub-term, so that no text gets lost.
  if (start < Text.size()) {
    Visit(Text.substr(start));
  }
}

// The work of SubtractTerms, returning AllFound. With StopAtMissing the caller only wants Rest
// when everything was found, so the work ends at the first sub-term of Value that is missing.
// A sub-term of Value counts as found only in its first copy, so everything found means distinct
// sub-terms, each equal to a different sub-term of Text: a Value longer than Text cannot succeed.
bool SubtractSubTerms(std::string_view Value, std::string_view Text, char StartCross, char EndCross,
                      bool StopAtMissing, std::string& Rest) {
  if (StopAtMissing && Value.size() > Text.size()) {
    return false;
  }
  std::vector<std::string_view> textTerms;
  std::unordered_map<std::string_view, bool> inValue;
  ForEachSubTerm(Text, StartCross, EndCross, [&](std::string_view SubTerm) {
    textTerms.push_back(SubTerm);
    inValue.emplace(SubTerm, false);
    return true;
  });
  std::unordered_set<std::string_view> seen;
  bool allFound = true;
  ForEachSubTerm(Value, StartCross, EndCross, [&](std::string_view SubTerm) {
    const auto found = inValue.find(SubTerm);
    const bool firstCopy = seen.insert(SubTerm).second;
    if (found != inValue.end()) {
      found->second = true;
    }
    allFound = allFound && firstCopy && found != inValue.end();
    return allFound || !StopAtMissing;
  });
  if (!allFound && StopAtMissing) {
    return false;
  }
  std::string rest;
  for (const std::string_view subTerm : textTerms) {
    if (!inValue[subTerm]) {
      rest += subTerm;
    }
  }
  Rest = std::move(rest);
  return allFound;
}

std::string IntersectSubTerms(std::string_view A, std::string_view B, char StartCross,
                              char EndCross) {
  std::unordered_set<std::string_view> termsOfA;
  ForEachSubTerm(A, StartCross, EndCross, [&termsOfA](std::string_view SubTerm) {
    termsOfA.insert(SubTerm);
    return true;
  });
  std::string common;
  ForEachSubTerm(B, StartCross, EndCross, [&](std::string_view SubTerm) {
    if (termsOfA.contains(SubTerm)) {
      common += SubTerm;
    }
    return true;
  });
  return common;
}

// A rule made ready for matching in the engine's cross characters: the prefix, a fresh
// decomposition into parts and variables that every attempt starts from, and for each character of
// the replacement the variable it names (-1 for a cross character).
struct TPreparedRule {
  std::string Prefix;
  std::vector<TPatternPart> Parts;
  std::vector<TVariable> Variables;
  std::string Replacement;
  std::vector<int> ReplacementVariables;
  bool ReplacementLonger = false;
};

int FindVariable(const std::vector<TVariable>& Variables, char Name) {
  const auto found =
      std::find_if(Variables.begin(), Variables.end(),
                   [Name](const TVariable& Variable) { return Variable.Name == Name; });
  return found == Variables.end() ? -1 : static_cast<int>(found - Variables.begin());
}

int FindOrAddVariable(std::vector<TVariable>& Variables, char Name) {
  const int index = FindVariable(Variables, Name);
  if (index >= 0) {
    return index;
  }
  TVariable variable;
  variable.Name = Name;
  Variables.push_back(variable);
  return static_cast<int>(Variables.size() - 1);
}

std::size_t RunEnd(const std::string& Text, std::size_t Start, bool OfCrosses, char StartCross,
                   char EndCross) {
  while (Start < Text.size() && IsCross(Text[Start], StartCross, EndCross) == OfCrosses) {
    ++Start;
  }
  return Start;
}

void DecomposePattern(const std::string& Pattern, char StartCross, char EndCross,
                      TPreparedRule& Rule) {
  std::size_t position = RunEnd(Pattern, 0, true, StartCross, EndCross);
  Rule.Prefix = Pattern.substr(0, position);
  while (position < Pattern.size()) {
    const std::size_t lettersEnd = RunEnd(Pattern, position, false, StartCross, EndCross);
    const std::size_t followEnd = RunEnd(Pattern, lettersEnd, true, StartCross, EndCross);
    TPatternPart part;
    part.Letters = Pattern.substr(position, lettersEnd - position);
    part.Follow = Pattern.substr(lettersEnd, followEnd - lettersEnd);
    const int partNumber = static_cast<int>(Rule.Parts.size());
    for (const char letter : part.Letters) {
      const int index = FindOrAddVariable(Rule.Variables, letter);
      Rule.Variables[index].Occurrences.push_back(partNumber);
      part.VariableIndex.push_back(index);
    }
    Rule.Parts.push_back(std::move(part));
    position = followEnd;
  }
}

std::string TranslateCrosses(const std::string& Text, const TPatterns& Patterns, char StartCross,
                             char EndCross) {
  std::string result = Text;
  if (Patterns.Crosses.Start != StartCross) {
    result =
        ReplaceText(result, std::string(1, Patterns.Crosses.Start), std::string(1, StartCross));
  }
  if (Patterns.Crosses.End != EndCross) {
    result = ReplaceText(result, std::string(1, Patterns.Crosses.End), std::string(1, EndCross));
  }
  return result;
}

// Empty when the replacement names a letter that is no variable of the pattern: then every match
// fails, so the rule can never apply.
std::optional<TPreparedRule> PrepareRule(const TPattern& Rule, const TPatterns& Patterns,
                                         char StartCross, char EndCross) {
  TPreparedRule prepared;
  const std::string pattern = TranslateCrosses(Rule.Pattern, Patterns, StartCross, EndCross);
  prepared.Replacement = TranslateCrosses(Rule.Replacement, Patterns, StartCross, EndCross);
  prepared.ReplacementLonger = pattern.size() < prepared.Replacement.size();
  DecomposePattern(pattern, StartCross, EndCross, prepared);
  for (const char c : prepared.Replacement) {
    if (IsCross(c, StartCross, EndCross)) {
      prepared.ReplacementVariables.push_back(-1);
      continue;
    }
    const int index = FindVariable(prepared.Variables, c);
    if (index < 0) {
      return std::nullopt;
    }
    prepared.ReplacementVariables.push_back(index);
  }
  return prepared;
}

// For every position of a text, which space a search starting there runs through: the position
// of the closing cross character that ends it, or, for a space that runs to the end of the text
// (the top level, or inside a cross that is never closed), the text's length plus the number of
// unclosed crosses from there on, so that each such space has an id of its own. Each id depends
// only on the text after its position.
class TSpaceIndex {
public:
  bool Empty() const { return FIds.empty(); }

  // Indexes Text from From on.
  void Build(std::string_view Text, std::size_t From, char StartCross, char EndCross) {
    if (Text.size() >= MaxLength) {
      throw std::runtime_error(TermLengthText(MaxLength - 1));
    }
    FIds.assign(Text.size() + 1, 0);
    FIds[Text.size()] = static_cast<std::uint32_t>(Text.size());
    Update(Text, From, Text.size(), StartCross, EndCross);
  }

  // Indexes the positions From to To again after their text changed; the positions from To on
  // keep their ids, since the text after them did not change.
  void Update(std::string_view Text, std::size_t From, std::size_t To, char StartCross,
              char EndCross) {
    for (std::size_t position = To; position-- > From;) {
      const char c = Text[position];
      if (IsClosing(c, StartCross, EndCross)) {
        FIds[position] = static_cast<std::uint32_t>(position);
      } else if (!IsOpening(c, StartCross, EndCross)) {
        FIds[position] = FIds[position + 1];
      } else {
        const std::uint32_t inner = FIds[position + 1];
        FIds[position] = inner < Text.size() ? FIds[inner + 1] : inner + 1;
      }
    }
  }

  std::size_t Id(std::size_t Position) const { return FIds[Position]; }

private:
  // Ids up to twice the text's length must fit.
  static constexpr std::size_t MaxLength = std::size_t{1} << 31;

  std::vector<std::uint32_t> FIds;
};

// The term being rewritten, kept as one string with a gap: the text before the gap is final, the
// text after it (the rest) is still to be scanned. A replacement rewrites only the front of the
// rest, so a match never costs a rebuild of the whole term, and the space index of the rest stays
// valid behind the match. Whatever happens, the gap is closed again on the way out, so the term
// always holds the replacements made so far.
class TTermGapBuffer {
public:
  TTermGapBuffer(std::string& Term, char StartCross, char EndCross)
      : FTerm(Term), FStartCross(StartCross), FEndCross(EndCross) {}
  ~TTermGapBuffer() { FTerm.erase(FDoneLength, Gap()); }
  TTermGapBuffer(const TTermGapBuffer&) = delete;
  TTermGapBuffer& operator=(const TTermGapBuffer&) = delete;

  bool AtEnd() const { return FRestStart == FTerm.size(); }
  std::string_view Rest() const { return std::string_view(FTerm).substr(FRestStart); }
  std::size_t Length() const { return FTerm.size() - Gap(); }

  // The space that a search from Position of the rest runs through, and where it ends.
  std::size_t SpaceId(std::size_t Position) {
    if (FSpaces.Empty()) {
      FSpaces.Build(FTerm, FRestStart, FStartCross, FEndCross);
    }
    return FSpaces.Id(FRestStart + Position);
  }
  std::size_t SpaceEnd(std::size_t Position) {
    return std::min(SpaceId(Position), FTerm.size()) - FRestStart;
  }

  void Advance(std::size_t Count) {
    if (Gap() > 0) {
      std::copy_n(FTerm.begin() + static_cast<std::ptrdiff_t>(FRestStart), Count,
                  FTerm.begin() + static_cast<std::ptrdiff_t>(FDoneLength));
    }
    FDoneLength += Count;
    FRestStart += Count;
  }

  // Puts Text in place of the first MatchLength characters of the rest.
  void ReplaceFront(std::size_t MatchLength, const std::string& Text) {
    const std::size_t room = Gap() + MatchLength;
    if (Text.size() > room) {
      // Widen the gap generously, so that a run of growing replacements costs amortised time.
      const std::size_t widen = Text.size() - room + std::max<std::size_t>(Length(), 64);
      FTerm.insert(FDoneLength, widen, ' ');
      FRestStart += widen;
      FSpaces = TSpaceIndex();
    }
    const std::size_t matchEnd = FRestStart + MatchLength;
    FRestStart = matchEnd - Text.size();
    std::copy(Text.begin(), Text.end(), FTerm.begin() + static_cast<std::ptrdiff_t>(FRestStart));
    if (!FSpaces.Empty()) {
      FSpaces.Update(FTerm, FRestStart, matchEnd, FStartCross, FEndCross);
    }
  }

private:
  std::size_t Gap() const { return FRestStart - FDoneLength; }

  std::string& FTerm;
  char FStartCross;
  char FEndCross;
  std::size_t FDoneLength = 0;
  std::size_t FRestStart = 0;
  TSpaceIndex FSpaces;
};

// One attempt after another to match a prepared rule at the front of the rest of a term.
//
// A part's text is first a view into the term; only when bound letters take their sub-terms out
// of it does the part hold what is left in its Matched. So the long texts that a part running to
// the end of a big space covers are compared where they stand instead of being copied.
class TRuleMatcher {
public:
  TRuleMatcher(const TPreparedRule& Rule, char StartCross, char EndCross)
      : FRule(Rule), FStartCross(StartCross), FEndCross(EndCross) {}

  // Matches the rule at the front of the rest; on success MatchLength is the length of the
  // matched text and Built the filled-in replacement.
  bool TryMatch(TTermGapBuffer& Term, std::size_t& MatchLength, std::string& Built) {
    if (!FRule.Parts.empty() && FFailedFirstSpaces.contains(Term.SpaceId(FRule.Prefix.size()))) {
      return false;
    }
    FParts = FRule.Parts;
    FVariables = FRule.Variables;
    FPartTexts.assign(FParts.size(), std::string_view());
    if (!FindPartTexts(Term, MatchLength) || !SettleParts()) {
      return false;
    }
    BuildReplacement(Built);
    return true;
  }

  // After a replacement the text of the rest is new, so what was learnt about it no longer holds.
  void ForgetFailures() { FFailedFirstSpaces.clear(); }

private:
  bool FindPartTexts(TTermGapBuffer& Term, std::size_t& MatchLength) {
    std::size_t start = FRule.Prefix.size();
    for (std::size_t k = 0; k < FParts.size(); ++k) {
      std::size_t end = 0;
      if (!FindPartEnd(Term, start, FParts[k].Follow, end)) {
        // Every later start in the same space sees a tail of the same sub-terms, so the first
        // part cannot find its follow text there either.
        if (k == 0) {
          FFailedFirstSpaces.insert(Term.SpaceId(start));
        }
        return false;
      }
      FPartTexts[k] = Term.Rest().substr(start, end - start);
      start = end + FParts[k].Follow.size();
    }
    MatchLength = start;
    return true;
  }

  // A part's text is a run of whole sub-terms of the space it starts in: it ends where its follow
  // text comes at its own level, or, with an empty follow text, at the end of that space. Whole
  // crosses are stepped over at once.
  bool FindPartEnd(TTermGapBuffer& Term, std::size_t Start, const std::string& Follow,
                   std::size_t& End) const {
    if (Follow.empty()) {
      End = Term.SpaceEnd(Start);
      return true;
    }
    const std::string_view text = Term.Rest();
    std::size_t position = Start;
    while (!text.substr(position).starts_with(Follow)) {
      if (position == text.size() || IsClosing(text[position], FStartCross, FEndCross)) {
        return false;
      }
      if (IsOpening(text[position], FStartCross, FEndCross)) {
        position = Term.SpaceEnd(position + 1);
        if (position == text.size()) {
          return false;
        }
      }
      ++position;
    }
    End = position;
    return true;
  }

  // Binds every variable. A pass settles each part whose letters are down to one or none; when a
  // pass settles nothing, the shared variables are bound to what their parts have in common. When
  // not even that is possible (free variables sharing one part and nothing else), nothing could
  // ever change again, so the match fails instead of trying for ever.
  bool SettleParts() {
    FOpenParts.clear();
    for (std::size_t k = 0; k < FParts.size(); ++k) {
      FOpenParts.push_back(k);
    }
    while (!FOpenParts.empty()) {
      const std::size_t openBefore = FOpenParts.size();
      std::vector<std::size_t> stillOpen;
      for (const std::size_t k : FOpenParts) {
        bool settled = false;
        if (!SettlePart(k, settled)) {
          return false;
        }
        if (!settled) {
          stillOpen.push_back(k);
        }
      }
      FOpenParts = std::move(stillOpen);
      if (FOpenParts.size() == openBefore && !BindSharedVariables()) {
        return false;
      }
    }
    return true;
  }

  bool SettlePart(std::size_t K, bool& Settled) {
    TPatternPart& part = FParts[K];
    if (part.Letters.size() >= 2 && !TakeOutBoundLetters(K)) {
      return false;
    }
    if (part.Letters.size() == 1) {
      Settled = true;
      return BindLetter(FVariables, part.Letters.front(), FPartTexts[K]);
    }
    Settled = part.Letters.empty();
    return true;
  }

  // Every bound letter of the part claims its sub-terms from the part's text; the free letters
  // stay to share the rest.
  bool TakeOutBoundLetters(std::size_t K) {
    TPatternPart& part = FParts[K];
    std::string freeLetters;
    std::vector<int> freeIndices;
    for (std::size_t k = 0; k < part.Letters.size(); ++k) {
      const TVariable& variable = FVariables[part.VariableIndex[k]];
      if (!variable.Bound) {
        freeLetters += part.Letters[k];
        freeIndices.push_back(part.VariableIndex[k]);
        continue;
      }
      // An empty value claims nothing. Skipping it spares reading the whole part's text, which at
      // every opening of a deep term would cost time in proportion to the term's length.
      if (variable.Value.empty()) {
        continue;
      }
      std::string rest;
      if (!SubtractSubTerms(variable.Value, FPartTexts[K], FStartCross, FEndCross, true, rest)) {
        return false;
      }
      part.Matched = std::move(rest);
      FPartTexts[K] = part.Matched;
    }
    part.Letters = std::move(freeLetters);
    part.VariableIndex = std::move(freeIndices);
    return !part.Letters.empty() || FPartTexts[K].empty();
  }

  bool BindSharedVariables() {
    bool boundAny = false;
    for (TVariable& variable : FVariables) {
      if (variable.Bound || variable.Occurrences.size() < 2) {
        continue;
      }
      std::string value(FPartTexts[variable.Occurrences.front()]);
      for (std::size_t k = 1; k < variable.Occurrences.size() && !value.empty(); ++k) {
        // A letter repeated within one part names that part again, and the value holds only that
        // part's sub-terms already: intersecting once more would change nothing, but with a
        // letter written many times it would cost a set of sub-terms for every copy.
        if (variable.Occurrences[k] == variable.Occurrences[k - 1]) {
          continue;
        }
        value =
            IntersectSubTerms(value, FPartTexts[variable.Occurrences[k]], FStartCross, FEndCross);
      }
      variable.Value = std::move(value);
      variable.Bound = true;
      boundAny = true;
    }
    return boundAny;
  }

  void BuildReplacement(std::string& Built) const {
    Built.clear();
    for (std::size_t k = 0; k < FRule.Replacement.size(); ++k) {
      const int index = FRule.ReplacementVariables[k];
      if (index < 0) {
        Built += FRule.Replacement[k];
      } else {
        Built += FVariables[index].Value;
      }
    }
  }

  const TPreparedRule& FRule;
  char FStartCross;
  char FEndCross;
  std::vector<TPatternPart> FParts;
  std::vector<std::string_view> FPartTexts;
  std::vector<TVariable> FVariables;
  std::vector<std::size_t> FOpenParts;
  // The spaces in which the first part failed to find its follow text.
  std::unordered_set<std::size_t> FFailedFirstSpaces;
};

std::string TooManyReplacementsError(const std::string& RuleName, long Count) {
  return "Regel \"" + Latin1ToUtf8(RuleName) + "\" nach " + std::to_string(Count) +
         " Ersetzungen abgebrochen";
}

// The scan of one ApplyRule call with its limits.
class TRuleScan {
public:
  TRuleScan(const TPreparedRule& Rule, const std::string& RuleName, char StartCross, char EndCross,
            const TTransformOptions& Options)
      : FRule(Rule), FRuleName(RuleName), FStartCross(StartCross), FEndCross(EndCross),
        FMatcher(Rule, StartCross, EndCross), FOptions(Options) {}

  int Run(std::string& Term) {
    TTermGapBuffer buffer(Term, FStartCross, FEndCross);
    int count = 0;
    std::size_t matchLength = 0;
    std::string built;
    while (!buffer.AtEnd()) {
      PollStop();
      const std::string_view rest = buffer.Rest();
      if (!rest.starts_with(FRule.Prefix)) {
        buffer.Advance(std::min(rest.size(), std::max<std::size_t>(rest.find(FRule.Prefix), 1)));
        continue;
      }
      if (!FMatcher.TryMatch(buffer, matchLength, built) || rest.substr(0, matchLength) == built) {
        buffer.Advance(1);
        continue;
      }
      CheckLimits(count, buffer.Length() - matchLength + built.size());
      buffer.ReplaceFront(matchLength, built);
      FMatcher.ForgetFailures();
      ++count;
      if (FRule.ReplacementLonger) {
        break;
      }
    }
    return count;
  }

private:
  void PollStop() {
    if (++FStepsSincePoll < StopPollInterval) {
      return;
    }
    FStepsSincePoll = 0;
    CheckStopRequested(FOptions);
  }

  void CheckLimits(int Count, std::size_t NewLength) const {
    if (Count >= FOptions.Limits.MaxReplacementsPerRule) {
      throw std::runtime_error(TooManyReplacementsError(FRuleName, Count));
    }
    CheckTermLength(NewLength, FOptions.Limits);
  }

  const TPreparedRule& FRule;
  const std::string& FRuleName;
  char FStartCross;
  char FEndCross;
  TRuleMatcher FMatcher;
  const TTransformOptions& FOptions;
  long FStepsSincePoll = 0;
};

} // namespace

int ApplyRule(std::string& Term, char StartCross, char EndCross, const std::string& RuleName,
              const TPatterns& Patterns, const TTransformOptions& Options) {
  const auto rule =
      std::find_if(Patterns.Rules.begin(), Patterns.Rules.end(),
                   [&RuleName](const TPattern& Candidate) { return Candidate.Name == RuleName; });
  if (rule == Patterns.Rules.end()) {
    return 0;
  }
  const std::optional<TPreparedRule> prepared = PrepareRule(*rule, Patterns, StartCross, EndCross);
  if (!prepared) {
    return 0;
  }
  return TRuleScan(*prepared, RuleName, StartCross, EndCross, Options).Run(Term);
}

bool BindLetter(std::vector<TVariable>& Variables, char Letter, std::string_view Text) {
  const int index = FindVariable(Variables, Letter);
  if (index < 0) {
    return false;
  }
  TVariable& variable = Variables[index];
  if (variable.Bound) {
    return variable.Value == Text;
  }
  variable.Value = Text;
  variable.Bound = true;
  return true;
}

} // namespace PlainEngine
