#pragma once
// A rule applied once, at a place the caller picks. The driver applies a rule wherever it matches;
// a derivation goes one step at a time, at one place, and may read a rule backward: its
// replacement as the pattern, its pattern as what is put in. Read backward, a rule may name
// letters the match cannot bind (`[[a]a]` from nothing); the caller gives their sub-terms.
#include "engine/U_Term.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

enum class TRuleDirection { Forward, Backward };

struct TLetterValue {
  char Letter = 0;
  std::string Value;
  bool operator==(const TLetterValue&) const = default;
};

// Where a rule matches a term and what its letters bind there.
struct TRulePlace {
  // The matched text: from Position on, Length characters. A pattern without letters or crosses
  // matches the empty text, at every place of every space, empty ones too.
  std::size_t Position = 0;
  std::size_t Length = 0;
  TRuleDirection Direction = TRuleDirection::Forward;
  // The letters the match bound, in the order they first appear in the side read as pattern.
  std::vector<TLetterValue> Bound;
  // The letters of the side put in that the match leaves unbound, in the order they appear there.
  std::string Unbound;
};

// A rule of a rule set read one way, ready to be listed at its places and applied at one of them:
// a caller that tries a rule on many forms reads it once. The calls below read it for one use.
class TRuleReading {
public:
  // Throws a German error when the rule set has no rule named RuleName.
  TRuleReading(const std::string& RuleName, const TPatterns& Patterns, TCrosses Crosses,
               TRuleDirection Direction);

  const std::string& Name() const { return FName; }
  // As FindRulePlaces, for the places from First to Last only: a caller who knows where a step
  // changed the term need not try the rest.
  std::vector<TRulePlace> Places(const std::string& Term, std::size_t First = 0,
                                 std::size_t Last = std::string::npos) const;
  // As ApplyRuleAt; Place must have been found in this direction.
  std::string ApplyAt(const std::string& Term, const TRulePlace& Place,
                      const std::vector<TLetterValue>& NewLetters = {}) const;
  // As FindNewLetters.
  bool NewLettersFor(const std::string& Term, const TRulePlace& Place, const std::string& Result,
                     std::vector<TLetterValue>& NewLetters) const;

private:
  struct TSides;
  std::string FName;
  TRuleDirection FDirection;
  TCrosses FCrosses;
  std::shared_ptr<const TSides> FSides;
};

// Every place, from left to right, where the rule named RuleName matches Term read in Direction,
// with the term's end as a place of its own. A place where the rule would put back exactly the
// matched text is left out, as the driver does not count it either. Throws a German error when
// the rule set has no rule of that name.
std::vector<TRulePlace> FindRulePlaces(const std::string& Term, TCrosses Crosses,
                                       const std::string& RuleName, const TPatterns& Patterns,
                                       TRuleDirection Direction);

// Term with the rule applied at Place (found on this very term) once: the matched text replaced
// by the other side with its letters filled in, the unbound ones from NewLetters. Throws a German
// error when the rule does not match there or NewLetters lacks one of the unbound letters.
std::string ApplyRuleAt(const std::string& Term, TCrosses Crosses, const std::string& RuleName,
                        const TPatterns& Patterns, const TRulePlace& Place,
                        const std::vector<TLetterValue>& NewLetters = {});

// The values of Place's unbound letters under which applying the rule there gives Result, when
// there are any: what a step written down by hand put in for them. False when no values do.
bool FindNewLetters(const std::string& Term, TCrosses Crosses, const std::string& RuleName,
                    const TPatterns& Patterns, const TRulePlace& Place, const std::string& Result,
                    std::vector<TLetterValue>& NewLetters);
