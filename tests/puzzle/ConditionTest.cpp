/*
 * Checks how a condition follows the text it is made from, how rows are bound to its placeholders,
 * and the helpers for letters, counts and deleted rows. The fresh and the rebinding cases go
 * through RebindCondition, which sets the shown text and rebuilds the variables; what a condition
 * held before decides what it holds afterwards, so the order of calls matters. Fresh conditions
 * are compared through ExpectVariables, which looks at places and drawn extents too, rebound ones
 * mostly through Bindings. Each test builds its own conditions, so none depends on the result of
 * another.
 */
#include "tests/puzzle/PuzzleTestData.h"
#include "puzzle/U_Puzzle.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A variable as a fresh binding shows it: letter, kind, bound rows and the places in the text.
struct TExpectedVariable {
  char Letter;
  // Decided by the letter's last place in the template: a list if it stands there alone between
  // braces. "{a}" is a list, while "{ab}" gives two singles.
  bool IsList;
  // A single has exactly one entry, -1 while it is unbound; a list has one entry per bound row and
  // is empty while it is unbound.
  std::vector<int> Values;
  // Counted from 1 in the condition's Text, not in the template; empty if the description shows
  // the letter nowhere as a placeholder.
  std::vector<int> Positions;
};

void ExpectVariables(const TCondition& Condition, const std::vector<TExpectedVariable>& Expected) {
  // ASSERT_EQ leaves only this helper, not the calling test; it keeps the loop from indexing past
  // the end of a shorter Variables.
  ASSERT_EQ(Condition.Variables.size(), Expected.size());
  for (std::size_t i = 0; i < Expected.size(); ++i) {
    const TConditionVariable& variable = Condition.Variables[i];
    SCOPED_TRACE(std::string("variable ") + Expected[i].Letter);
    EXPECT_EQ(variable.Letter, Expected[i].Letter);
    EXPECT_EQ(variable.IsList, Expected[i].IsList);
    EXPECT_EQ(variable.Values, Expected[i].Values);
    std::vector<int> positions;
    for (const TVariableOccurrence& occurrence : variable.Occurrences) {
      positions.push_back(occurrence.Position);
      // -1 stands for a place not drawn yet, so an extent left over from an earlier text fails
      // here.
      EXPECT_EQ(occurrence.Left, -1);
      EXPECT_EQ(occurrence.Right, -1);
    }
    EXPECT_EQ(positions, Expected[i].Positions);
  }
}

struct TFreshCase {
  std::string Name;
  std::string Template;
  std::string Description;
  std::string Text;
  std::vector<TExpectedVariable> Variables;
};

class FreshCondition : public testing::TestWithParam<TFreshCase> {};

TEST_P(FreshCondition, FindsPlaceholdersKindsAndPlaces) {
  const TFreshCase& c = GetParam();
  TCondition condition;
  // The condition starts out empty, so no earlier binding can be carried over. The row 7 is merely
  // stored; there is no puzzle here to look it up in.
  RebindCondition(condition, 7, c.Template, c.Description);
  EXPECT_EQ(condition.FunctionRow, 7);
  EXPECT_EQ(condition.Text, c.Text);
  ExpectVariables(condition, c.Variables);
}

// The description pass over "[x]" with these descriptions: is the x of the description a
// placeholder, and where.
const std::string Ae = "\xE4";

