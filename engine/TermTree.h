#pragma once
// Inside the engine: a term as a tree of crosses, the structure C5 brings into canonical form.
//
// Every cross is a node holding its sub-terms in order, and knowing the length of its text, a hash
// of that text, its depth and filters of the variables and crosses inside it. So C5 sorts,
// compares and takes copies out of crosses by nodes: a cross that cannot hold what is taken out is
// passed over whole, where a text would have to be read or moved through, and the text is written
// once, at the end. A node may be shared, kept from one pass to the next as it stands: whatever
// would change it changes a copy.
//
// In balanced text the tree and the text say the same: a copy of a cross's text inside another
// cross is always a whole sub-term, two texts are equal exactly when their trees are, and the
// byte-wise order of two texts follows from their first sub-terms that differ, since no sub-term's
// text is the beginning of another's.
#include "engine/U_Term.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A sub-term: a cross by its node's number, or a variable by its byte with the top bit set.
using TSubTerm = std::uint32_t;

struct TCrossNode {
  // Where the node's sub-terms begin in the tree's list, and how many there are.
  std::uint32_t First = 0;
  std::uint32_t Count : 31 = 0;
  // Kept elsewhere as it stands (by C5's memory of the passes): a removal copies it first.
  std::uint32_t Shared : 1 = 0;
  // Of the text, both cross characters included.
  std::uint32_t Length = 0;
  // Of the text as it stands, which a removal may lower: C5 sorts a space by the depths its
  // sub-terms were read with, and keeps those itself. 0 marks a chunk that begins with a closing
  // character outside every cross, kept as text.
  std::uint32_t Depth = 0;
  std::uint32_t Hash = 0;
  // One bit per variable inside, at any depth (VariableBit): a variable whose bit is not set does
  // not occur. Several variables share a bit, so a set bit only says "maybe".
  std::uint32_t Variables = 0;
  // The same for the crosses inside, at any depth, by two bits of their hashes (CrossBits).
  std::uint32_t Crosses = 0;
};

class TTermTree {
public:
  using TByteSet = std::bitset<256>;

  static constexpr TSubTerm VariableTag = 0x80000000u;
  // Stands in a space for a sub-term that a removal took out whole.
  static constexpr TSubTerm Removed = 0x7FFFFFFFu;

  static bool IsVariable(TSubTerm Sub) { return (Sub & VariableTag) != 0; }
  static TSubTerm Variable(char C) { return VariableTag | static_cast<unsigned char>(C); }
  static unsigned char Byte(TSubTerm Sub) { return static_cast<unsigned char>(Sub); }
  static std::uint32_t VariableBit(unsigned char C) { return std::uint32_t{1} << (C & 31); }
  static std::uint32_t CrossBits(std::uint32_t Hash) {
    return std::uint32_t{1} << (Hash & 31) | std::uint32_t{1} << (Hash >> 27);
  }

  explicit TTermTree(TCrosses Crosses) : FCrosses(Crosses) {}

  // Makes room for a term of Crosses crosses and Subs sub-terms inside them, so that reading it
  // does not grow the lists again and again.
  void Reserve(std::size_t Crosses, std::size_t Subs) {
    Grow(FNodes, Crosses);
    Grow(FInside, Subs);
  }

  // Forgets every node, keeping the room.
  void Clear() {
    FNodes.clear();
    FInside.clear();
    FTexts.clear();
  }
  // The same, for a term in Crosses.
  void Reset(TCrosses Crosses) {
    Clear();
    FCrosses = Crosses;
  }

  const TCrossNode& Node(TSubTerm Sub) const { return FNodes[Sub]; }
  // A chunk kept as text: it begins with a closing character outside every cross.
  bool IsText(TSubTerm Sub) const { return !IsVariable(Sub) && FNodes[Sub].Depth == 0; }
  bool IsCross(TSubTerm Sub) const { return !IsVariable(Sub) && FNodes[Sub].Depth > 0; }
  std::uint32_t Length(TSubTerm Sub) const { return IsVariable(Sub) ? 1 : FNodes[Sub].Length; }
  // A filter for equal sub-terms: equal ones have equal keys; Equal tells.
  std::uint32_t Key(TSubTerm Sub) const { return IsVariable(Sub) ? Sub : FNodes[Sub].Hash; }
  // The sub-terms of the cross Sub, in order. Adding a cross may move them.
  std::span<const TSubTerm> Inside(TSubTerm Sub) const {
    return std::span<const TSubTerm>(FInside).subspan(FNodes[Sub].First, FNodes[Sub].Count);
  }

