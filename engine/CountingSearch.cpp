#include "engine/CountingSearch.h"

#include "engine/TransformErrors.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

// A literal is twice its variable, plus one when it is negated.
using TLiteral = std::uint32_t;

constexpr TLiteral Negation(TLiteral Literal) {
  return Literal ^ 1u;
}
constexpr std::uint32_t VariableOf(TLiteral Literal) {
  return Literal >> 1;
}
constexpr TLiteral LiteralOf(std::uint32_t Variable, bool Value) {
  return 2 * Variable + (Value ? 0u : 1u);
}

constexpr std::uint64_t Saturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t AddSaturated(std::uint64_t A, std::uint64_t B) {
  return A > Saturated - B ? Saturated : A + B;
}

std::uint64_t MultiplySaturated(std::uint64_t A, std::uint64_t B) {
  if (A == 0 || B == 0) {
    return 0;
  }
  return A > Saturated / B ? Saturated : A * B;
}

std::uint64_t TimesPowerOfTwo(std::uint64_t Count, std::size_t Exponent) {
  if (Count == 0) {
    return 0;
  }
  if (Exponent >= 64 || Count > (Saturated >> Exponent)) {
    return Saturated;
  }
  return Count << Exponent;
}

// What a space or a cross comes to while the term is read: a constant, or a literal.
struct TValue {
  enum class TKind { False, True, Literal } Kind = TKind::False;
  TLiteral Literal = 0;

  static TValue Of(TLiteral L) { return {TKind::Literal, L}; }
  TValue Negated() const {
    switch (Kind) {
    case TKind::False:
      return {TKind::True, 0};
    case TKind::True:
      return {TKind::False, 0};
    case TKind::Literal:
      break;
    }
    return Of(Negation(Literal));
  }
};

// A space being read: the literals of its sub-terms, or marked as a whole once one of them is.
struct TOpenSpace {
  std::vector<TLiteral> Literals;
  bool Marked = false;
};

// The term as clauses over its own variables (0 .. Count-1) and one variable per distinct
// space of several sub-terms (from Count on).
class TClauseBuilder {
public:
  explicit TClauseBuilder(std::uint32_t TermVariables) : FTermVariables(TermVariables) {}

  std::vector<std::vector<TLiteral>> Clauses;
  bool Unsatisfiable = false;

  std::uint32_t VariableCount() const {
    return FTermVariables + static_cast<std::uint32_t>(FSpaces.size());
  }

  TValue ReadTerm(const std::string& Term, TCrosses Crosses, const TTermVariables& Variables) {
    std::vector<TOpenSpace> open(1);
    for (const char c : Term) {
      if (c == Crosses.Start) {
        open.emplace_back();
      } else if (c == Crosses.End) {
        const TValue cross = SpaceValue(open.back()).Negated();
        open.pop_back();
        Join(open.back(), cross);
      } else if (const int variable = Variables.OfByte[static_cast<unsigned char>(c)];
                 variable != TTermVariables::NoVariable) {
        Join(open.back(), TValue::Of(LiteralOf(static_cast<std::uint32_t>(variable), true)));
      }
    }
    return SpaceValue(open.front());
  }

  // Demands that Value holds, writing the clauses that say so and the definitions of every
  // space variable they use.
  void Demand(const TValue& Value) {
    if (Value.Kind == TValue::TKind::False) {
      Unsatisfiable = true;
    }
    if (Value.Kind != TValue::TKind::Literal) {
      return;
    }
    std::vector<TLiteral> open = {Value.Literal};
    while (!open.empty()) {
      const TLiteral literal = open.back();
      open.pop_back();
      if (!MarkOnce(FDemanded, literal)) {
        continue;
      }
      if (VariableOf(literal) < FTermVariables) {
        AddClause({literal});
      } else if ((literal & 1u) == 0) {
        // The space is marked: one of its sub-terms is.
        AddClause(Space(literal));
      } else {
        // The space is unmarked: every one of its sub-terms is.
        for (const TLiteral member : Space(literal)) {
          open.push_back(Negation(member));
        }
      }
    }
    WriteDefinitions();
  }

private:
  std::uint32_t FTermVariables;
  // The literals of each space variable's space, and the variable of each such space.
  std::vector<std::vector<TLiteral>> FSpaces;
  std::map<std::vector<TLiteral>, std::uint32_t> FSpaceVariables;
  std::vector<bool> FDemanded;
  std::vector<bool> FDefined;
  std::vector<std::uint32_t> FToDefine;

