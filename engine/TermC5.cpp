// The canonical ordering step C5.
//
// The pass reads the term once from left to right and keeps one frame per cross that is still
// open, so nesting depth costs heap, not call stack. The sub-terms read so far lie on one shared
// stack: a cross's own sub-terms are on top until its closing character replaces them by the
// cross itself. So the stacks hold only the spaces on the path to the character being read, far
// fewer sub-terms than a term of many branches has; they grow as that path needs and are kept from
// pass to pass. Every space is rewritten in place inside the text it was read from: its canonical
// form never needs more room than the original (it only reorders, drops and shortens), so a cross
// that comes out unchanged costs no copy at all, and a deep chain of crosses is not copied once
// per level.
#include "engine/C5Memo.h"
#include "engine/TransformErrors.h"
#include "engine/TransformLimits.h"
#include "engine/U_Term.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

using TByteSet = TC5Memo::TByteSet;

// One sub-term of a space: a slice of the term, which already holds the sub-term's canonical text.
struct TChunk {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  int Depth = 0;
  // For a cross of the outermost space, the key of its text as it stands; 0 when not known.
  std::uint32_t Key = 0;
  // Every byte the sub-term held when it was read. Removals only ever take bytes away, so this
  // stays a safe test of whether a sibling could occur inside at all.
  TByteSet Bytes;
  // For a cross of the outermost space, what the memo knows of its text; null for any other.
  const TC5Memo::TEntry* Entry = nullptr;
};

// One space being read: the whole term, or the inside of a cross whose closing character is still
// to come. Its sub-terms are the chunks from FirstChunk to the top of the chunk stack.
struct TFrame {
  std::size_t Begin = 0;
  std::size_t FirstChunk = 0;
  // The variables read so far. A long space repeats its few letters over and over; a repeat is
  // counted and dropped at once instead of being sorted out later.
  TByteSet Variables;
  int Changes = 0;
  int MaxDepth = 0;
  // The chunk that sorts last among those read so far; while every new chunk sorts after it, the
  // chunks arrive in canonical order and need no sorting.
  std::size_t Greatest = 0;
  bool Unordered = false;
  // Some sub-term inside lost copies of a shallower sibling. Only then can the canonical text
  // change again when read once more: the removals come after the sorting, so they may leave
  // siblings out of order or equal. Sorting, merging repeats and dropping repeated variables
  // alone leave a text that reads as itself.
  bool Shortened = false;
};

TByteSet ByteSetOf(std::string_view Text) {
  TByteSet bytes;
  for (char c : Text)
    bytes.set(static_cast<unsigned char>(c));
  return bytes;
}

// Keys of texts for the memo: a polynomial hash of the bytes, mixed with the length.
constexpr std::uint64_t HashBase = 0x100000001B3ull;

std::uint64_t HashStep(std::uint64_t Hash, char C) {
  return Hash * HashBase + static_cast<unsigned char>(C) + 1;
}

std::uint32_t KeyOf(std::uint64_t Hash, std::size_t Length) {
  const std::uint64_t mixed = Hash ^ (Length * 0x9E3779B97F4A7C15ull);
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

std::uint32_t TextKey(std::string_view Text) {
  std::uint64_t hash = 0;
  for (char c : Text)
    hash = HashStep(hash, c);
  return KeyOf(hash, Text.size());
}

} // namespace

struct TC5Stacks {
  std::vector<TFrame> Frames;
  std::vector<TChunk> Chunks;
  // The chunks' block is given back after each pass, so that it does not sit beside the space
  // index of the rule scans in between; the next pass takes a block of this size at once.
  std::size_t ChunkRoom = 0;
};

void TC5StacksDeleter::operator()(TC5Stacks* Stacks) const {
  delete Stacks;
}

namespace {

class TCanonicalPass {
public:
  // Crosses of the outermost space shorter than this are read again on every pass: reading them
  // costs about what looking them up does. Branches of a few clauses come back over and over in
  // a solve and are worth remembering.
  static constexpr std::size_t MinRememberedCross = 32;

