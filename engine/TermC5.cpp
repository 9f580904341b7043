// The canonical ordering step C5.
//
// The pass reads the term once from left to right into a tree of crosses (TTermTree), keeping one
// frame per cross that is still open, so nesting depth costs heap, not call stack. The sub-terms
// read so far lie on one shared stack: a cross's own sub-terms are on top until its closing
// character makes them a node of their own, in canonical order, with the copies of shallower
// neighbours taken out of the crosses among them. The root's sub-terms are then written as the
// new text. The driver's passes keep the tree from one pass to the next, with the crosses of the
// outermost space and those right inside them (TC5Memo).
//
// TCanonicalPass reads and sorts; what it takes from the memo and keeps in it is
// TRememberedBranches' part, and taking the copies out is TShallowerCopies'.
#include "engine/TermC5.h"
#include "engine/TermTree.h"
#include "engine/TransformErrors.h"
#include "engine/TransformLimits.h"
#include "engine/U_Term.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using TByteSet = TTermTree::TByteSet;

// A sub-term of a space being read, with the depth it was read with. The node's own depth follows
// what removals take out of it later; the space is sorted by the depth as read.
struct TReadSub {
  TSubTerm Sub = 0;
  int Depth = 0;
  // The memo's entry of the cross, while its text is the entry's key; null otherwise. A cross
  // taken from the memo is shared with it, and removals copy it before changing it.
  TC5Memo::TBranches::value_type* Branch = nullptr;
};

// One space being read: the whole term, or the inside of a cross whose closing character is still
// to come. Its sub-terms are those from FirstSub to the top of the stack. A deep term keeps a frame
// for every level, so a frame is kept small: the changes are counted for the whole pass, and the
// variables a space has read stand apart.
struct TFrame {
  std::uint32_t FirstSub = 0;
  // The sub-term that sorts last among those read so far; while every new one sorts after it,
  // they arrive in canonical order and need no sorting.
  std::uint32_t Greatest = 0;
  int MaxDepth = 0;
  // The variables read so far are the top set on the stack of variable sets. A long space repeats
  // its few letters over and over; a repeat is counted and dropped at once instead of being
  // sorted out later.
  bool HasVariables = false;
  bool Unordered = false;
  // Some sub-term inside lost copies of a shallower neighbour. Only then can the canonical text
  // change again when read once more: the removals come after the sorting, so they may leave
  // neighbours out of order or equal. Sorting and dropping repeats alone leave a text that reads
  // as itself.
  bool Shortened = false;
};
static_assert(sizeof(TFrame) <= 16, "a deep term keeps a frame per level");
static_assert(sizeof(TReadSub) <= 16, "a deep chain keeps a sub-term per level");

// For every variable of a space, the end of the run of variables it starts and the variables of
// that run.
struct TVariableRun {
  std::size_t End = 0;
  TByteSet Variables;
  std::uint32_t Bits = 0;
};

} // namespace

// The lists a pass reads the term with, kept from pass to pass so that a short term read over and
// over does not allocate them every time.
struct TC5Stacks {
  std::vector<TFrame> Frames;
  std::vector<TReadSub> Subs;
  std::vector<TSubTerm> Inside;
  std::vector<TVariableRun> VariableRuns;
  std::vector<TTermTree::TByteSet> VariableSets;
};

void TC5StacksDeleter::operator()(TC5Stacks* Stacks) const {
  delete Stacks;
}

namespace {

// Counts the work of a pass and asks the stop check once enough has piled up since the last look.
// The check throws; the term is not touched before the pass ends.
class TC5Work {
public:
  // Options is null when nobody can stop the pass.
  explicit TC5Work(const TTransformOptions* Options) : FOptions(Options) {}

  void Count(std::size_t Steps) {
    FSincePoll += Steps;
    if (FSincePoll >= C5StopPollWork)
      Poll();
  }

private:
  [[gnu::noinline, gnu::cold]] void Poll() {
    FSincePoll = 0;
    if (FOptions)
      CheckStopRequested(*FOptions);
  }