  static bool MarkOnce(std::vector<bool>& Marks, std::size_t Index) {
    if (Marks.size() <= Index) {
      Marks.resize(2 * Index + 2, false);
    }
    if (Marks[Index]) {
      return false;
    }
    Marks[Index] = true;
    return true;
  }

  const std::vector<TLiteral>& Space(TLiteral Literal) const {
    return FSpaces[VariableOf(Literal) - FTermVariables];
  }

  static void Join(TOpenSpace& Space, const TValue& Value) {
    if (Value.Kind == TValue::TKind::True) {
      Space.Marked = true;
    } else if (Value.Kind == TValue::TKind::Literal && !Space.Marked) {
      Space.Literals.push_back(Value.Literal);
    }
  }

  TValue SpaceValue(TOpenSpace& Space) {
    if (Space.Marked) {
      return {TValue::TKind::True, 0};
    }
    std::vector<TLiteral>& literals = Space.Literals;
    std::sort(literals.begin(), literals.end());
    literals.erase(std::unique(literals.begin(), literals.end()), literals.end());
    for (std::size_t i = 1; i < literals.size(); ++i) {
      if (literals[i] == Negation(literals[i - 1])) {
        return {TValue::TKind::True, 0};
      }
    }
    if (literals.empty()) {
      return {};
    }
    if (literals.size() == 1) {
      return TValue::Of(literals.front());
    }
    const auto [found, added] = FSpaceVariables.try_emplace(literals, VariableCount());
    if (added) {
      FSpaces.push_back(literals);
    }
    return TValue::Of(LiteralOf(found->second, true));
  }

  void AddClause(std::vector<TLiteral> Clause) {
    for (const TLiteral literal : Clause) {
      const std::uint32_t variable = VariableOf(literal);
      if (variable >= FTermVariables && MarkOnce(FDefined, variable)) {
        FToDefine.push_back(variable);
      }
    }
    Clauses.push_back(std::move(Clause));
  }

  // A space variable s of the space l1 ... lk: s or not l_i for each i, and not s or l1 ... lk.
  void WriteDefinitions() {
    while (!FToDefine.empty()) {
      const std::uint32_t variable = FToDefine.back();
      FToDefine.pop_back();
      const TLiteral marked = LiteralOf(variable, true);
      const std::vector<TLiteral> members = Space(marked);
      std::vector<TLiteral> some = {Negation(marked)};
      for (const TLiteral member : members) {
        AddClause({marked, Negation(member)});
        some.push_back(member);
      }
      AddClause(std::move(some));
    }
  }
};

// A part of the clauses left that shares no variable with the rest.
struct TComponent {
  std::vector<std::uint32_t> Variables;
  std::vector<std::uint32_t> Clauses;
};

struct TKeyHash {
  std::size_t operator()(const std::vector<std::uint32_t>& Key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint32_t word : Key) {
      h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return static_cast<std::size_t>(h);
  }
};

// Words of remembered component keys before the memory is started afresh, about 64 MB.
constexpr std::size_t MaxCacheWords = std::size_t{1} << 24;
constexpr std::uint32_t StopCheckInterval = 1u << 10;
constexpr std::int8_t Unassigned = -1;
// A clause of n open literals weighs 2^(MaxWeightShift - n) in the choice of a variable.
constexpr std::uint32_t MaxWeightShift = 20;

} // namespace

