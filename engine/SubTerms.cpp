// The top-level sub-terms of a space, cut the way C5 reads it, and what binding a letter does
// with them: take a value's sub-terms out of a part's text, or keep those two texts share.
#include "engine/SubTerms.h"
#include "engine/RuleScan.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Calls Visit for every top-level sub-term of Text, cut the way C5 reads a space, as long as Visit
// returns true.
template <typename TVisit>
void ForEachSubTerm(std::string_view Text, TCrosses Crosses, TVisit Visit) {
  long level = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (IsOpening(Text[i], Crosses)) {
      ++level;
    } else if (IsClosing(Text[i], Crosses)) {
      --level;
    }
    if (level == 0) {
      if (!Visit(Text.substr(start, i + 1 - start))) {
        return;
      }
      start = i + 1;
    }
  }
  // An unfinished cross at the end stays one sub-term, so that no text gets lost.
  if (start < Text.size()) {
    Visit(Text.substr(start));
  }
}

// The top-level sub-terms of Text, cut the way C5 reads a space.
std::vector<std::string_view> SubTermsOf(std::string_view Text, TCrosses Crosses) {
  std::vector<std::string_view> terms;
  ForEachSubTerm(Text, Crosses, [&terms](std::string_view SubTerm) {
    terms.push_back(SubTerm);
    return true;
  });
  return terms;
}

// A set of sub-term texts. The spaces a rule binds hold a handful of sub-terms as a rule, where
// looking through them costs less than building a hash set; a long space gets one.
class TSubTermSet {
public:
  TSubTermSet() = default;
  explicit TSubTermSet(const std::vector<std::string_view>& Terms) {
    for (const std::string_view term : Terms) {
      Insert(term);
    }
  }

  bool Contains(std::string_view Term) const {
    if (FHashed) {
      return FHashed->contains(Term);
    }
    return std::find(FTerms.begin(), FTerms.end(), Term) != FTerms.end();
  }

  // Adds Term; false when it was there already.
  bool Insert(std::string_view Term) {
    if (FHashed) {
      return FHashed->insert(Term).second;
    }
    if (Contains(Term)) {
      return false;
    }
    FTerms.push_back(Term);
    if (FTerms.size() > LinearSearchLimit) {
      FHashed.emplace(FTerms.begin(), FTerms.end());
    }
    return true;
  }

private:
  static constexpr std::size_t LinearSearchLimit = 16;

  std::vector<std::string_view> FTerms;
  std::optional<std::unordered_set<std::string_view>> FHashed;
};

bool IsOneSubTerm(std::string_view Text, TCrosses Crosses) {
  int count = 0;
  ForEachSubTerm(Text, Crosses, [&count](std::string_view) { return ++count < 2; });
  return count == 1;
}

// SubtractSubTerms for a Value of one sub-term, the usual value of a letter: a letter or one
// cross. It needs no set of sub-terms at all.
bool SubtractOneSubTerm(std::string_view Value, std::string_view Text, TCrosses Crosses,
                        bool StopAtMissing, std::string& Rest) {
  bool found = false;
  ForEachSubTerm(Text, Crosses, [&](std::string_view SubTerm) {
    found = SubTerm == Value;
    return !found;
  });
  if (!found && StopAtMissing) {
    return false;
  }
  std::string rest;
  ForEachSubTerm(Text, Crosses, [&](std::string_view SubTerm) {
    if (SubTerm != Value) {
      rest += SubTerm;
    }
    return true;
  });
  Rest = std::move(rest);
  return found;
}

} // namespace

bool SubtractSubTerms(std::string_view Value, std::string_view Text, TCrosses Crosses,
                      bool StopAtMissing, std::string& Rest) {
  if (StopAtMissing && Value.size() > Text.size()) {
    return false;
  }
  if (IsOneSubTerm(Value, Crosses)) {
    return SubtractOneSubTerm(Value, Text, Crosses, StopAtMissing, Rest);
  }
  const std::vector<std::string_view> textTerms = SubTermsOf(Text, Crosses);
  const TSubTermSet inText(textTerms);
  TSubTermSet inValue;
  bool allFound = true;
  ForEachSubTerm(Value, Crosses, [&](std::string_view SubTerm) {
    const bool firstCopy = inValue.Insert(SubTerm);
    allFound = allFound && firstCopy && inText.Contains(SubTerm);
    return allFound || !StopAtMissing;
  });
  if (!allFound && StopAtMissing) {
    return false;
  }
  std::string rest;
  for (const std::string_view subTerm : textTerms) {
    if (!inValue.Contains(subTerm)) {
      rest += subTerm;
    }
  }
  Rest = std::move(rest);
  return allFound;
}