  const TTransformOptions* FOptions;
  std::size_t FSincePoll = 0;
};

// What closing a space ends with: its crosses lose the copies of their shallower neighbours. A
// neighbour that a remembered cross cannot hold, by what the memo knows of it, is passed over.
class TShallowerCopies {
public:
  TShallowerCopies(TTermTree& Tree, std::vector<TVariableRun>& VariableRuns, TC5Work& Work)
      : FTree(Tree), FVariableRuns(VariableRuns), FWork(Work) {}

  // Every cross loses the copies of the sub-terms of smaller depth, taken in canonical order and
  // as they were read. Those come later in the list and are therefore still untouched. Returns the
  // number of sub-terms that got shorter.
  int TakeOut(std::span<TReadSub> Subs) {
    int shortened = 0;
    std::size_t shallower = 0;
    bool runsGathered = false;
    for (std::size_t i = 0; i < Subs.size(); ++i) {
      TSubTerm& sub = Subs[i].Sub;
      shallower = std::max(shallower, i + 1);
      while (shallower < Subs.size() && Subs[shallower].Depth >= Subs[i].Depth)
        ++shallower;
      if (shallower == Subs.size() || !FTree.IsCross(sub))
        continue;
      const std::uint32_t readLength = FTree.Length(sub);
      // Most neighbours are passed over at a glance; the walks count their own work. What the
      // cross holds stays known until a walk copies it.
      FWork.Count(Subs.size() - shallower);
      const TC5Memo::TBranch::TContents* kept = KeptContents(Subs[i]);
      for (std::size_t j = shallower; j < Subs.size() && sub != TTermTree::Removed;) {
        const TSubTerm copy = Subs[j].Sub;
        if (TTermTree::IsVariable(copy)) {
          // Taking a run of variables out one by one leaves what taking them all out at once
          // leaves, and a space's variables stand together at its end.
          if (!runsGathered) {
            GatherVariableRuns(Subs);
            runsGathered = true;
          }
          const TVariableRun& run = FVariableRuns[j];
          if (!kept || (kept->Variables & run.Variables).any()) {
            FWork.Count(FTree.RemoveVariables(sub, run.Variables, run.Bits));
            kept = KeptContents(Subs[i]);
          }
          j = run.End;
        } else if (FTree.IsText(copy)) {
          FWork.Count(FTree.RemoveTextCopies(sub, copy));
          kept = KeptContents(Subs[i]);
          ++j;
        } else {
          if (!kept || kept->Crosses.MayContain(FTree.Node(copy).Hash)) {
            FWork.Count(FTree.RemoveCopies(sub, copy));
            kept = KeptContents(Subs[i]);
          }
          ++j;
        }
      }
      if (sub == TTermTree::Removed || FTree.Length(sub) < readLength) {
        ++shortened;
        Subs[i].Branch = nullptr;
      }
    }
    return shortened;
  }

private:
  // What the sub-term holds when it is still the cross the memo took it from; null otherwise. It
  // shows at a glance what the cross cannot hold.
  const TC5Memo::TBranch::TContents* KeptContents(const TReadSub& Sub) {
    if (!Sub.Branch || Sub.Sub != Sub.Branch->second.Cross || !FTree.Node(Sub.Sub).Shared)
      return nullptr;
    return &ContentsOf(Sub.Branch->second);
  }

  // What the branch as the memo holds it holds.
  const TC5Memo::TBranch::TContents& ContentsOf(TC5Memo::TBranch& Branch) {
    if (!Branch.Contents) {
      std::vector<std::uint32_t> hashes;
      TByteSet variables;
      FTree.Inventory(Branch.Cross, hashes, variables);
      FWork.Count(hashes.size());
      Branch.Contents.emplace(
          TC5Memo::TBranch::TContents{TC5Memo::TCrossFilter(hashes.size()), variables});
      for (std::uint32_t hash : hashes)
        Branch.Contents->Crosses.Insert(hash);
    }
    return *Branch.Contents;
  }