class TCountingSearch::TSearch {
public:
  TSearch(const std::string& Term, TCrosses Crosses, const TTermVariables& Variables,
          std::function<bool()> StopRequested)
      : FTermVariables(static_cast<std::uint32_t>(Variables.Count)),
        FStopRequested(std::move(StopRequested)) {
    TClauseBuilder builder(FTermVariables);
    const TValue value = builder.ReadTerm(Term, Crosses, Variables);
    builder.Demand(value);
    FUnsatisfiable = builder.Unsatisfiable;
    Prepare(builder.VariableCount(), builder.Clauses);
  }

  std::uint64_t Count() {
    if (FUnsatisfiable) {
      return 0;
    }
    return CountLeft();
  }

  std::vector<std::vector<int>> List(std::size_t Cap, bool TrueFirst) {
    std::vector<std::vector<int>> rows;
    const std::uint64_t count = Count();
    if (Cap > 0 && count > 0) {
      ListFrom(0, count, Cap, TrueFirst, rows);
    }
    return rows;
  }

private:
  std::uint32_t FTermVariables;
  std::function<bool()> FStopRequested;
  std::uint32_t FSteps = 0;
  bool FUnsatisfiable = false;

  std::vector<TLiteral> FLiterals;
  std::vector<std::uint32_t> FClauseStart;          // clause c: FLiterals[start[c], start[c + 1])
  std::vector<std::vector<std::uint32_t>> FWatches; // per literal, the clauses watching it
  std::vector<std::vector<std::uint32_t>> FClausesOfVariable;
  std::vector<std::int8_t> FValues;
  std::vector<TLiteral> FTrail;
  std::size_t FPropagated = 0;

  // Every variable of a clause and every term variable: what is left at the start.
  TComponent FWhole;
  std::vector<std::uint32_t> FClauseSeen;
  std::vector<std::uint32_t> FVariableSeen;
  std::vector<std::uint32_t> FClauseLeft;
  std::uint32_t FStamp = 0;
  std::vector<std::uint32_t> FScores;

  std::unordered_map<std::vector<std::uint32_t>, std::uint64_t, TKeyHash> FCache;
  std::size_t FCacheWords = 0;

  void Prepare(std::uint32_t VariableCount, const std::vector<std::vector<TLiteral>>& Clauses) {
    FValues.assign(VariableCount, Unassigned);
    FWatches.resize(2 * std::size_t{VariableCount});
    FClausesOfVariable.resize(VariableCount);
    FVariableSeen.assign(VariableCount, 0);
    FScores.assign(VariableCount, 0);
    std::vector<TLiteral> units;
    std::vector<bool> inClause(VariableCount, false);
    for (std::vector<TLiteral> clause : Clauses) {
      std::sort(clause.begin(), clause.end());
      clause.erase(std::unique(clause.begin(), clause.end()), clause.end());
      if (clause.size() == 1) {
        units.push_back(clause.front());
        continue;
      }
      const auto c = static_cast<std::uint32_t>(FClauseStart.size());
      FClauseStart.push_back(static_cast<std::uint32_t>(FLiterals.size()));
      FLiterals.insert(FLiterals.end(), clause.begin(), clause.end());
      FWatches[clause[0]].push_back(c);
      FWatches[clause[1]].push_back(c);
      for (const TLiteral literal : clause) {
        FClausesOfVariable[VariableOf(literal)].push_back(c);
        inClause[VariableOf(literal)] = true;
      }
      FWhole.Clauses.push_back(c);
    }
    FClauseSeen.assign(FClauseStart.size(), 0);
    FClauseLeft.assign(FClauseStart.size(), 0);
    FClauseStart.push_back(static_cast<std::uint32_t>(FLiterals.size()));
    for (std::uint32_t v = 0; v < VariableCount; ++v) {
      if (v < FTermVariables || inClause[v]) {
        FWhole.Variables.push_back(v);
      }
    }
    for (const TLiteral unit : units) {
      if (Value(unit) == 0) {
        FUnsatisfiable = true;
        return;
      }
      if (Value(unit) == Unassigned) {
        Assign(unit);
      }
    }
    if (!Propagate()) {
      FUnsatisfiable = true;
    }
  }