  TCanonicalPass(std::string& Term, TCrosses Crosses, TC5Stacks& Stacks, TC5Memo* Memo,
                 const TTransformOptions* Options)
      : FTerm(Term), FCrosses(Crosses), FCrossesDiffer(Crosses.Start != Crosses.End),
        FFrames(Stacks.Frames), FChunks(Stacks.Chunks), FMemo(Memo), FOptions(Options) {
    FFrames.clear();
    FChunks.clear();
  }

  int Run(int& MaxDepth, int& CountAtMaxDepth) {
    OpenFrame(0);
    std::size_t pos = 0;
    std::size_t readSinceCount = 0;
    while (pos < FTerm.size()) {
      const char c = FTerm[pos];
      if (IsStartCross(c)) {
        if (FFrames.size() > 1 || !RecallOrRemember(pos))
          OpenFrame(pos + 1);
      } else if (!IsEndCross(c)) {
        AddVariable(pos);
      } else if (FFrames.size() > 1) {
        CloseFrame();
      } else if (!AddStrayChunk(pos)) {
        break;
      }
      ++pos;
      if (++readSinceCount == CountBatch) {
        CountWork(CountBatch);
        readSinceCount = 0;
      }
    }
    // Crosses still open here never closed: they and everything after them are dropped, so only
    // the root frame's own chunks are written.
    FChunks.resize(RootChunkCount());
    FFrames.resize(1);
    TFrame& root = FFrames.front();
    FTerm.resize(FinishFrame(root));
    // The crosses of the last pass that this one did not meet are gone from the term; they go
    // now rather than at the next pass, so the rule scans in between do not carry them.
    if (FMemo) {
      std::erase_if(FMemo->Entries,
                    [this](const auto& Entry) { return Entry.second.MetInPass != FMemo->Pass; });
      LayOut(ChunksOf(root));
    }
    MaxDepth = root.MaxDepth;
    CountAtMaxDepth =
        static_cast<int>(std::count_if(FChunks.begin(), FChunks.end(), [&](const TChunk& chunk) {
          return chunk.Depth == root.MaxDepth;
        }));
    return root.Changes;
  }

private:
  std::string& FTerm;
  const TCrosses FCrosses;
  // With one character for both ends nothing can be read as a cross, so every character stays a
  // variable of its own.
  const bool FCrossesDiffer;
  std::vector<TFrame>& FFrames;
  std::vector<TChunk>& FChunks;
  std::string FScratch;
  // Filled by GatherVariableRuns for the space being finished; kept to spare an allocation each.
  struct TVariableRun {
    std::size_t End = 0;
    TByteSet Bytes;
  };
  std::vector<TVariableRun> FVariableRuns;
  TC5Memo* FMemo;
  // The text of the outermost cross being read, as it was before the pass rewrote it.
  std::string FRootCrossText;
  // The next branch of the last pass's layout to compare with the term.
  std::size_t FLayoutNext = 0;
  // Whose stop check the pass asks now and then; null when nobody can stop it.
  const TTransformOptions* FOptions;
  std::size_t FWorkSincePoll = 0;

  // The loops that do little per step count their steps in a local and hand them on in batches:
  // a count in the pass itself, which every write into the term might change, costs a load and a
  // store per step.
  static constexpr std::size_t CountBatch = 1024;
  static constexpr std::size_t CountedSortSize = std::size_t{1} << 15;

  // Counts Characters of work done and asks the stop check once enough has piled up since the
  // last look. The check throws, and the term is left half rewritten: the caller drops it.
  void CountWork(std::size_t Characters) {
    FWorkSincePoll += Characters;
    if (FWorkSincePoll >= C5StopPollWork)
      PollStop();
  }

  [[gnu::noinline, gnu::cold]] void PollStop() {
    FWorkSincePoll = 0;
    if (FOptions)
      CheckStopRequested(*FOptions);
  }

  bool IsStartCross(char c) const { return FCrossesDiffer && c == FCrosses.Start; }
  bool IsEndCross(char c) const { return FCrossesDiffer && c == FCrosses.End; }
  std::string_view Text(const TChunk& Chunk) const {
    return std::string_view(FTerm).substr(Chunk.Begin, Chunk.Length);
  }
  std::span<TChunk> ChunksOf(const TFrame& Frame) {
    return std::span<TChunk>(FChunks).subspan(Frame.FirstChunk);
  }
  // The root's chunks end where the first cross that is still open starts its own.
  std::size_t RootChunkCount() const {
    return FFrames.size() > 1 ? FFrames[1].FirstChunk : FChunks.size();
  }

