// kreuzform-cli derive and check with the shipped algebra rules, run as a user would run them:
// derivations found between equal forms and checked again, different forms told apart, a search
// that ends at its bounds, written derivations that hold and that break at one line.
#include "tests/cli/CliRunner.h"
#include "tests/support/TestNames.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The newline that ends the output adds no empty last line: "a\nb\n" gives two lines, so size() is
// the number of printed lines. Blank lines in between are kept.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Gives every test a copy of the algebra rules in its own directory. The program is started from
// that directory, so the tests name the rules and all their other files without a path.
class DeriveCommandTest : public CliTest {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("algebra.ini", ReadBytes(KF_ALGEBRA_RULE_FILE));
  }

  // Options go in front of the two terms. An empty Start or Goal is still passed as an argument of
  // its own, which the cases with the empty form rely on.
  TCliResult Derive(const std::string& Start, const std::string& Goal,
                    const std::vector<std::string>& Options = {}) const {
    std::vector<std::string> arguments = {"derive", "--rules", "algebra.ini"};
    arguments.insert(arguments.end(), Options.begin(), Options.end());
    arguments.push_back(Start);
    arguments.push_back(Goal);
    return Run(arguments);
  }

  // Hands Derivation to check by way of derivation.txt, which each call overwrites. The text is
  // written as it is, so line numbers in the answer count from the first line of Derivation.
  TCliResult Check(const std::string& Derivation) const {
    WriteFile("derivation.txt", Derivation);
    return Run({"check", "--rules", "algebra.ini", "derivation.txt"});
  }
};

TEST_F(DeriveCommandTest, AlgebraRulesAreAllSound) {
  const TCliResult result = Run({"rules", "--rules", "algebra.ini"});
  EXPECT_EQ(result.Status, 0) << result.Out << result.Err;
  const std::vector<std::string> lines = Lines(result.Out);
  // Without a lower bound an empty listing would pass, since the loop below would have nothing to
  // look at.
  EXPECT_GE(lines.size(), 9u);
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.ends_with("\tgültig")) << line;
  }
}

// One term and the form the rules must leave it in. An empty Final is the empty form, for which
// the program prints a bare newline.
struct TForwardRun {
  std::string Term;
  std::string Final;
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter,
// here as NameOfTerm writes the term.
void PrintTo(const TForwardRun& Run, std::ostream* Out) {
  *Out << NameOfTerm(Run.Term);
}

class AlgebraForwardRun : public DeriveCommandTest,
                          public testing::WithParamInterface<TForwardRun> {};

TEST_P(AlgebraForwardRun, EndsOnTheSimpleForm) {
  const TCliResult result =
      Run({"transform", "--rules", "algebra.ini", "--final", GetParam().Term});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, GetParam().Final + "\n");
}

// Read as logic, a cross negates and terms side by side are joined by "or". So [[a][b]][[a]b] is
// (a and b) or (a and not b), which is a, and [[a]a] negates something always true, which leaves
// the empty form.
INSTANTIATE_TEST_SUITE_P(Forms, AlgebraForwardRun,
                         testing::Values(TForwardRun{"[[a]]", "a"},
                                         TForwardRun{"[[a][b]][[a]b]", "a"},
                                         TForwardRun{"[[pr][qr]]", "[[p][q]]r"},
                                         TForwardRun{"[[a]a]", ""}, TForwardRun{"a[[a]b]", "a"},
                                         TForwardRun{"[[[a]b]c]", "[[b]c][ac]"},
                                         // Three crosses in a cross: no rule grows it.
                                         TForwardRun{"[[a][b][c]]", "[[a][b][c]]"}));

