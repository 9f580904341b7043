// The limits of a transformation reached from the command line: the engine's German message goes
// to standard error with exit status 2, and what was written before stays written. The limits
// are the defaults here, so only cases that reach them within a moment are run: a rule that keeps
// turning its own result hits the replacement limit quickly, and substitutions that multiply the
// term hit the length limit before any text is built. (A rule set that loops from cycle to cycle
// needs ten million cycles to reach the cycle limit, which takes many seconds.)
#include "tests/cli/CliRunner.h"

#include <string>

namespace {

const std::string TurningRules = "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\nS=[[a]b]=[[b]a]\n";

const std::string ReplacementError =
    "kreuzform-cli: Regel \"S\" nach 1000000 Ersetzungen abgebrochen\n";

// "a" with seven substitutions that each put sixteen letters for every one: 16^7 letters, far
// beyond the length limit of 16 MiB.
std::string MultiplyingTerm() {
  std::string term = "a";
  for (int i = 0; i < 7; ++i)
    term += ";a=" + std::string(16, 'a');
  return term;
}

class StressLimitsTest : public CliTest {};

TEST_F(StressLimitsTest, StepsBeforeTheLimitStayWritten) {
  WriteFile("turn.ini", TurningRules);
  const TCliResult result = Run({"transform", "--rules", "turn.ini", "ba", "[[x][y]]", "cb"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "C5\tab\t0\t2\nEnde\tab\t0\t2\n\n");
  EXPECT_EQ(result.Err, ReplacementError);
}

TEST_F(StressLimitsTest, SubstitutionsBeyondTheLengthLimit) {
  WriteFile("turn.ini", TurningRules);
  const TCliResult result = Run({"transform", "--final", "--rules", "turn.ini"}, MultiplyingTerm());
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(
      result.Err,
      "kreuzform-cli: Umformung abgebrochen: der Term ist l\xC3\xA4nger als 16777216 Zeichen\n");
}

// The puzzle "a implies b" becomes "[[[a]b]]", on whose inner cross the rule turns for ever.
TEST_F(StressLimitsTest, SolveReachesTheReplacementLimit) {
  WriteFile("turn.ini", TurningRules);
  WriteFile("puzzle.ini", "[specifications]\n0=a;Rot;\n1=b;Blau;\n[functions]\n0=[x]y;;\n"
                          "[conditions]\n0=0; 0; 1;\n");
  const TCliResult result = Run({"solve", "--rules", "turn.ini", "puzzle.ini"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  // The rule is not "gültig", so the solve gives it no budget of its own and says why.
  EXPECT_EQ(result.Err, "kreuzform-cli: Warnung: Die Regel S ist nicht g\xC3\xBCltig: der "
                        "umgeformte Term kann etwas anderes bedeuten als das R\xC3\xA4tsel, und "
                        "die L\xC3\xB6sungen werden allein aus ihm gelesen\n" +
                            std::string(ReplacementError));
  EXPECT_EQ(ReadFile("turn.ini"), TurningRules);
}

} // namespace