  // Negative when A comes first in canonical order: deeper first, then byte-wise ascending.
  int Compare(const TChunk& A, const TChunk& B) const {
    if (A.Depth != B.Depth)
      return A.Depth > B.Depth ? -1 : 1;
    return Text(A).compare(Text(B));
  }

  void OpenFrame(std::size_t Begin) {
    TFrame frame;
    frame.Begin = Begin;
    frame.FirstChunk = FChunks.size();
    FFrames.push_back(frame);
  }

  void AddVariable(std::size_t Pos) {
    TFrame& frame = FFrames.back();
    const auto variable = static_cast<unsigned char>(FTerm[Pos]);
    if (frame.Variables.test(variable)) {
      ++frame.Changes;
      frame.Unordered = true;
      return;
    }
    frame.Variables.set(variable);
    TChunk chunk{Pos, 1, 0, 0, {}};
    chunk.Bytes.set(variable);
    AddChunk(frame, chunk);
  }

  // A chunk that repeats an earlier one or sorts before the greatest so far is one change either
  // way: it is dropped as a repeat or inserted in front of an entry.
  void AddChunk(TFrame& Frame, const TChunk& Chunk) {
    if (FChunks.size() > Frame.FirstChunk && Compare(FChunks[Frame.Greatest], Chunk) >= 0) {
      ++Frame.Changes;
      Frame.Unordered = true;
    } else {
      Frame.Greatest = FChunks.size();
    }
    Frame.MaxDepth = std::max(Frame.MaxDepth, Chunk.Depth);
    FChunks.push_back(Chunk);
  }

  // At an opening character of the outermost space: when the cross that starts there came through
  // the previous pass unchanged, its result is taken from the memo and Pos moves to its closing
  // character. Otherwise the cross's text is kept to remember its result by, and false returned.
  bool RecallOrRemember(std::size_t& Pos) {
    FRootCrossText.clear();
    if (!FMemo)
      return false;
    if (const TC5Memo::TEntry* laidOut = NextInLayout(Pos)) {
      TakeRecalled(*laidOut, Pos);
      return true;
    }
    const std::size_t end = MatchingEnd(Pos);
    // A cross that makes up most of the term changes whenever the term does; keeping its text
    // would cost a copy per pass and never pay.
    if (end == std::string::npos || 2 * (end + 1 - Pos) > FTerm.size())
      return false;
    // A short cross costs the memo more than reading it again: the entry alone outweighs its text.
    if (end + 1 - Pos < MinRememberedCross)
      return false;
    const std::string_view text = std::string_view(FTerm).substr(Pos, end + 1 - Pos);
    const TC5Memo::TEntry* recalled = Recall(text);
    if (!recalled) {
      FRootCrossText.assign(text);
      return false;
    }
    const std::vector<const TC5Memo::TEntry*>& layout = FMemo->Layout;
    if (recalled->LayoutIndex < layout.size() && layout[recalled->LayoutIndex] == recalled)
      FLayoutNext = recalled->LayoutIndex + 1;
    TakeRecalled(*recalled, Pos);
    return true;
  }

  // The next branch of the last pass's layout when the term holds its text at Pos, marked as met
  // by this pass; null otherwise. Its key is one whole cross, so the cross at Pos is that text.
  const TC5Memo::TEntry* NextInLayout(std::size_t Pos) {
    const std::vector<const TC5Memo::TEntry*>& layout = FMemo->Layout;
    while (FLayoutNext < layout.size() && !layout[FLayoutNext])
      ++FLayoutNext;
    if (FLayoutNext == layout.size())
      return nullptr;
    const TC5Memo::TEntry& entry = *layout[FLayoutNext];
    const std::string& key = *entry.ReadText;
    if (2 * key.size() > FTerm.size() || FTerm.compare(Pos, key.size(), key) != 0)
      return nullptr;
    ++FLayoutNext;
    entry.MetInPass = FMemo->Pass;
    return &entry;
  }

