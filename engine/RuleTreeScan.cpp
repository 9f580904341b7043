// Rules applied over the tree of crosses of a canonical term: every position of the text in
// order, a fresh attempt at each, and the replacement built of crosses.
#include "engine/RuleTreeScan.h"
#include "engine/PatternSettling.h"
#include "engine/RuleScan.h"
#include "engine/TermC5.h"
#include "engine/TermTree.h"
#include "engine/TransformLimits.h"
#include "engine/U_Term.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The crosses in which a rule's places are remembered: as many levels as C5 remembers and so
// keeps as they stand.
constexpr std::size_t RememberedLevels = TC5Memo::RememberedLevels;

// Stands for the outermost space where a space is named by its cross.
constexpr TSubTerm RootSpace = TTermTree::Removed;

// The running level of a text's cross characters, letters passed over.
struct TShape {
  long Lowest = 0;
  long Highest = 0;
  long Final = 0;
};

TShape ShapeOf(std::string_view Text, TCrosses Crosses) {
  TShape shape;
  for (const char c : Text) {
    if (c == Crosses.Start)
      ++shape.Final;
    else if (c == Crosses.End)
      --shape.Final;
    shape.Lowest = std::min(shape.Lowest, shape.Final);
    shape.Highest = std::max(shape.Highest, shape.Final);
  }
  return shape;
}

// Marks a place in a space as the tree holds it.
constexpr std::uint32_t InTree = UINT32_MAX;

// A position. In a space as the tree holds it: before sub-term Index of the cross Space (or of the
// outermost space), or at its end. In a space on the scan's way that a replacement rewrote (number
// Rewritten of the scan's rewritten spaces): Index sub-terms into what follows the scan there.
struct TPlace {
  TSubTerm Space = RootSpace;
  std::uint32_t Index = 0;
  std::uint32_t Rewritten = InTree;
};

// A space on the scan's way that a replacement changed, or that took a changed cross back, kept
// as one list with room in the middle: the sub-terms before the scan's place there, and after the
// room the sub-terms after it (for a space the scan went down from, after the cross it went into).
// A run of replacements in one wide space then costs what they change, and the crosses on the way
// to the root are built once, when the scan leaves them.
struct TRewrittenSpace {
  std::vector<TSubTerm> List;
  std::size_t HeadSize = 0;
  std::size_t RestStart = 0;

  std::span<const TSubTerm> Rest() const {
    return std::span<const TSubTerm>(List).subspan(RestStart);
  }
};

// A place on the scan's way down from the root, with what the scan learnt there.
struct TScanPlace {
  // The cross as the tree holds it, or held it before the space was rewritten.
  TSubTerm Space = RootSpace;
  // Before which of the cross's sub-terms the scan is, or which one it went into; while the space
  // is as the tree holds it.
  std::uint32_t Index = 0;
  std::uint32_t Rewritten = InTree;
  // One more than the scan's count of replacements when an attempt whose pattern begins with its
  // first part found no follow text from this place on (0: never): every later place of the space
  // sees a tail of the same sub-terms, so it finds none either until a replacement changes the
  // text. A deep term keeps a place per level, so the place is kept small.
  std::uint32_t FirstPartFailed = 0;
};

// Where an attempt has read to: the places it entered beyond the scan's way, on top of the first
// Base places of that way.
struct TCursor {
  std::size_t Base = 0;
  std::vector<TPlace> Local;
};

// Finds the sub-terms of a list that equal a given one, by their keys.
class TSubTermIndex {
public:
  void Build(const TTermTree& Tree, std::span<const TSubTerm> Subs) {
    FSubs = Subs;
    FKeys.clear();
    for (std::size_t k = 0; k < Subs.size(); ++k)
      FKeys.emplace_back(Tree.Key(Subs[k]), k);
    if (Subs.size() > ShortList)
      std::sort(FKeys.begin(), FKeys.end());
  }

