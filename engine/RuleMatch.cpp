// Rule matching and rewriting: finds where a rule's pattern matches a term, binds the pattern's
// variables to parts of the term and puts the filled-in replacement in place of the match.
#include "engine/RuleMatch.h"
#include "engine/PatternSettling.h"
#include "engine/RuleScan.h"
#include "engine/SubTerms.h"
#include "engine/TransformErrors.h"
#include "engine/TransformLimits.h"
#include "engine/U_Term.h"

#include "config/U_Text.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// Whether Text holds Literal at Position. Most positions differ in their first character, which
// is looked at before any call to compare the rest.
bool StartsWith(std::string_view Text, std::size_t Position, std::string_view Literal) {
  if (Literal.empty()) {
    return true;
  }
  return Position < Text.size() && Text[Position] == Literal.front() &&
         Text.substr(Position).starts_with(Literal);
}

// Whether a closing character of Term stands outside every cross.
bool ClosesOutsideEveryCross(std::string_view Term, TCrosses Crosses) {
  long level = 0;
  for (const char c : Term) {
    if (IsOpening(c, Crosses)) {
      ++level;
    } else if (IsClosing(c, Crosses) && --level < 0) {
      return true;
    }
  }
  return false;
}

// The term being rewritten, kept as one string with a gap: the text before the gap is final, the
// text after it (the rest) is still to be scanned. A replacement rewrites only the front of the
// rest, so a match never costs a rebuild of the whole term, and the space index of the rest stays
// valid behind the match. Whatever happens, the gap is closed again on the way out, so the term
// always holds the replacements made so far.
class TTermGapBuffer {
public:
  // Canonical: Term is as C5 left it unchanged, so every space of it is in C5's order, unless a
  // closing character stands outside every cross: C5 keeps that character and what follows it, up
  // to where the level is back at 0, as one sub-term that it neither sorts nor looks inside, and a
  // part read in there may hold sub-terms out of order and repeated.
  // Spaces is the index to use, SharedSpaces whether other scans of the same term use it too.
  TTermGapBuffer(std::string& Term, TCrosses Crosses, bool Canonical, TSpaceIndex& Spaces,
                 bool SharedSpaces, TWorkMeter& Work)
      : FTerm(Term), FCrosses(Crosses),
        FCanonicalFrom(Canonical && !ClosesOutsideEveryCross(Term, Crosses) ? 0
                                                                            : std::string::npos),
        FSpaces(Spaces), FSharedSpaces(SharedSpaces), FWork(Work) {}
  ~TTermGapBuffer() { FTerm.erase(FDoneLength, Gap()); }
  TTermGapBuffer(const TTermGapBuffer&) = delete;
  TTermGapBuffer& operator=(const TTermGapBuffer&) = delete;

  bool AtEnd() const { return FRestStart == FTerm.size(); }
  std::string_view Rest() const { return std::string_view(FTerm).substr(FRestStart); }
  std::size_t Length() const { return FTerm.size() - Gap(); }

  // The space that a search from Position of the rest runs through, and where it ends.
  std::size_t SpaceId(std::size_t Position) {
    if (FSpaces.Empty()) {
      // While no replacement opened a gap, the whole term is still the one the other scans see.
      const bool forAll = FSharedSpaces && Gap() == 0;
      FSpaces.Build(FTerm, forAll ? 0 : FRestStart, FCrosses, FWork);
    }
    return FSpaces.Id(FRestStart + Position);
  }
  // Whether the rest from Position on is still the canonical text the scan started with; a run of
  // whole sub-terms there is then in C5's order.
  bool InCanonicalOrder(std::size_t Position) const { return Position >= FCanonicalFrom; }

  std::size_t SpaceEnd(std::size_t Position) {
    return std::min(SpaceId(Position), FTerm.size()) - FRestStart;
  }

  void Advance(std::size_t Count) {
    FWork.Add(Count);
    MoveRest(Count);
  }

  // Moves past Count characters the scan has not read one by one, only compared as a whole.
  void Skip(std::size_t Count) {
    if (Gap() > 0) {
      FWork.AddCopied(Count);
    }
    MoveRest(Count);
  }