  // Takes the remembered result of the outermost cross at Pos, which ends Pos on its closing
  // character.
  void TakeRecalled(const TC5Memo::TEntry& Entry, std::size_t& Pos) {
    std::copy(Entry.Text.begin(), Entry.Text.end(),
              FTerm.begin() + static_cast<std::ptrdiff_t>(Pos));
    TFrame& root = FFrames.back();
    root.Changes += Entry.Changes;
    AddChunk(root, TChunk{Pos, Entry.Length, Entry.Depth, Entry.Key, Entry.Bytes, &Entry});
    Pos += Entry.ReadText->size() - 1;
  }

  // The memo's entry for a cross of the outermost space read as Text, now marked as met by this
  // pass; null when there is none. The entry stays in place while the pass runs.
  const TC5Memo::TEntry* Recall(std::string_view Text) {
    const auto found = FMemo->Entries.find(Text);
    if (found == FMemo->Entries.end())
      return nullptr;
    found->second.MetInPass = FMemo->Pass;
    return &found->second;
  }

  // The position of the closing character of the cross that opens at Pos; npos when it never
  // closes.
  std::size_t MatchingEnd(std::size_t Pos) const {
    std::size_t level = 0;
    for (std::size_t end = Pos; end < FTerm.size(); ++end) {
      if (IsStartCross(FTerm[end]))
        ++level;
      else if (IsEndCross(FTerm[end]) && --level == 0)
        return end;
    }
    return std::string::npos;
  }

  // A closing character ends the innermost open cross: its chunks give way to the cross itself.
  void CloseFrame() {
    TFrame frame = FFrames.back();
    FFrames.pop_back();
    const std::size_t insideEnd = FinishFrame(frame);
    FTerm[insideEnd] = FCrosses.End;
    TChunk cross{frame.Begin - 1, insideEnd + 1 - (frame.Begin - 1), frame.MaxDepth + 1, 0, {}};
    for (const TChunk& chunk : ChunksOf(frame))
      cross.Bytes |= chunk.Bytes;
    cross.Bytes.set(static_cast<unsigned char>(FCrosses.Start));
    cross.Bytes.set(static_cast<unsigned char>(FCrosses.End));
    FChunks.resize(frame.FirstChunk);
    if (FFrames.size() == 1 && FMemo) {
      if (!FRootCrossText.empty())
        cross.Entry = &Remember(cross, frame.Changes, frame.Shortened);
      cross.Key = cross.Entry ? cross.Entry->Key : TextKey(Text(cross));
    }
    TFrame& parent = FFrames.back();
    parent.Changes += frame.Changes;
    parent.Shortened = parent.Shortened || frame.Shortened;
    AddChunk(parent, cross);
  }

  // Keeps the result of the outermost cross just read for the next pass. The term then holds the
  // canonical text, so when that text reads as itself (Shortened false) it is the key, with no
  // change: the next pass takes the cross as it is instead of reading it once more to find that
  // out. Otherwise the key is the text the cross was read from. The same text always gives the
  // same result, so a repeat keeps the entry there is.
  const TC5Memo::TEntry& Remember(const TChunk& Cross, int Changes, bool Shortened) {
    const std::string_view canonical = Text(Cross);
    const bool readsAsItself = !Shortened;
    std::string key = readsAsItself ? std::string(canonical) : std::move(FRootCrossText);
    const auto [found, inserted] = FMemo->Entries.try_emplace(std::move(key));
    found->second.MetInPass = FMemo->Pass;
    if (inserted) {
      TC5Memo::TEntry& entry = found->second;
      entry.ReadText = &found->first;
      if (canonical != found->first)
        entry.Text = canonical;
      entry.Length = canonical.size();
      entry.Changes = readsAsItself ? 0 : Changes;
      entry.Depth = Cross.Depth;
      entry.Bytes = Cross.Bytes;
      entry.Key = TextKey(canonical);
      entry.CrossKeys = CrossKeysOf(canonical, entry.LongestInnerCross);
    }
    return found->second;
  }

