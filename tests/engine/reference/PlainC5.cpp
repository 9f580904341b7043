// The canonical ordering step C5, as the plain engine has it.
//
// The pass reads the term once from left to right and keeps one frame per cross that is still
// open, so nesting depth costs heap, not call stack. The sub-terms read so far lie on one shared
// stack: a cross's own sub-terms are on top until its closing character replaces them by the
// cross itself. Every space is rewritten in place inside the text it was read from: its canonical
// form never needs more room than the original (it only reorders, drops and shortens), so a cross
// that comes out unchanged costs no copy at all, and a deep chain of crosses is not copied once
// per level.
#include "tests/engine/reference/PlainEngine.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace PlainEngine {

namespace {

using TByteSet = std::bitset<256>;

// One sub-term of a space: a slice of the term, which already holds the sub-term's canonical text.
struct TChunk {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  int Depth = 0;
  // Every byte the sub-term held when it was read. Removals only ever take bytes away, so this
  // stays a safe test of whether a sibling could occur inside at all.
  TByteSet Bytes;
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
};

TByteSet ByteSetOf(std::string_view Text) {
  TByteSet bytes;
  for (char c : Text)
    bytes.set(static_cast<unsigned char>(c));
  return bytes;
}

class TCanonicalPass {
public:
  TCanonicalPass(std::string& Term, char StartCross, char EndCross)
      : FTerm(Term), FStartCross(StartCross), FEndCross(EndCross),
        FCrossesDiffer(StartCross != EndCross) {}

  int Run(int& MaxDepth, int& CountAtMaxDepth) {
    ReserveStacks();
    OpenFrame(0);
    std::size_t pos = 0;
    while (pos < FTerm.size()) {
      const char c = FTerm[pos];
      if (IsStartCross(c)) {
        OpenFrame(pos + 1);
      } else if (!IsEndCross(c)) {
        AddVariable(pos);
      } else if (FFrames.size() > 1) {
        CloseFrame();
      } else if (!AddStrayChunk(pos)) {
        break;
      }
      ++pos;
    }
    // Crosses still open here never closed: they and everything after them are dropped, so only
    // the root frame's own chunks are written.
    FChunks.resize(RootChunkCount());
    FFrames.resize(1);
    TFrame& root = FFrames.front();
    FTerm.resize(FinishFrame(root));
    MaxDepth = root.MaxDepth;
    CountAtMaxDepth =
        static_cast<int>(std::count_if(FChunks.begin(), FChunks.end(), [&](const TChunk& chunk) {
          return chunk.Depth == root.MaxDepth;
        }));
    return root.Changes;
  }

private:
  std::string& FTerm;
  const char FStartCross;
  const char FEndCross;
  // With one character for both ends nothing can be read as a cross, so every character stays a
  // variable of its own.
  const bool FCrossesDiffer;
  std::vector<TFrame> FFrames;
  std::vector<TChunk> FChunks;
  std::string FScratch;

  bool IsStartCross(char c) const { return FCrossesDiffer && c == FStartCross; }
  bool IsEndCross(char c) const { return FCrossesDiffer && c == FEndCross; }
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

  // Makes room for as many frames and chunks as the term can need at the same time. Growing the
  // stacks step by step would copy them over and over on a long or deep term.
  void ReserveStacks() {
    std::size_t level = 0;
    std::size_t deepest = 0;
    std::size_t crosses = 0;
    std::size_t variables = 0;
    for (char c : FTerm) {
      if (IsStartCross(c)) {
        ++crosses;
        deepest = std::max(deepest, ++level);
      } else if (IsEndCross(c)) {
        level -= level > 0 ? 1 : 0;
      } else {
        ++variables;
      }
    }
    FFrames.reserve(deepest + 1);
    // A frame keeps one chunk per distinct variable; every other chunk holds an opening character.
    FChunks.reserve(crosses + std::min(variables, 256 * (crosses + 1)));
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
    TChunk chunk{Pos, 1, 0, {}};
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

  // A closing character ends the innermost open cross: its chunks give way to the cross itself.
  void CloseFrame() {
    TFrame frame = FFrames.back();
    FFrames.pop_back();
    const std::size_t insideEnd = FinishFrame(frame);
    FTerm[insideEnd] = FEndCross;
    TChunk cross{frame.Begin - 1, insideEnd + 1 - (frame.Begin - 1), frame.MaxDepth + 1, {}};
    for (const TChunk& chunk : ChunksOf(frame))
      cross.Bytes |= chunk.Bytes;
    cross.Bytes.set(static_cast<unsigned char>(FStartCross));
    cross.Bytes.set(static_cast<unsigned char>(FEndCross));
    FChunks.resize(frame.FirstChunk);
    TFrame& parent = FFrames.back();
    parent.Changes += frame.Changes;
    AddChunk(parent, cross);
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
        TChunk chunk{Pos, end + 1 - Pos, 0, {}};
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
      std::sort(chunks.begin(), chunks.end(), [&](const TChunk& a, const TChunk& b) {
        const int order = Compare(a, b);
        return order != 0 ? order < 0 : a.Begin < b.Begin;
      });
      const auto last =
          std::unique(chunks.begin(), chunks.end(),
                      [&](const TChunk& a, const TChunk& b) { return Compare(a, b) == 0; });
      FChunks.resize(Frame.FirstChunk + static_cast<std::size_t>(last - chunks.begin()));
    }
    const std::span<TChunk> chunks = ChunksOf(Frame);
    Frame.Changes += RemoveShallowerCopies(chunks);
    return WriteChunks(Frame.Begin, chunks);
  }

  // Every entry loses the copies of the entries of smaller depth, taken in canonical order and as
  // they were read. Those entries come later in the list and are therefore still untouched.
  // Returns the number of entries that got shorter.
  int RemoveShallowerCopies(std::span<TChunk> Chunks) {
    int shortened = 0;
    std::size_t shallower = 0;
    for (std::size_t i = 0; i < Chunks.size(); ++i) {
      TChunk& chunk = Chunks[i];
      shallower = std::max(shallower, i + 1);
      while (shallower < Chunks.size() && Chunks[shallower].Depth >= chunk.Depth)
        ++shallower;
      const std::size_t readLength = chunk.Length;
      for (std::size_t j = shallower; j < Chunks.size(); ++j)
        RemoveCopies(chunk, Chunks[j]);
      if (chunk.Length < readLength)
        ++shortened;
    }
    return shortened;
  }

  // Removes every occurrence of Copy's text from Chunk's text, left to right and without
  // overlaps, compacting the chunk in place.
  void RemoveCopies(TChunk& Chunk, const TChunk& Copy) {
    if (Copy.Length > Chunk.Length || (Copy.Bytes & ~Chunk.Bytes).any())
      return;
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
    // A removed variable is gone for good; keeping the byte set exact for it spares the
    // enclosing spaces a search for a letter that no longer occurs.
    if (copy.size() == 1)
      Chunk.Bytes.reset(static_cast<unsigned char>(copy.front()));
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
    FScratch.clear();
    for (; next != Chunks.end(); ++next)
      FScratch.append(Text(*next));
    FTerm.replace(write, FScratch.size(), FScratch);
    return write + FScratch.size();
  }
};

} // namespace

int ApplyC5(std::string& Term, char StartCross, char EndCross, int& MaxDepth,
            int& CountAtMaxDepth) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  if (Term.empty())
    return 0;
  return TCanonicalPass(Term, StartCross, EndCross).Run(MaxDepth, CountAtMaxDepth);
}

} // namespace PlainEngine