  // 1 true, 0 false, Unassigned.
  std::int8_t Value(TLiteral Literal) const {
    const std::int8_t value = FValues[VariableOf(Literal)];
    return value == Unassigned ? Unassigned : static_cast<std::int8_t>(value ^ (Literal & 1u));
  }

  void Assign(TLiteral Literal) {
    FValues[VariableOf(Literal)] = static_cast<std::int8_t>((Literal & 1u) ^ 1u);
    FTrail.push_back(Literal);
  }

  void Undo(std::size_t Level) {
    while (FTrail.size() > Level) {
      FValues[VariableOf(FTrail.back())] = Unassigned;
      FTrail.pop_back();
    }
    FPropagated = Level;
  }

  // Unit propagation over two watched literals, which stand first in every clause. False when
  // a clause has all its literals false.
  bool Propagate() {
    while (FPropagated < FTrail.size()) {
      const TLiteral falsified = Negation(FTrail[FPropagated++]);
      std::vector<std::uint32_t>& watching = FWatches[falsified];
      std::size_t kept = 0;
      for (std::size_t i = 0; i < watching.size(); ++i) {
        const std::uint32_t c = watching[i];
        TLiteral* literals = &FLiterals[FClauseStart[c]];
        const std::uint32_t size = FClauseStart[c + 1] - FClauseStart[c];
        if (literals[0] == falsified) {
          std::swap(literals[0], literals[1]);
        }
        if (Value(literals[0]) == 1) {
          watching[kept++] = c;
          continue;
        }
        bool moved = false;
        for (std::uint32_t k = 2; k < size; ++k) {
          if (Value(literals[k]) != 0) {
            std::swap(literals[1], literals[k]);
            FWatches[literals[1]].push_back(c);
            moved = true;
            break;
          }
        }
        if (moved) {
          continue;
        }
        watching[kept++] = c;
        if (Value(literals[0]) == 0) {
          for (++i; i < watching.size(); ++i) {
            watching[kept++] = watching[i];
          }
          watching.resize(kept);
          return false;
        }
        Assign(literals[0]);
      }
      watching.resize(kept);
    }
    return true;
  }

  bool Satisfied(std::uint32_t Clause) const {
    for (std::uint32_t k = FClauseStart[Clause]; k < FClauseStart[Clause + 1]; ++k) {
      if (Value(FLiterals[k]) == 1) {
        return true;
      }
    }
    return false;
  }

  void PollStop() {
    if (++FSteps % StopCheckInterval == 0 && FStopRequested && FStopRequested()) {
      throw TTransformStopped(TStopReason::Stopped, TransformStoppedText);
    }
  }

  // The components of what is left of Parent's clauses, smallest first.
  std::vector<TComponent> Split(const TComponent& Parent) {
    ++FStamp;
    for (const std::uint32_t c : Parent.Clauses) {
      if (!Satisfied(c)) {
        FClauseLeft[c] = FStamp;
      }
    }
    std::vector<TComponent> parts;
    std::vector<std::uint32_t> open;
    for (const std::uint32_t first : Parent.Clauses) {
      if (FClauseLeft[first] != FStamp || FClauseSeen[first] == FStamp) {
        continue;
      }
      TComponent& part = parts.emplace_back();
      FClauseSeen[first] = FStamp;
      open.push_back(first);
      while (!open.empty()) {
        const std::uint32_t c = open.back();
        open.pop_back();
        part.Clauses.push_back(c);
        for (std::uint32_t k = FClauseStart[c]; k < FClauseStart[c + 1]; ++k) {
          const std::uint32_t v = VariableOf(FLiterals[k]);
          if (FValues[v] != Unassigned || FVariableSeen[v] == FStamp) {
            continue;
          }
          FVariableSeen[v] = FStamp;
          part.Variables.push_back(v);
          for (const std::uint32_t next : FClausesOfVariable[v]) {
            if (FClauseLeft[next] == FStamp && FClauseSeen[next] != FStamp) {
              FClauseSeen[next] = FStamp;
              open.push_back(next);
            }
          }
        }
      }
      std::sort(part.Variables.begin(), part.Variables.end());
      std::sort(part.Clauses.begin(), part.Clauses.end());
    }
    std::sort(parts.begin(), parts.end(), [](const TComponent& A, const TComponent& B) {
      return A.Clauses.size() < B.Clauses.size();
    });
    return parts;
  }

