#include "puzzle/U_SolutionSet.h"

#include "engine/TermValue.h"
#include "engine/TransformErrors.h"
#include "puzzle/U_PuzzleTerm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <utility>

namespace {

static_assert(MaxAttributes < 64, "a count of solutions must fit into 64 bits");

using TRef = std::uint32_t;
constexpr TRef FalseRef = 0;
constexpr TRef TrueRef = 1;
constexpr TRef NoRef = ~TRef{0};
constexpr int NoVariable = -1;

// How often the stop check is asked: once per this many steps of the diagram's operations.
constexpr std::uint32_t StopCheckInterval = 1u << 14;
// Slots of the lossy cache of disjunctions, a power of two: a lost entry only costs its
// recomputation. A short term needs few, and a fresh cache for each solve must stay cheap.
constexpr std::size_t MinOrCacheSize = std::size_t{1} << 10;
constexpr std::size_t MaxOrCacheSize = std::size_t{1} << 20;

std::size_t OrCacheSizeFor(std::size_t TermLength) {
  return std::clamp(std::bit_ceil(TermLength), MinOrCacheSize, MaxOrCacheSize);
}

class TDecisionDiagram {
public:
  TDecisionDiagram(int Variables, std::size_t TermLength,
                   const std::function<bool()>& StopRequested, std::size_t MaxNodes)
      : FVariables(Variables), FMaxNodes(MaxNodes), FStopRequested(StopRequested),
        FOrCache(OrCacheSizeFor(TermLength)), FSlots(1024, NoRef) {
    FNodes.push_back({Variables, FalseRef, FalseRef});
    FNodes.push_back({Variables, TrueRef, TrueRef});
    FNegations.assign(2, NoRef);
    FNegations[FalseRef] = TrueRef;
    FNegations[TrueRef] = FalseRef;
  }

  TRef Variable(int Index) { return Make(Index, FalseRef, TrueRef); }

  TRef Not(TRef Node) {
    if (FNegations[Node] == NoRef) {
      const TNode node = FNodes[Node];
      const TRef negation = Make(node.Variable, Not(node.Low), Not(node.High));
      FNegations[Node] = negation;
    }
    return FNegations[Node];
  }

  TRef Or(TRef A, TRef B) {
    if (A == TrueRef || B == TrueRef) {
      return TrueRef;
    }
    if (A == FalseRef || A == B) {
      return B;
    }
    if (B == FalseRef) {
      return A;
    }
    if (A > B) {
      std::swap(A, B);
    }
    TOrEntry& entry = FOrCache[(A * 0x9E3779B1u ^ B) & (FOrCache.size() - 1)];
    if (entry.A == A && entry.B == B) {
      return entry.Result;
    }
    PollStop();
    const TNode a = FNodes[A];
    const TNode b = FNodes[B];
    const int variable = std::min(a.Variable, b.Variable);
    const TRef low = Or(a.Variable == variable ? a.Low : A, b.Variable == variable ? b.Low : B);
    const TRef high = Or(a.Variable == variable ? a.High : A, b.Variable == variable ? b.High : B);
    const TRef result = Make(variable, low, high);
    entry = {A, B, result};
    return result;
  }

  // The assignments of all variables under which Root holds. Nodes are made after their
  // children, so one pass in the order of making counts every node from its children.
  std::uint64_t Count(TRef Root) const {
    std::vector<std::uint64_t> counts(FNodes.size());
    counts[TrueRef] = 1;
    for (std::size_t i = 2; i <= Root; ++i) {
      const TNode& node = FNodes[i];
      counts[i] = (counts[node.Low] << (FNodes[node.Low].Variable - node.Variable - 1)) +
                  (counts[node.High] << (FNodes[node.High].Variable - node.Variable - 1));
    }
    return counts[Root] << FNodes[Root].Variable;
  }

  // Lists the assignments of Root, true branch first, variable by variable; a variable that a
  // path skips is free and taken both ways.
  void List(TRef Root, std::size_t Cap, std::vector<std::vector<int>>& Rows) const {
    std::vector<int> trueVariables;
    ListFrom(0, Root, Cap, trueVariables, Rows);
  }

private:
  struct TNode {
    int Variable;
    TRef Low;
    TRef High;
  };
  struct TOrEntry {
    TRef A = NoRef;
    TRef B = NoRef;
    TRef Result = NoRef;
  };

  int FVariables;
  std::size_t FMaxNodes;
  const std::function<bool()>& FStopRequested;
  std::vector<TNode> FNodes;
  std::vector<TRef> FNegations;
  std::vector<TOrEntry> FOrCache;
  // Open addressing over the nodes by their content, so that every function has one node.
  std::vector<TRef> FSlots;
  std::uint32_t FSteps = 0;