  // The keys of every cross in the balanced Text, at every depth, and the length of the longest
  // cross inside it.
  TC5Memo::TKeyFilter CrossKeysOf(std::string_view Text, std::size_t& LongestInner) {
    CountWork(Text.size());
    std::vector<std::uint64_t> prefix(Text.size() + 1, 0);
    std::vector<std::uint64_t> power(Text.size() + 1, 1);
    for (std::size_t k = 0; k < Text.size(); ++k) {
      prefix[k + 1] = HashStep(prefix[k], Text[k]);
      power[k + 1] = power[k] * HashBase;
    }
    TC5Memo::TKeyFilter keys(static_cast<std::size_t>(
        std::count_if(Text.begin(), Text.end(), [&](char c) { return IsStartCross(c); })));
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < Text.size(); ++k) {
      if (IsStartCross(Text[k])) {
        open.push_back(k);
      } else if (IsEndCross(Text[k]) && !open.empty()) {
        const std::size_t length = k + 1 - open.back();
        if (length < Text.size())
          LongestInner = std::max(LongestInner, length);
        keys.Insert(KeyOf(prefix[k + 1] - prefix[open.back()] * power[length], length));
        open.pop_back();
      }
    }
    return keys;
  }

  // A closing character outside every cross starts a chunk that runs until the level is back at
  // zero; it stays one opaque sub-term of depth 0. Returns false when the level never gets back,
  // which drops the rest of the term; otherwise Pos ends on the chunk's last character.
  bool AddStrayChunk(std::size_t& Pos) {
    long level = 0;
    for (std::size_t end = Pos; end < FTerm.size(); ++end) {
      if (IsStartCross(FTerm[end]))
        ++level;
      else if (IsEndCross(FTerm[end]))
        --level;
      if (level == 0) {
        TChunk chunk{Pos, end + 1 - Pos, 0, 0, {}};
        chunk.Bytes = ByteSetOf(Text(chunk));
        AddChunk(FFrames.back(), chunk);
        Pos = end;
        return true;
      }
    }
    return false;
  }

  // Sorts and deduplicates the frame's chunks, removes copies of shallower siblings and writes the
  // result from the frame's begin on. Returns the position just after the written text.
  std::size_t FinishFrame(TFrame& Frame) {
    if (Frame.Unordered) {
      const std::span<TChunk> chunks = ChunksOf(Frame);
      const auto inOrder = [&](const TChunk& a, const TChunk& b) {
        const int order = Compare(a, b);
        return order != 0 ? order < 0 : a.Begin < b.Begin;
      };
      // A sort of fewer chunks ends within milliseconds; counting its comparisons would cost it
      // more than that.
      if (chunks.size() < CountedSortSize) {
        std::sort(chunks.begin(), chunks.end(), inOrder);
      } else {
        std::size_t comparisons = 0;
        std::sort(chunks.begin(), chunks.end(), [&](const TChunk& a, const TChunk& b) {
          if (++comparisons % CountBatch == 0)
            CountWork(CountBatch);
          return inOrder(a, b);
        });
      }
      const auto last =
          std::unique(chunks.begin(), chunks.end(),
                      [&](const TChunk& a, const TChunk& b) { return Compare(a, b) == 0; });
      FChunks.resize(Frame.FirstChunk + static_cast<std::size_t>(last - chunks.begin()));
    }
    const std::span<TChunk> chunks = ChunksOf(Frame);
    const int shortened = RemoveShallowerCopies(chunks);
    Frame.Changes += shortened;
    Frame.Shortened = Frame.Shortened || shortened > 0;
    return WriteChunks(Frame.Begin, chunks);
  }