namespace {

// The top-level sub-terms of a text one after the other, cut as ForEachSubTerm cuts them, each
// with its depth as C5 measures it.
class TSubTermCursor {
public:
  struct TSubTerm {
    std::string_view Text;
    int Depth = 0;
  };

  TSubTermCursor(std::string_view Text, TCrosses Crosses) : FText(Text), FCrosses(Crosses) {}

  // How far the cursor has read.
  std::size_t Position() const { return FPosition; }

  std::optional<TSubTerm> Next() {
    if (FPosition == FText.size()) {
      return std::nullopt;
    }
    const std::size_t start = FPosition;
    const bool cross = IsOpening(FText[start], FCrosses);
    long level = 0;
    long deepest = 0;
    while (FPosition < FText.size()) {
      const char c = FText[FPosition++];
      if (IsOpening(c, FCrosses)) {
        deepest = std::max(deepest, ++level);
      } else if (IsClosing(c, FCrosses)) {
        --level;
      }
      if (level == 0) {
        break;
      }
    }
    return TSubTerm{FText.substr(start, FPosition - start), cross ? static_cast<int>(deepest) : 0};
  }

private:
  std::string_view FText;
  TCrosses FCrosses;
  std::size_t FPosition = 0;
};

// Negative when A comes first in C5's order of a space: deeper first, then byte-wise ascending.
int CanonicalOrder(const TSubTermCursor::TSubTerm& A, const TSubTermCursor::TSubTerm& B) {
  if (A.Depth != B.Depth) {
    return A.Depth > B.Depth ? -1 : 1;
  }
  return A.Text.compare(B.Text);
}

} // namespace

TOrderedSubtraction SubtractFromOrdered(std::string_view Value, std::string_view Text,
                                        TCrosses Crosses, std::string& Rest, std::size_t& Read) {
  TSubTermCursor values(Value, Crosses);
  TSubTermCursor texts(Text, Crosses);
  const auto result = [&](TOrderedSubtraction Result) {
    Read = values.Position() + texts.Position();
    return Result;
  };
  std::optional<TSubTermCursor::TSubTerm> previous;
  std::optional<TSubTermCursor::TSubTerm> text = texts.Next();
  std::string rest;
  for (auto value = values.Next(); value; value = values.Next()) {
    if (previous && CanonicalOrder(*previous, *value) >= 0) {
      return result(TOrderedSubtraction::ValueUnordered);
    }
    int order = 1;
    while (text && (order = CanonicalOrder(*text, *value)) < 0) {
      rest += text->Text;
      text = texts.Next();
    }
    if (!text || order > 0) {
      return result(TOrderedSubtraction::Missing);
    }
    text = texts.Next();
    previous = value;
  }
  for (; text; text = texts.Next()) {
    rest += text->Text;
  }
  Rest = std::move(rest);
  return result(TOrderedSubtraction::AllFound);
}

std::string IntersectTerms(std::string_view A, std::string_view B, TCrosses Crosses) {
  const std::vector<std::string_view> termsOfA = SubTermsOf(A, Crosses);
  const TSubTermSet inA(termsOfA);
  std::string common;
  ForEachSubTerm(B, Crosses, [&](std::string_view SubTerm) {
    if (inA.Contains(SubTerm)) {
      common += SubTerm;
    }
    return true;
  });
  return common;
}

void SubtractTerms(const std::string& Value, const std::string& Text, TCrosses Crosses,
                   bool& AllFound, std::string& Rest) {
  AllFound = SubtractSubTerms(Value, Text, Crosses, false, Rest);
}
