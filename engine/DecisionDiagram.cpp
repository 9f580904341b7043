#include "engine/DecisionDiagram.h"

#include "engine/TransformErrors.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <utility>

namespace {

static_assert(MaxDiagramVariables < 64, "a count of assignments must fit into 64 bits");

using TRef = std::uint32_t;
constexpr TRef FalseRef = 0;
constexpr TRef TrueRef = 1;
constexpr TRef NoRef = ~TRef{0};

// How often the stop check is asked: once per this many steps of the diagram's operations.
constexpr std::uint32_t StopCheckInterval = 1u << 14;
// The steps of the diagram's operations it may take per node of its table.
constexpr std::uint64_t StepsPerNode = 64;
// Slots of the lossy cache of disjunctions, a power of two: a lost entry only costs its
// recomputation. A short term needs few, and a fresh cache for each solve must stay cheap. About
// one slot per eight characters of the term keeps the cache within the term's own size, and the
// sweeps keep its live entries.
constexpr std::size_t MinOrCacheSize = std::size_t{1} << 10;
constexpr std::size_t MaxOrCacheSize = std::size_t{1} << 20;
// Reading a term leaves most nodes it makes dead: every partial union and every cross's inside
// is dropped once it is combined. The table is swept when it reaches this many nodes, and then
// again when it holds twice the nodes that the last sweep kept, so that sweeps cost about as
// much as the nodes made between them.
constexpr std::size_t FirstSweepAt = std::size_t{1} << 12;
// A sweep at the node limit that frees less than this part of the table gives up: the live
// diagram nearly fills it, and sweeping on would take longer and longer for a few nodes each.
constexpr std::size_t MinFreedPartAtLimit = 8;

constexpr std::size_t TermCharactersPerOrCacheSlot = 8;

std::size_t OrCacheSizeFor(std::size_t TermLength) {
  return std::clamp(std::bit_ceil(TermLength) / TermCharactersPerOrCacheSlot, MinOrCacheSize,
                    MaxOrCacheSize);
}

class TDecisionDiagram {
public:
  TDecisionDiagram(int Variables, std::size_t TermLength,
                   const std::function<bool()>& StopRequested, std::size_t MaxNodes)
      : FVariables(Variables), FMaxNodes(MaxNodes), FSweepAt(std::min(FirstSweepAt, MaxNodes)),
        FStopRequested(StopRequested), FOrCache(OrCacheSizeFor(TermLength)), FSlots(1024, NoRef) {
    FNodes.push_back({Variables, FalseRef, FalseRef});
    FNodes.push_back({Variables, TrueRef, TrueRef});
    FNegations.assign(2, NoRef);
    FNegations[FalseRef] = TrueRef;
    FNegations[TrueRef] = FalseRef;
  }

  // Roots that a sweep keeps besides the operands of the operation under way: the caller's
  // partial results, which it may change between operations.
  void KeepAlive(const std::vector<TRef>& Roots) { FKeptRoots = &Roots; }

  // The disjunction of the variables whose bits Variables sets, made from the last up.
  TRef Clause(std::uint64_t Variables) {
    TRef clause = FalseRef;
    for (int v = FVariables - 1; v >= 0; --v) {
      if ((Variables >> v & 1) != 0) {
        clause = Make(v, clause, TrueRef);
      }
    }
    return clause;
  }

  TRef Not(TRef Node) {
    const TPin pin(FPinned, Node);
    return Negate(Node);
  }

  TRef Or(TRef A, TRef B) {
    const TPin pinA(FPinned, A);
    const TPin pinB(FPinned, B);
    return Disjoin(A, B);
  }

  // The assignments of all variables under which Root holds.
  std::uint64_t Count(TRef Root) const {
    std::vector<std::uint64_t> counts(FNodes.size(), NotCounted);
    counts[FalseRef] = 0;
    counts[TrueRef] = 1;
    return CountFrom(Root, counts) << FNodes[Root].Variable;
  }

