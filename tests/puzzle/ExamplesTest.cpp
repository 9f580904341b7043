/*
 * Checks example puzzle files by brute force. Each file is loaded and turned into one
 * cross-notation term, which a small recursive evaluator then tests under every true/false
 * combination of the attributes. The combinations that hold, as sets of attribute names, must
 * equal the expected ones exactly, so a missing solution fails as well as an extra one. A separate
 * table test checks the evaluator itself.
 */
#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_PuzzleTerm.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Reads the cross notation as logic, independent of any rule file: side by side is "or", a cross
// is "not", a letter is true when it is in TrueLetters.
class TTermValue {
public:
  TTermValue(const std::string& Term, const std::set<char>& TrueLetters)
      : FTerm(Term), FTrue(TrueLetters) {}

  // Good for one call per object, since FPos is not reset. A stray closing cross stops the reading
  // early and a missing one pushes FPos past the end, so both fail the check.
  bool Value() {
    const bool value = SpaceValue();
    EXPECT_EQ(FPos, FTerm.size()) << "unbalanced term " << FTerm;
    return value;
  }

private:
  const std::string& FTerm;
  const std::set<char>& FTrue;
  std::size_t FPos = 0;

  bool SpaceValue() {
    bool marked = false;
    while (FPos < FTerm.size() && FTerm[FPos] != ']') {
      const char c = FTerm[FPos++];
      if (c == '[') {
        // The recursive call stands left of || so that it runs even when marked is already true;
        // short-circuiting it would leave FPos inside the cross.
        marked = !SpaceValue() || marked;
        ++FPos; // the closing cross
      } else {
        marked = FTrue.contains(c) || marked;
      }
    }
    return marked;
  }
};

using TNameSets = std::set<std::set<std::string>>;

// The combinations of the attributes under which the puzzle term holds, each as the set of names
// of its true attributes.
TNameSets TrueCombinations(const TPuzzle& Puzzle) {
  const std::string term = BuildPuzzleTerm(Puzzle);
  TNameSets solutions;
  // Bit r stands for attribute row r: combination 5 makes rows 0 and 2 true. The shift needs fewer
  // attributes than unsigned has bits.
  for (unsigned combination = 0; combination < (1u << Puzzle.Attributes.size()); ++combination) {
    std::set<char> trueLetters;
    std::set<std::string> names;
    for (std::size_t r = 0; r < Puzzle.Attributes.size(); ++r) {
      if ((combination >> r) & 1u) {
        trueLetters.insert(Puzzle.Attributes[r].Letter.front());
        names.insert(Puzzle.Attributes[r].Name);
      }
    }
    if (TTermValue(term, trueLetters).Value()) {
      solutions.insert(names);
    }
  }
  return solutions;
}

struct TExampleCase {
  std::string File;
  TNameSets Solutions;
};

class Example : public testing::TestWithParam<TExampleCase> {};

TEST_P(Example, LoadsCompletelyAndMeansWhatItSays) {
  const TPuzzleFileContent content =
      LoadPuzzleFile(KF_EXAMPLES_DIR + GetParam().File, InitialPuzzle());
  EXPECT_EQ(content.SkippedEntries, 0);
  EXPECT_EQ(TrueCombinations(content.Puzzle), GetParam().Solutions);
}

INSTANTIATE_TEST_SUITE_P(Examples, Example,
                         testing::Values(TExampleCase{"kuchen.ini", {{"Ben"}}},
                                         TExampleCase{"ausflug.ini",
                                                      {{"Ausflug"},
                                                       {"Schirm", "Ausflug"},
                                                       {"Regen", "Schirm", "Ausflug"}}}),
                         [](const testing::TestParamInfo<TExampleCase>& Info) {
                           // Test names may not contain a dot, so "kuchen.ini" becomes "kuchen".
                           return Info.param.File.substr(0, Info.param.File.find('.'));
                         });

TEST(Examples, EvaluatorReadsCrossesAsNegationAndSpaceAsDisjunction) {
  // Nested crosses give "and": in "[[a][b]]" with only a true, [b] is true, so the outer cross is
  // false.
  const std::vector<std::tuple<std::string, std::set<char>, bool>> cases = {
      {"", {}, false},
      {"[]", {}, true},
      {"a", {'a'}, true},
      {"a", {}, false},
      {"[a]", {}, true},
      {"[a]b", {'a'}, false},
      {"[a]b", {'a', 'b'}, true},
      {"[[a][b]]", {'a'}, false},
      {"[[a][b]]", {'a', 'b'}, true}};
  for (const auto& [term, trueLetters, value] : cases) {
    EXPECT_EQ(TTermValue(term, trueLetters).Value(), value) << term;
  }
}

} // namespace