  // For every variable among Subs, the end of the run of variables it starts and the variables of
  // that run.
  void GatherVariableRuns(std::span<const TReadSub> Subs) {
    FVariableRuns.resize(Subs.size());
    for (std::size_t j = Subs.size(); j-- > 0;) {
      if (!TTermTree::IsVariable(Subs[j].Sub))
        continue;
      TVariableRun& run = FVariableRuns[j];
      const bool runGoesOn = j + 1 < Subs.size() && TTermTree::IsVariable(Subs[j + 1].Sub);
      run.End = runGoesOn ? FVariableRuns[j + 1].End : j + 1;
      run.Variables = runGoesOn ? FVariableRuns[j + 1].Variables : TByteSet{};
      run.Variables.set(TTermTree::Byte(Subs[j].Sub));
      run.Bits = (runGoesOn ? FVariableRuns[j + 1].Bits : 0) |
                 TTermTree::VariableBit(TTermTree::Byte(Subs[j].Sub));
    }
  }

  TTermTree& FTree;
  // Filled by GatherVariableRuns for the space being finished.
  std::vector<TVariableRun>& FVariableRuns;
  TC5Work& FWork;
};

// The cross characters as a pass reads them. With one character for both ends nothing can be read
// as a cross, so every character stays a variable of its own.
class TCrossChars {
public:
  explicit TCrossChars(TCrosses Crosses)
      : FCrosses(Crosses), FDiffer(Crosses.Start != Crosses.End) {}

  bool Opens(char C) const { return FDiffer && C == FCrosses.Start; }
  bool Closes(char C) const { return FDiffer && C == FCrosses.End; }

  // The last character of the chunk that starts at Pos, read as C5 reads a space: the level goes
  // up at each opening and down at each closing character, and the chunk ends when it is back at
  // zero. For an opening character that is its cross's closing one. Npos when the level never
  // gets back.
  std::size_t ChunkEnd(std::string_view Term, std::size_t Pos) const {
    long level = 0;
    for (std::size_t end = Pos; end < Term.size(); ++end) {
      if (Opens(Term[end]))
        ++level;
      else if (Closes(Term[end]))
        --level;
      if (level == 0)
        return end;
    }
    return std::string_view::npos;
  }

private:
  TCrosses FCrosses;
  bool FDiffer;
};

// What a pass takes from C5's memory of branches (TC5Memo) and keeps in it: the crosses of the
// remembered levels that the memo holds as they stand, those the pass keeps for the next one, and
// the layout of the result. Without a memo nothing is taken or kept.
class TRememberedBranches {
public:
  using TEntry = TC5Memo::TBranches::value_type;

  static constexpr std::size_t Levels = TC5Memo::RememberedLevels;

  TRememberedBranches(TTermTree& Tree, TC5Memo* Memo, const TCrossChars& Chars, TC5Work& Work)
      : FTree(Tree), FMemo(Memo), FChars(Chars), FWork(Work) {}

  // At the opening character at Pos of a cross of Level: the memo's entry when it holds that
  // cross as it stands, now met in this pass. Its text reads as itself, so taking it brings no
  // change. Null otherwise; KeepsAtClose then says whether the cross is worth keeping.
  TEntry* Recall(std::string_view Term, std::size_t Pos, std::size_t Level) {
    FKeepAtClose[Level - 1] = false;
    if (Level == 1)
      FInnerBegin = FInner.size();
    if (!FMemo)
      return nullptr;
    if (Level == 1) {
      if (TEntry* laidOut = NextInLayout(Term, Pos))
        return Take(*laidOut, Level);
    }
    const std::size_t end = FChars.ChunkEnd(Term, Pos);
    // A cross that makes up most of the term changes whenever the term does; keeping it would
    // cost a copy per pass and never pay.
    if (end == std::string_view::npos || 2 * (end + 1 - Pos) > Term.size() ||
        end + 1 - Pos < MinRememberedCross)
      return nullptr;
    const std::string_view text = Term.substr(Pos, end + 1 - Pos);
    FWork.Count(text.size());
    const auto found = FMemo->Branches.find(text);
    if (found == FMemo->Branches.end() || !Holds(found->second)) {
      FKeepAtClose[Level - 1] = true;
      return nullptr;
    }
    const auto& layout = FMemo->Layout;
    const std::size_t index = found->second.LayoutIndex;
    if (Level == 1 && index < layout.size() && layout[index] == &*found)
      FLayoutNext = index + 1;
    return Take(*found, Level);
  }