  // The place in the list of the first sub-term that equals Sub; the list's size when none does.
  std::size_t Find(const TTermTree& Tree, TSubTerm Sub) const {
    const std::uint32_t key = Tree.Key(Sub);
    if (FSubs.size() <= ShortList) {
      for (const auto& [candidate, index] : FKeys) {
        if (candidate == key && Tree.Equal(FSubs[index], Sub))
          return index;
      }
      return FSubs.size();
    }
    auto it =
        std::lower_bound(FKeys.begin(), FKeys.end(), std::pair<std::uint32_t, std::size_t>(key, 0));
    for (; it != FKeys.end() && it->first == key; ++it) {
      if (Tree.Equal(FSubs[it->second], Sub))
        return it->second;
    }
    return FSubs.size();
  }

private:
  // A letter's value is mostly a sub-term or a few: their keys are compared one by one, in the
  // list's order, which costs less than sorting them and searching.
  static constexpr std::size_t ShortList = 8;

  std::span<const TSubTerm> FSubs;
  std::vector<std::pair<std::uint32_t, std::size_t>> FKeys;
};

// A part's text on the tree, for the binding of a pattern's letters: a run of sub-terms where it
// stands, or a list of them held by the attempt. Equal texts are equal sub-terms.
class TTreeTexts {
public:
  using TView = std::span<const TSubTerm>;
  using TValue = std::vector<TSubTerm>;

  TTreeTexts(const TTermTree& Tree, TWorkMeter& Work) : FTree(Tree), FWork(Work) {}

  bool Bind(TValue& Value, bool& Bound, TView Text) {
    FWork.Add(Text.size());
    if (Bound)
      return std::equal(Value.begin(), Value.end(), Text.begin(), Text.end(),
                        [this](TSubTerm A, TSubTerm B) { return FTree.Equal(A, B); });
    Value.assign(Text.begin(), Text.end());
    Bound = true;
    return true;
  }

  // A sub-term of Value counts as found only in its first copy: one that repeats an earlier one
  // makes the subtraction fail.
  bool Subtract(const TValue& Value, std::size_t /*Part*/, TView Text, TValue& Rest) {
    if (LengthOf(Value) > LengthOf(Text))
      return false;
    FWork.Add(Value.size() + Text.size());
    FIndex.Build(FTree, Value);
    for (std::size_t k = 0; k < Value.size(); ++k) {
      if (FIndex.Find(FTree, Value[k]) != k)
        return false;
    }
    FFound.assign(Value.size(), false);
    Rest.clear();
    for (const TSubTerm sub : Text) {
      const std::size_t found = FIndex.Find(FTree, sub);
      if (found == Value.size())
        Rest.push_back(sub);
      else
        FFound[found] = true;
    }
    return std::all_of(FFound.begin(), FFound.end(), [](bool Found) { return Found; });
  }

  void Intersect(TValue& Value, TView Other) {
    FWork.Add(Value.size() + Other.size());
    FIndex.Build(FTree, Value);
    FCommon.clear();
    for (const TSubTerm sub : Other) {
      if (FIndex.Find(FTree, sub) < Value.size())
        FCommon.push_back(sub);
    }
    Value.swap(FCommon);
  }

  std::size_t LengthOf(TView Subs) const {
    std::size_t length = 0;
    for (const TSubTerm sub : Subs)
      length += FTree.Length(sub);
    return length;
  }

private:
  const TTermTree& FTree;
  TWorkMeter& FWork;
  TSubTermIndex FIndex;
  std::vector<bool> FFound;
  TValue FCommon;
};

// The scan's way from the outermost space down to the space it reads in: the scan's place in each
// of them, and the spaces a replacement changed, rewritten as lists with room in the middle. The
// crosses around a rewritten space are built when the scan leaves them, and the outermost space
// is written back to the term at the end.
class TScanWay {
public:
  TScanWay(TTreeTerm& Term, TWorkMeter& Work) : FTerm(Term), FTree(Term.Tree), FWork(Work) {}

  void Start() { FPath.assign(1, TScanPlace{}); }
  // Leaves every space but the outermost, and writes that one back to the term when it was
  // rewritten.
  void Finish() {
    while (FPath.size() > 1)
      Leave();
    if (FPath.front().Rewritten != InTree)
      Close(FPath.front(), FTerm.Root);
  }

