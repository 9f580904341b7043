#include "engine/TermTree.h"

#include <algorithm>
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

} // namespace

void TCrossHashes::Clear() {
  std::fill(FSlots.begin(), FSlots.end(), 0);
  FCount = 0;
}

// 0 marks an empty slot, so a hash of 0 is kept as 1.
void TCrossHashes::Insert(std::uint32_t Hash) {
  Hash |= Hash == 0;
  if (2 * (FCount + 1) > FSlots.size()) {
    std::vector<std::uint32_t> old(std::max<std::size_t>(64, 2 * FSlots.size()), 0);
    old.swap(FSlots);
    FCount = 0;
    for (std::uint32_t kept : old) {
      if (kept != 0)
        Insert(kept);
    }
  }
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t slot = Hash & mask;; slot = (slot + 1) & mask) {
    if (FSlots[slot] == Hash)
      return;
    if (FSlots[slot] == 0) {
      FSlots[slot] = Hash;
      ++FCount;
      return;
    }
  }
}

bool TCrossHashes::MayContain(std::uint32_t Hash) const {
  Hash |= Hash == 0;
  if (FSlots.empty())
    return false;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t slot = Hash & mask; FSlots[slot] != 0; slot = (slot + 1) & mask) {
    if (FSlots[slot] == Hash)
      return true;
  }
  return false;
}

std::uint32_t TTermTree::HashOf(TSubTerm Sub) const {
  return IsVariable(Sub) ? Mix(Byte(Sub) + 1u) : FNodes[Sub].Hash;
}

std::uint32_t TTermTree::VariablesOf(TSubTerm Sub) const {
  return IsVariable(Sub) ? VariableBit(Byte(Sub)) : FNodes[Sub].Variables;
}

void TTermTree::Summarise(TCrossNode& Node) const {
  std::uint64_t length = 2;
  std::uint32_t hash = 0x9E3779B9u;
  std::uint32_t variables = 0;
  std::uint32_t innerDepth = 0;
  for (std::uint32_t k = 0; k < Node.Count; ++k) {
    const TSubTerm sub = FInside[Node.First + k];
    length += Length(sub);
    hash = Combine(hash, HashOf(sub)) * 0x9E3779B1u;
    variables |= VariablesOf(sub);
    if (!IsVariable(sub))
      innerDepth = std::max(innerDepth, FNodes[sub].Depth);
  }
  Node.Length = static_cast<std::uint32_t>(length);
  Node.Depth = innerDepth + 1;
  Node.Hash = Mix(hash ^ Node.Count);
  Node.Variables = variables;
}

