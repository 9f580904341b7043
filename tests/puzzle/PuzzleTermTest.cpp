#include "PuzzleTestData.h"
#include "U_PuzzleTerm.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TTermCase {
  std::string Name;
  std::vector<TConditionSetup> Conditions;
  std::string Term;
};

class PuzzleTerm : public testing::TestWithParam<TTermCase> {};

TEST_P(PuzzleTerm, IsBuiltFromCheckedConditions) {
  EXPECT_EQ(BuildPuzzleTerm(ColourPuzzle(GetParam().Conditions)), GetParam().Term);
}

const TConditionSetup AllColours = {"<1|{a}>", "nur 1 aus {a}", {{'a', {0, 1, 2}}}};
const TConditionSetup XandY = {"[x][y]", "", {{'x', {0}}, {'y', {2}}}};

INSTANTIATE_TEST_SUITE_P(
    Builder, PuzzleTerm,
    testing::Values(
        TTermCase{"ExactlyOneOfThree", {AllColours}, "[[[[a]bc][a[b]c][ab[c]]]]"},
        TTermCase{
            "ExactlyOneInBindingOrder", {{"<1|{a}>", "", {{'a', {2, 0}}}}}, "[[[[c]a][c[a]]]]"},
        TTermCase{"ExactlyOneOfOne", {{"<1|{a}>", "", {{'a', {1}}}}}, "[[[[b]]]]"},
        TTermCase{"ExactlyOneOfNone", {{"<1|{a}>", "", {}}}, "[[]]"},
        TTermCase{"Implication", {XandY}, "[[[a][c]]]"},
        TTermCase{
            "TwoConditionsInListOrder", {AllColours, XandY}, "[[[[a]bc][a[b]c][ab[c]]][[a][c]]]"},
        TTermCase{"UncheckedLeavesNoTrace",
                  {{"<1|{a}>", "", {{'a', {0, 1, 2}}}, false}, XandY},
                  "[[[a][c]]]"},
        TTermCase{"NoConditions", {}, "[]"},
        TTermCase{"NoneChecked", {{"[x]", "", {{'x', {0}}}, false}}, "[]"},
        TTermCase{
            "OtherBlockGivesNothing", {{"x<2|{z}>y", "", {{'x', {0}}, {'y', {2}}}}}, "[[ac]]"},
        TTermCase{"ListOutsideBlockTakesLastRow", {{"{a}", "", {{'a', {0, 2}}}}}, "[[{c}]]"},
        TTermCase{"BlanksAreVariables", {{"x y", "", {{'x', {0}}, {'y', {1}}}}}, "[[a b]]"},
        TTermCase{"EmptyTemplate", {{"", "leer", {}}}, "[[]]"},
        TTermCase{"BlockExpandsOverFifthCharacterOnly",
                  {{"<1|{ab}>", "", {{'a', {1}}, {'b', {2}}}}},
                  "[[[[b]]]]"},
        TTermCase{"BlockWithoutPlaceholderGivesNothing", {{"[<1|{1}>]", "", {}}}, "[[[]]]"},
        TTermCase{
            "OpenBlockWithoutCloseIsCopied", {{"x<y", "", {{'x', {0}}, {'y', {1}}}}}, "[[a<b]]"},
        TTermCase{"UnclosedExactlyOneIsCopied", {{"<1|{a}", "", {{'a', {2}}}}}, "[[<1|{c}]]"},
        TTermCase{"CloseOutsideBlockIsCopied", {{"x>", "", {{'x', {1}}}}}, "[[b>]]"}),
    [](const testing::TestParamInfo<TTermCase>& Info) { return Info.param.Name; });

TEST(Builder, UsesTheLetterCellsOfTheAttributes) {
  TPuzzle puzzle = ColourPuzzle({{"<1|{a}>", "", {{'a', {0, 2}}}}, {"[x]", "", {{'x', {1}}}}});
  puzzle.Attributes[0].Letter = "p";
  puzzle.Attributes[1].Letter = "q";
  puzzle.Attributes[2].Letter = "r";
  EXPECT_EQ(BuildPuzzleTerm(puzzle), "[[[[p]r][p[r]]][[q]]]");
}

struct TErrorCase {
  std::string Name;
  TPuzzle Puzzle;
  std::string Message;
};

class PuzzleTermError : public testing::TestWithParam<TErrorCase> {};

TEST_P(PuzzleTermError, NamesConditionAndPlaceholder) {
  try {
    BuildPuzzleTerm(GetParam().Puzzle);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

TPuzzle WithValues(TPuzzle Puzzle, std::size_t Condition, std::vector<int> Values) {
  Puzzle.Conditions[Condition].Condition.Variables[0].Values = std::move(Values);
  return Puzzle;
}

TPuzzle WithFunctionRow(TPuzzle Puzzle, int Row) {
  Puzzle.Conditions[0].Condition.FunctionRow = Row;
  return Puzzle;
}

INSTANTIATE_TEST_SUITE_P(
    Builder, PuzzleTermError,
    testing::Values(
        TErrorCase{"UnboundSingle", ColourPuzzle({{"[x][y]", "", {{'x', {0}}}}}),
                   "Bedingung 1: Platzhalter \"y\" ist an kein Merkmal gebunden"},
        TErrorCase{"NamesListPosition", ColourPuzzle({AllColours, {"[x]", "", {}}}),
                   "Bedingung 2: Platzhalter \"x\" ist an kein Merkmal gebunden"},
        TErrorCase{"EmptyListOutsideBlock", ColourPuzzle({{"{a}", "", {}}}),
                   "Bedingung 1: Platzhalter \"a\" ist an kein Merkmal gebunden"},
        TErrorCase{"ListMemberMinusOne", WithValues(ColourPuzzle({AllColours}), 0, {0, -1}),
                   "Bedingung 1: Platzhalter \"a\" ist an kein Merkmal gebunden"},
        TErrorCase{"RowOfADeletedAttribute", WithValues(ColourPuzzle({{"[x]", "", {}}}), 0, {3}),
                   "Bedingung 1: Platzhalter \"x\" ist an ein gelöschtes Merkmal gebunden"},
        TErrorCase{"ListMemberOfADeletedAttribute",
                   WithValues(ColourPuzzle({AllColours}), 0, {1, 7}),
                   "Bedingung 1: Platzhalter \"a\" ist an ein gelöschtes Merkmal gebunden"},
        TErrorCase{"FunctionRowBeyondFunctions", WithFunctionRow(ColourPuzzle({XandY}), 1),
                   "Bedingung 1 verweist auf keine vorhandene Funktion."},
        TErrorCase{"NegativeFunctionRow", WithFunctionRow(ColourPuzzle({XandY}), -1),
                   "Bedingung 1 verweist auf keine vorhandene Funktion."}),
    [](const testing::TestParamInfo<TErrorCase>& Info) { return Info.param.Name; });

TEST(Builder, UncheckedUnboundConditionIsNoError) {
  EXPECT_EQ(BuildPuzzleTerm(ColourPuzzle({{"[x]", "", {}, false}, XandY})), "[[[a][c]]]");
}

} // namespace
