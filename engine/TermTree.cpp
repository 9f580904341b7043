#include "engine/TermTree.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace {

std::uint32_t Mix(std::uint32_t Hash) {
  Hash ^= Hash >> 16;
  Hash *= 0x7FEB352Du;
  Hash ^= Hash >> 15;
  Hash *= 0x846CA68Bu;
  return Hash ^ (Hash >> 16);
}

std::uint32_t Combine(std::uint32_t Hash, std::uint32_t Part) {
  return (Hash << 5 | Hash >> 27) ^ Part;
}

std::uint32_t HashText(std::string_view Text) {
  std::uint32_t hash = 0x2545F491u;
  for (char c : Text)
    hash = Combine(hash, Mix(static_cast<unsigned char>(c) + 1u)) * 0x9E3779B1u;
  return Mix(hash);
}

// The hash of each variable, looked up rather than mixed for every variable of every cross.
const std::array<std::uint32_t, 256> VariableHashes = [] {
  std::array<std::uint32_t, 256> hashes{};
  for (unsigned c = 0; c < 256; ++c)
    hashes[c] = Mix(c + 1u);
  return hashes;
}();

} // namespace

void TTermTree::Summarise(TCrossNode& Node) const {
  std::uint64_t length = 2;
  std::uint32_t hash = 0x9E3779B9u;
  std::uint32_t variables = 0;
  std::uint32_t crosses = 0;
  std::uint32_t innerDepth = 0;
  for (std::uint32_t k = 0; k < Node.Count; ++k) {
    const TSubTerm sub = FInside[Node.First + k];
    if (IsVariable(sub)) {
      length += 1;
      hash = Combine(hash, VariableHashes[Byte(sub)]) * 0x9E3779B1u;
      variables |= VariableBit(Byte(sub));
      continue;
    }
    const TCrossNode& inner = FNodes[sub];
    length += inner.Length;
    hash = Combine(hash, inner.Hash) * 0x9E3779B1u;
    variables |= inner.Variables;
    crosses |= inner.Crosses | CrossBits(inner.Hash);
    innerDepth = std::max(innerDepth, inner.Depth);
  }
  Node.Length = static_cast<std::uint32_t>(length);
  Node.Depth = innerDepth + 1;
  Node.Crosses = crosses;
  Node.Hash = Mix(hash ^ Node.Count);
  Node.Variables = variables;
}

TSubTerm TTermTree::AddCross(std::span<const TSubTerm> Inside) {
  if (FNodes.size() >= Removed || FInside.size() + Inside.size() >= UINT32_MAX)
    throw std::length_error("term too large for the tree of crosses");
  TCrossNode node;
  node.First = static_cast<std::uint32_t>(FInside.size());
  node.Count = static_cast<std::uint32_t>(Inside.size());
  Grow(FInside, Inside.size());
  FInside.insert(FInside.end(), Inside.begin(), Inside.end());
  Summarise(node);
  Grow(FNodes, 1);
  FNodes.push_back(node);
  return static_cast<TSubTerm>(FNodes.size() - 1);
}

TSubTerm TTermTree::AddText(std::string_view Text) {
  TCrossNode node;
  node.First = static_cast<std::uint32_t>(FTexts.size());
  node.Length = static_cast<std::uint32_t>(Text.size());
  node.Depth = 0;
  node.Hash = HashText(Text);
  for (char c : Text)
    node.Variables |= VariableBit(static_cast<unsigned char>(c));
  FTexts.emplace_back(Text);
  Grow(FNodes, 1);
  FNodes.push_back(node);
  return static_cast<TSubTerm>(FNodes.size() - 1);
}

