// Rule matching and rewriting: the helper functions, the rewriting of whole terms, and the
// bounds that keep a bad rule from running for ever.
#include "U_Term.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TPatterns MakePatterns(const std::vector<TPattern>& Rules, char StartCross = '[',
                       char EndCross = ']') {
  TPatterns patterns;
  patterns.StartCross = StartCross;
  patterns.EndCross = EndCross;
  patterns.Rules = Rules;
  return patterns;
}

// A rule written as "Name=Pattern=Replacement".
TPattern ParseRule(const std::string& Line) {
  const std::size_t first = Line.find('=');
  const std::size_t second = Line.find('=', first + 1);
  return {Line.substr(0, first), Line.substr(first + 1, second - first - 1),
          Line.substr(second + 1)};
}

struct TRuleCase {
  std::string Rule;
  std::string Input;
  std::string Output;
  int Count;
};

void PrintTo(const TRuleCase& Case, std::ostream* Out) {
  *Out << Case.Rule << " on \"" << Case.Input << "\"";
}

class ApplyRuleTable : public testing::TestWithParam<TRuleCase> {};

TEST_P(ApplyRuleTable, RewritesAndCounts) {
  const TRuleCase& c = GetParam();
  const TPattern rule = ParseRule(c.Rule);
  std::string term = c.Input;
  EXPECT_EQ(ApplyRule(term, '[', ']', rule.Name, MakePatterns({rule})), c.Count);
  EXPECT_EQ(term, c.Output);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ApplyRuleTable,
    testing::Values(
        TRuleCase{"C1=[[a]]=a", "[[bc]]", "bc", 1}, TRuleCase{"C1=[[a]]=a", "[[b]c]", "[[b]c]", 0},
        TRuleCase{"C1=[[a]]=a", "[[[b]]]", "[b]", 1}, TRuleCase{"C1=[[a]]=a", "[[[[a]]]]", "a", 2},
        TRuleCase{"C1=[[a]]=a", "[[]]", "", 1}, TRuleCase{"C1=[[a]]=a", "x[[y]]z[[w]]", "xyzw", 2},
        TRuleCase{"J2=[[ar][br]]=[[a][b]]r", "[[ay][by]]", "[[a][b]]y", 1},
        TRuleCase{"J2=[[ar][br]]=[[a][b]]r", "[[ayz][byz]]", "[[a][b]]yz", 1},
        TRuleCase{"J2=[[ar][br]]=[[a][b]]r", "[[ay][bz]]", "[[ay][bz]]", 0},
        TRuleCase{"M=[[ar][br]]=[[a]][[b]]r", "[[][y]]", "[[]][[y]]", 1},
        TRuleCase{"M=[[ar][br]]=[[a]][[b]]r", "[[y][]]", "[[y]][[]]", 1},
        TRuleCase{"C8=[[a][br][cr]]=[[a][b][c]][[a][r]]", "[[x][yz][wz]]", "[[x][y][w]][[x][z]]",
                  1},
        TRuleCase{"C2=[ab]b=[a]b", "[xy]y", "[x]y", 1},
        TRuleCase{"C2=[ab]b=[a]b", "[yx]y", "[x]y", 1},
        TRuleCase{"C2=[ab]b=[a]b", "[xy]yz", "[xy]yz", 0},
        TRuleCase{"C4=[[a]b]a=a", "[[x]y]x", "x", 1},
        TRuleCase{"C4=[[a]b]a=a", "[[x]y]xz", "[[x]y]xz", 0},
        TRuleCase{"G=[[a]]=[[a]][[a]]", "[[x]][[y]]", "[[x]][[x]][[y]]", 1},
        TRuleCase{"N=[[a]]=b", "[[x]]", "[[x]]", 0}, TRuleCase{"K=[]a=[]", "x[[]yz]", "x[[]]", 1},
        TRuleCase{"L=a[]=[]", "xy[]", "[]", 1},
        // Pattern and replacement alike never count as applied.
        TRuleCase{"I=[[a]]=[[a]]", "[[x]]", "[[x]]", 0},
        // An empty pattern puts a replacement of crosses in front of the term once.
        TRuleCase{"E==[]", "ab", "[]ab", 1}, TRuleCase{"E==[]", "", "", 0},
        TRuleCase{"E==a", "ab", "ab", 0}, TRuleCase{"E==", "ab", "ab", 0}));

TEST(ApplyRule, UnknownRuleNameLeavesTermAlone) {
  std::string term = "[[x]]";
  EXPECT_EQ(ApplyRule(term, '[', ']', "c1", MakePatterns({ParseRule("C1=[[a]]=a")})), 0);
  EXPECT_EQ(term, "[[x]]");
}

TEST(ApplyRule, TakesTheFirstRuleOfThatName) {
  std::string term = "[[x]]";
  const TPatterns patterns = MakePatterns({ParseRule("R=[[a]]=a[]"), ParseRule("R=[[a]]=a")});
  EXPECT_EQ(ApplyRule(term, '[', ']', "R", patterns), 1);
  EXPECT_EQ(term, "x[]");
}

TEST(ApplyRule, TranslatesTheRuleFilesCrossCharacters) {
  std::string term = "[[x]]";
  EXPECT_EQ(ApplyRule(term, '[', ']', "T", MakePatterns({ParseRule("T=(a)=a")}, '(', ')')), 2);
  EXPECT_EQ(term, "x");
}

TEST(ApplyRule, TranslatesIntoTheEnginesCrossCharacters) {
  std::string term = "x<<y>>z";
  EXPECT_EQ(ApplyRule(term, '<', '>', "C1", MakePatterns({ParseRule("C1=[[a]]=a")})), 1);
  EXPECT_EQ(term, "xyz");
}

} // namespace
