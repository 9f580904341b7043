// The term a transformation starts from: what the converter compares its last step with.
#include "engine/U_Term.h"
#include "tests/engine/ReferenceComparison.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(SubstitutedTerm, IsTheTrimmedTermWithItsSubstitutionsApplied) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ab", "ab"},
      {"  b a ", "b a"},
      {"aa;a=b", "bb"},
      {" x ; x = [] ", " []"},
      {"[ab];a=;b=[]", "[[]]"},
      {"a;;=b", "a"},
  };
  for (const auto& [input, start] : cases) {
    EXPECT_EQ(SubstitutedTerm(input), start) << input;
  }
}

// Inputs made of separators, blanks, control characters and a few letters, so that names, texts
// and pairs come out empty, long, repeated and surrounded by what trimming takes away or keeps
// (DEL and the Latin-1 no-break space are no blanks); the limit on the length is met now and then.
TEST(SubstitutedTerm, AgreesWithThePlainEngine) {
  const std::string alphabet = "ab[];;== \t\x01\x7f\xa0";
  std::mt19937 random(31);
  for (int round = 0; round < 20000; ++round) {
    std::string input;
    for (int k = static_cast<int>(random() % 24); k > 0; --k)
      input += alphabet[random() % alphabet.size()];
    TTransformLimits limits;
    limits.MaxTermLength = 4 + random() % 40;
    std::string expected;
    try {
      expected = PlainEngine::SubstitutedTerm(input, PlainLimits(limits));
    } catch (const PlainEngine::TStopped& stop) {
      expected = StopText(stop);
    }
    std::string actual;
    try {
      actual = SubstitutedTerm(input, limits);
    } catch (const TTransformStopped& stop) {
      actual = StopText(stop, {});
    }
    ASSERT_EQ(actual, expected) << '"' << input << "\" bis " << limits.MaxTermLength;
  }
}

} // namespace
