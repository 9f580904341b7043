// Values of terms: evaluation, value tables, comparison with a counterexample, and the names of
// variables as shown.
#include "engine/TermValue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// The values of a table as a string of "0" and "1", row after row.
std::string ValueDigits(const TValueTable& Table) {
  std::string digits;
  for (const bool value : Table.Values) {
    digits += value ? '1' : '0';
  }
  return digits;
}

// Term with the variables of Padding added, each in a form that is always unmarked, so that the
// term keeps its value but its table gets more rows.
std::string Padded(const std::string& Term, const std::string& Padding) {
  std::string padded = Term;
  for (const char variable : Padding) {
    // A cross is "not" and side by side is "or", so "[[b]b]" is not(not b or b), which is 0 for
    // either value of b. Joined to the term by "or", it changes nothing: Padded("a", "b") gives
    // "a[[b]b]", with the values of "a" but four rows instead of two.
    padded += std::string("[[") + variable + "]" + variable + "]";
  }
  return padded;
}

// Name becomes the suffix of the test's name, so it must be unique within the suite and made of
// letters and digits. Values holds one digit per row, so n variables need 2^n digits.
struct TTableCase {
  std::string Name;
  std::string Term;
  std::string Variables;
  std::string Values;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the case.
void PrintTo(const TTableCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Term << '"';
}

class ValueTableCases : public testing::TestWithParam<TTableCase> {};

TEST_P(ValueTableCases, ListsTheValueOfEveryAssignment) {
  const TValueTable table = ValueTable(GetParam().Term, TCrosses{});
  EXPECT_EQ(table.Variables, GetParam().Variables);
  EXPECT_EQ(ValueDigits(table), GetParam().Values);
}

// The expected digits follow from three rules: empty space is 0, a cross negates, neighbours are
// joined by "or". For "[a]b" the rows ab = 00, 01, 10, 11 give 1, 1, 0, 1. In "[ 1]" the blank is
// a variable like the digit and sorts before it, being the smaller byte.
INSTANTIATE_TEST_SUITE_P(
    Forms, ValueTableCases,
    testing::Values(TTableCase{"EmptySpaceIsUnmarked", "", "", "0"},
                    TTableCase{"EmptyCrossIsMarked", "[]", "", "1"},
                    TTableCase{"CrossOfTheMarkIsUnmarked", "[[]]", "", "0"},
                    TTableCase{"Variable", "a", "a", "01"},
                    TTableCase{"CrossIsNot", "[a]", "a", "10"},
                    TTableCase{"SideBySideIsOr", "ab", "ab", "0111"},
                    TTableCase{"VariablesInByteOrder", "ba", "ab", "0111"},
                    TTableCase{"CrossOfCrossesIsAnd", "[[a][b]]", "ab", "0001"},
                    TTableCase{"Implication", "[a]b", "ab", "1101"},
                    TTableCase{"ExclusiveOr", "[[a]b][a[b]]", "ab", "0110"},
                    TTableCase{"RepeatedVariableCountsOnce", "[a]a", "a", "11"},
                    TTableCase{"BlankAndDigitAreVariables", "[ 1]", " 1", "1000"},
                    // Seven variables need two batches of 64 assignments: the first variable is the
                    // highest binary digit of the row number, the last the lowest.
                    TTableCase{"FirstVariableIsTheHighestDigit", Padded("a", "bcdefg"), "abcdefg",
                               std::string(64, '0') + std::string(64, '1')},
                    TTableCase{"LastVariableIsTheLowestDigit", Padded("g", "abcdef"), "abcdefg",
                               [] {
                                 // The value of g is the lowest binary digit of the row number, so
                                 // odd rows are marked: 0101 and so on through 2^7 = 128 rows. The
                                 // lambda is called on the spot to yield the string.
                                 std::string alternating;
                                 for (int row = 0; row < 128; ++row) {
                                   alternating += row % 2 == 0 ? '0' : '1';
                                 }
                                 return alternating;
                               }()}),
    [](const testing::TestParamInfo<TTableCase>& Info) { return Info.param.Name; });

TEST(ValueTable, RowAssignmentsCountUpFromAllUnmarked) {
  const TValueTable table = ValueTable("[a]c", TCrosses{});
  ASSERT_EQ(table.Values.size(), 4u);
  EXPECT_EQ(RowAssignment(table, 0), (TTermAssignment{{'a', false}, {'c', false}}));
  // Row 2 is binary 10: the first variable, a, takes the high digit 1 and c the low digit 0.
  EXPECT_EQ(RowAssignment(table, 2), (TTermAssignment{{'a', true}, {'c', false}}));
  EXPECT_EQ(RowAssignment(table, 3), (TTermAssignment{{'a', true}, {'c', true}}));
}

// Twelve variables give 2^12 = 4096 rows. A cross around them all is marked only where none of
// them is, so row 0 is true, while row 1, where l alone is marked, is already false.
TEST(ValueTable, TakesTwelveVariablesAndRefusesThirteen) {
  const TValueTable twelve = ValueTable("[abcdefghijkl]", TCrosses{});
  ASSERT_EQ(twelve.Values.size(), 4096u);
  EXPECT_TRUE(twelve.Values.front());
  EXPECT_FALSE(twelve.Values[1]);
  EXPECT_FALSE(twelve.Values.back());
  try {
    ValueTable("[abcdefghijklm]", TCrosses{});
    FAIL() << "13 variables were tabulated";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Der Term hat 13 Variablen; eine Wertetabelle zeigt höchstens 12");
  }
}

TEST(ValueTable, ReadsTheGivenCrossCharacters) {
  // With round crosses "[" is an ordinary variable, and its byte sorts before "a". The term reads
  // "not a, or [", so the rows 00, 01, 10, 11 of "[a" give 1, 0, 1, 1.
  const TValueTable table = ValueTable("(a)[", TCrosses{'(', ')'});
  EXPECT_EQ(table.Variables, "[a");
  EXPECT_EQ(ValueDigits(table), "1011");
}

struct TUnbalancedCase {
  std::string Term;
  std::string Message;
};

void PrintTo(const TUnbalancedCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Term << '"';
}

class UnbalancedTerms : public testing::TestWithParam<TUnbalancedCase> {};

TEST_P(UnbalancedTerms, AreRefusedWithTheReason) {
  // The unary plus turns each lambda into a plain function pointer. The closures have different
  // types, and the braced list needs one common type to loop over. CompareTerms gets the faulty
  // term second, behind a balanced one.
  for (const auto& evaluate : {
           +[](const std::string& Term) { ValueTable(Term, TCrosses{}); },
           +[](const std::string& Term) { CompareTerms("a", Term, TCrosses{}); },
           +[](const std::string& Term) { EvaluateTerm(Term, TCrosses{}, {}); },
       }) {
    try {
      evaluate(GetParam().Term);
      // ADD_FAILURE lets the loop go on to the remaining functions, where FAIL would return from
      // the test.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), GetParam().Message);
    }
  }
}

// Positions count from 1, so the "]" in "a]" is at 2. In "][" the stray closing character is
// reported, not the cross left open after it.
INSTANTIATE_TEST_SUITE_P(
    Terms, UnbalancedTerms,
    testing::Values(
        TUnbalancedCase{"[a", "Der Term ist nicht ausgeglichen: ein Kreuz bleibt offen"},
        TUnbalancedCase{"[[a]", "Der Term ist nicht ausgeglichen: ein Kreuz bleibt offen"},
        TUnbalancedCase{"[[", "Der Term ist nicht ausgeglichen: 2 Kreuze bleiben offen"},
        TUnbalancedCase{"a]", "Der Term ist nicht ausgeglichen: das \"]\" an Stelle 2 schließt "
                              "kein offenes Kreuz"},
        TUnbalancedCase{"][", "Der Term ist nicht ausgeglichen: das \"]\" an Stelle 1 schließt "
                              "kein offenes Kreuz"}));

TEST(EvaluateTerm, UsesTheAssignmentAndTakesUnnamedVariablesAsUnmarked) {
  EXPECT_FALSE(EvaluateTerm("[a]b", TCrosses{}, {{'a', true}, {'b', false}}));
  EXPECT_TRUE(EvaluateTerm("[a]b", TCrosses{}, {{'a', true}, {'b', true}}));
  // With a left out, "[a]" is marked and so is the whole term. In the next line the missing b
  // marks "[b]", which makes the outer cross unmarked.
  EXPECT_TRUE(EvaluateTerm("[a]b", TCrosses{}, {{'b', false}}));
  EXPECT_FALSE(EvaluateTerm("[[a][b]]", TCrosses{}, {{'a', true}}));
}

TEST(EvaluateTerm, FollowsADeepNestingWithoutRecursion) {
  // An even number of crosses cancels out, so the term has the value of a; the one extra cross
  // below turns it round. A call per level could exhaust the stack at this depth.
  const std::size_t depth = 1'000'000;
  const std::string term = std::string(depth, '[') + "a" + std::string(depth, ']');
  EXPECT_TRUE(EvaluateTerm(term, TCrosses{}, {{'a', true}}));
  EXPECT_FALSE(EvaluateTerm("[" + term + "]", TCrosses{}, {{'a', true}}));
}

// For equal terms the expected counterexample is empty and both values are false. An empty
// counterexample does not mean equality, though: "" and "[]" differ without having a variable to
// name.
struct TCompareCase {
  std::string Name;
  std::string First;
  std::string Second;
  bool Equal;
  TTermAssignment Counterexample;
  bool FirstValue;
  bool SecondValue;
};

void PrintTo(const TCompareCase& Case, std::ostream* Out) {
  *Out << '"' << Case.First << "\" and \"" << Case.Second << '"';
}

class CompareTermCases : public testing::TestWithParam<TCompareCase> {};

TEST_P(CompareTermCases, FindsTheFirstAssignmentWhereTheValuesDiffer) {
  const TCompareCase& c = GetParam();
  const TTermComparison comparison = CompareTerms(c.First, c.Second, TCrosses{});
  EXPECT_EQ(comparison.Equal, c.Equal);
  EXPECT_EQ(comparison.Counterexample, c.Counterexample);
  EXPECT_EQ(comparison.FirstValue, c.FirstValue);
  EXPECT_EQ(comparison.SecondValue, c.SecondValue);
}

// The conjunction of all of Variables.
std::string AllOf(const std::string& Variables) {
  // For "ab" this builds "[[a][b]]", not(not a or not b). An empty list would give "[]", which is
  // marked, as a conjunction of nothing should be.
  std::string term = "[";
  for (const char variable : Variables) {
    term += std::string("[") + variable + "]";
  }
  return term + "]";
}

// Assignments are compared entry by entry, so Variables must be given in ascending byte order, the
// order in which the comparison lists them.
TTermAssignment AllMarked(const std::string& Variables) {
  TTermAssignment assignment;
  for (const char variable : Variables) {
    assignment.push_back({variable, true});
  }
  return assignment;
}

const std::string TwentyVariables = "abcdefghijklmnopqrst";

// The counterexample is the first differing row over the variables of both terms. For "ab" and
// "a", row 00 gives 0 and 0, then row 01 gives 1 and 0, hence a=0, b=1. In the union case c is
// missing from the first term but still appears in the counterexample.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareTermCases,
    testing::Values(
        TCompareCase{"DoubleCrossIsNoCross", "[[a]]", "a", true, {}, false, false},
        TCompareCase{"CrossDiffers", "[a]", "a", false, {{'a', false}}, true, false},
        TCompareCase{"ExcludedMiddleIsMarked", "a[a]", "[]", true, {}, false, false},
        TCompareCase{"AndIsSymmetric", "[[a][b]]", "[[b][a]]", true, {}, false, false},
        TCompareCase{
            "VariableOfOneTermOnly", "ab", "a", false, {{'a', false}, {'b', true}}, true, false},
        TCompareCase{"NoVariables", "", "[]", false, {}, false, true},
        TCompareCase{"UnionOfTheVariables",
                     "[[a]b]",
                     "[[a]b]c",
                     false,
                     {{'a', false}, {'b', false}, {'c', true}},
                     false,
                     true},
        TCompareCase{"TwentyVariablesInAnyOrder",
                     TwentyVariables,
                     std::string(TwentyVariables.rbegin(), TwentyVariables.rend()),
                     true,
                     {},
                     false,
                     false},
        // Differ only where every variable is marked: the last assignment of the last batch.
        TCompareCase{"DifferenceInTheLastAssignment", AllOf(TwentyVariables), "", false,
                     AllMarked(TwentyVariables), true, false}),
    [](const testing::TestParamInfo<TCompareCase>& Info) { return Info.param.Name; });