// With an empty description, or one equal to the template, the template's own placeholders count
// wherever they stand: in "[x] x_ [x]" even the x before the underscore, giving 2, 5 and 9. A
// different description is searched by stricter rules: a template letter is text if a letter, an
// underscore or a square bracket follows it, or a letter precedes it. An underscore or bracket in
// front does no harm, and an umlaut is not taken for a letter. A variable not found in the
// description stays in the list, without places.
INSTANTIATE_TEST_SUITE_P(
    Model, FreshCondition,
    testing::Values(
        TFreshCase{"InitialFunction",
                   "<1|{a}>",
                   "nur 1 aus {a}",
                   "nur 1 aus {a}",
                   {{'a', true, {}, {12}}}},
        TFreshCase{
            "EmptyDescriptionShowsTemplate", "<1|{a}>", "", "<1|{a}>", {{'a', true, {}, {5}}}},
        TFreshCase{"DescriptionEqualToTemplate",
                   "[x] x_ [x]",
                   "[x] x_ [x]",
                   "[x] x_ [x]",
                   {{'x', false, {-1}, {2, 5, 9}}}},
        TFreshCase{"BracedLetterIsList", "{a}", "", "{a}", {{'a', true, {}, {2}}}},
        TFreshCase{"BracedLetterInsideIsList",
                   "x{a}",
                   "",
                   "x{a}",
                   {{'x', false, {-1}, {1}}, {'a', true, {}, {3}}}},
        TFreshCase{"TwoLettersInBracesAreSingles",
                   "<{ab}>",
                   "",
                   "<{ab}>",
                   {{'a', false, {-1}, {3}}, {'b', false, {-1}, {4}}}},
        TFreshCase{
            "SingleThenListEndsAsEmptyList", "a{a}>", "", "a{a}>", {{'a', true, {}, {1, 3}}}},
        TFreshCase{"ListThenSingleEndsUnbound", "<{a}a", "", "<{a}a", {{'a', false, {-1}, {3, 5}}}},
        TFreshCase{"FirstAppearanceOrder",
                   "b a b",
                   "",
                   "b a b",
                   {{'b', false, {-1}, {1, 5}}, {'a', false, {-1}, {3}}}},
        TFreshCase{"NoLetters", "[1]<2>", "", "[1]<2>", {}},
        TFreshCase{"UmlautIsNoPlaceholder", "[" + Ae + "]", "", "[" + Ae + "]", {}},
        TFreshCase{
            "DescriptionLetterBeforeUnderscore", "[x]", "x_", "x_", {{'x', false, {-1}, {}}}},
        TFreshCase{"DescriptionLetterBeforeBracket", "[x]", "x]", "x]", {{'x', false, {-1}, {}}}},
        TFreshCase{
            "DescriptionLetterBeforeOpenBracket", "[x]", "x[", "x[", {{'x', false, {-1}, {}}}},
        TFreshCase{"DescriptionLetterBeforeLetter", "[x]", "xy", "xy", {{'x', false, {-1}, {}}}},
        TFreshCase{"DescriptionLetterAfterLetter", "[x]", "ax", "ax", {{'x', false, {-1}, {}}}},
        TFreshCase{"DescriptionLetterBeforeFullStop", "[x]", "x.", "x.", {{'x', false, {-1}, {1}}}},
        TFreshCase{"DescriptionLetterBeforeBlank",
                   "[x]",
                   "wenn x dann",
                   "wenn x dann",
                   {{'x', false, {-1}, {6}}}},
        TFreshCase{
            "DescriptionLetterBeforeUmlaut", "[x]", "x" + Ae, "x" + Ae, {{'x', false, {-1}, {1}}}},
        TFreshCase{"DescriptionLetterBeforeBrace", "[x]", "{x}", "{x}", {{'x', false, {-1}, {2}}}},
        TFreshCase{
            "DescriptionLetterAfterUnderscore", "[x]", "_x", "_x", {{'x', false, {-1}, {2}}}},
        TFreshCase{"DescriptionLetterAfterBracket", "[x]", "]x", "]x", {{'x', false, {-1}, {2}}}},
        TFreshCase{"DescriptionLetterAtEnd", "[x]", "nur x", "nur x", {{'x', false, {-1}, {5}}}},
        TFreshCase{
            "DescriptionLetterTwice", "[x]", "x oder x", "x oder x", {{'x', false, {-1}, {1, 8}}}},
        TFreshCase{"DescriptionForeignLetterIsText", "[x]", "y.", "y.", {{'x', false, {-1}, {}}}}),
    [](const testing::TestParamInfo<TFreshCase>& Info) { return Info.param.Name; });

// Rebinding: a condition is made from From, its placeholders bound, then rebound to To.
struct TRebindCase {
  std::string Name;
  std::string From;
  // Rows to bind per letter before the first rebinding; a letter left out stays unbound.
  std::vector<std::pair<char, std::vector<int>>> Bound;
  std::vector<std::string> To; // rebound to each template in turn
  std::vector<TBinding> Expected;
};

class Rebinding : public testing::TestWithParam<TRebindCase> {};

TEST_P(Rebinding, KeepsConvertsOrDropsBindings) {
  const TRebindCase& c = GetParam();
  TCondition condition = ColourPuzzle({{c.From, "", c.Bound}}).Conditions.front().Condition;
  // Each round sees only what the round before left, which is how a binding dropped on the way
  // stays lost. The description is empty, so the template is also the text.
  for (const std::string& to : c.To) {
    RebindCondition(condition, 0, to, "");
  }
  EXPECT_EQ(Bindings(condition), c.Expected);
}

