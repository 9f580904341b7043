/*
 * Checks how a puzzle's checked conditions become one term, and which puzzles are refused or
 * merely warned about. ColourPuzzle turns short setups into a puzzle with the attribute rows a, b
 * and c; helpers then put in rows, letters or function numbers that a setup cannot express.
 * BuildPuzzleTerm gives the term alone, while MakePuzzleTerm also gives the warnings and takes a
 * length limit. Errors arrive as std::runtime_error and are compared by their whole text, in which
 * conditions, functions and attributes are counted from 1 although the code indexes them from 0.
 */
#include "tests/puzzle/PuzzleTestData.h"
#include "puzzle/U_PuzzleTerm.h"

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

// The numbers are attribute rows, so {0, 1, 2} stands for the letters a, b and c, and x and y
// below become a and c.
const TConditionSetup AllColours = {"<1|{a}>", "nur 1 aus {a}", {{'a', {0, 1, 2}}}};
const TConditionSetup XandY = {"[x][y]", "", {{'x', {0}}, {'y', {2}}}};

// Each condition is its template with letters put in, wrapped in one pair of brackets, and another
// pair goes around the whole. A block <1|{a}> gives one group per member with that member crossed:
// rows 2 and 0 give "[[c]a]" and "[c[a]]", in binding order. With no members nothing is left
// between the brackets. Blocks of another form vanish with their contents, so the unbound z in
// "x<2|{z}>y" is no error and "ac" remains.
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
        TTermCase{"CloseOutsideBlockIsCopied", {{"x>", "", {{'x', {1}}}}}, "[[b>]]"},
        TTermCase{"CrossesInsideAnIgnoredBlockNeedNoBalance",
                  {{"[x]<2|[{x}>", "", {{'x', {1}}}}},
                  "[[[b]]]"}),
    [](const testing::TestParamInfo<TTermCase>& Info) { return Info.param.Name; });

// The letters are taken from the table when the term is built, not when the condition is made:
// rows 0 and 2 give p and r, row 1 gives q.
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
    // Comparing the whole text also pins the position named and which error is reported.
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// Takes the puzzle by value and returns the changed copy, so cases can be written as one
// expression. The rows go straight into the first variable, which must exist; that is how -1 gets
// into a list and a row beyond the table into a binding.
TPuzzle WithValues(TPuzzle Puzzle, std::size_t Condition, std::vector<int> Values) {
  Puzzle.Conditions[Condition].Condition.Variables[0].Values = std::move(Values);
  return Puzzle;
}

TPuzzle WithLetter(TPuzzle Puzzle, std::size_t Row, const std::string& Letter) {
  Puzzle.Attributes[Row].Letter = Letter;
  return Puzzle;
}

// Changes the row alone and leaves text and variables as they were, as when the function behind a
// condition is gone.
TPuzzle WithFunctionRow(TPuzzle Puzzle, int Row) {
  Puzzle.Conditions[0].Condition.FunctionRow = Row;
  return Puzzle;
}

