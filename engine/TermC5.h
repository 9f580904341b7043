#pragma once
// Inside the engine: the driver's pass of C5, which remembers the branches of the term from one
// pass to the next and can be stopped.
#include "engine/TermTree.h"
#include "engine/U_Term.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// How much work a pass does between two looks at the stop check: characters read, crosses looked
// into, sub-terms compared. A pass over a long or wide term can take a minute; this answers a
// stop within milliseconds and costs one call to the check (a clock reading) per some ten
// thousand steps.
inline constexpr std::size_t C5StopPollWork = std::size_t{1} << 16;

// The lists a pass reads the term with.
struct TC5Stacks;
struct TC5StacksDeleter {
  void operator()(TC5Stacks* Stacks) const;
};

// What C5 keeps from one pass to the next over one term as it changes.
//
// A cross's canonical form depends on its own text alone, and between two passes a rule changes a
// few of the many crosses of the outermost space (the branches of a puzzle being solved), and
// mostly one cross inside each. So a pass remembers each branch it reads, and each cross right
// inside a branch, that C5 leaves as it stands, by its text, in a tree that lives from pass to
// pass; a later pass takes the cross of a text it has seen instead of reading it again. A cross
// taken so is shared with the memory: a removal copies it before it changes it.
struct TC5Memo {
  // The memo holds the crosses of the outermost space (level 1) and those right inside them: a
  // rule that changes a branch mostly changes one of its crosses. Deeper ones would cost a search
  // for their end at every level. A remembered cross keeps its number in the tree while it stands,
  // which the rule scans' places per cross rely on.
  static constexpr std::size_t RememberedLevels = 2;

  // The hashes of the crosses inside a branch as a filter: it may say "maybe" for a hash it
  // lacks, never "no" for one it holds. Two bits per hash in a block of eight bits per cross: a
  // branch is met pass after pass, and the copies its neighbours might hold are mostly not there.
  class TCrossFilter {
  public:
    explicit TCrossFilter(std::size_t Crosses)
        : FWords(std::bit_ceil(std::max<std::size_t>(Crosses * 8, 64)) / 64, 0) {}

    void Insert(std::uint32_t Hash) {
      const auto [first, second] = BitsOf(Hash);
      FWords[first / 64] |= std::uint64_t{1} << first % 64;
      FWords[second / 64] |= std::uint64_t{1} << second % 64;
    }
    bool MayContain(std::uint32_t Hash) const {
      const auto [first, second] = BitsOf(Hash);
      return (FWords[first / 64] >> first % 64 & 1) != 0 &&
             (FWords[second / 64] >> second % 64 & 1) != 0;
    }

  private:
    std::pair<std::size_t, std::size_t> BitsOf(std::uint32_t Hash) const {
      const std::uint64_t mixed = Hash * 0x9E3779B97F4A7C15ull;
      const std::size_t mask = FWords.size() * 64 - 1;
      return {static_cast<std::size_t>(mixed) & mask, static_cast<std::size_t>(mixed >> 32) & mask};
    }

    std::vector<std::uint64_t> FWords;
  };

  // A cross whose text, the key, reads as itself: C5 leaves it as it stands, and it is written
  // from the key instead of from the tree.
  struct TBranch {
    TSubTerm Cross = 0;
    int Depth = 0;
    // The length of Cross's text when the memo took it: shorter now when a removal changed it
    // in place before it was shared.
    std::uint32_t Length = 0;
    std::uint64_t MetInPass = 0;
    // Where the branch stands in Layout, when it does.
    std::size_t LayoutIndex = 0;
    // What Cross holds at any depth: the crosses (itself included) and the variables. Made when
    // first asked, since most branches are never asked.
    struct TContents {
      TCrossFilter Crosses;
      TTermTree::TByteSet Variables;
    };
    std::optional<TContents> Contents;
    // For a branch of the outermost space, the memo's crosses right inside it, which are kept
    // as long as the branch is.
    std::vector<std::pair<const std::string, TBranch>*> Inner;
  };
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view Text) const {
      return std::hash<std::string_view>()(Text);
    }
  };

  using TBranches = std::unordered_map<std::string, TBranch, THash, std::equal_to<>>;

  std::optional<TTermTree> Tree;
  // What the crosses of the remembered branches move into when most of Tree is left over from
  // earlier passes.
  std::optional<TTermTree> Spare;
  // The nodes Tree held when the branches last moved, all of them the branches'.
  std::size_t LiveNodes = 0;
  TBranches Branches;
  std::uint64_t Pass = 0;
  std::unique_ptr<TC5Stacks, TC5StacksDeleter> Stacks;
  // The branches of the last pass's result in their order, each by its entry when its text is the
  // entry's key, or null. Between two passes a rule changes a few branches, so the next pass
  // finds most of them by comparing the text in front of it with the next of these keys, without
  // searching the branch's end or hashing it.
  std::vector<TBranches::value_type*> Layout;
  // The sub-terms of the outermost space of the last pass's result, in Tree, when they say the
  // result exactly: the pass changed nothing, and no chunk of it is kept as text. The rules of
  // that cycle are then tried on the tree.
  std::vector<TSubTerm> Root;
  bool RootIsTerm = false;
  // Counts the moves of the branches into a fresh tree, which give every cross a new number, and
  // where the last move took the crosses of the branches: from the first number of each pair to
  // the second.
  std::uint64_t Moves = 0;
  std::vector<std::pair<TSubTerm, TSubTerm>> Moved;
};

// Writes the term whose outermost space is Memo.Root, Length characters long, into Text: a
// branch of the last pass's result that still stands there is written from its key.
void WriteRoot(const TC5Memo& Memo, std::size_t Length, std::string& Text);

// ApplyC5, remembering in Memo between the passes over one term as it changes, and asking
// Options' stop check (which also watches the time limit when made by WithTimeLimit) every
// C5StopPollWork steps of work. When the check ends the pass with TTransformStopped, Term is left
// as it was and Memo half rewritten: the caller drops both.
int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth, TC5Memo& Memo,
            const TTransformOptions& Options);