// A list made single keeps its first row; a single made a list keeps its row, or becomes empty if
// it held -1. The change happens at each place of the letter in turn: "{a}" with rows 0 and 1,
// rebound to "a{a}", is cut to row 0 by the first a and made a list again by the second, so {0}
// remains. Variables that survive keep their former order and new letters follow them: "[x][y]"
// rebound to "[z][y][x]" gives x, y, z.
INSTANTIATE_TEST_SUITE_P(
    Model, Rebinding,
    testing::Values(
        TRebindCase{
            "ListToSingleKeepsFirst", "{a}", {{'a', {2, 0, 1}}}, {"[a]"}, {{'a', false, {2}}}},
        TRebindCase{
            "ListToSingleAndBack", "{a}", {{'a', {2, 0, 1}}}, {"[a]", "{a}"}, {{'a', true, {2}}}},
        TRebindCase{"EmptyListToSingleIsUnbound", "{a}", {}, {"[a]"}, {{'a', false, {-1}}}},
        TRebindCase{"UnboundSingleToListIsEmpty", "[a]", {}, {"{a}"}, {{'a', true, {}}}},
        TRebindCase{"BoundSingleToListKeepsRow", "[a]", {{'a', {1}}}, {"{a}"}, {{'a', true, {1}}}},
        TRebindCase{
            "KindChangesInTemplateOrder", "{a}", {{'a', {0, 1}}}, {"a{a}"}, {{'a', true, {0}}}},
        TRebindCase{"SameTemplateKeepsAll",
                    "[x][y]",
                    {{'x', {0}}, {'y', {2}}},
                    {"[x][y]"},
                    {{'x', false, {0}}, {'y', false, {2}}}},
        TRebindCase{"DroppedLetterIsLostForGood",
                    "[x][y]",
                    {{'x', {0}}, {'y', {2}}},
                    {"[x]", "[x][y]"},
                    {{'x', false, {0}}, {'y', false, {-1}}}},
        TRebindCase{"FormerOrderThenNewLetters",
                    "[x][y]",
                    {{'x', {0}}, {'y', {2}}},
                    {"[z][y][x]"},
                    {{'x', false, {0}}, {'y', false, {2}}, {'z', false, {-1}}}},
        TRebindCase{"EditingLetterByLetter",
                    "<1|{a}>",
                    {{'a', {0, 1}}},
                    {"<1|{}>", "<1|{b}>"},
                    {{'b', true, {}}}}),
    [](const testing::TestParamInfo<TRebindCase>& Info) { return Info.param.Name; });

TEST(Model, RebindingResetsDrawnExtentsAndFindsPlacesAgain) {
  TCondition condition = ColourPuzzle({{"[x][y]", "x oder y", {}}}).Conditions[0].Condition;
  // Extents as drawing would leave them. Without this step they would still be -1, and the check
  // at the end would pass even if rebinding kept old values.
  for (TConditionVariable& variable : condition.Variables) {
    for (TVariableOccurrence& occurrence : variable.Occurrences) {
      occurrence.Left = 10;
      occurrence.Right = 20;
    }
  }
  RebindCondition(condition, 3, "[y][x]", "");
  EXPECT_EQ(condition.FunctionRow, 3);
  EXPECT_EQ(condition.Text, "[y][x]");
  // x stays ahead of y because the former order holds, although the new template names y first;
  // the places are those of the new text, y at 2 and x at 5.
  ExpectVariables(condition, {{'x', false, {-1}, {5}}, {'y', false, {-1}, {2}}});
}

struct TBindCase {
  std::string Name;
  std::string Template;
  std::vector<int> Before; // rows bound to the first placeholder first
  int VariableIndex;
  int Row;
  bool Changed;
  std::vector<int> After;
};

class Binding : public testing::TestWithParam<TBindCase> {};

TEST_P(Binding, AppendsToListsAndReplacesSingles) {
  const TBindCase& c = GetParam();
  // The letter a is the only variable of each template, so index 0 is the one valid index, and 1
  // and -1 lie just outside on either side.
  TCondition condition =
      ColourPuzzle({{c.Template, "", {{'a', c.Before}}}}).Conditions[0].Condition;
  // False covers two cases, a row that is bound already and an index without a variable; in both
  // the values must stay as they were.
  EXPECT_EQ(BindAttribute(condition, c.VariableIndex, c.Row), c.Changed);
  EXPECT_EQ(condition.Variables[0].Values, c.After);
}