  // The assignments of Parent's unassigned variables that satisfy what is left of its clauses.
  // A term variable in no clause left is free and doubles the count; a space variable always
  // stands in a clause left while it is unassigned, since its definition fixes it.
  std::uint64_t CountLeftOf(const TComponent& Parent) {
    const std::vector<TComponent> parts = Split(Parent);
    std::size_t free = 0;
    for (const std::uint32_t v : Parent.Variables) {
      free += v < FTermVariables && FValues[v] == Unassigned && FVariableSeen[v] != FStamp;
    }
    std::uint64_t count = TimesPowerOfTwo(1, free);
    for (const TComponent& part : parts) {
      const std::uint64_t partCount = CountComponent(part);
      if (partCount == 0) {
        return 0;
      }
      count = MultiplySaturated(count, partCount);
    }
    return count;
  }

  std::uint64_t CountLeft() { return CountLeftOf(FWhole); }

  // The variable to decide next: the term variable that stands in most clauses of the
  // component, a clause the more the fewer literals it has left (space variables only follow
  // once the term's are set). Short clauses first settles what a decision started: with a of
  // "a and A" decided, A comes next, instead of every first letter of 26 such pairs, whose
  // residues would all differ.
  std::uint32_t ChooseVariable(const TComponent& Component) {
    for (const std::uint32_t c : Component.Clauses) {
      std::uint32_t open = 0;
      for (std::uint32_t k = FClauseStart[c]; k < FClauseStart[c + 1]; ++k) {
        open += FValues[VariableOf(FLiterals[k])] == Unassigned;
      }
      const std::uint32_t weight = std::uint32_t{1}
                                   << (MaxWeightShift - std::min(open, MaxWeightShift));
      for (std::uint32_t k = FClauseStart[c]; k < FClauseStart[c + 1]; ++k) {
        const std::uint32_t v = VariableOf(FLiterals[k]);
        if (FValues[v] == Unassigned) {
          FScores[v] += weight;
        }
      }
    }
    std::uint32_t best = Component.Variables.front();
    bool bestIsTermVariable = false;
    for (const std::uint32_t v : Component.Variables) {
      const bool termVariable = v < FTermVariables;
      if ((termVariable && !bestIsTermVariable) ||
          (termVariable == bestIsTermVariable && FScores[v] > FScores[best])) {
        best = v;
        bestIsTermVariable = termVariable;
      }
    }
    for (const std::uint32_t v : Component.Variables) {
      FScores[v] = 0;
    }
    return best;
  }

  std::vector<std::uint32_t> KeyOf(const TComponent& Component) const {
    std::vector<std::uint32_t> key = Component.Variables;
    key.push_back(~std::uint32_t{0});
    key.insert(key.end(), Component.Clauses.begin(), Component.Clauses.end());
    return key;
  }

  std::uint64_t CountComponent(const TComponent& Component) {
    PollStop();
    std::vector<std::uint32_t> key = KeyOf(Component);
    if (const auto found = FCache.find(key); found != FCache.end()) {
      return found->second;
    }
    const std::uint32_t variable = ChooseVariable(Component);
    std::uint64_t count = 0;
    for (const bool value : {true, false}) {
      const std::size_t level = FTrail.size();
      Assign(LiteralOf(variable, value));
      if (Propagate()) {
        count = AddSaturated(count, CountLeftOf(Component));
      }
      Undo(level);
    }
    if (FCacheWords + key.size() > MaxCacheWords) {
      FCache.clear();
      FCacheWords = 0;
    }
    FCacheWords += key.size();
    FCache.emplace(std::move(key), count);
    return count;
  }

