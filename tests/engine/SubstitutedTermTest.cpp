// The term a transformation starts from: what the converter compares its last step with.
#include "engine/U_Term.h"

#include <gtest/gtest.h>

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

} // namespace