  // A new cross of the sub-terms Inside.
  TSubTerm AddCross(std::span<const TSubTerm> Inside);
  // A new chunk kept as Text.
  TSubTerm AddText(std::string_view Text);
  // The cross that balanced Text is, built as it stands.
  TSubTerm ReadCross(std::string_view Text);
  // Where the shared crosses of another tree went when they were moved into this one.
  using TCopies = std::unordered_map<TSubTerm, TSubTerm>;
  // A copy of the cross or variable Sub of Source, which may be this tree. Without Moved the
  // copy is not shared. With it, Sub is being moved here: a shared cross inside stays shared, and
  // is copied once however often it occurs.
  TSubTerm CopyFrom(const TTermTree& Source, TSubTerm Sub, TCopies* Moved = nullptr);
  // Marks the cross Sub as kept elsewhere as it stands.
  void Share(TSubTerm Sub) { FNodes[Sub].Shared = 1; }
  std::size_t NodeCount() const { return FNodes.size(); }

  // Negative when A's text comes first byte-wise, 0 when the texts are equal.
  int CompareTexts(TSubTerm A, TSubTerm B) const;
  bool Equal(TSubTerm A, TSubTerm B) const;

  // The hashes of every cross inside the cross Sub, at any depth, Sub itself included, and every
  // variable inside it.
  void Inventory(TSubTerm Sub, std::vector<std::uint32_t>& CrossHashes, TByteSet& Variables) const;

  // Appends the sub-term's text to Text.
  void WriteText(TSubTerm Sub, std::string& Text) const;
  std::string TextOf(TSubTerm Sub) const;

  // The removals below change the nodes they take something out of. A shared cross (kept
  // elsewhere as it stands) is first copied, and Slot then holds the copy; it is copied only when
  // something is taken out of it. A shared cross met inside is copied the same way.
  //
  // Takes out of the cross in Slot every variable in Variables, whose VariableBits are Bits, at
  // any depth. Returns how many nodes were looked into, as a measure of the work done.
  std::size_t RemoveVariables(TSubTerm& Slot, const TByteSet& Variables, std::uint32_t Bits);
  // Takes out of the sub-term in Slot, at any depth, every copy of the cross Copy's text, left to
  // right as a search through the text would: a copy that only arises by taking another out stays.
  // Slot becomes Removed when it is a copy itself. Returns how many nodes were looked into.
  std::size_t RemoveCopies(TSubTerm& Slot, TSubTerm Copy);
  // The same for a chunk kept as text, which need not be a whole sub-term where it occurs: the
  // cross in Slot is rewritten as text and read again when it holds the chunk's text.
  std::size_t RemoveTextCopies(TSubTerm& Slot, TSubTerm Copy);

private:
  // Room for More elements beyond those there are. A list that must grow grows by a share of
  // itself, so that a tree kept from pass to pass is not moved on every pass: a short one doubles,
  // a long one, made to measure for its term, grows by a quarter, which is what a rule scan or a
  // later pass adds to it, where doubling would double the term's peak memory.
  template <class T> static void Grow(std::vector<T>& List, std::size_t More) {
    if (List.size() + More <= List.capacity())
      return;
    const std::size_t capacity = List.capacity();
    const std::size_t share = capacity < LongList ? capacity : capacity / 4;
    List.reserve(std::max(List.size() + More, capacity + share));
  }
  static constexpr std::size_t LongList = std::size_t{1} << 16;

  enum class TVerdict { Keep, Remove, LookInside };

  // Sets the node's length, hash, depth and filters from its sub-terms.
  void Summarise(TCrossNode& Node) const;
  struct TWalk {
    std::size_t Visited = 1;
    bool Found = false;
  };
  struct TWalkFrame {
    TSubTerm Node;
    std::uint32_t Read;
    std::uint32_t Write;
    bool Changed;
  };
  // Walks the cross Root, asking Verdict of every sub-term met: a sub-term kept is passed over,
  // one removed taken out, and the inside of one looked into walked the same way; a shared cross
  // that would change is copied first. With LookOnly nothing is changed, and the walk ends at the
  // first sub-term it would take out. Stack holds the crosses open on the way down.
  template <class TJudge>
  TWalk Walk(TSubTerm Root, const TJudge& Verdict, bool LookOnly, std::vector<TWalkFrame>& Stack);
  // Walks the cross in Slot, copied first when it is shared and the walk would change it.
  template <class TJudge> std::size_t TakeOut(TSubTerm& Slot, const TJudge& Verdict);

  TCrosses FCrosses;
  std::vector<TCrossNode> FNodes;
  std::vector<TSubTerm> FInside;
  std::vector<std::string> FTexts;
  // Kept from call to call to spare an allocation each.
  mutable std::vector<std::pair<TSubTerm, TSubTerm>> FPairs;
  mutable std::vector<std::pair<TSubTerm, std::uint32_t>> FWriting;
  std::vector<TWalkFrame> FWalk;
  std::vector<TWalkFrame> FLook;
};