  // Puts Text in place of the first MatchLength characters of the rest.
  void ReplaceFront(std::size_t MatchLength, const std::string& Text) {
    const std::size_t room = Gap() + MatchLength;
    FWork.AddCopied(Text.size());
    if (Text.size() > room) {
      FWork.AddCopied(FTerm.size());
      // Widen the gap by an eighth of the term beyond what this replacement needs, so that a run
      // of growing replacements costs amortised time. The term moves into a block of just that
      // size: grown in place, the string would double its block, and so would the space index.
      const std::size_t widen = Text.size() - room + std::max<std::size_t>(Length() / 8, 64);
      // The index describes the old positions anyway; given back first, it does not sit beside
      // both copies of the term while the text moves.
      FSpaces.Clear();
      std::string widened;
      widened.reserve(FTerm.size() + widen);
      widened.append(FTerm, 0, FDoneLength);
      widened.append(widen, ' ');
      widened.append(FTerm, FDoneLength);
      FTerm.swap(widened);
      FRestStart += widen;
    }
    MatchReplaced(MatchLength, Text.size());
    const std::size_t matchEnd = FRestStart + MatchLength;
    FRestStart = matchEnd - Text.size();
    std::copy(Text.begin(), Text.end(), FTerm.begin() + static_cast<std::ptrdiff_t>(FRestStart));
    Reindex(FRestStart, matchEnd);
  }

  // A run of cross characters of a match that an edit in place rewrites: where it stands in the
  // rest, its length, and the text, no longer, that takes its place.
  struct TSlot {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    std::string_view Text;
  };

  // Whether rewriting the slots of a match in place costs less than writing the NewLength
  // characters of its replacement anew: each slot that shrinks moves the text after it up.
  bool InPlaceIsCheaper(std::span<const TSlot> Slots, std::size_t NewLength) const {
    std::size_t moved = 0;
    for (const TSlot& slot : Slots.subspan(1)) {
      if (slot.Text.size() < slot.Length) {
        moved += FTerm.size() - (FRestStart + slot.Offset + slot.Length) + FSpaces.FarCount();
      }
    }
    return moved < NewLength;
  }

  // Puts each slot's text in place of the slot, the first slot at the front of the rest; the text
  // between the slots stays where it stands. The slots are taken from the last, so that the
  // offsets of those before stay true, and the space index from the end towards the front, since
  // an id depends on the text after its position.
  void EditInPlace(std::span<const TSlot> Slots, std::size_t MatchLength, std::size_t NewLength) {
    FWork.Add(Slots.size());
    for (std::size_t k = Slots.size(); k-- > 1;) {
      const std::size_t at = FRestStart + Slots[k].Offset;
      RewriteSlot(at, Slots[k]);
      RelinkValue(FRestStart + Slots[k - 1].Offset + Slots[k - 1].Length, at);
    }
    const TSlot& front = Slots.front();
    FRestStart += front.Length - front.Text.size();
    std::copy(front.Text.begin(), front.Text.end(),
              FTerm.begin() + static_cast<std::ptrdiff_t>(FRestStart));
    Reindex(FRestStart, FRestStart + front.Text.size());
    MatchReplaced(MatchLength, NewLength);
  }

private:
  std::size_t Gap() const { return FRestStart - FDoneLength; }

  void RewriteSlot(std::size_t At, const TSlot& Slot) {
    std::copy(Slot.Text.begin(), Slot.Text.end(), FTerm.begin() + static_cast<std::ptrdiff_t>(At));
    const std::size_t textEnd = At + Slot.Text.size();
    const std::size_t cut = Slot.Length - Slot.Text.size();
    if (cut > 0) {
      FWork.AddCopied(FTerm.size() - textEnd);
      FTerm.erase(textEnd, cut);
      if (!FSpaces.Empty()) {
        FSpaces.Erase(textEnd, cut, FWork);
      }
    }
    Reindex(At, textEnd);
  }

  // Indexes the positions From to To again after their text changed, when there is an index.
  void Reindex(std::size_t From, std::size_t To) {
    if (!FSpaces.Empty()) {
      FSpaces.Update(FTerm, From, To, FCrosses, FWork);
    }
  }

