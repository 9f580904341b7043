// The shipped rule file: every rule an equation of the calculus, documented, and what the term
// converter makes of a few typical terms with it.
#include "reference/PuzzleReference.h"
#include "reference/ShippedRules.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TPatterns LoadShippedPatterns(const TShippedRules& Rules) {
  TPatterns patterns;
  LoadPatterns(patterns, Rules.FileName());
  return patterns;
}

// Calls Check with every assignment of Letters, one after another in the same object: a rule that
// batches several branches has up to 20 letters, a million assignments, too many to keep.
template <typename TCheck> void ForEveryAssignment(const std::string& Letters, TCheck Check) {
  TAssignment assignment;
  for (unsigned long subset = 0; subset < (1ul << Letters.size()); ++subset) {
    for (std::size_t i = 0; i < Letters.size(); ++i) {
      assignment.Set(Letters[i], (subset >> i) & 1u ? TTruth::True : TTruth::False);
    }
    Check(assignment);
  }
}

// How many cross characters a text of a rule lacks to be balanced: closing characters of crosses
// opened before the text, and opening ones still open at its end.
struct TOpenEnds {
  int Closed = 0;
  int Open = 0;
  bool operator==(const TOpenEnds&) const = default;
};

TOpenEnds OpenEnds(const std::string& Text, TCrosses Crosses) {
  TOpenEnds ends;
  for (char c : Text) {
    if (c == Crosses.Start) {
      ++ends.Open;
    } else if (c == Crosses.End && ends.Open > 0) {
      --ends.Open;
    } else if (c == Crosses.End) {
      ++ends.Closed;
    }
  }
  return ends;
}

// A rule may carry the ends of the crosses around the matched text, to say where it applies. It
// is an equation when both sides mean the same inside that same context, which is the case
// exactly when the sides completed with the missing characters mean the same: a cross is
// "not" and so tells its spaces apart.
TSpace ReadRuleSide(const std::string& Text, const TPatterns& Patterns, const TOpenEnds& Ends) {
  return ParseCrossTerm(std::string(static_cast<std::size_t>(Ends.Closed), Patterns.Crosses.Start) +
                            Text +
                            std::string(static_cast<std::size_t>(Ends.Open), Patterns.Crosses.End),
                        Patterns.Crosses.Start, Patterns.Crosses.End);
}

TEST(ShippedRules, EveryRuleIsAnEquationOfTheCalculus) {
  const TShippedRules rules;
  const TPatterns patterns = LoadShippedPatterns(rules);
  ASSERT_FALSE(patterns.Rules.empty());
  for (const TPattern& rule : patterns.Rules) {
    SCOPED_TRACE(rule.Name + ": " + rule.Pattern + " = " + rule.Replacement);
    const TOpenEnds ends = OpenEnds(rule.Pattern, patterns.Crosses);
    ASSERT_EQ(OpenEnds(rule.Replacement, patterns.Crosses), ends);
    const TSpace pattern = ReadRuleSide(rule.Pattern, patterns, ends);
    const TSpace replacement = ReadRuleSide(rule.Replacement, patterns, ends);
    std::string letters;
    CollectLetters(pattern, letters);
    std::string allLetters = letters;
    CollectLetters(replacement, allLetters);
    // A letter of the replacement that the pattern lacks makes every match fail.
    EXPECT_EQ(allLetters, letters);
    // A variable stands for a space, and a space is marked or unmarked as a whole.
    int differences = 0;
    ForEveryAssignment(letters, [&](const TAssignment& Assignment) {
      differences += SpaceValue(pattern, Assignment) != SpaceValue(replacement, Assignment);
    });
    EXPECT_EQ(differences, 0);
  }
}

// The lines of section [Regeln] of the source file, without their line breaks.
std::vector<std::string> RuleSectionLines() {
  std::istringstream in(ReadBytes(ShippedRuleSource()));
  std::vector<std::string> lines;
  bool inRules = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("[")) {
      inRules = line == "[Regeln]";
    } else if (inRules && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(ShippedRules, EveryRuleHasAnExplanationAboveIt) {
  const TShippedRules rules;
  const std::vector<std::string> lines = RuleSectionLines();
  std::size_t ruleLines = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(";")) {
      // A comment with an equals sign would turn into a rule the moment its ";" is lost.
      EXPECT_EQ(lines[i].find('='), std::string::npos) << lines[i];
    } else {
      ++ruleLines;
      EXPECT_TRUE(i > 0 && lines[i - 1].starts_with(";")) << lines[i];
    }
  }
  EXPECT_EQ(ruleLines, LoadShippedPatterns(rules).Rules.size());
}

