#pragma once
// Inside the engine: what C5 remembers from one pass to the next.
//
// A cross's canonical form depends on its own text alone, and between two passes a rule changes a
// few of the many crosses of the outermost space (the branches of a puzzle being solved). So every
// pass remembers the result of each outermost cross by its text, and the next pass takes the
// result of a cross it has seen unchanged instead of reading it again.
#include "engine/U_Term.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The stacks a pass reads the term with.
struct TC5Stacks;
struct TC5StacksDeleter {
  void operator()(TC5Stacks* Stacks) const;
};

struct TC5Memo {
  using TByteSet = std::bitset<256>;

  // The keys of a text's crosses as a filter: it may say "maybe" for a key it lacks, never "no"
  // for one it holds. Two bits per key in a block of four to eight bits per cross, set in one
  // sweep: a sorted list of the keys would first have to be sorted, and most crosses of a branch
  // repeat a few small ones.
  class TKeyFilter {
  public:
    explicit TKeyFilter(std::size_t Crosses = 0)
        : FWords(std::bit_ceil(std::max<std::size_t>(Crosses * 4, 64)) / 64, 0) {}

    void Insert(std::uint32_t Key) {
      const auto [first, second] = BitsOf(Key);
      FWords[first / 64] |= std::uint64_t{1} << first % 64;
      FWords[second / 64] |= std::uint64_t{1} << second % 64;
    }

    bool MayContain(std::uint32_t Key) const {
      const auto [first, second] = BitsOf(Key);
      return (FWords[first / 64] >> first % 64 & 1) != 0 &&
             (FWords[second / 64] >> second % 64 & 1) != 0;
    }

  private:
    std::pair<std::size_t, std::size_t> BitsOf(std::uint32_t Key) const {
      const std::uint64_t mixed = Key * 0x9E3779B97F4A7C15ull;
      const std::size_t mask = FWords.size() * 64 - 1;
      return {static_cast<std::size_t>(mixed) & mask, static_cast<std::size_t>(mixed >> 32) & mask};
    }

    std::vector<std::uint64_t> FWords;
  };

  // The result of one cross: its canonical text, the changes made inside it, its depth, every
  // byte its text held when it was read, the key of its text, and the keys of every cross inside
  // that text at whatever depth (itself included). In balanced text an occurrence of a cross is
  // always a whole cross, so a cross whose key the filter lacks cannot occur in Text; the
  // outermost space then spares the search for it. A key mixes a hash with the length, and two
  // texts with one key, like a "maybe" of the filter, only cost that search; so 32 bits are plenty.
  struct TEntry {
    // Left empty when the canonical text is the text the cross was read by, as it is for most
    // crosses of a term C5 went through before; no cross is empty, so this is never ambiguous.
    std::string Text;
    // The entry's key, which stays in place while the entry moves from one pass to the next.
    const std::string* ReadText = nullptr;
    // The length of the canonical text.
    std::size_t Length = 0;
    int Changes = 0;
    int Depth = 0;
    TByteSet Bytes;
    std::uint32_t Key = 0;
    TKeyFilter CrossKeys;
    // The length of the longest cross inside the canonical text, not counting that text itself.
    std::size_t LongestInnerCross = 0;
    // The memo's bookkeeping, not part of the result: the last pass that met a cross of this
    // text, and where the entry stands in Layout when it does.
    mutable std::uint64_t MetInPass = 0;
    mutable std::size_t LayoutIndex = 0;
    // Bit k set: the rule scans found that rule k of the rule set matches nowhere inside this
    // text. Kept here for the rule scans, since the branches they ask about are these texts: it
    // spares them a copy of each branch of their own.
    std::uint64_t CleanRules = 0;
  };

  // Looked up by a view into the term, without a copy of the text.
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view Text) const {
      return std::hash<std::string_view>()(Text);
    }
  };
  using TEntries = std::unordered_map<std::string, TEntry, THash, std::equal_to<>>;

  // The crosses of the last pass and of the pass running. At its end a pass drops the entries it
  // did not meet, so the memo never holds more than about two copies of the term. One table for
  // both finds an entry with one lookup, and the entry never moves.
  TEntries Entries;
  std::uint64_t Pass = 0;
  // The branches of the last pass's result in their order, each by the entry whose key is its
  // text, or null. Between two passes a rule changes a few branches, so the next pass finds most
  // of them by comparing the text in front of it with the next of these keys, without searching
  // the branch's end or hashing it.
  std::vector<const TEntry*> Layout;
  // Kept from pass to pass: the frames, and the size of the chunks' block, so that a long or deep
  // term does not make every pass grow them again.
  std::unique_ptr<TC5Stacks, TC5StacksDeleter> Stacks;
};

// How many characters a pass reads, compares or moves between two looks at the stop check. A
// pass over a long or wide term can take a minute; this answers a stop within milliseconds and
// costs one call to the check (a clock reading) per some ten thousand characters.
inline constexpr std::size_t C5StopPollWork = std::size_t{1} << 16;

// ApplyC5, remembering in Memo between the passes over one term as it changes, and asking
// Options' stop check (which also watches the time limit when made by WithTimeLimit) every
// C5StopPollWork characters of work. When the check ends the pass with TTransformStopped, Term
// and Memo are left half rewritten: the caller drops both.
int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth, TC5Memo& Memo,
            const TTransformOptions& Options);