// Modified transposition applies where the crosses share a cross, and the run still ends.
TEST_F(DeriveCommandTest, ModifiedTranspositionAppliesAndTheRunEnds) {
  const TCliResult result = Run({"transform", "--rules", "algebra.ini", "[[x][[y]p][[y]q]]"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // The search text begins with the newline before the label and ends with the tab after the term,
  // so the whole term of a C8 step must match and not just a part of it. Both forms mean x and
  // (not y, or p and q).
  EXPECT_NE(result.Out.find("\nC8\t[[x][p][q]][[x]y]\t"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find("\nEnde\t"), std::string::npos) << result.Out;
}

// Two forms of equal value; the search has to lead from Start to Goal, so a pair and its reverse
// are separate cases.
struct TEqualPair {
  std::string Start;
  std::string Goal;
};

void PrintTo(const TEqualPair& Pair, std::ostream* Out) {
  *Out << NameOfTerm(Pair.Start) << " zu " << NameOfTerm(Pair.Goal);
}

class DerivesEqualForms : public DeriveCommandTest,
                          public testing::WithParamInterface<TEqualPair> {};

// The output of derive goes to check unchanged, so this also holds the two commands to one text
// format: whatever derive prints, check must be able to read and confirm.
TEST_P(DerivesEqualForms, AndCheckAcceptsTheDerivation) {
  // The bounds on length and forms decide, never the clock: under the sanitizers on a busy
  // machine the longest of these searches takes ten times its usual half second.
  const TCliResult found = Derive(GetParam().Start, GetParam().Goal, {"--time-limit", "600"});
  ASSERT_EQ(found.Status, 0) << found.Err;
  EXPECT_EQ(found.Err, "");
  const std::vector<std::string> lines = Lines(found.Out);
  // The lines "Eingabe" and "Ende" are needed at least; with fewer, the unsigned subtraction of 2
  // below would wrap around.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Eingabe\t" + GetParam().Start);
  EXPECT_TRUE(lines.back().starts_with("Ende\t")) << lines.back();
  const TCliResult checked = Check(found.Out);
  EXPECT_EQ(checked.Status, 0) << checked.Out;
  // The first and last line are no steps, so three lines mean one step and the singular "1
  // Schritt".
  EXPECT_EQ(checked.Out, "Herleitung gültig: " + std::to_string(lines.size() - 2) +
                             (lines.size() == 3 ? " Schritt\n" : " Schritte\n"));
}

// In [[[p]q]p]p the part [p]q is "if p then q", and the whole is true for every p and q, hence the
// goal [], the cross around nothing. In [[x]];x=[y]z the part after the semicolon replaces x, so
// the goal no longer contains it.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DerivesEqualForms,
    testing::Values(TEqualPair{"[[a]]", "a"}, TEqualPair{"[[a]a]", ""}, TEqualPair{"", "[[a]a]"},
                    TEqualPair{"a", "[[a][b]][[a]b]"}, TEqualPair{"[[[a]b]c]", "[ac][[b]c]"},
                    // Absorption, distribution both ways, Peirce's law, a double reflection.
                    TEqualPair{"a[[a][b]]", "a"}, TEqualPair{"a[[b][c]]", "[[ab][ac]]"},
                    TEqualPair{"[[a][bc]]", "[[a][b]][[a][c]]"}, TEqualPair{"[[[p]q]p]p", "[]"},
                    TEqualPair{"[[[[ab]]]]", "ab"},
                    // Extension with its crosses the other way round, and substitutions.
                    TEqualPair{"[[x]y][[x][y]]", "x"}, TEqualPair{"[[x]];x=[y]z", "[y]z"},
                    // Modified transposition both ways.
                    TEqualPair{"[[x][[y]p][[y]q]]", "[[p][q][x]][[x]y]"},
                    TEqualPair{"[[p][q][x]][[x]y]", "[[x][[y]p][[y]q]]"}));

// With a=0 the start is 0 and its cross 1, so no derivation can exist. Status 1 with the
// assignment on standard output sets this answer apart from status 3, a search that merely gave
// up.
TEST_F(DeriveCommandTest, DifferentFormsGetAnAssignment) {
  const TCliResult result = Derive("a", "[a]");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "verschieden bei a=0: Start 0, Ziel 1\n");
  EXPECT_EQ(result.Err, "");
}

// The two forms are equal in value: where b and c both hold, either [[a][b]] or [a[c]] is already
// true, depending on a, so [[b][c]] adds nothing. The search therefore cannot answer
// "verschieden", and each bound, set alone, has to be what ends it.
TEST_F(DeriveCommandTest, EndsAtItsBoundsWithoutHanging) {
  for (const std::vector<std::string>& bounds : {std::vector<std::string>{"--max-forms", "30"},
                                                 std::vector<std::string>{"--time-limit", "0.05"},
                                                 std::vector<std::string>{"--max-length", "8"}}) {
    const TCliResult result = Derive("[[a][b]][a[c]][[b][c]]", "[[a][b]][a[c]]", bounds);
    EXPECT_EQ(result.Status, 3) << bounds.front();
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with(
        "kreuzform-cli: Keine Herleitung innerhalb der Grenzen gefunden: Formen bis "))
        << result.Err;
    // The message must name the bound that was set, with numbers written the German way: 0.05 on
    // the command line comes back as 0,05.
    EXPECT_NE(result.Err.find(bounds.front() == "--max-forms"    ? "höchstens 30 Formen"
                              : bounds.front() == "--time-limit" ? "höchstens 0,05 Sekunden"
                                                                 : "Formen bis 8 Zeichen"),
              std::string::npos)
        << result.Err;
  }
}