// Beyond what every assignment could go through: 21 variables, 52, and a long term.
TEST(CompareTerms, ComparesAnyNumberOfVariables) {
  const TTermComparison beyond = CompareTerms(TwentyVariables, "u", TCrosses{});
  EXPECT_FALSE(beyond.Equal);
  // With nothing marked both terms are 0. The next assignment marks the last variable, u, alone:
  // the twenty others stay 0 while "u" becomes 1, so this is the first difference.
  TTermAssignment onlyU;
  for (const char variable : TwentyVariables + "u") {
    onlyU.push_back({variable, variable == 'u'});
  }
  EXPECT_EQ(beyond.Counterexample, onlyU);
  EXPECT_FALSE(beyond.FirstValue);
  EXPECT_TRUE(beyond.SecondValue);

  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  EXPECT_TRUE(
      CompareTerms(AllOf(letters), AllOf(std::string(letters.rbegin(), letters.rend())), TCrosses{})
          .Equal);
  // The empty term is 0 throughout, so the two differ solely where all 52 letters are marked, the
  // last of 2^52 assignments.
  const TTermComparison last = CompareTerms(AllOf(letters), "", TCrosses{});
  EXPECT_EQ(last.Counterexample, AllMarked(letters));

  // The 70,000 repeats of a add length but no variable. The first difference is t marked alone,
  // which makes the long term 1 and "a" 0.
  const std::string longTerm = TwentyVariables + std::string(70'000, 'a');
  const TTermComparison longer = CompareTerms(longTerm, "a", TCrosses{});
  EXPECT_FALSE(longer.Equal);
  EXPECT_TRUE(longer.FirstValue);
  EXPECT_FALSE(longer.SecondValue);
}

TEST(VariableLabel, ShowsInvisibleCharactersVisibly) {
  EXPECT_EQ(VariableLabel('a'), "a");
  EXPECT_EQ(VariableLabel('7'), "7");
  EXPECT_EQ(VariableLabel(' '), "\u2423");
  // Control characters show as a backslash, x and two hexadecimal digits: 09 keeps its leading
  // zero, and 7F is in capitals.
  EXPECT_EQ(VariableLabel('\t'), "\\x09");
  EXPECT_EQ(VariableLabel('\x7f'), "\\x7F");
  // This byte is negative where char is signed, so it must be taken as unsigned to come out as the
  // letter U+00E4.
  EXPECT_EQ(VariableLabel('\xe4'), "\u00e4");
}

TEST(AssignmentText, NamesEveryVariableWithItsValue) {
  // Entries keep the order given and are parted by one blank, so a variable that is itself a blank
  // needs its visible label here.
  EXPECT_EQ(AssignmentText({{' ', true}, {'a', false}}), "\u2423=1 a=0");
  EXPECT_EQ(AssignmentText({}), "");
}

TEST(DifferenceText, NamesTheAssignmentAndBothValues) {
  EXPECT_EQ(DifferenceText({false, {{'a', true}}, false, true}, "links", "rechts"),
            " bei a=1: links 0, rechts 1");
  // Without variables there is no assignment to name, so the " bei" part drops out and the text
  // starts at the colon. Both forms can follow directly on a caller's words, the other one
  // bringing its own leading blank.
  EXPECT_EQ(DifferenceText({false, {}, true, false}, "links", "rechts"), ": links 1, rechts 0");
}

} // namespace