TSubTerm TTermTree::AddCross(std::span<const TSubTerm> Inside) {
  if (FNodes.size() >= Removed || FInside.size() + Inside.size() >= UINT32_MAX)
    throw std::length_error("term too large for the tree of crosses");
  TCrossNode node;
  node.First = static_cast<std::uint32_t>(FInside.size());
  node.Count = static_cast<std::uint32_t>(Inside.size());
  FInside.insert(FInside.end(), Inside.begin(), Inside.end());
  Summarise(node);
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
  FPairs.clear();
  FPairs.emplace_back(A, B);
  while (!FPairs.empty()) {
    const auto [a, b] = FPairs.back();
    FPairs.pop_back();
    if (a == b)
      continue;
    if (IsVariable(a) || IsVariable(b))
      return false;
    const TCrossNode& x = FNodes[a];
    const TCrossNode& y = FNodes[b];
    if (x.Count != y.Count || x.Length != y.Length || x.Hash != y.Hash)
      return false;
    for (std::uint32_t k = 0; k < x.Count; ++k)
      FPairs.emplace_back(FInside[x.First + k], FInside[y.First + k]);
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
    while (k < common && Equal(FInside[x.First + k], FInside[y.First + k]))
      ++k;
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
  // The crosses open on the way down, each with the next of its sub-terms to write.
  std::vector<std::pair<TSubTerm, std::uint32_t>>& open = FWriting;
  open.assign(1, {Sub, 0});
  Text += FCrosses.Start;
  while (!open.empty()) {
    auto& [node, next] = open.back();
    const TCrossNode& cross = FNodes[node];
    if (next == cross.Count) {
      Text += FCrosses.End;
      open.pop_back();
      continue;
    }
    const TSubTerm inner = FInside[cross.First + next++];
    if (IsVariable(inner)) {
      Text += static_cast<char>(Byte(inner));
    } else {
      Text += FCrosses.Start;
      open.emplace_back(inner, 0);
    }
  }
}

std::string TTermTree::TextOf(TSubTerm Sub) const {
  std::string text;
  text.reserve(Length(Sub));
  WriteText(Sub, text);
  return text;
}

template <class TJudge> std::size_t TTermTree::Walk(TSubTerm Root, const TJudge& Verdict) {
  std::size_t visited = 1;
  FWalk.clear();
  FWalk.push_back({Root, 0, 0, false});
  while (!FWalk.empty()) {
    TWalkFrame& frame = FWalk.back();
    TCrossNode& node = FNodes[frame.Node];
    if (frame.Read == node.Count) {
      const bool changed = frame.Changed;
      if (changed) {
        node.Count = frame.Write;
        Summarise(node);
        if (FWatched)
          FWatched->Insert(node.Hash);
      }
      FWalk.pop_back();
      if (changed && !FWalk.empty())
        FWalk.back().Changed = true;
      continue;
    }
    const TSubTerm inner = FInside[node.First + frame.Read++];
    const TVerdict verdict = Verdict(inner);
    if (verdict == TVerdict::Remove) {
      frame.Changed = true;
      continue;
    }
    FInside[node.First + frame.Write++] = inner;
    if (verdict == TVerdict::LookInside) {
      ++visited;
      FWalk.push_back({inner, 0, 0, false});
    }
  }
  return visited;
}

void TTermTree::Watch(TSubTerm Sub, TCrossHashes& Hashes) {
  Hashes.Clear();
  FWatched = &Hashes;
  Hashes.Insert(FNodes[Sub].Hash);
  std::vector<TSubTerm>& open = FWatching;
  open.assign(1, Sub);
  while (!open.empty()) {
    const TCrossNode& cross = FNodes[open.back()];
    open.pop_back();
    for (std::uint32_t k = 0; k < cross.Count; ++k) {
      const TSubTerm inner = FInside[cross.First + k];
      if (!IsVariable(inner)) {
        Hashes.Insert(FNodes[inner].Hash);
        open.push_back(inner);
      }
    }
  }
}

std::size_t TTermTree::RemoveVariables(TSubTerm Sub, const TByteSet& Variables,
                                       std::uint32_t Bits) {
  const std::uint32_t bits = Bits;
  if ((FNodes[Sub].Variables & bits) == 0)
    return 0;
  return Walk(Sub, [&](TSubTerm Inner) {
    if (IsVariable(Inner))
      return Variables.test(Byte(Inner)) ? TVerdict::Remove : TVerdict::Keep;
    return (FNodes[Inner].Variables & bits) != 0 ? TVerdict::LookInside : TVerdict::Keep;
  });
}

std::size_t TTermTree::RemoveCopies(TSubTerm& Slot, TSubTerm Copy) {
  const TCrossNode copy = FNodes[Copy];
  // A cross shallower or shorter than the copy, or lacking one of its variables, cannot hold it;
  // one of the same depth or length can only be it.
  const auto verdict = [&](TSubTerm Inner) {
    if (IsVariable(Inner))
      return TVerdict::Keep;
    const TCrossNode& cross = FNodes[Inner];
    if (cross.Depth < copy.Depth || cross.Length < copy.Length ||
        (copy.Variables & ~cross.Variables) != 0)
      return TVerdict::Keep;
    if (cross.Depth == copy.Depth || cross.Length == copy.Length)
      return Equal(Inner, Copy) ? TVerdict::Remove : TVerdict::Keep;
    return TVerdict::LookInside;
  };
  const TVerdict whole = verdict(Slot);
  if (whole == TVerdict::Remove)
    Slot = Removed;
  return whole == TVerdict::LookInside ? Walk(Slot, verdict) : 1;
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