// Status 1 answers a call that is wrong in itself, such as a missing goal or a limit that is no
// number. Status 2 answers input that cannot be used: an unbalanced term, a file that does not
// exist, or text in the wrong encoding.
TEST_F(DeriveCommandTest, RefusesWrongCalls) {
  EXPECT_EQ(Run({"derive", "a"}).Status, 1);
  const TCliResult badLimit = Derive("a", "a", {"--time-limit", "bald"});
  EXPECT_EQ(badLimit.Status, 1);
  EXPECT_TRUE(badLimit.Err.starts_with(
      "kreuzform-cli: --time-limit braucht eine Zahl von 0.001 bis 86400, nicht \"bald\""))
      << badLimit.Err;
  EXPECT_EQ(Derive("[a", "a").Status, 2);
  EXPECT_EQ(Run({"check", "--rules", "algebra.ini", "fehlt.txt"}).Status, 2);
  // The byte E4 is "ä" in Latin-1, but followed by a newline it is not valid UTF-8.
  WriteFile("latin1.txt", "Eingabe\t\xE4\n");
  const TCliResult latin1 = Run({"check", "--rules", "algebra.ini", "latin1.txt"});
  EXPECT_EQ(latin1.Status, 2);
  EXPECT_EQ(latin1.Out, "");
}

// --export writes what derive prints into the file instead, which check reads back; pictures
// and LaTeX go the way of transform --export, through the picture program.
TEST_F(DeriveCommandTest, ExportWritesTheDerivationInTheFormatOfItsName) {
  // The printed derivation is the yardstick for the export. Comparing the two byte for byte also
  // requires that the same search finds the same derivation twice.
  const TCliResult printed = Derive("[[a][b]][[a]b]", "a");
  ASSERT_EQ(printed.Status, 0) << printed.Err;
  const TCliResult text = Derive("[[a][b]][[a]b]", "a", {"--export", "weg.txt"});
  EXPECT_EQ(text.Status, 0) << text.Err;
  EXPECT_EQ(text.Out, "");
  EXPECT_EQ(ReadFile("weg.txt"), printed.Out);
  const TCliResult checked = Run({"check", "--rules", "algebra.ini", "weg.txt"});
  EXPECT_EQ(checked.Status, 0) << checked.Out;
  const TCliResult parens =
      Derive("[[a][b]][[a]b]", "a", {"--export", "klammern.txt", "--notation", "parens"});
  EXPECT_EQ(parens.Status, 0) << parens.Err;
  EXPECT_TRUE(ReadFile("klammern.txt").starts_with("Eingabe\t((a)(b))((a)b)\n"))
      << ReadFile("klammern.txt");
  for (const std::string name : {"weg.svg", "weg.pdf", "weg.png", "weg.tex"}) {
    const TCliResult picture = Derive("[[a][b]][[a]b]", "a", {"--export", name});
    // A build that cannot draw must refuse these four formats with status 2; the text exports
    // above have to work in either build.
    if (KF_CLI_DRAWS_PICTURES) {
      EXPECT_EQ(picture.Status, 0) << name << ": " << picture.Err;
      EXPECT_GT(ReadFile(name).size(), 100u) << name;
    } else {
      EXPECT_EQ(picture.Status, 2) << name;
    }
  }
  if (KF_CLI_DRAWS_PICTURES) {
    EXPECT_NE(ReadFile("weg.svg").find("<svg"), std::string::npos);
    EXPECT_NE(ReadFile("weg.tex").find("\\documentclass"), std::string::npos);
  }
}

// Without a derivation nothing is written, and the answer is the one derive gives without
// --export; options of the export alone are refused.
TEST_F(DeriveCommandTest, ExportWithoutADerivationWritesNothing) {
  for (const std::string name : {"weg.txt", "weg.svg"}) {
    const TCliResult different = Derive("a", "[a]", {"--export", name});
    EXPECT_EQ(different.Status, 1) << name;
    EXPECT_EQ(different.Out, "verschieden bei a=0: Start 0, Ziel 1\n") << name;
    const TCliResult bounded =
        Derive("[[a][b]][a[c]][[b][c]]", "[[a][b]][a[c]]", {"--max-forms", "30", "--export", name});
    EXPECT_EQ(bounded.Status, 3) << name;
    EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
  }
  // From "a" to "a" there is nothing to tell apart, so status 1 can only come from the file
  // ending, not from the answer "verschieden". The calls below use the same pair for the same
  // reason.
  EXPECT_EQ(Derive("a", "a", {"--export", "weg.jpg"}).Status, 1);
  // The first three calls give an export option without --export. The last one does export, but
  // --scale is refused for an SVG file.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--scale", "2"}, std::vector<std::string>{"--latex-fragment"},
        std::vector<std::string>{"--notation", "box"},
        std::vector<std::string>{"--export", "weg.svg", "--scale", "2"}}) {
    const TCliResult refused = Derive("a", "a", wrong);
    EXPECT_EQ(refused.Status, 1) << wrong.front() << ": " << refused.Err;
    EXPECT_TRUE(refused.Err.starts_with("kreuzform-cli: --")) << refused.Err;
  }
}