  // Whether the cross of Level just closed is to be kept when it reads as itself.
  bool KeepsAtClose(std::size_t Level) const { return FKeepAtClose[Level - 1]; }

  // Keeps the cross of Level just read, which reads as itself, by its text for the rest of this
  // pass and the next one. It is shared only when it is met again: until then the pass may still
  // take copies out of it where it stands, and the memo then no longer holds it (Holds). Returns
  // the entry, null when the memo already holds that text.
  TEntry* Keep(TSubTerm Cross, int Depth, std::size_t Level) {
    FKeepAtClose[Level - 1] = false;
    std::string key = FTree.TextOf(Cross);
    FWork.Count(key.size());
    const auto [found, inserted] = FMemo->Branches.try_emplace(std::move(key));
    TC5Memo::TBranch& branch = found->second;
    MarkMet(*found);
    if (!inserted && Holds(branch)) {
      if (Level > 1)
        FInner.push_back(&*found);
      return nullptr;
    }
    branch.Cross = Cross;
    branch.Depth = Depth;
    branch.Length = FTree.Length(Cross);
    branch.Contents.reset();
    if (Level == 1)
      branch.Inner.assign(FInner.begin() + static_cast<std::ptrdiff_t>(FInnerBegin), FInner.end());
    else
      FInner.push_back(&*found);
    return &*found;
  }

  // Keeps the branches of the result for the next pass: a branch whose text is the key of its
  // entry.
  void LayOut(std::span<const TReadSub> RootSubs) {
    if (!FMemo)
      return;
    FMemo->Layout.clear();
    for (const TReadSub& sub : RootSubs) {
      if (sub.Sub == TTermTree::Removed)
        continue;
      TEntry* entry = sub.Branch;
      if (entry)
        entry->second.LayoutIndex = FMemo->Layout.size();
      FMemo->Layout.push_back(entry);
    }
  }

  // Keeps the outermost space's sub-terms for the rules of this cycle, when they say the result.
  void KeepRoot(std::span<const TReadSub> RootSubs, bool Unchanged) {
    if (!FMemo)
      return;
    FMemo->Root.clear();
    FMemo->RootIsTerm =
        Unchanged && std::none_of(RootSubs.begin(), RootSubs.end(),
                                  [this](const TReadSub& Sub) { return FTree.IsText(Sub.Sub); });
    if (!FMemo->RootIsTerm)
      return;
    for (const TReadSub& sub : RootSubs)
      FMemo->Root.push_back(sub.Sub);
  }

private:
  // Crosses shorter than this are read again on every pass: reading them costs about what looking
  // them up does.
  static constexpr std::size_t MinRememberedCross = 6;

  // Whether the cross of Branch is still what its key reads as: nothing was taken out of it
  // since the memo took it, while it was not shared yet.
  bool Holds(const TC5Memo::TBranch& Branch) const {
    return FTree.Length(Branch.Cross) == Branch.Length;
  }

  // The next branch of the last pass's layout when the term holds its text at Pos; null
  // otherwise. Its key is one whole cross, so the cross at Pos is that text.
  TEntry* NextInLayout(std::string_view Term, std::size_t Pos) {
    const auto& layout = FMemo->Layout;
    while (FLayoutNext < layout.size() && !layout[FLayoutNext])
      ++FLayoutNext;
    if (FLayoutNext == layout.size())
      return nullptr;
    TEntry& laidOut = *layout[FLayoutNext];
    const std::string& key = laidOut.first;
    if (2 * key.size() > Term.size() || Term.substr(Pos, key.size()) != key ||
        !Holds(laidOut.second))
      return nullptr;
    ++FLayoutNext;
    FWork.Count(key.size() / 8);
    return &laidOut;
  }

