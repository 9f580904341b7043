// The canonical ordering step: the table of cases, unbalanced and arbitrary input, very deep and
// very long terms, and agreement with a plain model of the step on random terms.
#include "engine/U_Term.h"
#include "tests/engine/ReferenceComparison.h"
#include "tests/engine/reference/PlainEngine.h"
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

// The plain engine's C5, written the way the step is described: a recursive call per cross and
// a list kept sorted by insertion. Slow, but obviously what the step is meant to do.
TC5Result RunModel(std::string Term, TCrosses Crosses) {
  TC5Result result;
  result.Changes = PlainEngine::ApplyC5(Term, Crosses.Start, Crosses.End, result.MaxDepth,
                                        result.CountAtMaxDepth);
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

// The model the random terms are held against must give these cases too.
TEST_P(C5Table, TheModelGivesTheSame) {
  EXPECT_EQ(RunModel(GetParam().Input, TCrosses{}), GetParam().Expected);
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

// Random terms of blanks, upper-case and lower-case letters, which sort on either side of the
// cross characters, in three pairs of them, and some so deep that every level is a chain.
struct TRandomTermCase {
  const char* Name;
  char Open;
  char Close;
  const char* Letters;
};

void PrintTo(const TRandomTermCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class C5OnRandomTerms : public testing::TestWithParam<TRandomTermCase> {};

TEST_P(C5OnRandomTerms, AgreesWithTheModel) {
  const TRandomTermCase& test = GetParam();
  std::mt19937 random(static_cast<unsigned>(test.Open) * 131u + 17u);
  for (int round = 0; round < 1500 * SweepFactor; ++round) {
    const std::string term = RandomBalancedTerm(random, static_cast<std::size_t>(1 + round % 70),
                                                test.Letters, test.Open, test.Close);
    ASSERT_EQ(RunC5(term, {test.Open, test.Close}), RunModel(term, {test.Open, test.Close}))
        << term;
  }
}

INSTANTIATE_TEST_SUITE_P(Crosses, C5OnRandomTerms,
                         testing::Values(TRandomTermCase{"Brackets", '[', ']', " aAb"},
                                         TRandomTermCase{"Parentheses", '(', ')', " aAb"},
                                         TRandomTermCase{"Angles", '<', '>', " aAb"},
                                         TRandomTermCase{"OneLetter", '[', ']', "a"}),
                         [](const testing::TestParamInfo<TRandomTermCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// A chain of crosses, each holding Letters beside the next, in front of it or behind it.
std::string Chain(const std::string& Letters, int Depth, bool LettersFirst = true) {
  std::string term;
  for (int level = 0; level < Depth; ++level) {
    const std::string letter(1, Letters[static_cast<std::size_t>(level) % Letters.size()]);
    term = LettersFirst ? "[" + letter + term + "]" : "[" + term + letter + "]";
  }
  return term;
}

// Terms where a removal joins the text around it into a copy of another entry, which is taken
// out too when it comes later in the list and left for the next pass when it came before; and
// chains with repeated letters, where one pass takes the letter out of every level but the
// innermost, each level's removal working on what the level inside it became.
struct TC5ModelCase {
  const char* Name;
  std::string Term;
  char Open;
  char Close;
};

void PrintTo(const TC5ModelCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class C5AgainstTheModel : public testing::TestWithParam<TC5ModelCase> {};

// Every pass up to the canonical term agrees, not only the first.
TEST_P(C5AgainstTheModel, AgreesPassByPass) {
  const TC5ModelCase& test = GetParam();
  std::string term = test.Term;
  for (int pass = 0; pass < 200; ++pass) {
    const TC5Result expected = RunModel(term, {test.Open, test.Close});
    ASSERT_EQ(RunC5(term, {test.Open, test.Close}), expected) << "Durchgang " << pass;
    if (expected.Changes == 0)
      return;
    term = expected.Term;
  }
  FAIL() << "kein Ende nach 200 Durchgängen";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, C5AgainstTheModel,
    testing::Values(TC5ModelCase{"RemovalMakesACopyOfALaterEntry", "[[A]][A][]", '[', ']'},
                    TC5ModelCase{"RemovalMakesACopyOfALaterBlank", "[[ ]][ ][]", '[', ']'},
                    TC5ModelCase{"RemovalMakesACopyOfAnEarlierEntry", "[[a]][a][]", '[', ']'},
                    TC5ModelCase{"RemovalMakesACopyOfASibling", "[[xAy]][[xy]]A", '[', ']'},
                    TC5ModelCase{"RemovalsEmptyACross", "[[A]B][A][B]", '[', ']'},
                    TC5ModelCase{"RemovalInsideADeeperCross", "[[[A]]x][A][[]]", '[', ']'},
                    TC5ModelCase{"ChainOfOneLetter", Chain("a", 40), '[', ']'},
                    TC5ModelCase{"ChainOfOneLetterBehind", Chain("a", 40, false), '[', ']'},
                    TC5ModelCase{"ChainOfTwoLetters", Chain("ab", 30), '[', ']'},
                    TC5ModelCase{"ChainOfCapitalsAndBlanks", Chain("A a", 30), '[', ']'},
                    TC5ModelCase{"ChainBesideItsLetter", Chain("a", 25) + "a", '[', ']'},
                    TC5ModelCase{"ChainsSideBySide", Chain("a", 12) + Chain("ab", 12) + "[a]", '[',
                                 ']'},
                    TC5ModelCase{"Parentheses", "(A(a)(A))a( )(( ))", '(', ')'},
                    TC5ModelCase{"Angles", "<A<a><>>a< ><<A>>", '<', '>'},
                    TC5ModelCase{"AnglesAroundBlanks", "< <A>>< >A<<A> >", '<', '>'}),
    [](const testing::TestParamInfo<TC5ModelCase>& Info) { return std::string(Info.param.Name); });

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