// Lists keep the order of binding and are not sorted: row 0 added to {2} gives {2, 0}, and adding
// row 2 again changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Model, Binding,
    testing::Values(TBindCase{"ListGainsRow", "{a}", {}, 0, 2, true, {2}},
                    TBindCase{"ListAppendsAtEnd", "{a}", {2}, 0, 0, true, {2, 0}},
                    TBindCase{"ListKeepsDuplicateOut", "{a}", {2, 0}, 0, 2, false, {2, 0}},
                    TBindCase{"SingleBindsUnbound", "[a]", {}, 0, 1, true, {1}},
                    TBindCase{"SingleReplacesRow", "[a]", {1}, 0, 2, true, {2}},
                    TBindCase{"SingleSameRowNoChange", "[a]", {1}, 0, 1, false, {1}},
                    TBindCase{"IndexBeyondVariables", "[a]", {1}, 1, 2, false, {1}},
                    TBindCase{"NegativeIndex", "{a}", {0}, -1, 2, false, {0}}),
    [](const testing::TestParamInfo<TBindCase>& Info) { return Info.param.Name; });

TEST(Model, AttributeLettersRunFromSmallToCapital) {
  // Rows 25 and 26 lie on both sides of the step from "z" to "A", where an error in the offset
  // would show.
  const std::vector<std::pair<int, char>> cases = {
      {0, 'a'}, {1, 'b'}, {25, 'z'}, {26, 'A'}, {51, 'Z'}};
  for (const auto& [row, letter] : cases) {
    EXPECT_EQ(AttributeLetter(row), letter) << row;
  }
  EXPECT_THROW(AttributeLetter(-1), std::runtime_error);
  // Rows count from 0, so the limit itself is already no valid row.
  EXPECT_THROW(AttributeLetter(MaxAttributes), std::runtime_error);
}

// The count is a decimal string because a number type would run out: 64 rows give 2^64, one more
// than an unsigned 64-bit integer can hold.
TEST(Model, CombinationCountIsPowerOfTwoInFull) {
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {0, "1"},
      {1, "2"},
      {10, "1024"},
      {29, "536870912"},
      {30, "1073741824"},
      {52, "4503599627370496"},
      {64, "18446744073709551616"},
      {100, "1267650600228229401496703205376"}};
  for (const auto& [rows, count] : cases) {
    EXPECT_EQ(CombinationCount(rows), count) << rows;
  }
  // Beyond what a double holds: 2^1100 has 332 digits.
  const std::string large = CombinationCount(1100);
  EXPECT_EQ(large.size(), 332u);
  // The first 12 digits and, from index 320 of 332, the last 12; a result rounded on the way would
  // differ in the last ones.
  EXPECT_EQ(large.substr(0, 12), "135829852904");
  EXPECT_EQ(large.substr(320), "552744165376");
}

TEST(Model, InitialPuzzleGivesTheInitialCondition) {
  const TPuzzle puzzle = InitialPuzzle();
  ASSERT_EQ(puzzle.Attributes.size(), 1u);
  EXPECT_EQ(puzzle.Attributes[0].Letter, "a");
  EXPECT_EQ(puzzle.Attributes[0].Name, "");
  ASSERT_EQ(puzzle.Functions.size(), 1u);
  EXPECT_TRUE(puzzle.Conditions.empty());
  // The expected text differs from a bare template, so it is the function's description that is
  // shown; its a in braces is the 12th character.
  const TCondition condition = MakeCondition(puzzle, 0);
  EXPECT_EQ(condition.Text, "nur 1 aus {a}");
  ExpectVariables(condition, {{'a', true, {}, {12}}});
}

TEST(Model, DeletingFunctionRowRemovesItsConditionsAndRenumbersLater) {
  std::vector<TCondition> conditions(5);
  const std::vector<int> rows = {0, 1, 2, 1, 3};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    conditions[i].FunctionRow = rows[i];
  }
  std::vector<const TCondition*> pointers;
  // The pointers lead into the vector's own elements, so conditions must not grow or shrink while
  // they are in use.
  for (const TCondition& condition : conditions) {
    pointers.push_back(&condition);
  }
  // Counted before the renumbering: afterwards three conditions hold row 1, and the count would no
  // longer tell which belonged to the deleted function.
  EXPECT_EQ(CountConditionsOfFunction(pointers, 1), 2);
  EXPECT_EQ(CountConditionsOfFunction(pointers, 4), 0);

  std::vector<bool> removed;
  std::vector<int> renumbered;
  for (TCondition& condition : conditions) {
    // The call handles one condition and removes nothing itself; true tells the caller to drop
    // this one.
    removed.push_back(RenumberForDeletedFunction(condition, 1));
    renumbered.push_back(condition.FunctionRow);
  }
  EXPECT_EQ(removed, (std::vector<bool>{false, true, false, true, false}));
  // Rows after the deleted one move down by one, 2 to 1 and 3 to 2, while a condition to be
  // removed keeps its 1. The number alone thus cannot tell the two kinds apart; only the returned
  // flag can.
  EXPECT_EQ(renumbered, (std::vector<int>{0, 1, 1, 1, 2}));
}

} // namespace