  // Takes the remembered cross of the branch, met at Level.
  TEntry* Take(TEntry& Branch, std::size_t Level) {
    MarkMet(Branch);
    // From now on the cross stands in the term and in the memo at once.
    FTree.Share(Branch.second.Cross);
    if (Level > 1)
      FInner.push_back(&Branch);
    return &Branch;
  }

  // Marks the branch as met by this pass, and with it the crosses right inside it that it was
  // read with: they are kept for the day a rule changes the branch. Such a cross may have been a
  // branch itself once, with crosses of its own inside, which are kept with it: an entry the memo
  // keeps never points at one it dropped.
  void MarkMet(TEntry& Branch) {
    FMarking.assign(1, &Branch);
    while (!FMarking.empty()) {
      TC5Memo::TBranch& entry = FMarking.back()->second;
      FMarking.pop_back();
      if (entry.MetInPass == FMemo->Pass)
        continue;
      entry.MetInPass = FMemo->Pass;
      FMarking.insert(FMarking.end(), entry.Inner.begin(), entry.Inner.end());
    }
  }

  TTermTree& FTree;
  TC5Memo* FMemo;
  const TCrossChars& FChars;
  TC5Work& FWork;
  // Whether the cross being read at each level is to be kept when it reads as itself.
  bool FKeepAtClose[Levels] = {false, false};
  // The memo's crosses right inside the branches read, each branch's from where its reading
  // began.
  std::vector<TEntry*> FInner;
  std::size_t FInnerBegin = 0;
  // The entries MarkMet has still to mark.
  std::vector<TEntry*> FMarking;
  // The next branch of the last pass's layout to compare with the term.
  std::size_t FLayoutNext = 0;
};

class TCanonicalPass {
public:
  // From this length on a term's tree is made to measure, with a 64th more room.
  static constexpr std::size_t MeasuredTerm = std::size_t{1} << 16;
  static constexpr std::size_t RoomForRules = 64;

  TCanonicalPass(TTermTree& Tree, TC5Stacks& Stacks, TCrosses Crosses, TC5Memo* Memo,
                 const TTransformOptions* Options)
      : FChars(Crosses), FTree(Tree), FFrames(Stacks.Frames), FSubs(Stacks.Subs),
        FInside(Stacks.Inside), FVariableSets(Stacks.VariableSets), FWork(Options),
        FBranches(Tree, Memo, FChars, FWork), FShallowerCopies(Tree, Stacks.VariableRuns, FWork) {
    FFrames.clear();
    FSubs.clear();
    FVariableSets.clear();
  }

  int Run(std::string& Term, int& MaxDepth, int& CountAtMaxDepth) {
    FFrames.push_back(TFrame{});
    // A long term's tree is made to measure, which its peak memory shows, with a little room for
    // the crosses a rule tried on the tree then adds: growing would keep the old lists and the new
    // ones at once. A short one grows as it needs, and the count would cost more than the growing.
    // The frames too: a deep term keeps one per level, and a list doubled to fit them would be up
    // to twice as long, beside the old one while it is copied.
    if (Term.size() > MeasuredTerm) {
      const TTermShape shape = ShapeOf(Term);
      const std::size_t subs = Term.size() - shape.Crosses;
      FTree.Reserve(shape.Crosses + shape.Crosses / RoomForRules, subs + subs / RoomForRules);
      FFrames.reserve(shape.Depth + 1);
    }
    Read(Term);
    TFrame& root = FFrames.front();
    // Crosses still open here never closed: they and everything after them are dropped, so only
    // the root frame's own sub-terms are written, and only the changes counted before the first
    // of them opened count.
    if (FFrames.size() > 1) {
      FSubs.resize(FFrames[1].FirstSub);
      FFrames.resize(1);
      FChanges = FChangesBeforeBranch;
    }
    if (root.Unordered)
      SortSpace(root);
    const std::span<TReadSub> subs = SubsOf(root);
    MaxDepth = root.MaxDepth;
    CountAtMaxDepth = static_cast<int>(std::count_if(
        subs.begin(), subs.end(), [&](const TReadSub& Sub) { return Sub.Depth == MaxDepth; }));
    FChanges += FShallowerCopies.TakeOut(subs);
    // The tree holds all of the term now, so the new text takes the old one's room.
    Term.clear();
    for (const TReadSub& sub : subs) {
      if (sub.Branch)
        Term += sub.Branch->first;
      else if (sub.Sub != TTermTree::Removed)
        FTree.WriteText(sub.Sub, Term);
    }
    FBranches.LayOut(subs);
    FBranches.KeepRoot(subs, FChanges == 0);
    return FChanges;
  }

private:
  const TCrossChars FChars;
  TTermTree& FTree;
  std::vector<TFrame>& FFrames;
  std::vector<TReadSub>& FSubs;
  std::vector<TSubTerm>& FInside;
  std::vector<TByteSet>& FVariableSets;
  TC5Work FWork;
  TRememberedBranches FBranches;
  TShallowerCopies FShallowerCopies;
  // The changes of the pass so far, and as they were when the last branch of the outermost space
  // opened.
  int FChanges = 0;
  int FChangesBeforeBranch = 0;