  bool ClausesLeft() const {
    return std::any_of(FWhole.Clauses.begin(), FWhole.Clauses.end(),
                       [this](std::uint32_t c) { return !Satisfied(c); });
  }

  std::vector<int> TrueTermVariables() const {
    std::vector<int> row;
    for (std::uint32_t v = 0; v < FTermVariables; ++v) {
      if (FValues[v] == 1) {
        row.push_back(static_cast<int>(v));
      }
    }
    return row;
  }

  // Every clause holds: the term variables still open are free, listed in counting order.
  void ListFree(std::size_t Cap, bool TrueFirst, std::vector<std::vector<int>>& Rows) {
    std::vector<int> open;
    for (std::uint32_t v = 0; v < FTermVariables; ++v) {
      if (FValues[v] == Unassigned) {
        open.push_back(static_cast<int>(v));
      }
    }
    const std::vector<int> fixed = TrueTermVariables();
    // Digit k of the running number is the value of open[k], the first open variable the
    // highest digit; counting down from all ones lists true first.
    const std::uint64_t combinations =
        open.size() >= 64 ? Saturated : std::uint64_t{1} << open.size();
    for (std::uint64_t n = 0; n < combinations && Rows.size() < Cap; ++n) {
      PollStop();
      const std::uint64_t digits = TrueFirst ? combinations - 1 - n : n;
      std::vector<int> row = fixed;
      for (std::size_t k = 0; k < open.size(); ++k) {
        // Beyond 64 open variables the highest digits stay where counting starts.
        const std::size_t digit = open.size() - 1 - k;
        if (digit >= 64 ? TrueFirst : ((digits >> digit) & 1u) != 0) {
          row.push_back(open[k]);
        }
      }
      std::sort(row.begin(), row.end());
      Rows.push_back(std::move(row));
    }
  }

  // What is left has Left solutions (Saturated: at least that many); lists them, deciding Next
  // and the term variables after it. The second branch has what the first leaves of Left, so
  // only the first one's count is asked.
  void ListFrom(std::uint32_t Next, std::uint64_t Left, std::size_t Cap, bool TrueFirst,
                std::vector<std::vector<int>>& Rows) {
    while (Next < FTermVariables && FValues[Next] != Unassigned) {
      ++Next;
    }
    if (Next == FTermVariables || !ClausesLeft()) {
      ListFree(Cap, TrueFirst, Rows);
      return;
    }
    std::uint64_t firstCount = 0;
    for (const bool value : {TrueFirst, !TrueFirst}) {
      const bool first = value == TrueFirst;
      if (!first && Left != Saturated && Left - firstCount == 0) {
        return;
      }
      const std::size_t level = FTrail.size();
      Assign(LiteralOf(Next, value));
      if (Propagate()) {
        const std::uint64_t count = first || Left == Saturated ? CountLeft() : Left - firstCount;
        if (first) {
          firstCount = count;
        }
        if (count > 0) {
          ListFrom(Next + 1, count, Cap, TrueFirst, Rows);
        }
      }
      Undo(level);
      if (Rows.size() >= Cap) {
        return;
      }
    }
  }
};

TCountingSearch::TCountingSearch(const std::string& Term, TCrosses Crosses,
                                 const TTermVariables& Variables,
                                 std::function<bool()> StopRequested)
    : FSearch(std::make_unique<TSearch>(Term, Crosses, Variables, std::move(StopRequested))) {}

TCountingSearch::~TCountingSearch() = default;

std::uint64_t TCountingSearch::Count() {
  return FSearch->Count();
}

std::vector<std::vector<int>> TCountingSearch::List(std::size_t Cap, bool TrueFirst) {
  return FSearch->List(Cap, TrueFirst);
}