  void PollStop() {
    if (++FSteps % StopCheckInterval == 0 && FStopRequested && FStopRequested()) {
      throw std::runtime_error(TransformStoppedText);
    }
  }

  static std::size_t Hash(int Variable, TRef Low, TRef High) {
    std::uint64_t h = static_cast<std::uint64_t>(Variable) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(Low) << 32 | High) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  std::size_t FindSlot(int Variable, TRef Low, TRef High) const {
    std::size_t slot = Hash(Variable, Low, High) & (FSlots.size() - 1);
    while (FSlots[slot] != NoRef) {
      const TNode& node = FNodes[FSlots[slot]];
      if (node.Variable == Variable && node.Low == Low && node.High == High) {
        break;
      }
      slot = (slot + 1) & (FSlots.size() - 1);
    }
    return slot;
  }

  void Grow() {
    FSlots.assign(FSlots.size() * 2, NoRef);
    for (TRef i = 2; i < FNodes.size(); ++i) {
      const TNode& node = FNodes[i];
      FSlots[FindSlot(node.Variable, node.Low, node.High)] = i;
    }
  }

  TRef Make(int Variable, TRef Low, TRef High) {
    if (Low == High) {
      return Low;
    }
    std::size_t slot = FindSlot(Variable, Low, High);
    if (FSlots[slot] != NoRef) {
      return FSlots[slot];
    }
    if (FNodes.size() >= FMaxNodes) {
      throw std::runtime_error(
          "Die Lösungen sind zu verwickelt, um sie genau zu zählen (mehr als " +
          std::to_string(FMaxNodes) + " Knoten)");
    }
    PollStop();
    const TRef node = static_cast<TRef>(FNodes.size());
    FNodes.push_back({Variable, Low, High});
    FNegations.push_back(NoRef);
    if (2 * FNodes.size() > FSlots.size()) {
      Grow();
      slot = FindSlot(Variable, Low, High);
    }
    FSlots[slot] = node;
    return node;
  }

  void ListFrom(int Variable, TRef Node, std::size_t Cap, std::vector<int>& TrueVariables,
                std::vector<std::vector<int>>& Rows) const {
    if (Node == FalseRef || Rows.size() >= Cap) {
      return;
    }
    if (Variable == FVariables) {
      Rows.push_back(TrueVariables);
      return;
    }
    const TNode& node = FNodes[Node];
    const bool tested = node.Variable == Variable;
    TrueVariables.push_back(Variable);
    ListFrom(Variable + 1, tested ? node.High : Node, Cap, TrueVariables, Rows);
    TrueVariables.pop_back();
    ListFrom(Variable + 1, tested ? node.Low : Node, Cap, TrueVariables, Rows);
  }
};

// Reads Term as logic into Diagram, one open space per level so that no depth of nesting can
// exhaust the stack: a space is the disjunction of its parts, a cross the negation of its space.
TRef ReadTerm(const std::string& Term, const std::array<int, 256>& VariableOfLetter,
              TDecisionDiagram& Diagram) {
  std::vector<TRef> spaces = {FalseRef};
  for (char c : Term) {
    if (c == '[') {
      spaces.push_back(FalseRef);
    } else if (c == ']') {
      const TRef inside = spaces.back();
      spaces.pop_back();
      spaces.back() = Diagram.Or(spaces.back(), Diagram.Not(inside));
    } else if (const int variable = VariableOfLetter[static_cast<unsigned char>(c)];
               variable != NoVariable) {
      spaces.back() = Diagram.Or(spaces.back(), Diagram.Variable(variable));
    }
  }
  return spaces.front();
}

} // namespace

TSolutionSet CompleteSolutions(const std::string& Term,
                               const std::vector<TPuzzleAttribute>& Attributes, std::size_t RowCap,
                               const std::function<bool()>& StopRequested, std::size_t MaxNodes) {
  CheckAttributeLetters(Attributes);
  CheckBalanced(Term, '[', ']');
  std::array<int, 256> variableOfLetter;
  variableOfLetter.fill(NoVariable);
  for (std::size_t r = 0; r < Attributes.size(); ++r) {
    variableOfLetter[static_cast<unsigned char>(Attributes[r].Letter.front())] =
        static_cast<int>(r);
  }
  TDecisionDiagram diagram(static_cast<int>(Attributes.size()), Term.size(), StopRequested,
                           MaxNodes);
  const TRef root = ReadTerm(Term, variableOfLetter, diagram);
  TSolutionSet solutions;
  solutions.Count = diagram.Count(root);
  diagram.List(root, RowCap, solutions.Rows);
  return solutions;
}