  // The loop that reads the characters counts them in a local and hands them on in batches.
  static constexpr std::size_t CountBatch = 1024;
  // A sort of fewer sub-terms ends within milliseconds; counting its comparisons would cost it
  // more than that.
  static constexpr std::size_t CountedSortSize = std::size_t{1} << 15;

  // How many crosses a term opens and how deeply they nest at most, as the pass reads it.
  struct TTermShape {
    std::size_t Crosses = 0;
    std::size_t Depth = 0;
  };
  TTermShape ShapeOf(std::string_view Term) const {
    TTermShape shape;
    std::size_t level = 0;
    for (const char c : Term) {
      if (FChars.Opens(c)) {
        ++shape.Crosses;
        shape.Depth = std::max(shape.Depth, ++level);
      } else if (FChars.Closes(c) && level > 0) {
        --level;
      }
    }
    return shape;
  }

  std::span<TReadSub> SubsOf(const TFrame& Frame) {
    return std::span<TReadSub>(FSubs).subspan(Frame.FirstSub);
  }

  void Read(std::string_view Term) {
    std::size_t readSinceCount = 0;
    for (std::size_t pos = 0; pos < Term.size(); ++pos) {
      const char c = Term[pos];
      if (FChars.Opens(c)) {
        if (FFrames.size() > TRememberedBranches::Levels || !TakeRemembered(Term, pos))
          OpenFrame();
      } else if (!FChars.Closes(c)) {
        AddVariable(c);
      } else if (FFrames.size() > 1) {
        CloseCross();
      } else if (!AddStrayChunk(Term, pos)) {
        return;
      }
      if (++readSinceCount == CountBatch) {
        FWork.Count(CountBatch);
        readSinceCount = 0;
      }
    }
  }

  // At an opening character of a remembered level: when the memo holds the cross that starts
  // there as it stands, the cross is taken whole and Pos moves to its closing character.
  bool TakeRemembered(std::string_view Term, std::size_t& Pos) {
    TRememberedBranches::TEntry* entry = FBranches.Recall(Term, Pos, FFrames.size());
    if (!entry)
      return false;
    AddSub(FFrames.back(), entry->second.Cross, entry->second.Depth, entry);
    Pos += entry->first.size() - 1;
    return true;
  }

  void OpenFrame() {
    if (FFrames.size() == 1)
      FChangesBeforeBranch = FChanges;
    FFrames.emplace_back();
    FFrames.back().FirstSub = static_cast<std::uint32_t>(FSubs.size());
  }

  // Negative when A comes first in canonical order: deeper first, then byte-wise ascending.
  int Compare(const TReadSub& A, const TReadSub& B) const {
    if (A.Depth != B.Depth)
      return A.Depth > B.Depth ? -1 : 1;
    // Two branches the memo holds as text compare fastest as that text.
    if (A.Branch && B.Branch)
      return A.Branch->first.compare(B.Branch->first);
    return FTree.CompareTexts(A.Sub, B.Sub);
  }