  // How many spaces the way runs through, the outermost one included.
  std::size_t Levels() const { return FPath.size(); }
  TScanPlace& Top() { return FPath.back(); }

  // The sub-terms from Place on to the end of its space.
  std::span<const TSubTerm> Forward(const TPlace& Place) const {
    if (Place.Rewritten != InTree)
      return FRewritten[Place.Rewritten].Rest().subspan(Place.Index);
    return Inside(Place.Space).subspan(Place.Index);
  }

  // The scan's place at Level of its way: where it is, on top; after the cross it went into, below.
  TPlace PlaceAt(std::size_t Level) const {
    const TScanPlace& place = FPath[Level];
    if (place.Rewritten != InTree)
      return TPlace{place.Space, 0, place.Rewritten};
    const bool below = Level + 1 < FPath.size();
    return TPlace{place.Space, place.Index + (below ? 1 : 0), InTree};
  }

  bool AtTermEnd() const { return FPath.size() == 1 && Forward(PlaceAt(0)).empty(); }

  // One position on past Sub, the sub-term at the scan's place, or into it when Enter.
  void MoveOn(TSubTerm Sub, bool Enter) {
    TScanPlace& here = FPath.back();
    if (here.Rewritten == InTree) {
      // Going in, Index names the cross gone into.
      here.Index += Enter ? 0 : 1;
    } else {
      TRewrittenSpace& space = FRewritten[here.Rewritten];
      ++space.RestStart;
      if (!Enter)
        space.List[space.HeadSize++] = Sub;
    }
    if (Enter)
      FPath.push_back(TScanPlace{Sub, 0, InTree, 0});
  }

  // Leaves the space on top of the way for the one around it, which takes back the cross (built
  // anew when its space was rewritten).
  void Leave() {
    TScanPlace left = FPath.back();
    FPath.pop_back();
    TSubTerm cross = left.Space;
    if (left.Rewritten != InTree) {
      Close(left, FScratch);
      cross = FTree.AddCross(FScratch);
    }
    TScanPlace& around = FPath.back();
    if (around.Rewritten == InTree && cross != left.Space) {
      if (around.Space == RootSpace)
        FTerm.Root[around.Index] = cross;
      else
        Rewrite(FPath.size() - 1, true);
    }
    if (around.Rewritten == InTree) {
      ++around.Index;
      return;
    }
    TRewrittenSpace& space = FRewritten[around.Rewritten];
    MakeRoom(space, 1);
    space.List[space.HeadSize++] = cross;
  }

  // Puts a replacement in place of the match that starts at the scan's place, on top of the way,
  // and ends in the space at EndLevel, TakenAtEnd sub-terms on from where the way comes into it:
  // each space it runs through is rewritten, its sub-terms from the match on (or from the cross
  // the way went into) replaced by Segments, one list per space, from the top down.
  void Replace(std::size_t EndLevel, std::size_t TakenAtEnd,
               const std::vector<std::vector<TSubTerm>>& Segments) {
    const std::size_t startLevel = FPath.size() - 1;
    for (std::size_t level = startLevel + 1; level-- > EndLevel;) {
      if (FPath[level].Rewritten == InTree)
        Rewrite(level, level < startLevel);
      TRewrittenSpace& space = FRewritten[FPath[level].Rewritten];
      space.RestStart = level == EndLevel ? space.RestStart + TakenAtEnd : space.List.size();
      const std::vector<TSubTerm>& segment = Segments[startLevel - level];
      MakeRoom(space, segment.size());
      space.RestStart -= segment.size();
      std::copy(segment.begin(), segment.end(),
                space.List.begin() + static_cast<std::ptrdiff_t>(space.RestStart));
    }
  }

private:
  std::span<const TSubTerm> Inside(TSubTerm Space) const {
    return Space == RootSpace ? std::span<const TSubTerm>(FTerm.Root) : FTree.Inside(Space);
  }

  // Puts the sub-terms of the rewritten space Place into Subs and gives its list back.
  void Close(const TScanPlace& Place, std::vector<TSubTerm>& Subs) {
    TRewrittenSpace& space = FRewritten[Place.Rewritten];
    Subs.assign(space.List.begin(), space.List.begin() + space.HeadSize);
    Subs.insert(Subs.end(), space.List.begin() + space.RestStart, space.List.end());
    FFreeSpaces.push_back(Place.Rewritten);
  }