  // Lists the assignments of Root variable by variable, the true branch first when TrueFirst;
  // a variable that a path skips is free and taken both ways.
  void List(TRef Root, std::size_t Cap, bool TrueFirst, std::vector<std::vector<int>>& Rows) const {
    std::vector<int> trueVariables;
    ListFrom(0, Root, Cap, TrueFirst, trueVariables, Rows);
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
  // Keeps a node and what it reaches through a sweep while the pin is in scope.
  class TPin {
  public:
    TPin(std::vector<TRef>& Pinned, TRef Node) : FPinned(Pinned) { FPinned.push_back(Node); }
    ~TPin() { FPinned.pop_back(); }
    TPin(const TPin&) = delete;
    TPin& operator=(const TPin&) = delete;

  private:
    std::vector<TRef>& FPinned;
  };

  static constexpr std::uint64_t NotCounted = ~std::uint64_t{0};

  int FVariables;
  std::size_t FMaxNodes;
  // The table's size at which the next sweep comes once no freed place is left.
  std::size_t FSweepAt;
  const std::function<bool()>& FStopRequested;
  std::vector<TNode> FNodes;
  std::vector<TRef> FNegations;
  // Places of swept nodes, for new nodes to take before the table grows.
  std::vector<TRef> FFree;
  std::vector<TOrEntry> FOrCache;
  // Open addressing over the live nodes by their content, so that every function has one node.
  std::vector<TRef> FSlots;
  const std::vector<TRef>* FKeptRoots = nullptr;
  // Operands of the operations under way and the halves they have built so far.
  std::vector<TRef> FPinned;
  std::uint64_t FSteps = 0;

  // Also gives up once the steps taken are many times the table's size: a diagram that keeps
  // sweeping at its limit frees a few nodes each time and would go on for minutes.
  void PollStop() {
    if (++FSteps % StopCheckInterval != 0) {
      return;
    }
    if (FSteps > StepsPerNode * FMaxNodes) {
      throw TDiagramTooLarge(FMaxNodes);
    }
    if (FStopRequested && FStopRequested()) {
      throw TTransformStopped(TStopReason::Stopped, TransformStoppedText);
    }
  }

  TRef Negate(TRef Node) {
    if (FNegations[Node] == NoRef) {
      const TNode node = FNodes[Node];
      const TRef low = Negate(node.Low);
      const TPin pinLow(FPinned, low);
      const TRef negation = Make(node.Variable, low, Negate(node.High));
      FNegations[Node] = negation;
    }
    return FNegations[Node];
  }

  TRef Disjoin(TRef A, TRef B) {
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
    const TRef low =
        Disjoin(a.Variable == variable ? a.Low : A, b.Variable == variable ? b.Low : B);
    const TPin pinLow(FPinned, low);
    const TRef high =
        Disjoin(a.Variable == variable ? a.High : A, b.Variable == variable ? b.High : B);
    const TRef result = Make(variable, low, high);
    entry = {A, B, result};
    return result;
  }

  // The assignments of the variables from Node's own on under which Node holds. The recursion
  // is as deep as a path, at most one level per variable.
  std::uint64_t CountFrom(TRef Node, std::vector<std::uint64_t>& Counts) const {
    if (Counts[Node] == NotCounted) {
      const TNode& node = FNodes[Node];
      Counts[Node] =
          (CountFrom(node.Low, Counts) << (FNodes[node.Low].Variable - node.Variable - 1)) +
          (CountFrom(node.High, Counts) << (FNodes[node.High].Variable - node.Variable - 1));
    }
    return Counts[Node];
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

  void FillSlots(const std::vector<bool>& Live) {
    std::fill(FSlots.begin(), FSlots.end(), NoRef);
    for (TRef i = 2; i < FNodes.size(); ++i) {
      if (Live[i]) {
        const TNode& node = FNodes[i];
        FSlots[FindSlot(node.Variable, node.Low, node.High)] = i;
      }
    }
  }

  void Grow() {
    FSlots.resize(FSlots.size() * 2);
    FillSlots(std::vector<bool>(FNodes.size(), true));
  }

  // The nodes that the kept roots, the pinned nodes and Extra reach.
  std::vector<bool> MarkLive(std::initializer_list<TRef> Extra) const {
    std::vector<bool> live(FNodes.size(), false);
    std::vector<TRef> open(Extra);
    open.insert(open.end(), FPinned.begin(), FPinned.end());
    if (FKeptRoots != nullptr) {
      open.insert(open.end(), FKeptRoots->begin(), FKeptRoots->end());
    }
    while (!open.empty()) {
      const TRef node = open.back();
      open.pop_back();
      if (!live[node]) {
        live[node] = true;
        open.push_back(FNodes[node].Low);
        open.push_back(FNodes[node].High);
      }
    }
    return live;
  }

  // Frees every node that nothing under way can reach any more: the table then bounds the live
  // diagram, not all the partial results read so far. Low and High are the children of the
  // node about to be made.
  void Sweep(TRef Low, TRef High) {
    const std::vector<bool> live = MarkLive({Low, High});
    FFree.clear();
    for (TRef i = static_cast<TRef>(FNodes.size()) - 1; i >= 2; --i) {
      if (!live[i]) {
        FFree.push_back(i);
        FNegations[i] = NoRef;
      } else if (FNegations[i] != NoRef && !live[FNegations[i]]) {
        FNegations[i] = NoRef;
      }
    }
    FillSlots(live);
    ForgetSweptDisjunctions(live);
    const std::size_t kept = FNodes.size() - FFree.size();
    FSweepAt = std::clamp(2 * kept, FSweepAt, FMaxNodes);
    if (FNodes.size() >= FMaxNodes && FFree.size() <= FMaxNodes / MinFreedPartAtLimit) {
      throw TDiagramTooLarge(FMaxNodes);
    }
  }

  // A sweep hands the places of the nodes it frees to new ones, so a remembered disjunction that
  // names a freed node may later name another function. The others stay true and are kept: a
  // sweep comes every few thousand nodes, and starting the cache afresh each time would repeat
  // most of the work between sweeps.
  void ForgetSweptDisjunctions(const std::vector<bool>& Live) {
    const auto swept = [&](TRef Node) { return Node > TrueRef && !Live[Node]; };
    for (TOrEntry& entry : FOrCache) {
      if (entry.A != NoRef && (swept(entry.A) || swept(entry.B) || swept(entry.Result))) {
        entry = TOrEntry();
      }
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
    if (FFree.empty() && FNodes.size() >= FSweepAt) {
      Sweep(Low, High);
      slot = FindSlot(Variable, Low, High);
    }
    PollStop();
    return Place({Variable, Low, High}, slot);
  }

  // Puts a new node into a freed place or at the table's end, and into Slot.
  TRef Place(const TNode& Node, std::size_t Slot) {
    TRef node;
    if (!FFree.empty()) {
      node = FFree.back();
      FFree.pop_back();
      FNodes[node] = Node;
      FNegations[node] = NoRef;
    } else {
      node = static_cast<TRef>(FNodes.size());
      FNodes.push_back(Node);
      FNegations.push_back(NoRef);
      if (2 * FNodes.size() > FSlots.size()) {
        Grow();
        Slot = FindSlot(Node.Variable, Node.Low, Node.High);
      }
    }
    FSlots[Slot] = node;
    return node;
  }

  void ListFrom(int Variable, TRef Node, std::size_t Cap, bool TrueFirst,
                std::vector<int>& TrueVariables, std::vector<std::vector<int>>& Rows) const {
    if (Node == FalseRef || Rows.size() >= Cap) {
      return;
    }
    if (Variable == FVariables) {
      Rows.push_back(TrueVariables);
      return;
    }
    const TNode& node = FNodes[Node];
    const bool tested = node.Variable == Variable;
    for (const bool value : {TrueFirst, !TrueFirst}) {
      if (value) {
        TrueVariables.push_back(Variable);
      }
      ListFrom(Variable + 1,
               !tested ? Node
               : value ? node.High
                       : node.Low,
               Cap, TrueFirst, TrueVariables, Rows);
      if (value) {
        TrueVariables.pop_back();
      }
    }
  }
};

// Reads Term as logic into Diagram, one open space per level so that no depth of nesting can
// exhaust the stack: a space is the disjunction of its parts, a cross the negation of its space.
// A run of letters joins its space as one clause, made in a single pass: joined one by one in
// the term's order, which is not the row order, each would copy the nodes above its variable.
// The runs and crosses still join in the term's order, so no union is read that the letters
// before it would have kept small.
TRef ReadTerm(const std::string& Term, TCrosses Crosses, const TTermVariables& Variables,
              TDecisionDiagram& Diagram) {
  std::vector<TRef> spaces = {FalseRef};
  std::vector<std::uint64_t> letterRuns = {0};
  Diagram.KeepAlive(spaces);
  const auto joinLetterRun = [&] {
    spaces.back() = Diagram.Or(spaces.back(), Diagram.Clause(letterRuns.back()));
    letterRuns.back() = 0;
  };
  for (char c : Term) {
    if (c == Crosses.Start) {
      joinLetterRun();
      spaces.push_back(FalseRef);
      letterRuns.push_back(0);
    } else if (c == Crosses.End) {
      joinLetterRun();
      const TRef inside = spaces.back();
      spaces.pop_back();
      letterRuns.pop_back();
      spaces.back() = Diagram.Or(spaces.back(), Diagram.Not(inside));
    } else if (const int variable = Variables.OfByte[static_cast<unsigned char>(c)];
               variable != TTermVariables::NoVariable) {
      letterRuns.back() |= std::uint64_t{1} << variable;
    }
  }
  joinLetterRun();
  return spaces.front();
}

} // namespace

TDiagramTooLarge::TDiagramTooLarge(std::size_t MaxNodes)
    : std::runtime_error("Die Lösungen sind zu verwickelt, um sie genau zu zählen (mehr als " +
                         std::to_string(MaxNodes) + " Knoten)") {}

TTermModels DiagramModels(const std::string& Term, TCrosses Crosses,
                          const TTermVariables& Variables, std::size_t Cap, bool TrueFirst,
                          const std::function<bool()>& StopRequested, std::size_t MaxNodes) {
  TDecisionDiagram diagram(Variables.Count, Term.size(), StopRequested, MaxNodes);
  const TRef root = ReadTerm(Term, Crosses, Variables, diagram);
  TTermModels models;
  models.Count = diagram.Count(root);
  diagram.List(root, Cap, TrueFirst, models.Rows);
  return models;
}