struct TConverterCase {
  std::string Name;
  std::string Input;
  std::string Result;
};

void PrintTo(const TConverterCase& Case, std::ostream* Out) {
  *Out << Case.Input;
}

class ShippedRulesConverter : public testing::TestWithParam<TConverterCase> {};

TEST_P(ShippedRulesConverter, GivesTheReadableForm) {
  const TShippedRules rules;
  EXPECT_EQ(TransformTerm(GetParam().Input, TCrosses{}, nullptr, rules.Options()),
            GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, ShippedRulesConverter,
    testing::Values(
        TConverterCase{"TrueAttributeStaysASolution", "[[[[a]]]]", "[[a]]"},
        TConverterCase{"FalseAttribute", "[[[a]]]", "[a]"},
        TConverterCase{"ExactlyOneOfThree", "[[[[a]bc][a[b]c][ab[c]]]]", "[[a]bc][[b]ac][[c]ab]"},
        TConverterCase{"ExactlyOneAndAnImplication", "[[[[a]bc][a[b]c][ab[c]]][[a]b][[c]]]",
                       "[[b]ac]"},
        TConverterCase{"Contradiction", "[[a][[a]]]", ""},
        TConverterCase{"NoConditionIsTrue", "[]", "[]"},
        TConverterCase{"TautologyIsTrue", "[[[a]a]]", "[]"},
        TConverterCase{"MarkedBesideAnything", "a[[b]c][]", "[]"},
        // The branch of the other alternatives states that the first one is false.
        TConverterCase{"DistributionSplitsTheFirstAlternative", "[[[a]b]c]", "[[a][b]c][ac]"},
        TConverterCase{"ExactlyOneSplitsIntoItsAlternatives", "[[[[a]b][[b]a]]c]",
                       "[[a]bc][[b]ac]"},
        TConverterCase{"ExactlyOneWithALetterKnownTrue", "[[[[a]bc][[b]ac][bc]]]",
                       "[[a]bc][[b]ac][bc]"},
        // Both branches split in one step, and no solution is found twice.
        TConverterCase{"NegatedLettersSplitWithoutOverlap", "[[[a][b]][[c][d]]]",
                       "[[a][c]bd][[a]bc][[c]ad][ac]"},
        TConverterCase{"DisjunctionOfLettersGoesOnceOneIsTrue", "[[ab][a]]", "[[a]]"},
        TConverterCase{"BothLettersTrue", "[[ab][a][b]]", "[[a][b]]"},
        TConverterCase{"SecondLetterTrue", "[[ab][b]]", "[[b]]"},
        TConverterCase{"SubsumedSolutionGoes", "[[a]b][[a]bc]", "[[a]b]"}),
    [](const testing::TestParamInfo<TConverterCase>& Info) { return Info.param.Name; });

struct TBatchCase {
  std::string Name;
  std::string Input;
  std::vector<std::string> Labels;
};

void PrintTo(const TBatchCase& Case, std::ostream* Out) {
  *Out << Case.Input;
}

class ShippedRulesBatches : public testing::TestWithParam<TBatchCase> {};

// A split that grows the term is applied once per step; the simplifications after it run over
// the whole term anyway, so neighbouring open branches are split together.
TEST_P(ShippedRulesBatches, SplitNeighbouringBranchesInOneStep) {
  const TShippedRules rules;
  std::vector<std::string> labels;
  TransformTerm(
      GetParam().Input, TCrosses{},
      [&](const TStepReport& Step) { labels.push_back(Step.Label()); }, rules.Options());
  EXPECT_EQ(labels, GetParam().Labels);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, ShippedRulesBatches,
    testing::Values(
        TBatchCase{"TwoDistributions", "[[[a]b]c][[[d]e]f]", {"C7x2", "2 * C5", "Ende"}},
        TBatchCase{"TwoClausesOfNegatedLetters",
                   "[[[a][b][c]]d][[[e][f][g]]h]",
                   {"S3x2", "4 * C5", "Ende"}},
        // Six at most, as the rule check proves no more; the seventh follows on its own.
        TBatchCase{"SevenDistributions",
                   "[[[a]b]c][[[d]e]f][[[g]h]i][[[j]k]l][[[m]n]o][[[p]q]r][[[s]t]u]",
                   {"C7x6", "7 * C5", "C7", "13 * C5", "Ende"}}),
    [](const testing::TestParamInfo<TBatchCase>& Info) { return Info.param.Name; });

} // namespace
