#pragma once
// Inside the engine: rules prepared once for a whole transformation, and the work meter that
// bounds its time. The public face is U_Term.h.
#include "engine/RuleMatch.h"
#include "engine/U_Term.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// One character for both ends of a cross opens and closes at once, so it reads like a variable,
// as in C5.
inline bool IsOpening(char C, TCrosses Crosses) {
  return C == Crosses.Start && C != Crosses.End;
}
inline bool IsClosing(char C, TCrosses Crosses) {
  return C == Crosses.End && C != Crosses.Start;
}
inline bool IsCross(char C, TCrosses Crosses) {
  return C == Crosses.Start || C == Crosses.End;
}

// Counts the characters a transformation reads and writes (C5's passes, the rule scans, the
// texts they build) and ends it with a German error once the limit is passed. Cycles alone do
// not bound time: a cycle costs as much as the term is long, and a term may grow every cycle.
class TWorkMeter {
public:
  explicit TWorkMeter(std::uint64_t Limit) : FLimit(Limit) {}

  // Characters read one by one: sorted, compared, looked up.
  void Add(std::uint64_t Characters) { FUsed += Characters; }
  // Characters copied or compared in bulk, which costs a small part of reading them one by one.
  void AddCopied(std::uint64_t Characters) { FUsed += Characters / CopiedPerRead; }
  // Throws the work limit error once more than the limit was counted.
  void Check() const;

private:
  static constexpr std::uint64_t CopiedPerRead = 64;

  std::uint64_t FLimit;
  std::uint64_t FUsed = 0;
};

// A rule made ready for matching in the engine's cross characters: the prefix, a fresh
// decomposition into parts and variables that every attempt starts from, and for each character of
// the replacement the variable it names (-1 for a cross character).
struct TPreparedRule {
  std::string Name;
  std::string Prefix;
  std::vector<TPatternPart> Parts;
  std::vector<TVariable> Variables;
  std::string Replacement;
  std::vector<int> ReplacementVariables;
  bool ReplacementLonger = false;
  // The texts every match holds literally (the prefix and each part's follow text): a term
  // without one of them cannot match, whatever else it holds.
  std::vector<std::string> Literals;
  // Whether a scan may pass over the crosses in which the rule was found to match nowhere: an
  // attempt that starts inside a cross reads nothing beyond the cross's closing character (the
  // pattern never closes more crosses than it opened before it reads on), so whether the rule
  // matches anywhere inside a cross depends on the cross's text alone. A pattern of cross
  // characters alone is found by a plain search, quicker than any memo.
  bool SkipsCleanCrosses = false;
  // Whether the rule can be applied over the tree of crosses of a term (RuleFitsTree).
  bool FitsTree = false;
  // For a rule that leaves its values where they stand, the cross characters that the replacement
  // puts before, between and after them; empty for any other rule. Such a rule has parts of one
  // letter each, every letter its own, and a replacement that names them once each in pattern
  // order, with cross characters that take less room than the pattern's around each value. A match
  // then changes only those few characters, however long the values are.
  std::vector<std::string> InPlaceTexts;
};

