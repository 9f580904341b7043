// The canonical ordering step: the table of cases, unbalanced and arbitrary input, very deep and
// very long terms, and agreement with a plain model of the step on random terms.
#include "config/U_Utils.h"
#include "engine/U_Term.h"
#include "tests/support/RandomTerms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct TC5Result {
  std::string Term;
  int Changes = 0;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;

  bool operator==(const TC5Result&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TC5Result& Result) {
  return Out << "{\"" << Result.Term << "\", changes " << Result.Changes << ", depth "
             << Result.MaxDepth << ", count " << Result.CountAtMaxDepth << "}";
}

TC5Result RunC5(std::string Term, TCrosses Crosses = {}) {
  TC5Result result;
  result.Changes = ApplyC5(Term, Crosses, result.MaxDepth, result.CountAtMaxDepth);
  result.Term = std::move(Term);
  return result;
}

// ---------------------------------------------------------------------------------------------
// A model of the step written the plain way, with a recursive call per cross and a list kept
// sorted by insertion. Slow, but obviously what the step is meant to do.

bool ModelTermLess(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  });
}

int ModelC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  int changes = 0;
  std::vector<TTermInfo> list;
  std::string chunk;
  int level = 0;
  for (char c : Term) {
    if (c == Crosses.Start)
      ++level;
    chunk += c;
    if (c == Crosses.End)
      --level;
    if (level != 0)
      continue;
    int depth = 0;
    if (chunk.front() == Crosses.Start) {
      std::string inside = chunk.substr(1, chunk.size() - 2);
      int innerMax = 0;
      int innerCount = 0;
      changes += ModelC5(inside, Crosses, innerMax, innerCount);
      chunk = Crosses.Start + inside + Crosses.End;
      depth = innerMax + 1;
    }
    const auto at = std::find_if(list.begin(), list.end(), [&](const TTermInfo& entry) {
      return entry.Depth < depth || (entry.Depth == depth && !ModelTermLess(entry.Term, chunk));
    });
    if (at != list.end() && at->Depth == depth && at->Term == chunk) {
      ++changes;
    } else {
      if (at != list.end())
        ++changes;
      list.insert(at, TTermInfo{chunk, depth});
    }
    chunk.clear();
  }
  Term.clear();
  if (list.empty())
    return changes;
  MaxDepth = list.front().Depth;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string text = list[i].Term;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (list[j].Depth < list[i].Depth)
        text = ReplaceText(text, list[j].Term, "");
    }
    if (text.size() < list[i].Term.size())
      ++changes;
    Term += text;
    if (list[i].Depth == MaxDepth)
      ++CountAtMaxDepth;
  }
  return changes;
}

TC5Result RunModel(std::string Term, TCrosses Crosses) {
  TC5Result result;
  result.Changes = ModelC5(Term, Crosses, result.MaxDepth, result.CountAtMaxDepth);
  result.Term = std::move(Term);
  return result;
}

// ---------------------------------------------------------------------------------------------

struct TC5Case {
  std::string Input;
  TC5Result Expected;
};

// Test names must stay plain ASCII: other bytes are written as \xNN.
void PrintTo(const TC5Case& Case, std::ostream* Out) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  *Out << '"';
  for (char c : Case.Input) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127)
      *Out << c;
    else
      *Out << "\\x" << Digits[byte >> 4] << Digits[byte & 15];
  }
  *Out << '"';
}

class C5Table : public testing::TestWithParam<TC5Case> {};

