// Solving with the shipped rule file against exhaustive enumeration: the example puzzles and a
// few hundred random small puzzles.
#include "tests/puzzle/PuzzleTestData.h"
#include "reference/PuzzleReference.h"
#include "reference/ShippedRules.h"

#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_Solver.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <utility>

namespace {

// Writes the attribute letters and one line per condition with its template and the rows bound to
// each placeholder, such as "[x]y x: 0 y: 2". Together with the index of a random puzzle this is
// enough to rebuild a failing case by hand.
std::string DescribePuzzle(const TPuzzle& Puzzle) {
  std::string text = "attributes:";
  for (const TPuzzleAttribute& attribute : Puzzle.Attributes) {
    text += " " + attribute.Letter;
  }
  for (std::size_t i = 0; i < Puzzle.Conditions.size(); ++i) {
    const TPuzzleCondition& condition = Puzzle.Conditions[i];
    text += "\n  " + FunctionOfCondition(Puzzle, i).Template;
    for (const TConditionVariable& variable : condition.Condition.Variables) {
      text += std::string(" ") + variable.Letter + ":";
      for (int row : variable.Values) {
        text += " " + std::to_string(row);
      }
    }
    text += condition.Checked ? "" : " (not checked)";
  }
  return text;
}

// The term is parsed once, when the function is made, and the lambda owns the parsed space. The
// comparison can then call it for many assignments without parsing again, and Term need not
// outlive the call.
TTruthFunction TermFunction(const std::string& Term) {
  return [space = ParseCrossTerm(Term)](const TAssignment& Assignment) {
    return SpaceValue(space, Assignment);
  };
}

// What a solve looked like, for the statistics of a test run.
enum class TSolveKind { AllLettersInBlocks, SolutionForm, OtherForm };

// Checks one solve of one puzzle. The reference reading and the puzzle term are made in the
// constructor, Matches adds the solver's result, and the private checks compare them. The puzzle
// and the rules are held by reference, so both must outlive the object.
class TSolveCheck {
public:
  TSolveCheck(const TPuzzle& Puzzle, const TShippedRules& Rules)
      : FPuzzle(Puzzle), FRules(Rules), FReference(ReadReferencePuzzle(Puzzle)),
        FPuzzleTerm(BuildPuzzleTerm(Puzzle)) {}

  // Solves the puzzle and compares the result with the enumeration; the message names the puzzle
  // and the difference.
  testing::AssertionResult Matches(TSolveKind& Kind) {
    // An exception becomes an ordinary failure, so the message still describes the puzzle that
    // caused it. FSolution is empty in that message if the first solve throws.
    try {
      FResult = SolvePuzzle(FPuzzle, {}, FRules.Options());
      FSolution = FResult.SolutionTerm;
    } catch (const std::exception& Error) {
      return Failure(std::string("the solve failed: ") + Error.what());
    }
    const TTruthFunction reference = [this](const TAssignment& Assignment) {
      return FReference.Value(Assignment);
    };
    // The puzzle term is compared before the solution, so that a wrong translation of the
    // conditions is not blamed on the solver. Once this has passed, the reference and the puzzle
    // term agree, and comparing the solution with the reference below also compares it with the
    // puzzle term.
    if (auto difference = FindDifference(reference, TermFunction(FPuzzleTerm), Letters())) {
      return Failure("the puzzle term does not mean the conditions, at " + *difference);
    }
    if (auto difference = FindDifference(reference, TermFunction(FSolution), Letters())) {
      return Failure("the solution term does not mean the puzzle term, at " + *difference);
    }
    if (testing::AssertionResult exact = MatchesEnumeration(); !exact) {
      return exact;
    }
    const auto cubes = ReadSolutionCubes(FSolution);
    if (AllLettersInBlocks()) {
      // Kind is set only after the checks on meaning and enumeration have passed; an earlier
      // return leaves the caller's value as it was.
      Kind = TSolveKind::AllLettersInBlocks;
      if (!cubes) {
        return Failure("the solution term is not a juxtaposition of solution crosses");
      }
      return MatchesRows(reference, *cubes);
    }
    Kind = cubes ? TSolveKind::SolutionForm : TSolveKind::OtherForm;
    // A term that cannot be read as solution crosses is accepted here, since its meaning and its
    // listed rows have already been checked above. The caller sees OtherForm and can count how
    // often this happens.
    return cubes ? MatchesCubes(reference, *cubes) : testing::AssertionSuccess();
  }

private:
  const TPuzzle& FPuzzle;
  const TShippedRules& FRules;
  const TReferencePuzzle FReference;
  const std::string FPuzzleTerm;
  TSolveResult FResult;
  std::string FSolution;

