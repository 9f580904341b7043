// The logic core against the plain evaluation of every assignment: random nested terms read by
// the decision diagram and by the counting search give the same count and the same rows in both
// orders, and the search's counts stay exact where the diagram cannot be built.
#include "engine/TermModels.h"
#include "engine/CountingSearch.h"
#include "engine/TermValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Random balanced terms over Letters, with nested crosses, repeats, empty crosses and, now and
// then, a character that is no variable.
class TRandomTerms {
public:
  TRandomTerms(unsigned Seed, std::string Letters) : FRandom(Seed), FLetters(std::move(Letters)) {}

  std::string Term(int Depth) {
    std::string term;
    const int count = Pick(5);
    for (int i = 0; i < count; ++i) {
      const int kind = Pick(10);
      if (Depth > 0 && kind < 5) {
        term += "[" + Term(Depth - 1) + "]";
      } else if (kind == 5) {
        term += '.';
      } else {
        term += FLetters[static_cast<std::size_t>(Pick(static_cast<int>(FLetters.size())))];
      }
    }
    return term;
  }

private:
  std::mt19937 FRandom;
  std::string FLetters;

  int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(FRandom); }
};

// Every assignment of Letters under which Term is marked, in counting order: the first letter
// decides first, true before false when TrueFirst.
std::vector<std::vector<int>> EnumeratedRows(const std::string& Term, const std::string& Letters,
                                             bool TrueFirst) {
  std::vector<std::vector<int>> rows;
  const std::size_t n = Letters.size();
  for (std::uint32_t k = 0; k < (1u << n); ++k) {
    const std::uint32_t number = TrueFirst ? (1u << n) - 1 - k : k;
    TTermAssignment assignment;
    std::vector<int> row;
    for (std::size_t v = 0; v < n; ++v) {
      const bool marked = ((number >> (n - 1 - v)) & 1u) != 0;
      assignment.push_back({Letters[v], marked});
      if (marked) {
        row.push_back(static_cast<int>(v));
      }
    }
    if (EvaluateTerm(Term, TCrosses{}, assignment)) {
      rows.push_back(row);
    }
  }
  return rows;
}

struct TReading {
  std::string Name;
  std::size_t MaxDiagramNodes;
};

class TermModelsAgree : public testing::TestWithParam<TReading> {};

TEST_P(TermModelsAgree, WithEveryAssignment) {
  // The variables' order is not the letters' byte order, so that no reading can lean on it.
  const std::string letters = "dbeac";
  const TTermVariables variables = TTermVariables::Of(letters);
  TRandomTerms random(20270102u, letters);
  for (int i = 0; i < 400; ++i) {
    const std::string term = random.Term(4);
    for (const bool trueFirst : {true, false}) {
      const std::vector<std::vector<int>> expected = EnumeratedRows(term, letters, trueFirst);
      const TTermModels models =
          TermModels(term, TCrosses{}, variables, 1000, trueFirst, {}, GetParam().MaxDiagramNodes);
      ASSERT_EQ(models.Count, expected.size()) << term;
      ASSERT_EQ(models.Rows, expected) << term << (trueFirst ? " true first" : " false first");
      // A cut list is the start of the whole one.
      const TTermModels cut =
          TermModels(term, TCrosses{}, variables, 3, trueFirst, {}, GetParam().MaxDiagramNodes);
      ASSERT_EQ(cut.Rows,
                std::vector<std::vector<int>>(
                    expected.begin(), expected.begin() + std::min<std::size_t>(3, expected.size())))
          << term;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Logic, TermModelsAgree,
                         testing::Values(TReading{"DecisionDiagram", HandOverDiagramNodes},
                                         TReading{"CountingSearch", 0}),
                         [](const testing::TestParamInfo<TReading>& Info) {
                           return Info.param.Name;
                         });

// "x1 and y1, or x2 and y2, or ...": in this variable order every diagram needs 2^pairs nodes,
// while the search counts 4^n - 3^n at once; beyond 63 variables the count stays at its top.
TEST(CountingSearch, CountsPairsBeyondAnyDiagram) {
  for (const int pairs : {10, 31, 40}) {
    std::string term;
    TTermVariables variables;
    for (int k = 0; k < pairs; ++k) {
      const char x = static_cast<char>(0x80 + k);
      const char y = static_cast<char>(0x80 + pairs + k);
      variables.OfByte[static_cast<unsigned char>(x)] = k;
      variables.OfByte[static_cast<unsigned char>(y)] = pairs + k;
      term += std::string("[[") + x + "][" + y + "]]";
    }
    variables.Count = 2 * pairs;
    TCountingSearch search(term, TCrosses{}, variables);
    if (2 * pairs < 64) {
      std::uint64_t threes = 1;
      for (int k = 0; k < pairs; ++k) {
        threes *= 3;
      }
      EXPECT_EQ(search.Count(), (std::uint64_t{1} << (2 * pairs)) - threes) << pairs;
    } else {
      EXPECT_EQ(search.Count(), ~std::uint64_t{0});
    }
    // False first: the first solution has only the last pair true.
    const std::vector<std::vector<int>> first = search.List(1, false);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front(), (std::vector<int>{pairs - 1, 2 * pairs - 1}));
  }
}

TEST(CountingSearch, StopCheckEndsTheSearch) {
  std::string term;
  std::string letters;
  for (int k = 0; k < 26; ++k) {
    const char x = static_cast<char>('a' + k);
    const char y = static_cast<char>('A' + k);
    letters += x;
    letters += y;
    term += std::string("[[") + x + "][" + y + "]][" + x + "[" + y + "]]";
  }
  int polls = 0;
  TCountingSearch search("[" + term + "]", TCrosses{}, TTermVariables::Of(letters),
                         [&polls] { return ++polls == 2; });
  try {
    search.List(1u << 20, true);
    FAIL() << "no stop";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Umformung abgebrochen");
  }
  EXPECT_EQ(polls, 2);
}

} // namespace
