#pragma once
// Inside the engine: how an attempt to match a pattern binds its letters once the texts of its
// parts are known. The rule scans read those texts from the term's text or from its tree of
// crosses; the binding is the same for both, and TTexts says what a text is there:
//
//   TView, TValue          a part's text where it stands, and one held by the attempt; a TValue
//                          converts to a TView
//   Bind(Value, Bound, T)  binds a free letter to T, or tells whether its value equals T
//   Subtract(V, Part, T, Rest)  takes V's sub-terms out of part Part's text T into Rest; false
//                          when one of them is missing
//   Intersect(Value, T)    keeps of Value the sub-terms that T holds as well, in T's order
//
// A pass settles each part whose free letters are down to one (bound to what is left of the
// part's text) or none; a part with several letters first gives up the sub-terms of its bound
// letters. When a pass settles nothing, the letters that several parts share are bound to what
// those parts have in common; when there are none (free letters sharing one part and nothing
// else), nothing could ever change again, so the attempt fails instead of trying for ever.
#include "engine/RuleScan.h"
#include "engine/SubTerms.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class TTexts> class TPatternSettling {
public:
  using TView = typename TTexts::TView;
  using TValue = typename TTexts::TValue;

  explicit TPatternSettling(const TPreparedRule& Rule)
      : FRule(Rule), FParts(Rule.Parts.size()), FLetters(Rule.Variables.size()) {}

  // Puts every letter back to free and every part to its fresh letters, in place, so that an
  // attempt does not allocate.
  void Start() {
    for (std::size_t k = 0; k < FParts.size(); ++k) {
      FParts[k].Letters.assign(FRule.Parts[k].Letters);
      FParts[k].VariableIndex.assign(FRule.Parts[k].VariableIndex.begin(),
                                     FRule.Parts[k].VariableIndex.end());
    }
    for (TLetter& letter : FLetters) {
      letter.Value = TValue();
      letter.Bound = false;
    }
  }

  // Binds variable Variable to Value before the parts are settled, as a caller that knows it
  // asks.
  void Preset(std::size_t Variable, TValue Value) {
    FLetters[Variable].Value = std::move(Value);
    FLetters[Variable].Bound = true;
  }

  // Binds the letters to the parts' texts Texts (one per part, in pattern order), which stay
  // where they are while this runs; false when they cannot be bound.
  bool Settle(TTexts& Texts, std::span<const TView> PartTexts) {
    FTexts.assign(PartTexts.begin(), PartTexts.end());
    FOpenParts.clear();
    for (std::size_t k = 0; k < FParts.size(); ++k)
      FOpenParts.push_back(k);
    while (!FOpenParts.empty()) {
      const std::size_t openBefore = FOpenParts.size();
      FStillOpen.clear();
      for (const std::size_t k : FOpenParts) {
        bool settled = false;
        if (!SettlePart(Texts, k, settled))
          return false;
        if (!settled)
          FStillOpen.push_back(k);
      }
      std::swap(FOpenParts, FStillOpen);
      if (FOpenParts.size() == openBefore && !BindSharedVariables(Texts))
        return false;
    }
    return true;
  }

  const TValue& Value(std::size_t Variable) const { return FLetters[Variable].Value; }
  bool Bound(std::size_t Variable) const { return FLetters[Variable].Bound; }

