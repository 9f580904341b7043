// The engine as another module sees it: this program includes nothing of the engine but
// U_Term.h, so a declaration the driver needs that slipped into an inner header fails to build
// here, and the steps show that the public calls alone transform a term.
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TPublicFaceCase {
  std::string Name;
  TCrosses EngineCrosses;
  TCrosses RuleCrosses;
  std::string Term;
  std::vector<std::string> Steps;
  std::string Result;
};

void PrintTo(const TPublicFaceCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class PublicFace : public testing::TestWithParam<TPublicFaceCase> {};

TEST_P(PublicFace, TransformsATermStepByStep) {
  const TPublicFaceCase& c = GetParam();
  TPatterns patterns;
  patterns.Crosses = c.RuleCrosses;
  const std::string cross1 = {c.RuleCrosses.Start, c.RuleCrosses.Start};
  const std::string cross2 = {c.RuleCrosses.End, c.RuleCrosses.End};
  patterns.Rules.push_back({"C1", cross1 + "a" + cross2, "a"});
  std::vector<std::string> steps;
  const std::string result =
      TransformTerm(c.Term, c.EngineCrosses, patterns, [&steps](const TStepReport& Step) {
        steps.push_back(Step.Label() + " " + Step.Term + " " + std::to_string(Step.MaxDepth) + " " +
                        std::to_string(Step.CountAtMaxDepth));
      });
  EXPECT_EQ(steps, c.Steps);
  EXPECT_EQ(result, c.Result);
}

// C5 sorts the deeper cross first, drops the second "c" and the copy of the neighbour "c" inside
// "[ac]"; C1 then takes the double cross off "b", and the next C5 sorts again.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublicFace,
    testing::Values(
        TPublicFaceCase{"Brackets",
                        {'[', ']'},
                        {'[', ']'},
                        "c[[b]][ac]c",
                        {"4 * C5 [[b]][a]c 2 1", "C1 b[a]c 2 1", "C5 [a]bc 1 1", "Ende [a]bc 1 1"},
                        "[a]bc"},
        TPublicFaceCase{"RulesInParentheses",
                        {'[', ']'},
                        {'(', ')'},
                        "c[[b]][ac]c",
                        {"4 * C5 [[b]][a]c 2 1", "C1 b[a]c 2 1", "C5 [a]bc 1 1", "Ende [a]bc 1 1"},
                        "[a]bc"},
        TPublicFaceCase{"TermInAngles",
                        {'<', '>'},
                        {'[', ']'},
                        "c<<b>><ac>c",
                        {"4 * C5 <<b>><a>c 2 1", "C1 b<a>c 2 1", "C5 <a>bc 1 1", "Ende <a>bc 1 1"},
                        "<a>bc"}),
    [](const testing::TestParamInfo<TPublicFaceCase>& Info) { return Info.param.Name; });

} // namespace