  // Copies the space at Level of the scan's way into a rewritten space of its own; without the
  // cross at the scan's place there when the scan is AfterCross.
  void Rewrite(std::size_t Level, bool AfterCross) {
    TScanPlace& place = FPath[Level];
    if (FFreeSpaces.empty()) {
      FFreeSpaces.push_back(static_cast<std::uint32_t>(FRewritten.size()));
      FRewritten.emplace_back();
    }
    place.Rewritten = FFreeSpaces.back();
    FFreeSpaces.pop_back();
    TRewrittenSpace& space = FRewritten[place.Rewritten];
    const std::span<const TSubTerm> inside = Inside(place.Space);
    const std::size_t restStart = place.Index + (AfterCross ? 1 : 0);
    const std::size_t room = RoomFor(inside.size());
    FWork.AddCopied(inside.size());
    space.List.assign(inside.begin(), inside.begin() + place.Index);
    space.HeadSize = space.List.size();
    space.List.resize(space.HeadSize + room);
    space.List.insert(space.List.end(), inside.begin() + restStart, inside.end());
    space.RestStart = space.HeadSize + room;
  }

  // Room for a run of replacements that grow a space of Size sub-terms: an eighth of it, so that
  // growing again and again costs amortised time.
  static std::size_t RoomFor(std::size_t Size) { return std::max<std::size_t>(Size / 8, 16); }

  // Makes room for Count more sub-terms between the head and the rest.
  void MakeRoom(TRewrittenSpace& Space, std::size_t Count) {
    if (Space.RestStart - Space.HeadSize >= Count)
      return;
    const std::size_t rest = Space.List.size() - Space.RestStart;
    const std::size_t room = Count + RoomFor(Space.HeadSize + rest);
    FWork.AddCopied(rest);
    Space.List.insert(Space.List.begin() + static_cast<std::ptrdiff_t>(Space.RestStart),
                      room - (Space.RestStart - Space.HeadSize), 0);
    Space.RestStart = Space.HeadSize + room;
  }

  TTreeTerm& FTerm;
  TTermTree& FTree;
  TWorkMeter& FWork;
  std::vector<TScanPlace> FPath;
  // The rewritten spaces on the way, and those free for the next.
  std::vector<TRewrittenSpace> FRewritten;
  std::vector<std::uint32_t> FFreeSpaces;
  std::vector<TSubTerm> FScratch;
};

class TTreeRuleScan {
public:
  TTreeRuleScan(TTreeTerm& Term, const TPreparedRule& Rule, TCrosses Crosses,
                const TTransformOptions& Options, TWorkMeter& Work, TBranchPlaces* Places,
                std::size_t RuleIndex)
      : FTerm(Term), FTree(Term.Tree), FRule(Rule), FCrosses(Crosses), FOptions(Options),
        FWork(Work),
        FPlaces(Places && Rule.SkipsCleanCrosses && RuleIndex < TBranchPlaces::MaxRules ? Places
                                                                                        : nullptr),
        FRuleIndex(RuleIndex), FClosings(-ShapeOf(Rule.Replacement, Crosses).Final),
        FWay(Term, Work), FTexts(Rule.Parts.size()), FTreeTexts(Term.Tree, Work), FSettling(Rule) {
    long highest = ShapeOf(Rule.Prefix, Crosses).Highest;
    long level = ShapeOf(Rule.Prefix, Crosses).Final;
    for (const TPatternPart& part : Rule.Parts) {
      const TShape follow = ShapeOf(part.Follow, Crosses);
      highest = std::max(highest, level + follow.Highest);
      level += follow.Final;
    }
    FHighestLevel = static_cast<std::uint32_t>(highest);
  }