TSubTerm TTermTree::ReadCross(std::string_view Text) {
  // Each open cross's sub-terms lie on one stack above the place where the cross began.
  std::vector<TSubTerm> pending;
  std::vector<std::size_t> open;
  for (char c : Text) {
    if (c == FCrosses.Start) {
      open.push_back(pending.size());
    } else if (c == FCrosses.End) {
      const std::size_t begin = open.back();
      open.pop_back();
      const TSubTerm cross = AddCross(std::span<const TSubTerm>(pending).subspan(begin));
      pending.resize(begin);
      pending.push_back(cross);
    } else {
      pending.push_back(Variable(c));
    }
  }
  return pending.back();
}

bool TTermTree::Equal(TSubTerm A, TSubTerm B) const {
  if (A == B)
    return true;
  if (IsVariable(A) || IsVariable(B))
    return false;
  if (FNodes[A].Hash != FNodes[B].Hash || FNodes[A].Length != FNodes[B].Length)
    return false;
  if (IsText(A) || IsText(B))
    return IsText(A) && IsText(B) && FTexts[FNodes[A].First] == FTexts[FNodes[B].First];
  // Pairs of crosses still to compare; variables are compared on the spot.
  FPairs.clear();
  FPairs.emplace_back(A, B);
  while (!FPairs.empty()) {
    const TCrossNode& x = FNodes[FPairs.back().first];
    const TCrossNode& y = FNodes[FPairs.back().second];
    FPairs.pop_back();
    if (x.Count != y.Count || x.Length != y.Length || x.Hash != y.Hash)
      return false;
    for (std::uint32_t k = 0; k < x.Count; ++k) {
      const TSubTerm a = FInside[x.First + k];
      const TSubTerm b = FInside[y.First + k];
      if (a == b)
        continue;
      if (IsVariable(a) || IsVariable(b))
        return false;
      FPairs.emplace_back(a, b);
    }
  }
  return true;
}

int TTermTree::CompareTexts(TSubTerm A, TSubTerm B) const {
  if (IsText(A) || IsText(B))
    return TextOf(A).compare(TextOf(B));
  const auto firstByte = [this](TSubTerm Sub) {
    return IsVariable(Sub) ? Byte(Sub) : static_cast<unsigned char>(FCrosses.Start);
  };
  for (;;) {
    if (A == B)
      return 0;
    if (IsVariable(A) || IsVariable(B))
      return int{firstByte(A)} - int{firstByte(B)};
    // Two crosses: the first pair of sub-terms that differ decides, or the closing character of
    // the one that ends first against the other's next sub-term.
    const TCrossNode& x = FNodes[A];
    const TCrossNode& y = FNodes[B];
    const std::uint32_t common = std::min(x.Count, y.Count);
    std::uint32_t k = 0;
    for (; k < common; ++k) {
      const TSubTerm a = FInside[x.First + k];
      const TSubTerm b = FInside[y.First + k];
      // Two different variables, or a variable and a cross, differ in their first byte; two
      // crosses need a closer look only when they could be equal.
      if (a != b && (IsVariable(a) || IsVariable(b) || !Equal(a, b)))
        break;
    }
    if (k == common) {
      if (x.Count == y.Count)
        return 0;
      const int end = static_cast<unsigned char>(FCrosses.End);
      return x.Count < y.Count ? end - firstByte(FInside[y.First + k])
                               : firstByte(FInside[x.First + k]) - end;
    }
    A = FInside[x.First + k];
    B = FInside[y.First + k];
  }
}

void TTermTree::WriteText(TSubTerm Sub, std::string& Text) const {
  if (IsVariable(Sub)) {
    Text += static_cast<char>(Byte(Sub));
    return;
  }
  if (IsText(Sub)) {
    Text += FTexts[FNodes[Sub].First];
    return;
  }
  // The text's length is known, so it is written through a pointer into room made at once.
  const std::size_t begin = Text.size();
  Text.resize(begin + FNodes[Sub].Length);
  char* out = Text.data() + begin;
  // The crosses open on the way down, each with the next of its sub-terms to write.
  std::vector<std::pair<TSubTerm, std::uint32_t>>& open = FWriting;
  open.assign(1, {Sub, 0});
  *out++ = FCrosses.Start;
  while (!open.empty()) {
    auto& [node, next] = open.back();
    const TCrossNode& cross = FNodes[node];
    if (next == cross.Count) {
      *out++ = FCrosses.End;
      open.pop_back();
      continue;
    }
    const TSubTerm inner = FInside[cross.First + next++];
    if (IsVariable(inner)) {
      *out++ = static_cast<char>(Byte(inner));
    } else {
      *out++ = FCrosses.Start;
      open.emplace_back(inner, 0);
    }
  }
}