TEST_P(C5Table, GivesCanonicalTermChangesAndDepths) {
  EXPECT_EQ(RunC5(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, C5Table,
    testing::Values(
        TC5Case{"", {"", 0, 0, 0}}, TC5Case{"ba", {"ab", 1, 0, 2}}, TC5Case{"bab", {"ab", 2, 0, 2}},
        TC5Case{"Ba", {"Ba", 0, 0, 2}}, TC5Case{" b", {" b", 0, 0, 2}},
        TC5Case{"[ab][ba]", {"[ab]", 2, 1, 1}}, TC5Case{"[][]", {"[]", 1, 1, 1}},
        TC5Case{"[[]]", {"[[]]", 0, 2, 1}}, TC5Case{"[]a", {"[]a", 0, 1, 1}},
        TC5Case{"a[a]", {"[]a", 2, 1, 1}}, TC5Case{"b[ab]", {"[a]b", 2, 1, 1}},
        TC5Case{"[[a]b]a", {"[[]b]a", 1, 2, 1}}, TC5Case{"a[b[a]]", {"[[]b]a", 3, 2, 1}},
        TC5Case{"[a][[a]b]", {"[b][a]", 2, 2, 1}}, TC5Case{"[[b][a]]", {"[[a][b]]", 1, 2, 1}},
        TC5Case{"[ab]c[ab]", {"[ab]c", 1, 1, 1}},
        TC5Case{"[[a][b]][[a]b]", {"[[a][b]][[a]b]", 0, 2, 2}}, TC5Case{"a[b", {"a", 0, 0, 1}},
        TC5Case{"a][b", {"][ab", 1, 0, 3}},
        // More unbalanced text: nothing dropped is counted.
        TC5Case{"[a", {"", 0, 0, 0}}, TC5Case{"a]b", {"a", 0, 0, 1}}, TC5Case{"]a", {"", 0, 0, 0}},
        TC5Case{"b[a][", {"[a]b", 1, 1, 1}}, TC5Case{"b][a]", {"][ab", 2, 0, 3}},
        // A copy that appears only through an earlier removal goes as well: the
        // removals run one after the other on the same text.
        TC5Case{"[c[a]][a][c]", {"[a][c]", 2, 2, 1}},
        // A cross may lose everything and vanish from the written term.
        TC5Case{"[[a]b][a][b]", {"[a][b]", 1, 2, 1}},
        // Bytes above 127 sort after the ASCII ones.
        TC5Case{"\xE4z", {"z\xE4", 1, 0, 2}}));

TEST(C5, EqualCrossCharactersMakeEveryCharacterAVariable) {
  EXPECT_EQ(RunC5("[[a", {'[', '['}), (TC5Result{"[a", 1, 0, 2}));
  EXPECT_EQ(RunC5("b[", {'[', '['}), (TC5Result{"[b", 1, 0, 2}));
}

TEST(C5, OtherCrossCharacters) {
  EXPECT_EQ(RunC5("b(ab)[", {'(', ')'}), (TC5Result{"(a)[b", 3, 1, 1}));
}

TEST(C5, DeepChainIsReadWithoutRecursionAndKeptInPlace) {
  constexpr int depth = 100'000;
  const std::string open(depth, '[');
  const std::string close(depth, ']');
  EXPECT_EQ(RunC5(open + "ba" + close), (TC5Result{open + "ab" + close, 1, depth, 1}));
  EXPECT_EQ(RunC5(open + close), (TC5Result{open + close, 0, depth, 1}));
}

TEST(C5, DeepUnbalancedTextIsDropped) {
  constexpr int depth = 100'000;
  EXPECT_EQ(RunC5("a" + std::string(depth, '[') + "b"), (TC5Result{"a", 0, 0, 1}));
  EXPECT_EQ(RunC5("a" + std::string(depth, ']')), (TC5Result{"a", 0, 0, 1}));
}

// Every level holds a letter beside the deeper cross: the cross moves in front of it and loses
// the letter, level after level.
TEST(C5, DeepTermReorderedOnEveryLevel) {
  constexpr int depth = 10'000;
  std::string term = "a";
  std::string expected = "a";
  for (int level = 1; level <= depth; ++level) {
    term = "[c" + term + "]";
    expected = level == 1 ? "[ac]" : "[" + expected.substr(0, expected.size() - 2) + "]c]";
  }
  EXPECT_EQ(RunC5(term), (TC5Result{expected, 2 * depth - 1, depth, 1}));
}

TEST(C5, LongFlatTermOfRepeatedLetters) {
  std::string term;
  for (int i = 0; i < 500'000; ++i)
    term += "ba";
  EXPECT_EQ(RunC5(term), (TC5Result{"ab", 999'999, 0, 2}));
}

// Close to a hundred and fifty thousand distinct crosses, written in descending order: every one
// after the first is inserted at the front.
TEST(C5, LongTermOfDistinctCrossesIsSorted) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    letters += c;
  for (char c = 'a'; c <= 's'; ++c)
    letters += c;
  // Four different letters in ascending order make a cross that is canonical by itself.
  std::vector<std::string> crosses;
  const std::size_t n = letters.size();
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = a + 1; b < n; ++b)
      for (std::size_t c = b + 1; c < n; ++c)
        for (std::size_t d = c + 1; d < n; ++d)
          crosses.push_back(std::string("[") + letters[a] + letters[b] + letters[c] + letters[d] +
                            "]");
  std::string ascending;
  for (const std::string& cross : crosses)
    ascending += cross;
  std::string descending;
  for (auto cross = crosses.rbegin(); cross != crosses.rend(); ++cross)
    descending += *cross;
  ASSERT_GT(descending.size(), 700'000u);
  const int count = static_cast<int>(crosses.size());
  EXPECT_EQ(RunC5(descending), (TC5Result{ascending, count - 1, 1, count}));
  EXPECT_EQ(RunC5(ascending), (TC5Result{ascending, 0, 1, count}));
}

// ---------------------------------------------------------------------------------------------
// Random terms

std::string RandomBytes(std::mt19937& Random, int Length, const std::string& Favoured) {
  std::string text;
  for (int i = 0; i < Length; ++i)
    text += Random() % 2 == 0 ? Favoured[Random() % Favoured.size()]
                              : static_cast<char>(Random() % 256);
  return text;
}

TEST(C5, AgreesWithTheModelOnRandomBalancedTerms) {
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    const std::string term =
        RandomBalancedTerm(random, static_cast<std::size_t>(1 + round % 60), "abc");
    ASSERT_EQ(RunC5(term), RunModel(term, TCrosses{})) << term;
  }
}

TEST(C5, AgreesWithTheModelOnArbitraryBytes) {
  std::mt19937 random(11);
  const std::vector<TCrosses> crossPairs = {{'[', ']'}, {'\0', '\xFF'}, {'\xFF', '\0'}, {']', '['}};
  for (int round = 0; round < 4000; ++round) {
    const TCrosses crosses = crossPairs[round % crossPairs.size()];
    const std::string favoured = {crosses.Start, crosses.End, crosses.Start, crosses.End,
                                  'a',           '\0',        '\xE4'};
    const std::string text = RandomBytes(random, round % 80, favoured);
    ASSERT_EQ(RunC5(text, crosses), RunModel(text, crosses)) << round;
  }
}

// Repeated passes settle: a pass that changes nothing returns 0, and a further pass on its
// output changes nothing either.
TEST(C5, RepeatedPassesReachACanonicalTerm) {
  std::mt19937 random(23);
  for (int round = 0; round < 2000; ++round) {
    std::string term =
        RandomBalancedTerm(random, static_cast<std::size_t>(1 + round % 100), "abcd");
    const std::string input = term;
    int passes = 0;
    int maxDepth = 0;
    int count = 0;
    while (ApplyC5(term, TCrosses{}, maxDepth, count) > 0)
      ASSERT_LT(++passes, static_cast<int>(input.size()) + 2) << input;
    const std::string canonical = term;
    EXPECT_EQ(RunC5(canonical), (TC5Result{canonical, 0, maxDepth, count})) << input;
  }
}

} // namespace