  void AddVariable(char C) {
    TFrame& frame = FFrames.back();
    if (!frame.HasVariables) {
      frame.HasVariables = true;
      FVariableSets.emplace_back();
    }
    TByteSet& variables = FVariableSets.back();
    const auto variable = static_cast<unsigned char>(C);
    if (variables.test(variable)) {
      ++FChanges;
      frame.Unordered = true;
      return;
    }
    variables.set(variable);
    AddSub(frame, TTermTree::Variable(C), 0);
  }

  // A sub-term that repeats an earlier one or sorts before the greatest so far is one change
  // either way: it is dropped as a repeat or inserted in front of an entry.
  void AddSub(TFrame& Frame, TSubTerm Sub, int Depth,
              TC5Memo::TBranches::value_type* Kept = nullptr) {
    const TReadSub read{Sub, Depth, Kept};
    if (FSubs.size() > Frame.FirstSub && Compare(FSubs[Frame.Greatest], read) >= 0) {
      ++FChanges;
      Frame.Unordered = true;
    } else {
      Frame.Greatest = static_cast<std::uint32_t>(FSubs.size());
    }
    Frame.MaxDepth = std::max(Frame.MaxDepth, Depth);
    FSubs.push_back(read);
  }

  // A closing character ends the innermost open cross: its sub-terms give way to the cross itself.
  void CloseCross() {
    TFrame& frame = FFrames.back();
    if (frame.Unordered)
      SortSpace(frame);
    const std::span<TReadSub> subs = SubsOf(frame);
    const int shortened = FShallowerCopies.TakeOut(subs);
    FChanges += shortened;
    const bool shortenedInside = frame.Shortened || shortened > 0;
    FInside.clear();
    for (const TReadSub& sub : subs) {
      if (sub.Sub != TTermTree::Removed)
        FInside.push_back(sub.Sub);
    }
    const int depth = frame.MaxDepth + 1;
    const TSubTerm cross = FTree.AddCross(FInside);
    FSubs.resize(frame.FirstSub);
    if (frame.HasVariables)
      FVariableSets.pop_back();
    FFrames.pop_back();
    TFrame& parent = FFrames.back();
    parent.Shortened = parent.Shortened || shortenedInside;
    const std::size_t level = FFrames.size();
    // A cross C5 took something out of reads differently next time: only one that reads as
    // itself is worth keeping.
    if (level <= TRememberedBranches::Levels && FBranches.KeepsAtClose(level) && !shortenedInside) {
      AddSub(parent, cross, depth, FBranches.Keep(cross, depth, level));
      return;
    }
    AddSub(parent, cross, depth);
  }

  // A closing character outside every cross starts a chunk that runs until the level is back at
  // zero; it stays one opaque sub-term of depth 0. Returns false when the level never gets back,
  // which drops the rest of the term; otherwise Pos ends on the chunk's last character.
  bool AddStrayChunk(std::string_view Term, std::size_t& Pos) {
    const std::size_t end = FChars.ChunkEnd(Term, Pos);
    if (end == std::string_view::npos)
      return false;
    AddSub(FFrames.back(), FTree.AddText(Term.substr(Pos, end + 1 - Pos)), 0);
    FWork.Count(end + 1 - Pos);
    Pos = end;
    return true;
  }

  // Sorts the frame's sub-terms and drops the repeats.
  void SortSpace(TFrame& Frame) {
    const std::span<TReadSub> subs = SubsOf(Frame);
    const auto inOrder = [&](const TReadSub& A, const TReadSub& B) { return Compare(A, B) < 0; };
    if (subs.size() < CountedSortSize) {
      std::sort(subs.begin(), subs.end(), inOrder);
    } else {
      std::size_t comparisons = 0;
      std::sort(subs.begin(), subs.end(), [&](const TReadSub& A, const TReadSub& B) {
        if (++comparisons % CountBatch == 0)
          FWork.Count(CountBatch);
        return inOrder(A, B);
      });
    }
    const auto last =
        std::unique(subs.begin(), subs.end(), [&](const TReadSub& A, const TReadSub& B) {
          return A.Depth == B.Depth && FTree.Equal(A.Sub, B.Sub);
        });
    FSubs.resize(Frame.FirstSub + static_cast<std::size_t>(last - subs.begin()));
  }
};

} // namespace