  // The first MatchLength characters of the rest became NewLength others: the text no replacement
  // touched now begins that much further on or back.
  void MatchReplaced(std::size_t MatchLength, std::size_t NewLength) {
    if (FCanonicalFrom != std::string::npos) {
      FCanonicalFrom = NewLength + (FCanonicalFrom - std::min(FCanonicalFrom, MatchLength));
    }
  }

  // The value from From to To now stands in the space of what follows it: its own sub-terms take
  // the id of the position after it. Inside its crosses nothing changed, so their ids stay, and a
  // cross is stepped over at once.
  void RelinkValue(std::size_t From, std::size_t To) {
    if (FSpaces.Empty()) {
      return;
    }
    const std::size_t id = FSpaces.Id(To);
    std::size_t steps = 0;
    for (std::size_t position = From; position < To; ++steps) {
      FSpaces.Reassign(position, id);
      position = IsOpening(FTerm[position], FCrosses) ? FSpaces.Id(position + 1) + 1 : position + 1;
    }
    FWork.Add(steps);
  }

  void MoveRest(std::size_t Count) {
    if (Gap() > 0) {
      std::copy_n(FTerm.begin() + static_cast<std::ptrdiff_t>(FRestStart), Count,
                  FTerm.begin() + static_cast<std::ptrdiff_t>(FDoneLength));
    }
    FDoneLength += Count;
    FRestStart += Count;
    if (FCanonicalFrom != std::string::npos) {
      FCanonicalFrom -= std::min(FCanonicalFrom, Count);
    }
  }

  std::string& FTerm;
  TCrosses FCrosses;
  std::size_t FDoneLength = 0;
  std::size_t FRestStart = 0;
  // Where the text that no replacement touched begins in the rest; npos when the term did not
  // start canonical.
  std::size_t FCanonicalFrom;
  TSpaceIndex& FSpaces;
  bool FSharedSpaces;
  TWorkMeter& FWork;
};

// A set of space ids, which are below twice the term's length plus one: one bit per id, and the
// list of the bits set, so that clearing costs what was set, not the term's length.
class TSpaceSet {
public:
  bool Contains(std::size_t Id) const { return Id < FFlags.size() && FFlags[Id]; }

  void Insert(std::size_t Id) {
    if (Id >= FFlags.size()) {
      FFlags.resize(std::max(Id + 1, 2 * FFlags.size()), false);
    }
    if (!FFlags[Id]) {
      FFlags[Id] = true;
      FSet.push_back(Id);
    }
  }

  void Clear() {
    for (const std::size_t id : FSet) {
      FFlags[id] = false;
    }
    FSet.clear();
  }

private:
  std::vector<bool> FFlags;
  std::vector<std::size_t> FSet;
};

// One attempt after another to match a prepared rule at the front of the rest of a term.
//
// A part's text is first a view into the term; only when bound letters take their sub-terms out
// of it does the part hold what is left in its Matched. So the long texts that a part running to
// the end of a big space covers are compared where they stand instead of being copied.
class TRuleMatcher {
public:
  TRuleMatcher(const TPreparedRule& Rule, TCrosses Crosses, TWorkMeter& Work)
      : FRule(Rule), FCrosses(Crosses), FWork(Work), FTexts(Crosses, Work, FPartInOrder),
        FSettling(Rule) {}

  // Matches the rule at the front of the rest in two steps. First the texts of the parts, without
  // binding a letter yet; MatchLength is then the length of the matched text. For a rule that
  // leaves its values in place this is all a match needs: each part binds its own letter to its
  // text, which cannot fail.
  bool FindMatch(TTermGapBuffer& Term, std::size_t& MatchLength) {
    if (!FRule.Parts.empty() && FFailedFirstSpaces.Contains(Term.SpaceId(FRule.Prefix.size()))) {
      return false;
    }
    StartAttempt();
    return FindPartTexts(Term, MatchLength);
  }

  // Then, for the match FindMatch found, the letters bound and Built filled in with the
  // replacement; false when the letters cannot be bound.
  bool Complete(std::string& Built) {
    if (!FSettling.Settle(FTexts, FPartTexts)) {
      return false;
    }
    BuildReplacement(Built);
    return true;
  }

