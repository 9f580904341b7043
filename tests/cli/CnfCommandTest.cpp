// kreuzform-cli cnf against the puzzle term: every model of the CNF, found by trying every
// assignment of its variables, must be a solution of the puzzle term, read as logic, and every
// solution must be exactly one model.
#include "tests/cli/CliRunner.h"

#include "tests/puzzle/reference/PuzzleReference.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TDimacs {
  int Variables = 0;
  std::vector<std::vector<int>> Clauses;
  // The letter each named variable stands for, from the comment lines.
  std::map<int, char> LetterOf;
};

// "c 3 c Blau" names variable 3 after the attribute letter c; "c 4 " " (kein Merkmal)" after a
// character of the term that is no attribute.
void ReadNamingComment(const std::string& Line, TDimacs& Cnf) {
  std::istringstream in(Line.substr(2));
  int variable = 0;
  if (!(in >> variable) || in.get() != ' ') {
    return;
  }
  const int first = in.get();
  Cnf.LetterOf[variable] = static_cast<char>(first == '"' ? in.get() : first);
}

TDimacs ReadDimacs(const std::string& Text) {
  TDimacs cnf;
  std::istringstream in(Text);
  std::string line;
  std::size_t declaredClauses = 0;
  while (std::getline(in, line) && !line.starts_with("p ")) {
    EXPECT_TRUE(line.starts_with("c ")) << line;
    ReadNamingComment(line, cnf);
  }
  std::istringstream header(line);
  std::string p;
  std::string format;
  header >> p >> format >> cnf.Variables >> declaredClauses;
  EXPECT_EQ(format, "cnf");
  std::vector<int> clause;
  for (int literal = 0; in >> literal;) {
    if (literal == 0) {
      cnf.Clauses.push_back(clause);
      clause.clear();
      continue;
    }
    EXPECT_LE(std::abs(literal), cnf.Variables) << "literal out of range";
    clause.push_back(literal);
  }
  EXPECT_TRUE(clause.empty()) << "last clause not ended by 0";
  EXPECT_EQ(cnf.Clauses.size(), declaredClauses);
  return cnf;
}

bool Satisfies(const TDimacs& Cnf, unsigned long Assignment) {
  return std::all_of(Cnf.Clauses.begin(), Cnf.Clauses.end(), [&](const std::vector<int>& Clause) {
    return std::any_of(Clause.begin(), Clause.end(), [&](int Literal) {
      const bool value = (Assignment >> (std::abs(Literal) - 1)) & 1u;
      return Literal > 0 ? value : !value;
    });
  });
}

// The true letters of every model, each sorted, in the order the models were found.
std::vector<std::string> ModelLetterSets(const TDimacs& Cnf) {
  std::vector<std::string> sets;
  for (unsigned long assignment = 0; assignment < (1ul << Cnf.Variables); ++assignment) {
    if (!Satisfies(Cnf, assignment)) {
      continue;
    }
    std::string letters;
    for (const auto& [variable, letter] : Cnf.LetterOf) {
      if ((assignment >> (variable - 1)) & 1u) {
        letters += letter;
      }
    }
    std::sort(letters.begin(), letters.end());
    sets.push_back(letters);
  }
  return sets;
}

struct TCnfCase {
  std::string Name;
  std::string Puzzle;
};

void PrintTo(const TCnfCase& Case, std::ostream* Out) {
  *Out << Case.Puzzle;
}

class CnfModels : public CliTest, public testing::WithParamInterface<TCnfCase> {};

TEST_P(CnfModels, AreTheSolutionsOfThePuzzleTermEachOnce) {
  WriteFile("case.ini", GetParam().Puzzle);
  const TCliResult cnfRun = Run({"cnf", "case.ini"});
  ASSERT_EQ(cnfRun.Status, 0) << cnfRun.Err;
  const TCliResult termRun = Run({"solve", "--term", "case.ini"});
  ASSERT_EQ(termRun.Status, 0) << termRun.Err;
  const TDimacs cnf = ReadDimacs(cnfRun.Out);
  ASSERT_LE(cnf.Variables, 20) << "too many variables to try every assignment";

  std::string letters;
  for (const auto& [variable, letter] : cnf.LetterOf) {
    letters += letter;
  }
  const TSpace term = ParseCrossTerm(termRun.Out.substr(0, termRun.Out.size() - 1));
  CollectLetters(term, letters);
  ASSERT_EQ(letters.size(), cnf.LetterOf.size()) << "a letter of the term has no variable";
  const std::vector<std::string> expected = TrueLetterSets(
      [&term](const TAssignment& Assignment) { return SpaceValue(term, Assignment); }, letters);

  std::vector<std::string> models = ModelLetterSets(cnf);
  std::sort(models.begin(), models.end());
  EXPECT_EQ(models, expected) << cnfRun.Out;
}