namespace {

// Up to a term this long the one-shot pass keeps its lists for the thread's next call.
constexpr std::size_t KeptScratchTerm = std::size_t{1} << 16;

// Up to a term of this many crosses the spare tree keeps its room between passes.
constexpr std::size_t KeptSpareCrosses = std::size_t{1} << 16;

// Drops the branches the last pass did not meet, which are gone from the term, and moves the
// crosses of the others into a fresh tree once most of the tree is what earlier passes left
// behind: every pass adds the crosses of the branches it read anew.
void KeepMetBranches(TC5Memo& Memo, std::size_t CrossesInTerm, TCrosses Crosses) {
  std::erase_if(Memo.Branches,
                [&Memo](const auto& Branch) { return Branch.second.MetInPass != Memo.Pass; });
  if (Memo.Tree->NodeCount() <= 2 * Memo.LiveNodes + 1024)
    return;
  // A small tree keeps its room as the spare, so that moving does not allocate it again; a long
  // term's room is given back.
  if (!Memo.Spare)
    Memo.Spare.emplace(Crosses);
  Memo.Spare->Clear();
  TTermTree::TCopies moved;
  Memo.Moved.clear();
  for (auto& [text, branch] : Memo.Branches) {
    const TSubTerm from = branch.Cross;
    branch.Cross = Memo.Spare->CopyFrom(*Memo.Tree, from, &moved);
    Memo.Moved.emplace_back(from, branch.Cross);
  }
  std::swap(Memo.Tree, Memo.Spare);
  ++Memo.Moves;
  Memo.LiveNodes = Memo.Tree->NodeCount();
  if (CrossesInTerm > KeptSpareCrosses)
    Memo.Spare.reset();
}

} // namespace

int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  if (Term.empty())
    return 0;
  // A derivation search brings thousands of short forms into canonical form one by one: the
  // lists of a thread's last call serve its next one. After a long term they are given back, so
  // that one long call does not keep its room for the thread's life.
  thread_local std::optional<TTermTree> tree;
  thread_local TC5Stacks stacks;
  if (!tree)
    tree.emplace(Crosses);
  tree->Reset(Crosses);
  const int changes =
      TCanonicalPass(*tree, stacks, Crosses, nullptr, nullptr).Run(Term, MaxDepth, CountAtMaxDepth);
  if (Term.size() > KeptScratchTerm) {
    tree.reset();
    stacks = TC5Stacks();
  }
  return changes;
}

void WriteRoot(const TC5Memo& Memo, std::size_t Length, std::string& Text) {
  std::unordered_map<TSubTerm, const std::string*> keys;
  for (const TC5Memo::TBranches::value_type* branch : Memo.Layout) {
    if (branch)
      keys.emplace(branch->second.Cross, &branch->first);
  }
  Text.clear();
  Text.reserve(Length);
  for (const TSubTerm sub : Memo.Root) {
    const auto key = TTermTree::IsVariable(sub) ? keys.end() : keys.find(sub);
    if (key != keys.end())
      Text += *key->second;
    else
      Memo.Tree->WriteText(sub, Text);
  }
}

int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth, TC5Memo& Memo,
            const TTransformOptions& Options) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  Memo.RootIsTerm = false;
  if (Term.empty()) {
    ++Memo.Pass;
    Memo.Branches.clear();
    return 0;
  }
  if (!Memo.Tree)
    Memo.Tree.emplace(Crosses);
  if (!Memo.Stacks)
    Memo.Stacks.reset(new TC5Stacks);
  // What the last pass left stays as it is until this one, for the rules tried on its tree.
  KeepMetBranches(Memo, Term.size() / 2, Crosses);
  ++Memo.Pass;
  return TCanonicalPass(*Memo.Tree, *Memo.Stacks, Crosses, &Memo, &Options)
      .Run(Term, MaxDepth, CountAtMaxDepth);
}