  const std::string& Letters() const { return FReference.Letters; }

  bool AllLettersInBlocks() const {
    // The test for empty letters is needed because all_of is true for an empty range, which would
    // put a puzzle without letters among those whose letters are all in blocks.
    return !Letters().empty() && std::all_of(Letters().begin(), Letters().end(), [this](char c) {
      return FReference.BlockLetters.find(c) != std::string::npos;
    });
  }

  testing::AssertionResult Failure(const std::string& What) const {
    return testing::AssertionFailure()
           << What << "\n"
           << DescribePuzzle(FPuzzle) << "\npuzzle term:   " << FPuzzleTerm
           << "\nsolution term: " << FSolution;
  }

  // Every solution listed once, in the solver's order, nothing else, and the count exact; the
  // random puzzles have at most ten attributes, so nothing is cut.
  testing::AssertionResult MatchesEnumeration() const {
    const std::vector<std::string> expected = EnumeratedSolutions(FPuzzle, FReference);
    // With n attributes there are 2^n assignments, for example 8 for three. Finding that many
    // solutions means that the conditions exclude nothing, which is the kind All.
    const std::uint64_t all = std::uint64_t{1} << FPuzzle.Attributes.size();
    const TSolutionKind kind = expected.empty()         ? TSolutionKind::None
                               : expected.size() == all ? TSolutionKind::All
                                                        : TSolutionKind::Some;
    if (FResult.Count != expected.size() || FResult.Kind != kind) {
      return Failure("the count " + std::to_string(FResult.Count) + " is not the " +
                     std::to_string(expected.size()) + " enumerated solutions");
    }
    const std::vector<std::string> rows = ListedSolutions(FPuzzle, FResult.Rows);
    // For None and All the count and the kind checked above already settle the answer, so the rows
    // are compared only for the kind in between.
    if (kind == TSolutionKind::Some && rows != expected) {
      std::string shown;
      for (const std::string& row : rows) {
        shown += " {" + row + "}";
      }
      return Failure("the solution rows" + shown + " are not the " +
                     std::to_string(expected.size()) + " enumerated solutions");
    }
    return testing::AssertionSuccess();
  }

  // Reads the crosses as one truth function and compares it with the reference over the puzzle's
  // letters. Crosses may overlap, because this looks at their joint value and not at how many of
  // them hold.
  testing::AssertionResult MatchesCubes(const TTruthFunction& Reference,
                                        const std::vector<TSolutionCube>& Cubes) const {
    const TTruthFunction cubes = [&Cubes](const TAssignment& Assignment) {
      return CubesValue(Cubes, Assignment);
    };
    if (auto difference = FindDifference(Reference, cubes, Letters())) {
      return Failure("the solution crosses do not cover the solutions, at " + *difference);
    }
    return testing::AssertionSuccess();
  }