  // Every entry loses the copies of the entries of smaller depth, taken in canonical order and as
  // they were read. Those entries come later in the list and are therefore still untouched.
  // Returns the number of entries that got shorter.
  int RemoveShallowerCopies(std::span<TChunk> Chunks) {
    int shortened = 0;
    std::size_t shallower = 0;
    bool variablesGathered = false;
    for (std::size_t i = 0; i < Chunks.size(); ++i) {
      TChunk& chunk = Chunks[i];
      shallower = std::max(shallower, i + 1);
      while (shallower < Chunks.size() && Chunks[shallower].Depth >= chunk.Depth)
        ++shallower;
      if (shallower == Chunks.size())
        continue;
      if (!variablesGathered) {
        GatherVariableRuns(Chunks);
        variablesGathered = true;
      }
      const std::size_t readLength = chunk.Length;
      // Most siblings are passed over at a glance; the searches count their own work.
      CountWork(Chunks.size() - shallower);
      for (std::size_t j = shallower; j < Chunks.size();) {
        if (Chunks[j].Length == 1) {
          RemoveVariables(chunk, FVariableRuns[j].Bytes);
          j = FVariableRuns[j].End;
        } else {
          RemoveCopies(chunk, Chunks[j]);
          ++j;
        }
      }
      if (chunk.Length < readLength)
        ++shortened;
    }
    return shortened;
  }

  // For every variable among Chunks (the only sub-terms one character long), the end of the run
  // of variables it starts and the bytes of that run. Taking each of a run's variables out of a
  // text in turn leaves what taking them all out in one sweep leaves, and a space's variables all
  // stand together at its end, so one sweep per sibling spares a search per variable.
  void GatherVariableRuns(std::span<const TChunk> Chunks) {
    FVariableRuns.resize(Chunks.size());
    for (std::size_t j = Chunks.size(); j-- > 0;) {
      if (Chunks[j].Length != 1)
        continue;
      TVariableRun& run = FVariableRuns[j];
      const bool runGoesOn = j + 1 < Chunks.size() && Chunks[j + 1].Length == 1;
      run.End = runGoesOn ? FVariableRuns[j + 1].End : j + 1;
      run.Bytes = Chunks[j].Bytes;
      if (runGoesOn)
        run.Bytes |= FVariableRuns[j + 1].Bytes;
    }
  }

  // Removes every occurrence of the variables in Variables from Chunk's text, compacting the chunk
  // in place.
  void RemoveVariables(TChunk& Chunk, const TByteSet& Variables) {
    const TByteSet found = Chunk.Bytes & Variables;
    if (found.none())
      return;
    CountWork(Chunk.Length);
    char* data = FTerm.data() + Chunk.Begin;
    std::size_t write = 0;
    for (std::size_t read = 0; read < Chunk.Length; ++read) {
      if (!found.test(static_cast<unsigned char>(data[read])))
        data[write++] = data[read];
    }
    // None of these variables is left in the text; a byte set that says so spares the enclosing
    // spaces a search for a letter that no longer occurs.
    Chunk.Bytes &= ~found;
    if (write == Chunk.Length)
      return;
    Chunk.Length = write;
    Chunk.Key = 0;
  }

  // Removes every occurrence of Copy's text from Chunk's text, left to right and without
  // overlaps, compacting the chunk in place.
  void RemoveCopies(TChunk& Chunk, const TChunk& Copy) {
    if (Copy.Length > Chunk.Length || (Copy.Bytes & ~Chunk.Bytes).any() ||
        !MayHoldCross(Chunk, Copy))
      return;
    CountWork(Chunk.Length);
    const std::string_view copy = Text(Copy);
    const std::string_view text = Text(Chunk);
    char* data = FTerm.data() + Chunk.Begin;
    std::size_t read = 0;
    std::size_t write = 0;
    // Writing stays behind reading, so the search always sees the text as it was.
    for (std::size_t hit = text.find(copy); hit != std::string_view::npos;
         hit = text.find(copy, read)) {
      std::memmove(data + write, data + read, hit - read);
      write += hit - read;
      read = hit + copy.size();
    }
    if (read == 0)
      return;
    std::memmove(data + write, data + read, text.size() - read);
    Chunk.Length = write + text.size() - read;
    Chunk.Key = 0;
  }