private:
  struct TPart {
    std::string Letters;
    std::vector<int> VariableIndex;
    // What is left of the part's text once bound letters took their sub-terms out.
    TValue Left;
  };
  struct TLetter {
    TValue Value;
    bool Bound = false;
  };

  bool SettlePart(TTexts& Texts, std::size_t K, bool& Settled) {
    TPart& part = FParts[K];
    if (part.Letters.size() >= 2 && !TakeOutBoundLetters(Texts, K))
      return false;
    if (part.Letters.size() == 1) {
      Settled = true;
      TLetter& letter = FLetters[static_cast<std::size_t>(part.VariableIndex.front())];
      return Texts.Bind(letter.Value, letter.Bound, FTexts[K]);
    }
    Settled = part.Letters.empty();
    return true;
  }

  // Every bound letter of the part claims its sub-terms from the part's text; the free letters
  // stay to share the rest. They are moved to the front of the part's lists, which keeps their
  // room for the next attempt.
  bool TakeOutBoundLetters(TTexts& Texts, std::size_t K) {
    TPart& part = FParts[K];
    std::size_t freeCount = 0;
    for (std::size_t k = 0; k < part.Letters.size(); ++k) {
      const TLetter& letter = FLetters[static_cast<std::size_t>(part.VariableIndex[k])];
      if (!letter.Bound) {
        part.Letters[freeCount] = part.Letters[k];
        part.VariableIndex[freeCount] = part.VariableIndex[k];
        ++freeCount;
        continue;
      }
      // An empty value claims nothing. Skipping it spares reading the whole part's text, which at
      // every opening of a deep term would cost time in proportion to the term's length.
      if (letter.Value.empty())
        continue;
      if (!Texts.Subtract(letter.Value, K, FTexts[K], FRest))
        return false;
      std::swap(part.Left, FRest);
      FTexts[K] = part.Left;
    }
    part.Letters.resize(freeCount);
    part.VariableIndex.resize(freeCount);
    return !part.Letters.empty() || FTexts[K].empty();
  }

  bool BindSharedVariables(TTexts& Texts) {
    bool boundAny = false;
    for (std::size_t v = 0; v < FLetters.size(); ++v) {
      TLetter& letter = FLetters[v];
      const std::vector<int>& occurrences = FRule.Variables[v].Occurrences;
      if (letter.Bound || occurrences.size() < 2)
        continue;
      const TView first = FTexts[static_cast<std::size_t>(occurrences.front())];
      letter.Value = TValue(first.begin(), first.end());
      for (std::size_t k = 1; k < occurrences.size() && !letter.Value.empty(); ++k) {
        // A letter repeated within one part names that part again, and the value holds only that
        // part's sub-terms already: intersecting once more would change nothing, but with a
        // letter written many times it would cost a set of sub-terms for every copy.
        if (occurrences[k] == occurrences[k - 1])
          continue;
        Texts.Intersect(letter.Value, FTexts[static_cast<std::size_t>(occurrences[k])]);
      }
      letter.Bound = true;
      boundAny = true;
    }
    return boundAny;
  }

  const TPreparedRule& FRule;
  std::vector<TPart> FParts;
  std::vector<TLetter> FLetters;
  std::vector<TView> FTexts;
  std::vector<std::size_t> FOpenParts;
  std::vector<std::size_t> FStillOpen;
  TValue FRest;
};

// A part's text in the term's text, for the binding of a pattern's letters: a view into the term,
// or a text held by the attempt once bound letters took their sub-terms out.
class TTextTexts {
public:
  using TView = std::string_view;
  using TValue = std::string;

  // PartInOrder tells for each part whether its text is a run of sub-terms of a space in C5's
  // order: it lies in text that C5 left unchanged. Taking sub-terms out keeps the order of the
  // rest.
  TTextTexts(TCrosses Crosses, TWorkMeter& Work, const std::vector<bool>& PartInOrder)
      : FCrosses(Crosses), FWork(Work), FPartInOrder(PartInOrder) {}

  bool Bind(std::string& Value, bool& Bound, std::string_view Text) {
    FWork.AddCopied(Text.size());
    if (Bound)
      return Value == Text;
    Value = Text;
    Bound = true;
    return true;
  }

  bool Subtract(const std::string& Value, std::size_t Part, std::string_view Text,
                std::string& Rest) {
    if (Value.size() > Text.size()) {
      return false;
    }
    if (FPartInOrder[Part]) {
      std::size_t read = 0;
      const TOrderedSubtraction result = SubtractFromOrdered(Value, Text, FCrosses, Rest, read);
      FWork.Add(read);
      if (result != TOrderedSubtraction::ValueUnordered) {
        return result == TOrderedSubtraction::AllFound;
      }
    }
    FWork.Add(Value.size() + Text.size());
    return SubtractSubTerms(Value, Text, FCrosses, true, Rest);
  }

  void Intersect(std::string& Value, std::string_view Other) {
    FWork.Add(Value.size() + Other.size());
    Value = IntersectTerms(Value, Other, FCrosses);
  }

private:
  TCrosses FCrosses;
  TWorkMeter& FWork;
  const std::vector<bool>& FPartInOrder;
};