  // Goes beyond MatchesCubes in one case: a puzzle without solutions must end in the empty term
  // itself, not just in some term that is false everywhere.
  testing::AssertionResult MatchesRows(const TTruthFunction& Reference,
                                       const std::vector<TSolutionCube>& Cubes) const {
    if (testing::AssertionResult covered = MatchesCubes(Reference, Cubes); !covered) {
      return covered;
    }
    // Without solutions the rules leave the empty term.
    if (TrueLetterSets(Reference, Letters()).empty()) {
      return FSolution.empty() ? testing::AssertionSuccess()
                               : Failure("no solution, but the term is not empty");
    }
    return testing::AssertionSuccess();
  }
};

// ---------------------------------------------------------------------------------------------
// Example puzzles

class ExampleSolve : public testing::TestWithParam<std::string> {};

TEST_P(ExampleSolve, AgreesWithEnumeration) {
  const TShippedRules rules;
  // The file name is simply appended, so KF_EXAMPLES_DIR has to end with a separator. It also has
  // to be a string literal, as a later test joins it to "ausflug.ini" by writing the two side by
  // side.
  const TPuzzle puzzle = LoadPuzzleFile(KF_EXAMPLES_DIR + GetParam(), InitialPuzzle()).Puzzle;
  TSolveKind kind{};
  EXPECT_TRUE(TSolveCheck(puzzle, rules).Matches(kind));
}

// The cases come from the directory's contents, so a new example file is checked against the
// enumeration without a change here.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleSolve,
                         testing::ValuesIn(SortedFileNames(KF_EXAMPLES_DIR)),
                         [](const testing::TestParamInfo<std::string>& Info) {
                           // GoogleTest does not accept a dot in a test name, so the name stops
                           // before the first one: "logik.ini" becomes "logik". Two files that
                           // differ only after the dot would clash.
                           return Info.param.substr(0, Info.param.find('.'));
                         });

// The expected numbers are written out by hand in the list of cases, so they also catch an edit to
// an example file that the solver and the reference would both follow.
struct TExampleFacts {
  std::string File;
  std::size_t Attributes = 0;
  std::size_t Solutions = 0;
};

// GoogleTest finds this function through the argument's type and prints the file name in place of
// the struct's raw bytes.
void PrintTo(const TExampleFacts& Facts, std::ostream* Out) {
  *Out << Facts.File;
}

class ExampleFacts : public testing::TestWithParam<TExampleFacts> {};

// The examples show what they are meant to show, and the solution table lists every solution.
TEST_P(ExampleFacts, HaveTheirNumberOfSolutions) {
  const TShippedRules rules;
  const TPuzzle puzzle = LoadPuzzleFile(KF_EXAMPLES_DIR + GetParam().File, InitialPuzzle()).Puzzle;
  EXPECT_EQ(puzzle.Attributes.size(), GetParam().Attributes);
  const TReferencePuzzle reference = ReadReferencePuzzle(puzzle);
  const TTruthFunction function = [&reference](const TAssignment& Assignment) {
    return reference.Value(Assignment);
  };
  // The expected number is checked against the reference first and then against the solver, which
  // shows whether a mismatch lies in the example file or in the solve.
  EXPECT_EQ(TrueLetterSets(function, reference.Letters).size(), GetParam().Solutions);
  const TSolveResult result = SolvePuzzle(puzzle, {}, rules.Options());
  EXPECT_EQ(result.Count, GetParam().Solutions) << result.SolutionTerm;
  // The table has a row even when there is no solution: damen3.ini expects max(0, 1) = 1 row,
  // damen5.ini expects 10.
  EXPECT_EQ(SolutionTable(result, puzzle.Attributes).size(),
            std::max<std::size_t>(GetParam().Solutions, 1))
      << result.SolutionTerm;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleFacts,
                         testing::Values(TExampleFacts{"logik.ini", 18, 1},
                                         TExampleFacts{"eis.ini", 9, 3},
                                         TExampleFacts{"damen3.ini", 9, 0},
                                         TExampleFacts{"damen4.ini", 16, 2},
                                         TExampleFacts{"damen5.ini", 25, 10}),
                         [](const testing::TestParamInfo<TExampleFacts>& Info) {
                           return Info.param.File.substr(0, Info.param.File.find('.'));
                         });