  // False when the memo shows that the cross Copy cannot occur in Chunk: Chunk is still the text
  // its entry was made from, and Copy's key (known for a cross of the outermost space as long as
  // nothing was taken out of it) is none of the keys of Chunk's crosses. Once a
  // removal has changed Chunk in this pass, its keys no longer tell: taking a copy out can join
  // the text around it into a new copy of a later sibling.
  static bool MayHoldCross(const TChunk& Chunk, const TChunk& Copy) {
    if (!Chunk.Entry || Copy.Key == 0 || Chunk.Length != Chunk.Entry->Length)
      return true;
    // Removals inside a cross do not lower its depth as read, so a shallower sibling can still be
    // the whole of Chunk's text.
    if (Copy.Length < Chunk.Length && Copy.Length > Chunk.Entry->LongestInnerCross)
      return false;
    return Chunk.Entry->CrossKeys.MayContain(Copy.Key);
  }

  // Lays the chunks out one after the other from Begin on. Chunks already in place stay where
  // they are; the rest move left in one sweep when they keep their reading order, else through a
  // scratch copy.
  std::size_t WriteChunks(std::size_t Begin, std::span<const TChunk> Chunks) {
    std::size_t write = Begin;
    auto next = Chunks.begin();
    for (; next != Chunks.end() && next->Begin == write; ++next)
      write += next->Length;
    const bool keepsOrder = std::is_sorted(
        next, Chunks.end(), [](const TChunk& a, const TChunk& b) { return a.Begin < b.Begin; });
    if (keepsOrder) {
      for (; next != Chunks.end(); ++next) {
        std::memmove(FTerm.data() + write, FTerm.data() + next->Begin, next->Length);
        write += next->Length;
      }
      return write;
    }
    // A branch the memo holds as it stands need not be saved first: it is written from the memo.
    // On a long term that is most of the outermost space, so the scratch copy stays small.
    FScratch.clear();
    for (auto chunk = next; chunk != Chunks.end(); ++chunk) {
      if (!RememberedText(*chunk))
        FScratch.append(Text(*chunk));
    }
    std::size_t saved = 0;
    for (; next != Chunks.end(); ++next) {
      const char* source = FScratch.data() + saved;
      if (const std::string* remembered = RememberedText(*next))
        source = remembered->data();
      else
        saved += next->Length;
      std::memcpy(FTerm.data() + write, source, next->Length);
      write += next->Length;
    }
    return write;
  }

  // Keeps the branches of the result for the next pass: a branch whose text is the key of its
  // entry, as it is when its canonical text reads as itself and no removal shortened it here.
  void LayOut(std::span<const TChunk> RootChunks) {
    std::vector<const TC5Memo::TEntry*>& layout = FMemo->Layout;
    layout.clear();
    for (const TChunk& chunk : RootChunks) {
      const TC5Memo::TEntry* entry = chunk.Entry;
      const bool keyIsText = entry && entry->Text.empty() && chunk.Length == entry->Length;
      if (keyIsText)
        entry->LayoutIndex = layout.size();
      layout.push_back(keyIsText ? entry : nullptr);
    }
  }

  // The memo's copy of the chunk's text, when the chunk is a branch that still is what the memo
  // holds (removals only shorten); null otherwise.
  static const std::string* RememberedText(const TChunk& Chunk) {
    if (!Chunk.Entry || Chunk.Length != Chunk.Entry->Length)
      return nullptr;
    return Chunk.Entry->Text.empty() ? Chunk.Entry->ReadText : &Chunk.Entry->Text;
  }
};

} // namespace

int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  if (Term.empty())
    return 0;
  TC5Stacks stacks;
  return TCanonicalPass(Term, Crosses, stacks, nullptr, nullptr).Run(MaxDepth, CountAtMaxDepth);
}

int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth, TC5Memo& Memo,
            const TTransformOptions& Options) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  ++Memo.Pass;
  if (Term.empty()) {
    Memo.Layout.clear();
    Memo.Entries.clear();
    return 0;
  }
  if (!Memo.Stacks)
    Memo.Stacks.reset(new TC5Stacks);
  TC5Stacks& stacks = *Memo.Stacks;
  stacks.Chunks.reserve(stacks.ChunkRoom);
  const int changes =
      TCanonicalPass(Term, Crosses, stacks, &Memo, &Options).Run(MaxDepth, CountAtMaxDepth);
  stacks.ChunkRoom = stacks.Chunks.capacity();
  std::vector<TChunk>().swap(stacks.Chunks);
  return changes;
}