// The crosses in which a rule was found to match nowhere inside, by a key of the cross and by rule.
// Between two cycles a rule changes a few of the many branches of a puzzle; a scan passes over the
// crosses it has seen before instead of trying every position in them again. Only the crosses met
// in the last cycle are kept. TKey is what the map holds, THash its hash, which may look up other
// types than TKey (is_transparent).
template <class TKey, class THash = std::hash<TKey>> class TCleanCrossMemo {
public:
  // Rules from this index on are not remembered.
  static constexpr std::size_t MaxRules = 64;

  // Starts a cycle on a new term.
  void StartCycle() {
    std::swap(FPrevious, FCurrent);
    FCurrent.clear();
  }

  // Whether Rule was found to match nowhere inside Cross.
  template <class TLookup> bool Contains(const TLookup& Cross, std::size_t Rule) {
    const std::uint64_t bit = std::uint64_t{1} << Rule;
    const auto current = FCurrent.find(Cross);
    if (current != FCurrent.end())
      return (current->second & bit) != 0;
    const auto previous = FPrevious.find(Cross);
    if (previous == FPrevious.end())
      return false;
    // Met again in this cycle: what is known of it is kept for the next one.
    return (FCurrent.insert(FPrevious.extract(previous)).position->second & bit) != 0;
  }

  template <class TLookup> void Insert(const TLookup& Cross, std::size_t Rule) {
    const std::uint64_t bit = std::uint64_t{1} << Rule;
    const auto found = FCurrent.find(Cross);
    if (found != FCurrent.end())
      found->second |= bit;
    else
      FCurrent.emplace(TKey(Cross), bit);
  }

  // The keys changed, each from the first of a pair to the second; a cross without a pair is gone.
  void Follow(std::span<const std::pair<TKey, TKey>> Moved) {
    for (TMasks* masks : {&FCurrent, &FPrevious}) {
      TMasks moved;
      for (const auto& [from, to] : Moved) {
        const auto found = masks->find(from);
        if (found != masks->end())
          moved.emplace(to, found->second);
      }
      masks->swap(moved);
    }
  }

private:
  using TMasks = std::unordered_map<TKey, std::uint64_t, THash, std::equal_to<>>;

  // The crosses of this cycle and of the last.
  TMasks FCurrent;
  TMasks FPrevious;
};

struct TTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view Text) const {
    return std::hash<std::string_view>()(Text);
  }
};

// The crosses of the outermost space in which a rule was found to match nowhere inside (its
// opening character aside, which stands in the outermost space), by text: the memo holds about two
// copies of the term.
using TCleanCrosses = TCleanCrossMemo<std::string, TTextHash>;

// The rules of a rule set in file order, each ready for matching. A rule is empty when it can
// never apply: its replacement names a letter that is no variable of its pattern. A rule whose
// name an earlier rule already has stands for that earlier rule, since rules are applied by name.
struct TPreparedRuleSet {
  TCrosses Crosses;
  std::vector<std::optional<TPreparedRule>> Rules;
};

// The prefix, parts and variables of Pattern, added to Rule's, which has none yet.
void DecomposePattern(const std::string& Pattern, TCrosses Crosses, TPreparedRule& Rule);
// Text, written in the rule set's cross characters, in the engine's Crosses.
std::string TranslateCrosses(const std::string& Text, const TPatterns& Patterns, TCrosses Crosses);

// Rule, written in Patterns' cross characters, ready for matching in Crosses. Empty when the
// replacement names a letter that is no variable of the pattern: then every match fails, so the
// rule can never apply.
std::optional<TPreparedRule> PrepareRule(const TPattern& Rule, const TPatterns& Patterns,
                                         TCrosses Crosses);
TPreparedRuleSet PrepareRuleSet(const TPatterns& Patterns, TCrosses Crosses);

// The distinct runs of cross characters in a term, each as long as it stands. The texts every
// match of a rule holds literally (the prefix and the follow texts) are made of cross characters,
// so each lies within one of these runs, or the rule cannot match. A term has few distinct runs,
// and all the rules tried on one term ask the same runs instead of searching the term each. The
// runs are views into the term, which must stay as it is while they are asked.
class TCrossRuns {
public:
  TCrossRuns(std::string_view Term, TCrosses Crosses);
  // False when Rule cannot match the term: one of its literal texts lies in no run.
  bool MayMatch(const TPreparedRule& Rule) const;

private:
  static constexpr std::size_t LongRun = 64;
  // A run this short is told apart from the others by its length and which of its characters
  // close, so a table of one bit per possible run finds the repeats without hashing any text.
  static constexpr std::size_t CodedRun = 12;

  std::vector<std::string_view> FRuns;
};