void TTermTree::Inventory(TSubTerm Sub, std::vector<std::uint32_t>& CrossHashes,
                          TByteSet& Variables) const {
  std::vector<TSubTerm> open{Sub};
  while (!open.empty()) {
    const TCrossNode& cross = FNodes[open.back()];
    open.pop_back();
    CrossHashes.push_back(cross.Hash);
    for (std::uint32_t k = 0; k < cross.Count; ++k) {
      const TSubTerm inner = FInside[cross.First + k];
      if (IsVariable(inner))
        Variables.set(Byte(inner));
      else
        open.push_back(inner);
    }
  }
}

std::string TTermTree::TextOf(TSubTerm Sub) const {
  std::string text;
  text.reserve(Length(Sub));
  WriteText(Sub, text);
  return text;
}

template <class TJudge>
TTermTree::TWalk TTermTree::Walk(TSubTerm Root, const TJudge& Verdict, bool LookOnly,
                                 std::vector<TWalkFrame>& Stack) {
  TWalk walk;
  Stack.clear();
  Stack.push_back({Root, 0, 0, false});
  while (!Stack.empty()) {
    TWalkFrame& frame = Stack.back();
    TCrossNode& node = FNodes[frame.Node];
    if (frame.Read == node.Count) {
      const bool changed = frame.Changed;
      if (changed) {
        node.Count = frame.Write;
        Summarise(node);
      }
      Stack.pop_back();
      if (changed && !Stack.empty())
        Stack.back().Changed = true;
      continue;
    }
    TSubTerm inner = FInside[node.First + frame.Read++];
    const TVerdict verdict = Verdict(inner);
    if (verdict == TVerdict::Remove) {
      walk.Found = true;
      if (LookOnly)
        return walk;
      frame.Changed = true;
      continue;
    }
    if (!LookOnly)
      FInside[node.First + frame.Write++] = inner;
    if (verdict != TVerdict::LookInside)
      continue;
    ++walk.Visited;
    if (!LookOnly && FNodes[inner].Shared) {
      const TWalk look = Walk(inner, Verdict, true, FLook);
      walk.Visited += look.Visited;
      if (!look.Found)
        continue;
      // The copy grows the lists: the frame is found again by number.
      const std::uint32_t slot = node.First + frame.Write - 1;
      inner = CopyFrom(*this, inner);
      FInside[slot] = inner;
      walk.Visited += Length(inner) / 2;
    }
    Stack.push_back({inner, 0, 0, false});
  }
  return walk;
}

template <class TJudge> std::size_t TTermTree::TakeOut(TSubTerm& Slot, const TJudge& Verdict) {
  if (!FNodes[Slot].Shared)
    return Walk(Slot, Verdict, false, FWalk).Visited;
  const TWalk look = Walk(Slot, Verdict, true, FLook);
  if (!look.Found)
    return look.Visited;
  Slot = CopyFrom(*this, Slot);
  return look.Visited + Length(Slot) / 2 + Walk(Slot, Verdict, false, FWalk).Visited;
}