// "It rains => umbrella" and "outing": the rules leave "[[b][c]][[c]a]", whose crosses leave one
// attribute out each and overlap in "Schirm, Ausflug"; every solution is listed once.
TEST(ExampleSolve, AusflugListsItsThreeSolutions) {
  const TShippedRules rules;
  const TPuzzle puzzle = LoadPuzzleFile(KF_EXAMPLES_DIR "ausflug.ini", InitialPuzzle()).Puzzle;
  const TSolveResult result = SolvePuzzle(puzzle, {}, rules.Options());
  EXPECT_EQ(SolutionTable(result, puzzle.Attributes),
            (TSolutionRows{{"Regen", "Schirm", "Ausflug"}, {"Schirm", "Ausflug"}, {"Ausflug"}}));
  EXPECT_EQ(SolutionCountText(result), "3");
}

// A puzzle of n attributes, each named after its letter, and conditions of one function each.
TPuzzle LetterPuzzle(int Attributes,
                     const std::vector<std::pair<std::string, std::vector<int>>>& Conditions) {
  TPuzzle puzzle;
  for (int row = 0; row < Attributes; ++row) {
    const std::string letter(1, AttributeLetter(row));
    puzzle.Attributes.push_back({letter, letter});
  }
  for (const auto& [functionTemplate, rows] : Conditions) {
    // Each condition gets its own function row, even if its template repeats, so four "xy"
    // conditions make four rows.
    const int function = static_cast<int>(puzzle.Functions.size());
    puzzle.Functions.push_back({functionTemplate, ""});
    TCondition condition;
    RebindCondition(condition, function, functionTemplate, "");
    // Row v of the list goes to placeholder v: {"xy", {2, 3}} binds the first placeholder to row 2
    // and the second to row 3. The list must not be longer than the template's placeholders.
    for (std::size_t v = 0; v < rows.size(); ++v) {
      BindAttribute(condition, static_cast<int>(v), rows[v]);
    }
    puzzle.Conditions.push_back({condition, true});
  }
  return puzzle;
}

// Four disjunctions of two letters: no rule can split a disjunction of bare letters, and the one
// cross the rules leave once named all eight attributes as true.
TEST(ExampleSolve, FourDisjunctionsOverEightAttributesHave81Solutions) {
  const TShippedRules rules;
  const TPuzzle puzzle =
      LetterPuzzle(8, {{"xy", {0, 1}}, {"xy", {2, 3}}, {"xy", {4, 5}}, {"xy", {6, 7}}});
  const TSolveResult result = SolvePuzzle(puzzle, {}, rules.Options());
  // Each pair excludes just the assignment with both letters false and keeps three, and the pairs
  // are independent, so there are 3 * 3 * 3 * 3 = 81 solutions.
  EXPECT_EQ(result.Count, 81u);
  EXPECT_EQ(ListedSolutions(puzzle, result.Rows),
            EnumeratedSolutions(puzzle, ReadReferencePuzzle(puzzle)));
  EXPECT_EQ(ListedSolutions(puzzle, result.Rows).front(), "abcdefgh");
  // The last row has the first letter of each pair false, which forces the second one to be true.
  EXPECT_EQ(ListedSolutions(puzzle, result.Rows).back(), "bdfh");
}

// One fact and forty attributes that nothing mentions: counted at once, listed up to the cap,
// and the last row tells how many more there are.
TEST(ExampleSolve, FortyFreeAttributesAreCountedAndCut) {
  const TShippedRules rules;
  const TPuzzle puzzle = LetterPuzzle(41, {{"x", {0}}});
  const TSolveResult result = SolvePuzzle(puzzle, {}, rules.Options());
  // One of the 41 attributes is fixed as true and the other 40 are free, which gives 2^40 =
  // 1099511627776 solutions.
  EXPECT_EQ(SolutionCountText(result), "1099511627776");
  const TSolutionRows table = SolutionTable(result, puzzle.Attributes);
  ASSERT_EQ(table.size(), DefaultSolutionRowCap + 1);
  // The first row is the one with everything true, so it names all 41 attributes.
  EXPECT_EQ(table.front().size(), 41u);
  // The number is the total less the listed rows: 1099511627776 - 10000 = 1099511617776. The
  // escape \xF6 ends before the "s" because that is not a hexadecimal digit.
  EXPECT_EQ(table.back(), TSolutionRow{"... und 1099511617776 weitere L\xF6sungen"});
}

