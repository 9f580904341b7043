/*
 * Pins down the string helpers for prefix comparison, field splitting, joining and replacement by
 * exact results. Most cases are rows of a table: a struct holds the input and the expected
 * outcome, and a parameterized test takes it through GetParam. Splitting shortens the list it is
 * given, so its rows also record what remains after each call. Joining has plain tests, one of
 * which feeds the joined list back to the splitter.
 */
#include "tests/config/TestSupport.h"
#include "config/U_Utils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TStartsCase {
  std::string Prefix;
  std::string Text;
  bool Expected;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// TStartsCase.
void PrintTo(const TStartsCase& C, std::ostream* Out) {
  *Out << Printable(C.Prefix + " / " + C.Text);
}

class StartsWithTextTest : public testing::TestWithParam<TStartsCase> {};

TEST_P(StartsWithTextTest, ComparesPrefixWithoutCase) {
  const TStartsCase& c = GetParam();
  EXPECT_EQ(StartsWithText(c.Prefix, c.Text), c.Expected) << c.Prefix << " / " << c.Text;
}

// 0xC4 and 0xE4 lie 0x20 apart, as A and a do, and must match. The pairs 0xDF and 0xFF, @ and `, [
// and { lie just as far apart but must differ, so a comparison that merely ignores that bit fails
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartsWithTextTest,
    testing::Values(TStartsCase{"[[", "[[a]]", true}, TStartsCase{"ab", "A", false},
                    TStartsCase{"", "x", true}, TStartsCase{"", "", true},
                    TStartsCase{"ABC", "abcd", true}, TStartsCase{"abc", "ABX", false},
                    TStartsCase{"x", "", false}, TStartsCase{"\xC4pfel", "\xE4PFEL", true},
                    TStartsCase{"\xDE", "\xFE", true},
                    // The multiplication and division signs are no letters of one another.
                    TStartsCase{"\xD7", "\xF7", false}, TStartsCase{"\xDF", "\xFF", false},
                    TStartsCase{"@", "`", false}, TStartsCase{"[", "{", false}));

// One list read field by field: the fields returned and what the list holds after each call.
struct TSplitCase {
  std::string List;
  std::string Separator;
  std::vector<std::string> Fields;
  // Needs at least as many entries as Fields, whose size alone bounds the loop that indexes both.
  std::vector<std::string> Rests;
};

void PrintTo(const TSplitCase& C, std::ostream* Out) {
  *Out << Printable(C.List + " / " + C.Separator);
}

class SplitFirstFieldTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitFirstFieldTest, TakesFieldsOffInTurn) {
  const TSplitCase& c = GetParam();
  // A copy, because the parameter is const and each call has to continue on what the one before it
  // left.
  std::string list = c.List;
  for (std::size_t i = 0; i < c.Fields.size(); ++i) {
    EXPECT_EQ(SplitFirstField(list, c.Separator), c.Fields[i]) << "call " << i;
    EXPECT_EQ(list, c.Rests[i]) << "call " << i;
  }
}

// Spaces and control characters around a field are dropped, but 0xA0 stays. The remainder is left
// untrimmed: "  a ; b;" gives "a" and leaves " b;". The separator is matched with case, so "A;a;"
// splits at the small a. An empty separator splits nothing, and an empty list keeps giving empty
// fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFirstFieldTest,
    testing::Values(TSplitCase{"  a ; b;", ";", {"a", "b", ""}, {" b;", "", ""}},
                    TSplitCase{";x", ";", {"", "x"}, {"x", ""}},
                    TSplitCase{"a==b", "==", {"a", "b"}, {"b", ""}},
                    TSplitCase{"a=b=c", "==", {"a=b=c"}, {""}},
                    TSplitCase{"\t\x01x\x1F\r\n;y", ";", {"x", "y"}, {"y", ""}},
                    TSplitCase{"\xA0x\xA0;", ";", {"\xA0x\xA0"}, {""}},
                    TSplitCase{"A;a;", "a", {"A;", ";"}, {";", ""}},
                    TSplitCase{"a;b", "", {"a;b", ""}, {"", ""}},
                    TSplitCase{"", ";", {"", ""}, {"", ""}}));

TEST(JoinFieldsTest, EachFieldFollowedBySeparator) {
  EXPECT_EQ(JoinFields({"a", "b"}, ";"), "a;b;");
  EXPECT_EQ(JoinFields({}, ";"), "");
  EXPECT_EQ(JoinFields({"", "x", ""}, "::"), "::x::::");
}

// Joining does not escape the separator: the single field becomes "r;t;", which no longer shows
// that it was one.
TEST(JoinFieldsTest, SeparatorInsideAFieldReadsBackAsTwoFields) {
  std::string list = JoinFields({"r;t"}, ";");
  EXPECT_EQ(SplitFirstField(list, ";"), "r");
  EXPECT_EQ(SplitFirstField(list, ";"), "t");
  EXPECT_EQ(list, "");
}

struct TReplaceCase {
  std::string Text;
  std::string From;
  std::string To;
  std::string Expected;
};

void PrintTo(const TReplaceCase& C, std::ostream* Out) {
  *Out << Printable(C.Text + " / " + C.From + " / " + C.To);
}

class ReplaceTextTest : public testing::TestWithParam<TReplaceCase> {};

TEST_P(ReplaceTextTest, ReplacesLeftToRightWithoutOverlap) {
  const TReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceText(c.Text, c.From, c.To), c.Expected);
}

// Text put in is not searched again, so "a" with "a" to "aa" ends at "aa". In "aaa" the match of
// "aa" uses up the first two letters and leaves one, giving "ba". An empty From changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTextTest,
    testing::Values(TReplaceCase{"aa", "a", "b", "bb"}, TReplaceCase{"aaa", "aa", "b", "ba"},
                    TReplaceCase{"a", "a", "aa", "aa"}, TReplaceCase{"abab", "ab", "", ""},
                    TReplaceCase{"xAx", "a", "b", "xAx"}, TReplaceCase{"abc", "", "z", "abc"},
                    TReplaceCase{"", "a", "b", ""}, TReplaceCase{"[a][b]", "]", "]]", "[a]][b]]"}));

} // namespace