// For every position of a text, which space a search starting there runs through: the position
// of the closing cross character that ends it, or, for a space that runs to the end of the text
// (the top level, or inside a cross that is never closed), the text's length plus the number of
// unclosed crosses from there on, so that each such space has an id of its own. Each id depends
// only on the text after its position.
class TSpaceIndex {
public:
  bool Empty() const { return FLength == 0; }
  // Gives the blocks back as well: an index is built for one term, and one kept idle would sit
  // beside C5's memo through the next pass.
  void Clear();

  // Indexes Text from From on.
  void Build(std::string_view Text, std::size_t From, TCrosses Crosses, TWorkMeter& Work);
  // Indexes the positions From to To again after their text changed; the positions from To on
  // keep their ids, since the text after them did not change.
  void Update(std::string_view Text, std::size_t From, std::size_t To, TCrosses Crosses,
              TWorkMeter& Work);
  // Takes the positions From to From + Count out of the index after their text was taken out: the
  // positions after them move up with their ids. An id before From that pointed past them is left
  // as it was; the caller sets again what it reads there.
  void Erase(std::size_t From, std::size_t Count, TWorkMeter& Work);
  // Gives one position a new id, for a caller that moved text and knows the space it now stands
  // in.
  void Reassign(std::size_t Position, std::size_t Id);
  // What Erase costs beyond moving the positions after the erased ones.
  std::size_t FarCount() const { return FFar.size(); }

  std::size_t Id(std::size_t Position) const {
    if (!FWide.empty())
      return FWide[Position];
    const std::uint16_t distance = FNarrow[Position];
    return distance != Far ? Position + distance : FFar.at(static_cast<std::uint32_t>(Position));
  }

private:
  // Ids up to twice the text's length must fit.
  static constexpr std::size_t MaxLength = std::size_t{1} << 31;
  static constexpr std::uint16_t Far = 0xFFFF;

  // Inline: it is the step of every index update.
  inline void Set(std::size_t Position, std::size_t Id);
  void Widen();

  // An id is never before its position, and the space around most positions ends soon after
  // them: the index keeps the distance in 16 bits, and the few ids farther away (the outermost
  // space of a long term) by position. A term where they are not few (a deep chain of crosses)
  // is indexed with 32 bits per position instead.
  std::size_t FLength = 0;
  std::vector<std::uint16_t> FNarrow;
  std::unordered_map<std::uint32_t, std::uint32_t> FFar;
  std::vector<std::uint32_t> FWide;
};

// What the rule scans over the text of one transformation keep from one scan to the next. The
// driver tries a rule on the text when the tree of crosses cannot say the term (a closing
// character outside every cross) or the rule does not fit the tree (RuleFitsTree).
struct TScanMemo {
  TCleanCrosses Clean;
  // The space index of the term the rules of a cycle are tried on: a rule that does not apply
  // leaves the term as it was, so the next rule's scan reads the index instead of building it.
  TSpaceIndex Spaces;

  // Starts a cycle on a new term.
  void StartCycle();
};

// Ends a rule's scan before its replacement number Count + 1, which would make the term NewLength
// characters long, when that passes a limit.
void CheckReplacementLimits(const TPreparedRule& Rule, int Count, std::size_t NewLength,
                            const TTransformOptions& Options);

// Applies Rule wherever it matches Term, as ApplyRule does (a rule the term's cross runs rule out
// is best not scanned at all); Work counts what the scan reads and
// writes. Canonical tells that C5 left Term unchanged, so that its spaces are in C5's order,
// which spares work where the rule takes a bound value's sub-terms out of a part.
// Memo, when given, is what the scans of this transformation keep, and RuleIndex the rule's place
// in its rule set.
int ApplyPreparedRule(std::string& Term, const TPreparedRule& Rule, TCrosses Crosses,
                      bool Canonical, const TTransformOptions& Options, TWorkMeter& Work,
                      TScanMemo* Memo = nullptr, std::size_t RuleIndex = 0);