  int Run() {
    FWay.Start();
    int count = 0;
    while (!FWay.AtTermEnd()) {
      FStopPoll.Step();
      FWork.Check();
      if (ReplaceHere(count)) {
        ++count;
        if (FRule.ReplacementLonger)
          break;
        continue;
      }
      MoveOn();
    }
    FWay.Finish();
    return count;
  }

private:
  // One position on in the text: into the cross that begins here, past a variable, or out of the
  // space that ends here. A cross in which no attempt can match is passed over whole.
  void MoveOn() {
    FWork.Add(1);
    const std::span<const TSubTerm> ahead = FWay.Forward(FWay.PlaceAt(FWay.Levels() - 1));
    if (ahead.empty()) {
      // Every place in the space was tried: when it still stands as the tree holds it, the rule
      // has no place in it.
      const TScanPlace left = FWay.Top();
      FWay.Leave();
      if (left.Rewritten == InTree && FPlaces && FWay.Levels() <= RememberedLevels)
        FPlaces->Insert(left.Space, FRuleIndex);
      return;
    }
    const TSubTerm sub = ahead.front();
    FWay.MoveOn(sub, FTree.IsCross(sub) && MayMatchInside(sub));
  }

  // An attempt that starts inside a cross reads only the cross's text when the rule skips clean
  // crosses, so it needs as many crosses nested inside as the pattern opens at once.
  bool MayMatchInside(TSubTerm Cross) {
    if (!FRule.SkipsCleanCrosses)
      return true;
    if (FTree.Node(Cross).Depth <= FHighestLevel)
      return false;
    return !(FPlaces && FWay.Levels() <= RememberedLevels && FPlaces->Contains(Cross, FRuleIndex));
  }

  // Tries the rule at the scan's position and replaces the match there; false when it does not
  // match or its replacement is the matched text.
  bool ReplaceHere(int Count) {
    if (!FindPartTexts())
      return false;
    FSettling.Start();
    if (!FSettling.Settle(FTreeTexts, FTexts))
      return false;
    const std::size_t matched = MatchedLength();
    const std::size_t built = BuiltLength();
    if (matched == built && BuiltIsMatched())
      return false;
    CheckReplacementLimits(FRule, Count, FTerm.Length - matched + built, FOptions);
    Replace();
    FTerm.Length = FTerm.Length - matched + built;
    ++FReplacements;
    return true;
  }

  // The texts of the parts at the scan's position, as runs of sub-terms where they stand.
  bool FindPartTexts() {
    const TPlace here = FWay.PlaceAt(FWay.Levels() - 1);
    if (FRule.Prefix.empty()) {
      if (!FRule.Parts.empty() && FWay.Top().FirstPartFailed == FReplacements + 1)
        return false;
    } else if (!MayStartAt(here)) {
      return false;
    }
    FCursor.Base = FWay.Levels() - 1;
    FCursor.Local.assign(1, here);
    if (!Read(FCursor, FRule.Prefix))
      return false;
    for (std::size_t k = 0; k < FRule.Parts.size(); ++k) {
      if (!FindPartEnd(k)) {
        if (k == 0 && FRule.Prefix.empty())
          FWay.Top().FirstPartFailed = FReplacements + 1;
        return false;
      }
    }
    return true;
  }

  // Whether the prefix's first character can be read at Place; a pattern that begins with a
  // cross reaches as deep into the cross there as it opens crosses at once.
  bool MayStartAt(const TPlace& Place) const {
    const std::span<const TSubTerm> ahead = FWay.Forward(Place);
    if (FRule.Prefix.front() != FCrosses.Start)
      return Place.Space != RootSpace && ahead.empty();
    return !ahead.empty() && !TTermTree::IsVariable(ahead.front()) &&
           FTree.Node(ahead.front()).Depth >= FHighestLevel;
  }

  // Whether the cross character C can be read at Place: an opening one before a cross, a closing
  // one at the end of a cross.
  bool CanRead(const TPlace& Place, char C) const {
    const std::span<const TSubTerm> ahead = FWay.Forward(Place);
    if (C == FCrosses.Start)
      return !ahead.empty() && FTree.IsCross(ahead.front());
    return Place.Space != RootSpace && ahead.empty();
  }