// What transform writes into a text export, check reads back step for step: with the algebra
// rules, and with the puzzle rules on a puzzle's term, whose rules reach into enclosing crosses.
TEST_F(DeriveCommandTest, ExportOfATransformationPassesTheCheck) {
  WriteFile("puzzles.ini", ReadBytes(KF_SHIPPED_RULE_FILE));
  const TCliResult puzzle = Run({"solve", "--term", std::string(KF_EXAMPLES_DIR) + "kuchen.ini"});
  ASSERT_EQ(puzzle.Status, 0) << puzzle.Err;
  // The term printed by solve is the first line; taking it from Lines drops the newline, which
  // must not become part of the argument.
  const std::string puzzleTerm = Lines(puzzle.Out).front();
  struct TCase {
    std::string Rules;
    std::string Term;
  };
  for (const TCase& test :
       {TCase{"algebra.ini", "[[[a]b]c][[x][y]]"}, TCase{"algebra.ini", "[[a][b]][[a]b]x;x=[[q]]"},
        TCase{"algebra.ini", "ba\\[[c]]"}, TCase{"puzzles.ini", puzzleTerm}}) {
    const TCliResult transformed =
        Run({"transform", "--rules", test.Rules, "--export", "steps.txt", test.Term});
    ASSERT_EQ(transformed.Status, 0) << transformed.Err;
    const TCliResult checked = Run({"check", "--rules", test.Rules, "steps.txt"});
    EXPECT_EQ(checked.Status, 0) << test.Term << ": " << checked.Out;
    // Every pass overwrites steps.txt. Its lines less "Eingabe" and "Ende" are the steps, and
    // check must arrive at the same number.
    const std::size_t steps = Lines(ReadFile("steps.txt")).size() - 2;
    EXPECT_EQ(checked.Out, "Herleitung gültig: " + std::to_string(steps) +
                               (steps == 1 ? " Schritt\n" : " Schritte\n"));
  }
}

// Name becomes part of the test's name, so it has to be unique and made of letters and digits. Out
// is the complete expected output, not just its beginning.
struct TBrokenDerivation {
  std::string Name;
  std::string Text;
  std::string Out;
};

void PrintTo(const TBrokenDerivation& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ChecksBrokenDerivations : public DeriveCommandTest,
                                public testing::WithParamInterface<TBrokenDerivation> {};

// Exact equality also shows that check stops at the first bad line, since a report on any later
// line would make the output longer.
TEST_P(ChecksBrokenDerivations, NamesTheFirstLineThatDoesNotHold) {
  const TCliResult result = Check(GetParam().Text);
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, GetParam().Out);
}

INSTANTIATE_TEST_SUITE_P(
    Derivations, ChecksBrokenDerivations,
    testing::Values(
        TBrokenDerivation{"AlteredTerm", "Eingabe\t[[a]][[b]]\nC1\ta[[b]]\nC1\tb\nEnde\tb\n",
                          "Zeile 3: die Regel \"C1\" ergibt diesen Term an keiner Stelle; die "
                          "Werte sind verschieden bei a=1 b=0: vorher 1, nachher 0\n"},
        TBrokenDerivation{"UnknownRule", "Eingabe\t[[a]]\n\nC99\ta\n",
                          "Zeile 3: keine Regel \"C99\"\n"},
        TBrokenDerivation{"Backward",
                          "Eingabe\tx\nJ1 rückwärts\tx[[y]y]\nJ1\tx\nC1 rückwärts\t[[x]]\n"
                          "C1 rückwärts\t[[x]]y\n",
                          "Zeile 5: die Regel \"C1 rückwärts\" ergibt diesen Term an keiner "
                          "Stelle; die Werte sind verschieden bei x=0 y=1: vorher 0, nachher 1\n"},
        TBrokenDerivation{"CountOfTheDriver", "Eingabe\t[[x]][[y]]\n3 * C1\txy\n",
                          "Zeile 2: die Regel \"C1\" ersetzt hier 2-mal, nicht 3-mal\n"},
        TBrokenDerivation{"NoTab", "Eingabe\ta\nC5 a\n",
                          "Zeile 2: erwartet wird eine Bezeichnung, ein Tabulator und ein Term\n"},
        TBrokenDerivation{"NoInput", "",
                          "Zeile 1: die erste Zeile muss die Eingabe sein, mit der Bezeichnung "
                          "\"Eingabe\"\n"}),
    [](const testing::TestParamInfo<TBrokenDerivation>& Info) { return Info.param.Name; });

} // namespace
