// Rule matching and rewriting: the helper functions, the rewriting of whole terms, and the
// bounds that keep a bad rule from running for ever.
#include "engine/RuleMatch.h"
#include "engine/SubTerms.h"
#include "engine/TransformErrors.h"
#include "engine/U_Term.h"
#include "tests/engine/ReferenceComparison.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TPatterns MakePatterns(const std::vector<TPattern>& Rules, TCrosses Crosses = {}) {
  TPatterns patterns;
  patterns.Crosses = Crosses;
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
  EXPECT_EQ(ApplyRule(term, TCrosses{}, rule.Name, MakePatterns({rule})), c.Count);
  EXPECT_EQ(term, c.Output);
}

// The yardstick of the comparisons must give these cases too.
TEST_P(ApplyRuleTable, ThePlainEngineRewritesAndCountsAlike) {
  const TRuleCase& c = GetParam();
  const TPattern rule = ParseRule(c.Rule);
  EXPECT_EQ(PlainRule(c.Input, '[', ']', rule.Name, MakePatterns({rule}), {}),
            RuleText(c.Output, c.Count));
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
  EXPECT_EQ(ApplyRule(term, TCrosses{}, "c1", MakePatterns({ParseRule("C1=[[a]]=a")})), 0);
  EXPECT_EQ(term, "[[x]]");
}

TEST(ApplyRule, TakesTheFirstRuleOfThatName) {
  std::string term = "[[x]]";
  const TPatterns patterns = MakePatterns({ParseRule("R=[[a]]=a[]"), ParseRule("R=[[a]]=a")});
  EXPECT_EQ(ApplyRule(term, TCrosses{}, "R", patterns), 1);
  EXPECT_EQ(term, "x[]");
}

TEST(ApplyRule, TranslatesTheRuleFilesCrossCharacters) {
  std::string term = "[[x]]";
  EXPECT_EQ(
      ApplyRule(term, TCrosses{}, "T", MakePatterns({ParseRule("T=(a)=a")}, TCrosses{'(', ')'})),
      2);
  EXPECT_EQ(term, "x");
}

TEST(ApplyRule, TranslatesIntoTheEnginesCrossCharacters) {
  std::string term = "x<<y>>z";
  EXPECT_EQ(ApplyRule(term, TCrosses{'<', '>'}, "C1", MakePatterns({ParseRule("C1=[[a]]=a")})), 1);
  EXPECT_EQ(term, "xyz");
}

struct TSubtractCase {
  std::string Value;
  std::string Text;
  bool AllFound;
  std::string Rest;
};

void PrintTo(const TSubtractCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Value << "\" from \"" << Case.Text << '"';
}

class SubtractTermsTable : public testing::TestWithParam<TSubtractCase> {};

TEST_P(SubtractTermsTable, RemovesWholeSubTerms) {
  const TSubtractCase& c = GetParam();
  bool allFound = !c.AllFound;
  std::string rest = "stale";
  SubtractTerms(c.Value, c.Text, TCrosses{}, allFound, rest);
  EXPECT_EQ(allFound, c.AllFound);
  EXPECT_EQ(rest, c.Rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubtractTermsTable,
    testing::Values(TSubtractCase{"y", "xy", true, "x"}, TSubtractCase{"y", "yx", true, "x"},
                    TSubtractCase{"yz", "xy", false, "x"}, TSubtractCase{"", "xy", true, "xy"},
                    TSubtractCase{"", "", true, ""}, TSubtractCase{"y", "", false, ""},
                    // every copy goes, not only one
                    TSubtractCase{"[a]", "[a]b[a]", true, "b"},
                    // crosses are compared as whole sub-terms, not searched inside
                    TSubtractCase{"[a]y", "[[a]]y", false, "[[a]]"},
                    TSubtractCase{"[a][b]", "c[b][a]", true, "c"},
                    // a repeat in the value is never the first equal one, so it is never found
                    TSubtractCase{"xx", "x", false, ""}));

struct TIntersectCase {
  std::string A;
  std::string B;
  std::string Common;
};

void PrintTo(const TIntersectCase& Case, std::ostream* Out) {
  *Out << '"' << Case.A << "\" and \"" << Case.B << '"';
}

class IntersectTermsTable : public testing::TestWithParam<TIntersectCase> {};

TEST_P(IntersectTermsTable, KeepsSubTermsOfBFoundInA) {
  const TIntersectCase& c = GetParam();
  EXPECT_EQ(IntersectTerms(c.A, c.B, TCrosses{}), c.Common);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntersectTermsTable,
                         testing::Values(TIntersectCase{"ay", "by", "y"},
                                         TIntersectCase{"ayz", "byz", "yz"},
                                         TIntersectCase{"", "y", ""}, TIntersectCase{"y", "", ""},
                                         TIntersectCase{"yz", "zyzx", "zyz"},
                                         TIntersectCase{"[a]b", "[a][b]b", "[a]b"},
                                         TIntersectCase{"[[a]]", "[a]", ""}));

TEST(BindVariable, BindsFreeComparesBoundRejectsUnknown) {
  std::vector<TVariable> variables(2);
  variables[0].Name = 'a';
  variables[1].Name = 'b';
  variables[1].Value = "x";
  variables[1].Bound = true;

  EXPECT_TRUE(BindVariable(variables, 'a', "[y]"));
  EXPECT_TRUE(variables[0].Bound);
  EXPECT_EQ(variables[0].Value, "[y]");
  EXPECT_TRUE(BindVariable(variables, 'a', "[y]"));
  EXPECT_FALSE(BindVariable(variables, 'a', "y"));
  EXPECT_EQ(variables[0].Value, "[y]");
  EXPECT_TRUE(BindVariable(variables, 'b', "x"));
  EXPECT_FALSE(BindVariable(variables, 'b', ""));
  EXPECT_FALSE(BindVariable(variables, 'c', ""));
}

// Free variables that share one part and occur nowhere else can never be told apart: the rule
// simply does not match there, and the call comes back.
TEST(ApplyRule, UnsettleablePatternDoesNotMatch) {
  for (const char* line : {"U=[ab]=a", "U=[ab]c=[a]", "U=[[ab]]c=[a]c"}) {
    const TPattern rule = ParseRule(line);
    std::string term = "[xy]z[[xy]]w";
    EXPECT_EQ(ApplyRule(term, TCrosses{}, rule.Name, MakePatterns({rule})), 0) << line;
    EXPECT_EQ(term, "[xy]z[[xy]]w") << line;
  }
}

TEST(ApplyRule, SelfRepeatingRuleStopsAtTheReplacementLimit) {
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = 3;
  std::string term = "a[[x][y]]";
  try {
    ApplyRule(term, TCrosses{}, "S", MakePatterns({ParseRule("S=[[a]b]=[[b]a]")}), options);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Regel \"S\" nach 3 Ersetzungen abgebrochen");
  }
  // The term keeps the replacements made until then.
  EXPECT_EQ(term, "a[[[y]]x]");
}