  // Reads the cross characters Text at Cursor, which moves past them; false when the term does
  // not go on with them there.
  bool Read(TCursor& Cursor, std::string_view Text) const {
    for (const char c : Text) {
      TPlace& place = Cursor.Local.back();
      if (!CanRead(place, c))
        return false;
      if (c == FCrosses.Start) {
        Cursor.Local.push_back(TPlace{FWay.Forward(place).front(), 0, InTree});
        continue;
      }
      Cursor.Local.pop_back();
      if (Cursor.Local.empty())
        Cursor.Local.push_back(FWay.PlaceAt(--Cursor.Base));
      else
        ++Cursor.Local.back().Index;
    }
    return true;
  }

  // A part's text is a run of whole sub-terms of the space it starts in, up to where its follow
  // text comes, or, with an empty follow text, to the end of the space.
  bool FindPartEnd(std::size_t K) {
    const std::string& follow = FRule.Parts[K].Follow;
    const TPlace start = FCursor.Local.back();
    const std::span<const TSubTerm> ahead = FWay.Forward(start);
    if (follow.empty()) {
      FTexts[K] = ahead;
      FCursor.Local.back().Index += static_cast<std::uint32_t>(ahead.size());
      return true;
    }
    // A follow text is cross characters: one that begins with a closing character can only come
    // at the end of the space, one that opens a cross only before a cross.
    const bool opensFirst = follow.front() == FCrosses.Start;
    for (auto taken = static_cast<std::uint32_t>(opensFirst ? 0 : ahead.size());; ++taken) {
      if (!opensFirst || (taken < ahead.size() && MayOpenWith(ahead[taken], follow))) {
        FAhead.Base = FCursor.Base;
        FAhead.Local.assign(FCursor.Local.begin(), FCursor.Local.end());
        FAhead.Local.back().Index = start.Index + taken;
        if (Read(FAhead, follow)) {
          FWork.Add(taken + 1);
          FTexts[K] = ahead.first(taken);
          std::swap(FCursor, FAhead);
          return true;
        }
      }
      if (taken == ahead.size()) {
        FWork.Add(taken + 1);
        return false;
      }
    }
  }

  // Whether Sub can be the cross that Text, which opens with an opening character, reads into: a
  // look at its first sub-term tells most crosses apart before the cursor is copied to read on.
  bool MayOpenWith(TSubTerm Sub, std::string_view Text) const {
    if (!FTree.IsCross(Sub))
      return false;
    if (Text.size() < 2)
      return true;
    const std::span<const TSubTerm> inside = FTree.Inside(Sub);
    if (Text[1] != FCrosses.Start)
      return inside.empty();
    return !inside.empty() && !TTermTree::IsVariable(inside.front());
  }

  std::size_t MatchedLength() const {
    std::size_t length = FRule.Prefix.size();
    for (std::size_t k = 0; k < FRule.Parts.size(); ++k)
      length += FTreeTexts.LengthOf(FTexts[k]) + FRule.Parts[k].Follow.size();
    return length;
  }

  std::size_t BuiltLength() const {
    std::size_t length = 0;
    for (std::size_t k = 0; k < FRule.Replacement.size(); ++k) {
      const int index = FRule.ReplacementVariables[k];
      length +=
          index < 0 ? 1 : FTreeTexts.LengthOf(FSettling.Value(static_cast<std::size_t>(index)));
    }
    return length;
  }

  // Whether the replacement, as long as the match, writes the matched text again: read against
  // the term from the match on, each of its cross characters is there, and each sub-term of a
  // value is the sub-term that stands there.
  bool BuiltIsMatched() {
    FAhead.Base = FWay.Levels() - 1;
    FAhead.Local.assign(1, FWay.PlaceAt(FWay.Levels() - 1));
    for (std::size_t k = 0; k < FRule.Replacement.size(); ++k) {
      const int index = FRule.ReplacementVariables[k];
      if (index < 0) {
        if (!Read(FAhead, std::string_view(FRule.Replacement).substr(k, 1)))
          return false;
        continue;
      }
      for (const TSubTerm sub : FSettling.Value(static_cast<std::size_t>(index))) {
        TPlace& place = FAhead.Local.back();
        const std::span<const TSubTerm> ahead = FWay.Forward(place);
        if (ahead.empty() || !FTree.Equal(ahead.front(), sub))
          return false;
        ++place.Index;
      }
    }
    FWork.Add(FRule.Replacement.size());
    return true;
  }