// The attributes a, b, c (Rot, Grün, Blau) and the functions every case may use.
const std::string ThreeAttributes = "[specifications]\n0=a;Rot;\n1=b;Gr\xfcn;\n2=c;Blau;\n"
                                    "[functions]\n0=<1|{a}>;genau 1 aus {a};\n1=[x][y];nicht "
                                    "beide;\n2=[x]y;wenn x, dann y;\n3=[[x][y]][z];x und y oder "
                                    "nicht z;\n4=;leer;\n5=x y;x oder y;\n6=[[x]];x;\n";

INSTANTIATE_TEST_SUITE_P(
    Puzzles, CnfModels,
    testing::Values(
        TCnfCase{"NoConditionAllowsEverything", ThreeAttributes},
        TCnfCase{"ExactlyOneOfThree", ThreeAttributes + "[conditions]\n0=0;3: 0 1 2;\n"},
        TCnfCase{"ExactlyOneOfTwoLeavesTheThirdFree",
                 ThreeAttributes + "[conditions]\n0=0;2: 2 0;\n"},
        TCnfCase{"ExactlyOneAndExclusions",
                 ThreeAttributes + "[conditions]\n0=0;3: 0 1 2;\n1=1; 0; 1;\n2=2; 1; 2;\n"},
        TCnfCase{"NestedCrossNeedsAnAuxiliary",
                 ThreeAttributes + "[conditions]\n0=3; 0; 1; 2;\n1=2; 2; 0;\n"},
        TCnfCase{"SameCrossTwiceSharesItsAuxiliary",
                 ThreeAttributes + "[conditions]\n0=3; 0; 1; 2;\n1=3; 0; 1; 2;\n2=1; 0; 2;\n"},
        TCnfCase{"DoubleCrossIsTheLetter", ThreeAttributes + "[conditions]\n0=6; 1;\n"},
        TCnfCase{"EmptyTemplateIsFalse", ThreeAttributes + "[conditions]\n0=0;3: 0 1 2;\n1=4;\n"},
        TCnfCase{"ContradictionIsFalse", ThreeAttributes + "[conditions]\n0=6; 0;\n1=1; 0; 0;\n"},
        TCnfCase{"BlankOfTheTemplateIsAVariableOfItsOwn",
                 ThreeAttributes + "[conditions]\n0=5; 0; 1;\n1=0;2: 0 1;\n"}),
    [](const testing::TestParamInfo<TCnfCase>& Info) { return Info.param.Name; });

TEST_F(CliTest, CnfNamesTheAttributesInTheirOrderBeforeTheHeader) {
  WriteFile("case.ini", ThreeAttributes + "[conditions]\n0=1; 0; 2;\n");
  const TCliResult result = Run({"cnf", "case.ini"});
  EXPECT_EQ(result.Out, "c 1 a Rot\nc 2 b Grün\nc 3 c Blau\np cnf 3 1\n-1 -3 0\n");
  EXPECT_EQ(result.Status, 0);

  WriteFile("unnamed.ini", "[specifications]\n0=a;;\n1=b;Blau;\n[functions]\n0=x[y];wenn;\n"
                           "[conditions]\n0=0; 1; 0;\n");
  EXPECT_EQ(Run({"cnf", "unnamed.ini"}).Out, "c 1 a\nc 2 b Blau\np cnf 2 1\n2 -1 0\n");
}

// A template may bring unbalanced cross characters; the puzzle term's builder refuses them, as a
// CNF that guessed would check a different puzzle.
TEST_F(CliTest, CnfRefusesAnUnbalancedPuzzleTerm) {
  WriteFile("case.ini", "[specifications]\n0=a;Rot;\n[functions]\n0=[x;offen;\n"
                        "[conditions]\n0=0; 0;\n");
  const TCliResult result = Run({"cnf", "case.ini"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: Bedingung 1 (Funktion 1 \"[x\"): die Kreuze sind nicht "
                        "ausgeglichen\n");
}

} // namespace