  // The text of part K of the match FindMatch found, a view into the rest.
  std::string_view PartText(std::size_t K) const { return FPartTexts[K]; }

  // Puts the parts and letters back to the rule's fresh state.
  void StartAttempt() {
    FSettling.Start();
    FPartTexts.assign(FRule.Parts.size(), std::string_view());
    FPartInOrder.assign(FRule.Parts.size(), false);
  }

  // After a replacement the text of the rest is new, so what was learnt about it no longer holds.
  void ForgetFailures() { FFailedFirstSpaces.Clear(); }

private:
  bool FindPartTexts(TTermGapBuffer& Term, std::size_t& MatchLength) {
    std::size_t start = FRule.Prefix.size();
    for (std::size_t k = 0; k < FRule.Parts.size(); ++k) {
      std::size_t end = 0;
      if (!FindPartEnd(Term, start, FRule.Parts[k].Follow, end)) {
        // Every later start in the same space sees a tail of the same sub-terms, so the first
        // part cannot find its follow text there either.
        if (k == 0) {
          FFailedFirstSpaces.Insert(Term.SpaceId(start));
        }
        return false;
      }
      FPartTexts[k] = Term.Rest().substr(start, end - start);
      FPartInOrder[k] = Term.InCanonicalOrder(start);
      start = end + FRule.Parts[k].Follow.size();
    }
    MatchLength = start;
    return true;
  }

  // A part's text is a run of whole sub-terms of the space it starts in: it ends where its follow
  // text comes at its own level, or, with an empty follow text, at the end of that space. Whole
  // crosses are stepped over at once.
  bool FindPartEnd(TTermGapBuffer& Term, std::size_t Start, const std::string& Follow,
                   std::size_t& End) {
    if (Follow.empty()) {
      End = Term.SpaceEnd(Start);
      return true;
    }
    const std::string_view text = Term.Rest();
    std::size_t position = Start;
    // Whole crosses are stepped over at once, so the work is the steps, not the distance.
    std::size_t steps = 0;
    while (!StartsWith(text, position, Follow)) {
      if (position == text.size() || IsClosing(text[position], FCrosses)) {
        FWork.Add(steps);
        return false;
      }
      if (IsOpening(text[position], FCrosses)) {
        position = Term.SpaceEnd(position + 1);
        if (position == text.size()) {
          FWork.Add(steps);
          return false;
        }
      }
      ++position;
      ++steps;
    }
    FWork.Add(steps);
    End = position;
    return true;
  }

  void BuildReplacement(std::string& Built) {
    Built.clear();
    for (std::size_t k = 0; k < FRule.Replacement.size(); ++k) {
      const int index = FRule.ReplacementVariables[k];
      if (index < 0) {
        Built += FRule.Replacement[k];
      } else {
        Built += FSettling.Value(static_cast<std::size_t>(index));
      }
    }
    FWork.AddCopied(Built.size());
  }

  const TPreparedRule& FRule;
  TCrosses FCrosses;
  std::vector<std::string_view> FPartTexts;
  // Whether each part's text lies in text that C5 left unchanged (TTextTexts).
  std::vector<bool> FPartInOrder;
  // The spaces in which the first part failed to find its follow text.
  TSpaceSet FFailedFirstSpaces;
  TWorkMeter& FWork;
  TTextTexts FTexts;
  TPatternSettling<TTextTexts> FSettling;
};

// The scan of one ApplyRule call with its limits.
class TRuleScan {
public:
  // Memo, when given, is what the transformation's scans keep, and RuleIndex this rule's place.
  TRuleScan(const TPreparedRule& Rule, TCrosses Crosses, const TTransformOptions& Options,
            TWorkMeter& Work, TScanMemo* Memo, std::size_t RuleIndex)
      : FRule(Rule), FCrosses(Crosses), FMatcher(Rule, Crosses, Work), FOptions(Options),
        FWork(Work), FMemo(Memo),
        FClean(Memo && Rule.SkipsCleanCrosses && RuleIndex < TCleanCrosses::MaxRules ? &Memo->Clean
                                                                                     : nullptr),
        FRuleIndex(RuleIndex) {}