  // The replacement's sub-terms: those before its first closing character that closes no cross of
  // its own, those between that one and the next, and so on, one list for each space the match
  // runs through. Its own crosses are built on the way.
  void BuildSegments() {
    FSegments.resize(static_cast<std::size_t>(FClosings) + 1);
    for (std::vector<TSubTerm>& segment : FSegments)
      segment.clear();
    std::size_t segment = 0;
    FOpen.clear();
    const auto current = [&]() -> std::vector<TSubTerm>& {
      return FOpen.empty() ? FSegments[segment] : FOpen.back();
    };
    for (std::size_t k = 0; k < FRule.Replacement.size(); ++k) {
      const int index = FRule.ReplacementVariables[k];
      if (index >= 0) {
        const std::vector<TSubTerm>& value = FSettling.Value(static_cast<std::size_t>(index));
        current().insert(current().end(), value.begin(), value.end());
      } else if (FRule.Replacement[k] == FCrosses.Start) {
        FOpen.emplace_back();
      } else if (!FOpen.empty()) {
        const TSubTerm cross = FTree.AddCross(FOpen.back());
        FOpen.pop_back();
        current().push_back(cross);
      } else {
        ++segment;
      }
    }
    FWork.AddCopied(FRule.Replacement.size());
  }

  // Puts the replacement in place of the match that starts at the scan's position and ends at
  // FCursor, FClosings spaces further out: each space it runs through is rewritten, its sub-terms
  // from the match on (or from the cross it went into) replaced by the replacement's for that
  // space. The crosses around them are built when the scan leaves them.
  void Replace() {
    BuildSegments();
    const std::size_t startLevel = FWay.Levels() - 1;
    const std::size_t endLevel = startLevel - static_cast<std::size_t>(FClosings);
    // How many sub-terms the match took, in the space where it ends, from where it came in.
    const TPlace end = FCursor.Local.back();
    const std::size_t takenAtEnd = end.Index - FWay.PlaceAt(endLevel).Index;
    FWay.Replace(endLevel, takenAtEnd, FSegments);
  }

  TTreeTerm& FTerm;
  TTermTree& FTree;
  const TPreparedRule& FRule;
  TCrosses FCrosses;
  const TTransformOptions& FOptions;
  TWorkMeter& FWork;
  TBranchPlaces* FPlaces;
  std::size_t FRuleIndex;
  // How many crosses the replacement closes beyond those it opens: as many as the pattern.
  long FClosings;
  // How deep the pattern reaches below the space it starts in.
  std::uint32_t FHighestLevel = 0;
  // At most MaxReplacementsPerRule, an int.
  std::uint32_t FReplacements = 0;
  TStopPoll FStopPoll{FOptions};

  TScanWay FWay;
  TCursor FCursor;
  TCursor FAhead;
  // Each part's text where it stands.
  std::vector<std::span<const TSubTerm>> FTexts;
  TTreeTexts FTreeTexts;
  TPatternSettling<TTreeTexts> FSettling;
  std::vector<std::vector<TSubTerm>> FSegments;
  std::vector<std::vector<TSubTerm>> FOpen;
};

} // namespace

bool RuleFitsTree(const TPreparedRule& Rule, TCrosses Crosses) {
  std::string pattern = Rule.Prefix;
  for (const TPatternPart& part : Rule.Parts)
    pattern += part.Follow;
  const TShape matched = ShapeOf(pattern, Crosses);
  const TShape built = ShapeOf(Rule.Replacement, Crosses);
  return matched.Final == matched.Lowest && built.Final == built.Lowest &&
         matched.Final == built.Final;
}

int ApplyRuleOnTree(TTreeTerm& Term, const TPreparedRule& Rule, TCrosses Crosses,
                    const TTransformOptions& Options, TWorkMeter& Work, TBranchPlaces* Places,
                    std::size_t RuleIndex) {
  return TTreeRuleScan(Term, Rule, Crosses, Options, Work, Places, RuleIndex).Run();
}