// Row -1 counts as unbound, while a row past the table counts as deleted: with rows 0 to 2 that
// begins at 3. An empty list is an error only outside a block, where a letter is needed. Function
// row 1 is the first one past a puzzle with a single function. Letters are checked even when there
// are no conditions, as ColourPuzzle({}) shows. The umlaut is the single byte E4 in the cell but
// appears in the message as ä.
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
                   "Bedingung 1 verweist auf keine vorhandene Funktion."},
        // Malformed templates: the term would not mean the conditions.
        TErrorCase{"OpenBlockWithoutClose",
                   ColourPuzzle({XandY, {"x<y", "", {{'x', {0}}, {'y', {1}}}}}),
                   "Bedingung 2 (Funktion 2 \"x<y\"): zu \"<\" fehlt das schließende \">\""},
        TErrorCase{"UnclosedExactlyOne", ColourPuzzle({{"<1|{a}", "", {{'a', {2}}}}}),
                   "Bedingung 1 (Funktion 1 \"<1|{a}\"): zu \"<\" fehlt das schließende \">\""},
        TErrorCase{"CrossLeftOpen", ColourPuzzle({{"[x][y", "", {{'x', {0}}, {'y', {1}}}}}),
                   "Bedingung 1 (Funktion 1 \"[x][y\"): die Kreuze sind nicht ausgeglichen"},
        TErrorCase{"CrossClosedBeforeOpened", ColourPuzzle({{"]x[", "", {{'x', {0}}}}}),
                   "Bedingung 1 (Funktion 1 \"]x[\"): die Kreuze sind nicht ausgeglichen"},
        TErrorCase{"Semicolon", ColourPuzzle({{"x;y", "", {{'x', {0}}, {'y', {1}}}}}),
                   "Bedingung 1 (Funktion 1 \"x;y\"): \";\" kann nicht im Rätselterm stehen"},
        // Attribute letters: every row is one value of a solution.
        TErrorCase{"LetterTwice", WithLetter(ColourPuzzle({XandY}), 2, "a"),
                   "Merkmal 3: der Buchstabe \"a\" gehört schon Merkmal 1"},
        TErrorCase{
            "EmptyLetter", WithLetter(ColourPuzzle({XandY}), 1, ""),
            "Merkmal 2: der Buchstabe \"\" ist kein einzelner Buchstabe a bis z oder A bis Z"},
        TErrorCase{
            "TwoLetters", WithLetter(ColourPuzzle({XandY}), 0, "ab"),
            "Merkmal 1: der Buchstabe \"ab\" ist kein einzelner Buchstabe a bis z oder A bis "
            "Z"},
        TErrorCase{
            "Digit", WithLetter(ColourPuzzle({}), 1, "1"),
            "Merkmal 2: der Buchstabe \"1\" ist kein einzelner Buchstabe a bis z oder A bis Z"},
        TErrorCase{
            "CrossCharacter", WithLetter(ColourPuzzle({}), 1, "["),
            "Merkmal 2: der Buchstabe \"[\" ist kein einzelner Buchstabe a bis z oder A bis Z"},
        TErrorCase{"Umlaut", WithLetter(ColourPuzzle({}), 2, "\xE4"),
                   "Merkmal 3: der Buchstabe \"ä\" ist kein einzelner Buchstabe a bis z oder A bis "
                   "Z"}),
    [](const testing::TestParamInfo<TErrorCase>& Info) { return Info.param.Name; });

TEST(Builder, UncheckedUnboundConditionIsNoError) {
  // x is unbound here, which would be an error in a checked condition; the term is that of the
  // second condition alone.
  EXPECT_EQ(BuildPuzzleTerm(ColourPuzzle({{"[x]", "", {}, false}, XandY})), "[[[a][c]]]");
}

TEST(Builder, UncheckedMalformedConditionIsNoError) {
  // This template has an open cross and an open block besides the unbound x, so one check made
  // before the mark is looked at would already throw.
  EXPECT_EQ(BuildPuzzleTerm(ColourPuzzle({{"[x<", "", {}, false}, XandY})), "[[[a][c]]]");
}

struct TWarningCase {
  std::string Name;
  std::vector<TConditionSetup> Conditions;
  // Compared as a whole list, so the order of the conditions and the number of warnings count too.
  std::vector<std::string> Warnings;
};

class PuzzleTermWarning : public testing::TestWithParam<TWarningCase> {};

// What a template says but its user can hardly mean keeps its meaning and is told once per
// condition.
TEST_P(PuzzleTermWarning, NamesTheCondition) {
  EXPECT_EQ(MakePuzzleTerm(ColourPuzzle(GetParam().Conditions)).Warnings, GetParam().Warnings);
}