// The suite over the directory would quietly shrink if a file were missing, so the expected names
// are spelled out here. Additional files are allowed.
TEST(ExampleSolve, TheShippedExamplesAreAllListed) {
  const std::vector<std::string> files = SortedFileNames(KF_EXAMPLES_DIR);
  for (const char* file : {"ausflug.ini", "damen3.ini", "damen4.ini", "damen5.ini", "eis.ini",
                           "kuchen.ini", "logik.ini"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
  }
}

// ---------------------------------------------------------------------------------------------
// Random puzzles

const std::vector<std::string> OtherTemplates = {
    "[x][y]", "[x]y", "x", "[x]", "xy", "[[x][y]]", "[[x]y][x[y]]", "[x]yz", "[<1|{a}>]"};
const std::string ExactlyOneTemplate = "<1|{a}>";

// Small puzzles of up to ten attributes: "exactly one of" blocks mixed with other conditions.
class TRandomPuzzles {
public:
  // The puzzles share one generator, so puzzle i depends on the draws for those before it, and
  // repeating it means making them again. The standard leaves the algorithms of shuffle and
  // uniform_int_distribution open, so another library may produce other puzzles from the same
  // seed.
  explicit TRandomPuzzles(unsigned Seed) : FRandom(Seed) {}

  // With CoverAll every attribute is in some checked block, so every solution fixes every letter.
  TPuzzle Make(bool CoverAll) {
    TPuzzle puzzle;
    // Ten attributes keep the exhaustive search at no more than 1024 assignments. Three are the
    // least that give the template "[x]yz" a different attribute for each placeholder.
    const int attributes = Uniform(3, 10);
    for (int row = 0; row < attributes; ++row) {
      const std::string letter(1, AttributeLetter(row));
      puzzle.Attributes.push_back({letter, letter});
    }
    // The "exactly one" template must be function row 0, because the blocks below are added with
    // row 0 and the other conditions draw from row 1 upwards.
    puzzle.Functions.push_back({ExactlyOneTemplate, ""});
    for (const std::string& otherTemplate : OtherTemplates) {
      puzzle.Functions.push_back({otherTemplate, ""});
    }
    std::vector<int> rows(static_cast<std::size_t>(attributes));
    std::iota(rows.begin(), rows.end(), 0);
    if (CoverAll) {
      std::shuffle(rows.begin(), rows.end(), FRandom);
      for (std::size_t first = 0; first < rows.size();) {
        // Cuts the shuffled rows into consecutive blocks of one to four, the last one shortened to
        // what is left: ten rows with draws 4, 3 and 4 give blocks of 4, 3 and 3. A size of at
        // least one makes the loop end.
        const std::size_t size = std::min<std::size_t>(Uniform(1, 4), rows.size() - first);
        AddCondition(puzzle, 0, {rows.begin() + first, rows.begin() + first + size}, true);
        first += size;
      }
    }
    // Without CoverAll there is at least one block. These blocks may share attributes with others,
    // so a puzzle can also end up without solutions.
    for (int blocks = Uniform(CoverAll ? 0 : 1, 2); blocks > 0; --blocks) {
      AddCondition(puzzle, 0, Sample(rows, Uniform(1, 4)), true);
    }
    // About one in seven of these conditions is left unchecked, namely when Uniform(0, 6) draws 0,
    // so the runs also cover conditions that are switched off.
    for (int others = Uniform(0, 4); others > 0; --others) {
      AddCondition(puzzle, Uniform(1, static_cast<int>(OtherTemplates.size())), Sample(rows, 3),
                   Uniform(0, 6) > 0);
    }
    return puzzle;
  }

private:
  std::mt19937 FRandom;

  int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

  // Rows is a copy, so shuffling leaves the caller's order alone. The result has no duplicates as
  // long as Rows has none: with three rows and Count 4 the min returns just the three, where a
  // plain resize would append another row 0.
  std::vector<int> Sample(std::vector<int> Rows, int Count) {
    std::shuffle(Rows.begin(), Rows.end(), FRandom);
    Rows.resize(std::min(Rows.size(), static_cast<std::size_t>(Count)));
    return Rows;
  }

  // A condition of function row Function whose placeholders take Rows in turn; a list
  // placeholder takes them all.
  static void AddCondition(TPuzzle& Puzzle, int Function, const std::vector<int>& Rows,
                           bool Checked) {
    const TPuzzleFunction& function = Puzzle.Functions[static_cast<std::size_t>(Function)];
    TCondition condition;
    RebindCondition(condition, Function, function.Template, function.Description);
    std::size_t next = 0;
    for (std::size_t v = 0; v < condition.Variables.size(); ++v) {
      // next runs on from one placeholder to the following one. Rows {4, 1, 2} give three single
      // placeholders 4, 1 and 2, a template with one single placeholder takes just 4, and a list
      // takes all three. If the rows run out, the remaining placeholders stay unbound.
      const std::size_t end = condition.Variables[v].IsList ? Rows.size() : next + 1;
      for (; next < std::min(end, Rows.size()); ++next) {
        BindAttribute(condition, static_cast<int>(v), Rows[next]);
      }
    }
    Puzzle.Conditions.push_back({condition, Checked});
  }
};

struct TRandomCase {
  std::string Name;
  bool CoverAll = false;
  unsigned Seed = 0;
};

void PrintTo(const TRandomCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class RandomSolve : public testing::TestWithParam<TRandomCase> {};

constexpr int RandomPuzzleCount = 200;

TEST_P(RandomSolve, AgreesWithEnumeration) {
  const TShippedRules rules;
  TRandomPuzzles random(GetParam().Seed);
  // One counter per TSolveKind, indexed by the enumerator's value, so a new kind needs a larger
  // array.
  int kinds[3] = {};
  for (int i = 0; i < RandomPuzzleCount; ++i) {
    const TPuzzle puzzle = random.Make(GetParam().CoverAll);
    TSolveKind kind{};
    // ASSERT_TRUE ends the test at the first puzzle that fails, and the index tells how many
    // puzzles to make to reach it again.
    ASSERT_TRUE(TSolveCheck(puzzle, rules).Matches(kind)) << "puzzle " << i;
    ++kinds[static_cast<int>(kind)];
  }
  // The mix has to reach the cases it is meant for, or the checks above prove little.
  if (GetParam().CoverAll) {
    // Each puzzle made with CoverAll has to be recognised as having all its letters in blocks; a
    // single one that is not would have skipped the stricter check of its form.
    EXPECT_EQ(kinds[static_cast<int>(TSolveKind::AllLettersInBlocks)], RandomPuzzleCount);
  } else {
    // More than 50 of the 200 puzzles must give readable solution crosses, as the crosses are not
    // compared for the other form.
    EXPECT_GT(kinds[static_cast<int>(TSolveKind::SolutionForm)], RandomPuzzleCount / 4)
        << kinds[static_cast<int>(TSolveKind::OtherForm)] << " in another form";
  }
}

// The fixed seeds make a failure repeatable from run to run. The names serve directly as test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Puzzles, RandomSolve,
                         testing::Values(TRandomCase{"AllLettersInBlocks", true, 20240517u},
                                         TRandomCase{"FreeLetters", false, 77017u}),
                         [](const testing::TestParamInfo<TRandomCase>& Info) {
                           return Info.param.Name;
                         });

} // namespace