  int Run(std::string& Term, bool Canonical) {
    TSpaceIndex ownSpaces;
    TTermGapBuffer buffer(Term, FCrosses, Canonical, FMemo ? FMemo->Spaces : ownSpaces,
                          FMemo != nullptr, FWork);
    int count = 0;
    std::size_t matchLength = 0;
    std::string built;
    while (!buffer.AtEnd()) {
      FStopPoll.Step();
      FWork.Check();
      const std::string_view rest = buffer.Rest();
      if (!StartsWith(rest, 0, FRule.Prefix)) {
        if (FPrefixAhead == std::string::npos) {
          FPrefixAhead = std::min(rest.find(FRule.Prefix), rest.size());
        }
        Advance(buffer, std::max<std::size_t>(FPrefixAhead, 1));
        continue;
      }
      if (!FMatcher.FindMatch(buffer, matchLength)) {
        Advance(buffer, 1);
        continue;
      }
      if (!ReplaceInPlace(buffer, count, matchLength)) {
        if (!FMatcher.Complete(built) || SameText(rest.substr(0, matchLength), built)) {
          Advance(buffer, 1);
          continue;
        }
        CheckLimits(count, buffer.Length() - matchLength + built.size());
        buffer.ReplaceFront(matchLength, built);
      }
      FMatcher.ForgetFailures();
      FWatching = false;
      FPrefixAhead = std::string::npos;
      ++count;
      if (FRule.ReplacementLonger) {
        break;
      }
    }
    return count;
  }

private:
  // For a rule that leaves its values where they stand, rewrites a match at the front of the rest
  // in place when that is cheaper than building its replacement: only the cross characters around
  // the values change. False when the match is better replaced the usual way.
  bool ReplaceInPlace(TTermGapBuffer& Buffer, int Count, std::size_t MatchLength) {
    const std::vector<std::string>& texts = FRule.InPlaceTexts;
    if (texts.empty()) {
      return false;
    }
    const char* const restStart = Buffer.Rest().data();
    FSlots.assign(1, {0, FRule.Prefix.size(), texts.front()});
    for (std::size_t k = 0; k < FRule.Parts.size(); ++k) {
      const std::string_view value = FMatcher.PartText(k);
      const std::size_t valueEnd =
          static_cast<std::size_t>(value.data() - restStart) + value.size();
      FSlots.push_back({valueEnd, FRule.Parts[k].Follow.size(), texts[k + 1]});
    }
    std::size_t newLength = MatchLength;
    for (const TTermGapBuffer::TSlot& slot : FSlots) {
      newLength -= slot.Length - slot.Text.size();
    }
    if (!Buffer.InPlaceIsCheaper(FSlots, newLength)) {
      return false;
    }
    CheckLimits(Count, Buffer.Length() - MatchLength + newLength);
    Buffer.EditInPlace(FSlots, MatchLength, newLength);
    return true;
  }

  // Moves the scan Count positions on. With a memo of clean crosses, the scan keeps the level of
  // the position it is at and stops at every opening character in the outermost space: past a
  // cross known to be clean it moves at once, and a cross it has to go through is watched, so that
  // it is remembered as clean once the scan has left it without a replacement.
  void Advance(TTermGapBuffer& Buffer, std::size_t Count) {
    if (!FClean) {
      MoveOn(Buffer, Count);
      return;
    }
    const std::string_view rest = Buffer.Rest();
    if (FLevel == 0 && IsOpening(rest.front(), FCrosses)) {
      const std::size_t end = Buffer.SpaceEnd(1);
      if (end < rest.size()) {
        const std::string_view cross = rest.substr(0, end + 1);
        FWork.AddCopied(cross.size());
        if (FClean->Contains(cross, FRuleIndex)) {
          Buffer.Skip(cross.size());
          ForgetPrefixUpTo(cross.size());
          return;
        }
        FWatched.assign(cross);
        FWatchedEnd = end;
        FWatching = true;
      }
    }
    std::size_t step = 0;
    while (step < Count) {
      const char c = rest[step++];
      FLevel += IsOpening(c, FCrosses) ? 1 : IsClosing(c, FCrosses) ? -1 : 0;
      if (FLevel == 0 && step < Count && IsOpening(rest[step], FCrosses)) {
        break;
      }
    }
    MoveOn(Buffer, step);
    if (!FWatching) {
      return;
    }
    if (FWatchedEnd < step) {
      FClean->Insert(FWatched, FRuleIndex);
      FWatching = false;
    } else {
      FWatchedEnd -= step;
    }
  }