// Repeats within one condition are told once: "<2|{z}>" stands twice in its template, and the list
// a stands at two places outside the block in "<1|{a}>[{a}]{a}". Two conditions with the same
// trouble get a warning each. A lone ">" is copied into the term and gives none.
INSTANTIATE_TEST_SUITE_P(
    Builder, PuzzleTermWarning,
    testing::Values(
        TWarningCase{"None", {AllColours, XandY, {"x>", "", {{'x', {1}}}}}, {}},
        TWarningCase{"OtherBlock",
                     {XandY, {"x<2|{z}>y<2|{z}>", "", {{'x', {0}}, {'y', {2}}}}},
                     {"Bedingung 2 (Funktion 2 \"x<2|{z}>y<2|{z}>\"): der Block \"<2|{z}>\" hat "
                      "nicht die Form <1|{x}> und zählt nicht"}},
        TWarningCase{"BlockWithoutPlaceholder",
                     {{"[<1|{1}>]", "", {}}},
                     {"Bedingung 1 (Funktion 1 \"[<1|{1}>]\"): der Block \"<1|{1}>\" hat nicht "
                      "die Form <1|{x}> und zählt nicht"}},
        TWarningCase{"BlockOfMoreLetters",
                     {{"<1|{ab}>", "", {{'a', {1}}, {'b', {2}}}}},
                     {"Bedingung 1 (Funktion 1 \"<1|{ab}>\"): vom Block \"<1|{ab}>\" zählt nur "
                      "\"a\""}},
        TWarningCase{"ListOutsideBlockOnceForTwoPlaces",
                     {{"{a}", "", {{'a', {0, 2}}}}, {"<1|{a}>[{a}]{a}", "", {{'a', {0, 1}}}}},
                     {"Bedingung 1 (Funktion 1 \"{a}\"): der Listenplatzhalter \"a\" steht "
                      "außerhalb eines Blocks und gilt nur für sein letztes Merkmal",
                      "Bedingung 2 (Funktion 2 \"<1|{a}>[{a}]{a}\"): der Listenplatzhalter \"a\" "
                      "steht außerhalb eines Blocks und gilt nur für sein letztes Merkmal"}}),
    [](const testing::TestParamInfo<TWarningCase>& Info) { return Info.param.Name; });

namespace {

// Conditions "exactly one of" Members members, each of them the attribute row Row.
TPuzzle ExactlyOnePuzzle(int Conditions, int Members, int Row) {
  // Starts without conditions so that the function added next is row 0, the one MakeCondition is
  // given. The same attribute row may fill the whole list, as the length of the term depends on
  // the number of members and not on their letters.
  TPuzzle puzzle = ColourPuzzle({});
  puzzle.Functions.push_back({"<1|{a}>", ""});
  TCondition condition = MakeCondition(puzzle, 0);
  condition.Variables[0].Values.assign(Members, Row);
  puzzle.Conditions.assign(Conditions, {condition, true});
  return puzzle;
}

} // namespace

// A thousand conditions of a thousand members each would describe a term of a gigabyte; the
// builder stops at the engine's length limit before building more than that.
TEST(Builder, StopsAtTheTermLengthLimit) {
  // One condition takes 2 + 1000 * 1004 = 1004002 characters, so sixteen of them fit under the
  // limit of 16777216 and the seventeenth crosses it.
  const TPuzzle puzzle = ExactlyOnePuzzle(1000, 1000, 0);
  try {
    BuildPuzzleTerm(puzzle);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Umformung abgebrochen: der Term ist länger als 16777216 Zeichen");
  }
}

// Three conditions of ten members: 2 + 3 * (2 + 10 * 14) characters, the limit included.
TEST(Builder, TermOfTheLimitsLengthIsBuilt) {
  const TPuzzle puzzle = ExactlyOnePuzzle(3, 10, 1);
  // The 14 characters of a group are ten letters, the brackets around one of them and the brackets
  // around the group. Passing the limit in allows testing the exact bound on a short term: 428 is
  // reached and allowed, 427 is one too few.
  EXPECT_EQ(MakePuzzleTerm(puzzle, 428).Term.size(), 428u);
  EXPECT_THROW(MakePuzzleTerm(puzzle, 427), std::runtime_error);
}

} // namespace
