// Rule matching and rewriting: finds where a rule's pattern matches a term, binds the pattern's
// variables to parts of the term and puts the filled-in replacement in place of the match.
#include "U_Term.h"

#include "TransformErrors.h"
#include "U_Text.h"
#include "U_Utils.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// How many scan steps pass between two looks at the stop check: often enough to react at once,
// rarely enough to cost nothing.
constexpr long StopPollInterval = 1024;

// Calls Visit for every top-level sub-term of Text, cut the way C5 reads a space.
template <typename TVisit>
void ForEachSubTerm(std::string_view Text, char StartCross, char EndCross, TVisit Visit) {
  long level = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == StartCross) {
      ++level;
    }
    if (Text[i] == EndCross) {
      --level;
    }
    if (level == 0) {
      Visit(Text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  // An unfinished cross at the end stays one sub-term, so that no text gets lost.
  if (start < Text.size()) {
    Visit(Text.substr(start));
  }
}

bool IsCross(char C, char StartCross, char EndCross) {
  return C == StartCross || C == EndCross;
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

int FindOrAddVariable(std::vector<TVariable>& Variables, char Name) {
  const auto found =
      std::find_if(Variables.begin(), Variables.end(),
                   [Name](const TVariable& Variable) { return Variable.Name == Name; });
  if (found != Variables.end()) {
    return static_cast<int>(found - Variables.begin());
  }
  TVariable variable;
  variable.Name = Name;
  Variables.push_back(variable);
  return static_cast<int>(Variables.size() - 1);
}

std::size_t CrossRunEnd(const std::string& Text, std::size_t Start, char StartCross,
                        char EndCross) {
  while (Start < Text.size() && IsCross(Text[Start], StartCross, EndCross)) {
    ++Start;
  }
  return Start;
}

std::size_t LetterRunEnd(const std::string& Text, std::size_t Start, char StartCross,
                         char EndCross) {
  while (Start < Text.size() && !IsCross(Text[Start], StartCross, EndCross)) {
    ++Start;
  }
  return Start;
}

void DecomposePattern(const std::string& Pattern, char StartCross, char EndCross,
                      TPreparedRule& Rule) {
  std::size_t position = CrossRunEnd(Pattern, 0, StartCross, EndCross);
  Rule.Prefix = Pattern.substr(0, position);
  while (position < Pattern.size()) {
    const std::size_t lettersEnd = LetterRunEnd(Pattern, position, StartCross, EndCross);
    const std::size_t followEnd = CrossRunEnd(Pattern, lettersEnd, StartCross, EndCross);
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
  if (Patterns.StartCross != StartCross) {
    result = ReplaceText(result, std::string(1, Patterns.StartCross), std::string(1, StartCross));
  }
  if (Patterns.EndCross != EndCross) {
    result = ReplaceText(result, std::string(1, Patterns.EndCross), std::string(1, EndCross));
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
    int index = -1;
    if (!IsCross(c, StartCross, EndCross)) {
      const auto found =
          std::find_if(prepared.Variables.begin(), prepared.Variables.end(),
                       [c](const TVariable& Variable) { return Variable.Name == c; });
      if (found == prepared.Variables.end()) {
        return std::nullopt;
      }
      index = static_cast<int>(found - prepared.Variables.begin());
    }
    prepared.ReplacementVariables.push_back(index);
  }
  return prepared;
}

// One attempt after another to match a prepared rule at the start of a text.
class TRuleMatcher {
public:
  TRuleMatcher(const TPreparedRule& Rule, char StartCross, char EndCross)
      : FRule(Rule), FStartCross(StartCross), FEndCross(EndCross) {}

  // Matches the rule at the start of Text; on success MatchLength is the length of the matched
  // text and Built the filled-in replacement.
  bool TryMatch(std::string_view Text, std::size_t& MatchLength, std::string& Built) {
    FParts = FRule.Parts;
    FVariables = FRule.Variables;
    if (!FindPartTexts(Text, MatchLength) || !SettleParts()) {
      return false;
    }
    BuildReplacement(Built);
    return true;
  }

private:
  bool FindPartTexts(std::string_view Text, std::size_t& MatchLength) {
    std::size_t start = FRule.Prefix.size();
    for (TPatternPart& part : FParts) {
      std::size_t end = 0;
      if (!FindPartEnd(Text, start, part.Follow, end)) {
        return false;
      }
      part.Matched.assign(Text.substr(start, end - start));
      start = end + part.Follow.size();
    }
    MatchLength = start;
    return true;
  }

  // A part's text is a run of whole sub-terms of the space it starts in: it ends where its follow
  // text comes at its own level, or, with an empty follow text, at the end of that space.
  bool FindPartEnd(std::string_view Text, std::size_t Start, std::string_view Follow,
                   std::size_t& End) const {
    long level = 0;
    std::size_t position = Start;
    for (; position < Text.size(); ++position) {
      if (level == 0 && !Follow.empty() && Text.substr(position).starts_with(Follow)) {
        End = position;
        return true;
      }
      if (Text[position] == FStartCross) {
        ++level;
      }
      if (Text[position] == FEndCross && --level < 0) {
        break;
      }
    }
    End = position;
    return Follow.empty();
  }

  // Binds every variable. A pass settles each part whose letters are down to one or none; when a
  // pass settles nothing, the shared variables are bound to what their parts have in common. When
  // not even that is possible (free variables sharing one part and nothing else), nothing could
  // ever change again, so the match fails instead of trying for ever.
  bool SettleParts() {
    FOpenParts.clear();
    for (std::size_t i = 0; i < FParts.size(); ++i) {
      FOpenParts.push_back(i);
    }
    while (!FOpenParts.empty()) {
      const std::size_t openBefore = FOpenParts.size();
      std::vector<std::size_t> stillOpen;
      for (const std::size_t index : FOpenParts) {
        bool settled = false;
        if (!SettlePart(FParts[index], settled)) {
          return false;
        }
        if (!settled) {
          stillOpen.push_back(index);
        }
      }
      FOpenParts = std::move(stillOpen);
      if (FOpenParts.size() == openBefore && !BindSharedVariables()) {
        return false;
      }
    }
    return true;
  }

  bool SettlePart(TPatternPart& Part, bool& Settled) {
    if (Part.Letters.size() >= 2 && !TakeOutBoundLetters(Part)) {
      return false;
    }
    if (Part.Letters.size() == 1) {
      Settled = true;
      return BindVariable(FVariables, Part.Letters.front(), Part.Matched);
    }
    Settled = Part.Letters.empty();
    return true;
  }

  // Every bound letter of the part claims its sub-terms from the part's text; the free letters
  // stay to share the rest.
  bool TakeOutBoundLetters(TPatternPart& Part) const {
    std::string remainder = Part.Matched;
    std::string freeLetters;
    std::vector<int> freeIndices;
    for (std::size_t k = 0; k < Part.Letters.size(); ++k) {
      const TVariable& variable = FVariables[Part.VariableIndex[k]];
      if (!variable.Bound) {
        freeLetters += Part.Letters[k];
        freeIndices.push_back(Part.VariableIndex[k]);
        continue;
      }
      bool allFound = false;
      std::string rest;
      SubtractTerms(variable.Value, remainder, FStartCross, FEndCross, allFound, rest);
      if (!allFound) {
        return false;
      }
      remainder = std::move(rest);
    }
    Part.Matched = std::move(remainder);
    Part.Letters = std::move(freeLetters);
    Part.VariableIndex = std::move(freeIndices);
    return !Part.Letters.empty() || Part.Matched.empty();
  }

  bool BindSharedVariables() {
    bool boundAny = false;
    for (TVariable& variable : FVariables) {
      if (variable.Bound || variable.Occurrences.size() < 2) {
        continue;
      }
      std::string value = FParts[variable.Occurrences.front()].Matched;
      for (std::size_t k = 1; k < variable.Occurrences.size(); ++k) {
        value =
            IntersectTerms(value, FParts[variable.Occurrences[k]].Matched, FStartCross, FEndCross);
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
  std::vector<TVariable> FVariables;
  std::vector<std::size_t> FOpenParts;
};

// The term being rewritten, kept as one string with a gap: the text before the gap is final, the
// text after it is still to be scanned. A replacement rewrites only the front of the rest, so a
// match never costs a rebuild of the whole term. Whatever happens, the gap is closed again on the
// way out, so the term always holds the replacements made so far.
class TTermGapBuffer {
public:
  explicit TTermGapBuffer(std::string& Term) : FTerm(Term) {}
  ~TTermGapBuffer() { FTerm.erase(FDoneLength, FRestStart - FDoneLength); }
  TTermGapBuffer(const TTermGapBuffer&) = delete;
  TTermGapBuffer& operator=(const TTermGapBuffer&) = delete;

  bool AtEnd() const { return FRestStart == FTerm.size(); }
  std::string_view Rest() const { return std::string_view(FTerm).substr(FRestStart); }
  std::size_t Length() const { return FTerm.size() - Gap(); }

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
    }
    const std::size_t newStart = FRestStart + MatchLength - Text.size();
    std::copy(Text.begin(), Text.end(), FTerm.begin() + static_cast<std::ptrdiff_t>(newStart));
    FRestStart = newStart;
  }

private:
  std::size_t Gap() const { return FRestStart - FDoneLength; }

  std::string& FTerm;
  std::size_t FDoneLength = 0;
  std::size_t FRestStart = 0;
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
      : FRule(Rule), FRuleName(RuleName), FMatcher(Rule, StartCross, EndCross), FOptions(Options) {}

  int Run(std::string& Term) {
    TTermGapBuffer buffer(Term);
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
      if (!FMatcher.TryMatch(rest, matchLength, built) || rest.substr(0, matchLength) == built) {
        buffer.Advance(1);
        continue;
      }
      CheckLimits(count, buffer.Length() - matchLength + built.size());
      buffer.ReplaceFront(matchLength, built);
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

void SubtractTerms(const std::string& Value, const std::string& Text, char StartCross,
                   char EndCross, bool& AllFound, std::string& Rest) {
  std::vector<TTermRestInfo> valueTerms;
  std::unordered_map<std::string_view, std::size_t> firstIndex;
  ForEachSubTerm(Value, StartCross, EndCross, [&](std::string_view SubTerm) {
    firstIndex.try_emplace(SubTerm, valueTerms.size());
    valueTerms.push_back({std::string(SubTerm), false});
  });
  std::string rest;
  ForEachSubTerm(Text, StartCross, EndCross, [&](std::string_view SubTerm) {
    const auto found = firstIndex.find(SubTerm);
    if (found == firstIndex.end()) {
      rest += SubTerm;
    } else {
      valueTerms[found->second].Found = true;
    }
  });
  AllFound = std::all_of(valueTerms.begin(), valueTerms.end(),
                         [](const TTermRestInfo& Info) { return Info.Found; });
  Rest = std::move(rest);
}

std::string IntersectTerms(const std::string& A, const std::string& B, char StartCross,
                           char EndCross) {
  std::unordered_set<std::string_view> termsOfA;
  ForEachSubTerm(A, StartCross, EndCross,
                 [&termsOfA](std::string_view SubTerm) { termsOfA.insert(SubTerm); });
  std::string common;
  ForEachSubTerm(B, StartCross, EndCross, [&](std::string_view SubTerm) {
    if (termsOfA.contains(SubTerm)) {
      common += SubTerm;
    }
  });
  return common;
}

bool BindVariable(std::vector<TVariable>& Variables, char Letter, const std::string& Text) {
  const auto variable =
      std::find_if(Variables.begin(), Variables.end(),
                   [Letter](const TVariable& Candidate) { return Candidate.Name == Letter; });
  if (variable == Variables.end()) {
    return false;
  }
  if (variable->Bound) {
    return variable->Value == Text;
  }
  variable->Value = Text;
  variable->Bound = true;
  return true;
}