TSubTerm TTermTree::CopyFrom(const TTermTree& Source, TSubTerm Sub, TCopies* Moved) {
  if (IsVariable(Sub))
    return Sub;
  // A shared cross moved before is taken as moved.
  const auto movedBefore = [&](TSubTerm Node) -> const TSubTerm* {
    if (!Moved || !Source.FNodes[Node].Shared)
      return nullptr;
    const auto found = Moved->find(Node);
    return found != Moved->end() ? &found->second : nullptr;
  };
  if (const TSubTerm* moved = movedBefore(Sub))
    return *moved;
  // The crosses open on the way down, each with the next of its sub-terms to copy and where its
  // copied sub-terms begin on the pending stack. Source may be this tree, whose lists grow here:
  // everything is read by number.
  struct TOpen {
    TSubTerm Node;
    std::uint32_t Next;
    std::size_t Begin;
  };
  std::vector<TOpen> open{{Sub, 0, 0}};
  std::vector<TSubTerm> pending;
  for (;;) {
    TOpen& top = open.back();
    const TCrossNode cross = Source.FNodes[top.Node];
    if (top.Next == cross.Count) {
      const TSubTerm copy = AddCross(std::span<const TSubTerm>(pending).subspan(top.Begin));
      if (Moved && cross.Shared) {
        FNodes[copy].Shared = 1;
        Moved->emplace(top.Node, copy);
      }
      pending.resize(top.Begin);
      open.pop_back();
      if (open.empty())
        return copy;
      pending.push_back(copy);
      continue;
    }
    const TSubTerm inner = Source.FInside[cross.First + top.Next++];
    if (IsVariable(inner))
      pending.push_back(inner);
    else if (const TSubTerm* moved = movedBefore(inner))
      pending.push_back(*moved);
    else
      open.push_back({inner, 0, pending.size()});
  }
}

std::size_t TTermTree::RemoveVariables(TSubTerm& Slot, const TByteSet& Variables,
                                       std::uint32_t Bits) {
  if ((FNodes[Slot].Variables & Bits) == 0)
    return 0;
  return TakeOut(Slot, [&](TSubTerm Inner) {
    if (IsVariable(Inner))
      return Variables.test(Byte(Inner)) ? TVerdict::Remove : TVerdict::Keep;
    return (FNodes[Inner].Variables & Bits) != 0 ? TVerdict::LookInside : TVerdict::Keep;
  });
}

std::size_t TTermTree::RemoveCopies(TSubTerm& Slot, TSubTerm Copy) {
  const TCrossNode copy = FNodes[Copy];
  const std::uint32_t copyBits = CrossBits(copy.Hash);
  // A cross shallower or shorter than the copy, or lacking one of its variables, cannot hold it;
  // one of the same depth or length can only be it; and one whose filter lacks the copy's bits
  // holds it nowhere inside.
  const auto verdict = [&](TSubTerm Inner) {
    if (IsVariable(Inner))
      return TVerdict::Keep;
    const TCrossNode& cross = FNodes[Inner];
    if (cross.Depth < copy.Depth || cross.Length < copy.Length ||
        (copy.Variables & ~cross.Variables) != 0)
      return TVerdict::Keep;
    if (cross.Depth == copy.Depth || cross.Length == copy.Length)
      return Equal(Inner, Copy) ? TVerdict::Remove : TVerdict::Keep;
    return (copyBits & ~cross.Crosses) == 0 ? TVerdict::LookInside : TVerdict::Keep;
  };
  const TVerdict whole = verdict(Slot);
  if (whole == TVerdict::Remove)
    Slot = Removed;
  return whole == TVerdict::LookInside ? TakeOut(Slot, verdict) : 1;
}

std::size_t TTermTree::RemoveTextCopies(TSubTerm& Slot, TSubTerm Copy) {
  const std::string& copy = FTexts[FNodes[Copy].First];
  const std::string text = TextOf(Slot);
  std::string rest;
  std::size_t read = 0;
  for (std::size_t hit = text.find(copy); hit != std::string::npos; hit = text.find(copy, read)) {
    rest.append(text, read, hit - read);
    read = hit + copy.size();
  }
  if (read == 0)
    return text.size();
  rest.append(text, read);
  // Taking out a chunk that closes as many crosses as it opens leaves one balanced cross.
  Slot = ReadCross(rest);
  return text.size();
}