TEST(ApplyRule, ReplacementLimitNamesTheRuleInUtf8) {
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = 1;
  std::string term = "[[x][y]]";
  try {
    ApplyRule(term, TCrosses{}, "Dreh\xe4", MakePatterns({ParseRule("Dreh\xe4=[[a]b]=[[b]a]")}),
              options);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Regel \"Dreh\xc3\xa4\" nach 1 Ersetzungen abgebrochen");
  }
}

TEST(ApplyRule, ExactlyTheLimitOfReplacementsIsAllowed) {
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = 2;
  std::string term = "x[[y]]z[[w]]";
  EXPECT_EQ(ApplyRule(term, TCrosses{}, "C1", MakePatterns({ParseRule("C1=[[a]]=a")}), options), 2);
  EXPECT_EQ(term, "xyzw");
}

TEST(ApplyRule, GrowingBeyondTheTermLengthLimitStops) {
  TTransformOptions options;
  options.Limits.MaxTermLength = 14;
  std::string term = "[[x]][[y]]";
  try {
    ApplyRule(term, TCrosses{}, "G", MakePatterns({ParseRule("G=[[a]]=[[a]][[a]]")}), options);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Umformung abgebrochen: der Term ist l\xc3\xa4nger als 14 Zeichen");
  }
  EXPECT_EQ(term, "[[x]][[y]]");
  options.Limits.MaxTermLength = 15;
  EXPECT_EQ(
      ApplyRule(term, TCrosses{}, "G", MakePatterns({ParseRule("G=[[a]]=[[a]][[a]]")}), options),
      1);
}

TEST(ApplyRule, LongScanPollsTheStopCheck) {
  TTransformOptions options;
  int polls = 0;
  options.StopRequested = [&polls] { return ++polls > 2; };
  std::string term;
  for (int i = 0; i < 5000; ++i) {
    term += "[[x]y]";
  }
  // A match at the very end, so that the rule has to be scanned all the way.
  term += "[[x]]";
  const std::string before = term;
  try {
    ApplyRule(term, TCrosses{}, "C1", MakePatterns({ParseRule("C1=[[a]]=a")}), options);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Umformung abgebrochen");
  }
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(term, before);
}

// A scan counts what it reads, so one long scan ends at the work limit too, with the term as it
// was before the first replacement.
TEST(ApplyRule, LongScanEndsAtTheWorkLimit) {
  TTransformOptions options;
  options.Limits.MaxWork = 1000;
  std::string term;
  for (int i = 0; i < 5000; ++i) {
    term += "[[x]y]";
  }
  term += "[[x]]";
  const std::string before = term;
  try {
    ApplyRule(term, TCrosses{}, "C1", MakePatterns({ParseRule("C1=[[a]]=a")}), options);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), WorkLimitText(1000));
  }
  EXPECT_EQ(term, before);
}

// Many replacements spread over a long term, each growing or shrinking it, must give the same text
// as rewriting the pieces one by one.
TEST(ApplyRule, ManyReplacementsOverALongTerm) {
  std::string term;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    const std::string letter(1, static_cast<char>('a' + i % 26));
    term += letter + "[[" + letter + letter + "]]";
    expected += letter + letter + letter;
  }
  EXPECT_EQ(ApplyRule(term, TCrosses{}, "C1", MakePatterns({ParseRule("C1=[[a]]=a")})), 20000);
  EXPECT_EQ(term, expected);
}

TEST(ApplyRule, ReplacementsLongerThanTheMatchOverALongTerm) {
  std::string term;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    term += "[q[[xyz]]]";
    expected += "[q[xyz]xyz]";
  }
  // The pattern is not shorter than the replacement, so the scan goes on after each replacement,
  // although every built replacement is longer than its match.
  EXPECT_EQ(ApplyRule(term, TCrosses{}, "D", MakePatterns({ParseRule("D=[[a]b]c=[a]ac")})), 5000);
  EXPECT_EQ(term, expected);
}

} // namespace