  // The scan stops at every cross of the outermost space, so the next place of the prefix is kept
  // rather than searched for again from each of them.
  void MoveOn(TTermGapBuffer& Buffer, std::size_t Count) {
    Buffer.Advance(Count);
    ForgetPrefixUpTo(Count);
  }

  void ForgetPrefixUpTo(std::size_t Count) {
    FPrefixAhead = FPrefixAhead != std::string::npos && FPrefixAhead >= Count ? FPrefixAhead - Count
                                                                              : std::string::npos;
  }

  void CheckLimits(int Count, std::size_t NewLength) const {
    CheckReplacementLimits(FRule, Count, NewLength, FOptions);
  }

  // Equal texts of equal length are compared to their end.
  bool SameText(std::string_view Matched, const std::string& Built) {
    if (Matched.size() != Built.size()) {
      return false;
    }
    FWork.AddCopied(Built.size());
    return Matched == Built;
  }

  const TPreparedRule& FRule;
  TCrosses FCrosses;
  TRuleMatcher FMatcher;
  const TTransformOptions& FOptions;
  TWorkMeter& FWork;
  TStopPoll FStopPoll{FOptions};
  TScanMemo* FMemo;
  TCleanCrosses* FClean;
  std::size_t FRuleIndex;
  // How far ahead the prefix next occurs (the rest's length when nowhere); npos when not known.
  std::size_t FPrefixAhead = std::string::npos;
  // The level of the scan's position: 0 in the outermost space.
  long FLevel = 0;
  // The cross of the outermost space the scan is going through, while no replacement changed it,
  // and the position of its closing character in the rest.
  bool FWatching = false;
  std::string FWatched;
  std::size_t FWatchedEnd = 0;
  // The slots of the match being rewritten in place; kept to spare an allocation each.
  std::vector<TTermGapBuffer::TSlot> FSlots;
};

} // namespace

void CheckReplacementLimits(const TPreparedRule& Rule, int Count, std::size_t NewLength,
                            const TTransformOptions& Options) {
  if (Count >= Options.Limits.MaxReplacementsPerRule) {
    throw TTransformStopped(TStopReason::Replacements, "Regel \"" + Latin1ToUtf8(Rule.Name) +
                                                           "\" nach " + std::to_string(Count) +
                                                           " Ersetzungen abgebrochen");
  }
  CheckTermLength(NewLength, Options.Limits);
}

int ApplyPreparedRule(std::string& Term, const TPreparedRule& Rule, TCrosses Crosses,
                      bool Canonical, const TTransformOptions& Options, TWorkMeter& Work,
                      TScanMemo* Memo, std::size_t RuleIndex) {
  return TRuleScan(Rule, Crosses, Options, Work, Memo, RuleIndex).Run(Term, Canonical);
}

int ApplyRule(std::string& Term, TCrosses Crosses, const std::string& RuleName,
              const TPatterns& Patterns, const TTransformOptions& Options) {
  const auto rule =
      std::find_if(Patterns.Rules.begin(), Patterns.Rules.end(),
                   [&RuleName](const TPattern& Candidate) { return Candidate.Name == RuleName; });
  if (rule == Patterns.Rules.end()) {
    return 0;
  }
  const std::optional<TPreparedRule> prepared = PrepareRule(*rule, Patterns, Crosses);
  if (!prepared || !TCrossRuns(Term, Crosses).MayMatch(*prepared)) {
    return 0;
  }
  TWorkMeter work(Options.Limits.MaxWork);
  return ApplyPreparedRule(Term, *prepared, Crosses, false, Options, work);
}
