// kreuzform-cli solve, run as a user would run it on puzzle files.
#include "tests/cli/CliRunner.h"
#include "tests/support/TempFiles.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs solve on small puzzle files and compares what it prints and how it exits. The fixture
// writes a rule file and the colour puzzle; most tests add a puzzle of their own and check the
// count, the rows or the messages. In the terms, letters side by side mean "or" and a cross means
// "not", so [[a]bc] holds when a is true and b and c are false. Warnings leave the status at 0,
// wrong arguments give 1, and a puzzle that cannot be read or solved gives 2.
const char* const ReflectionRules = "[Regeln]\nC1=[[a]]=a\n";

// Three colours, exactly one of them: the worked solve of the window, in Latin-1 ("Gr\xfcn").
const char* const ColourPuzzle = "[specifications]\n0=a;Rot;\n1=b;Gr\xfcn;\n2=c;Blau;\n"
                                 "[functions]\n0=<1|{a}>;nur 1 aus {a};\n"
                                 "[conditions]\n0=0;3: 0 1 2;\n";

class SolveCommandTest : public CliTest {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("rules.ini", ReflectionRules);
    WriteFile("farben.ini", ColourPuzzle);
  }
};

// The figures can be checked against the solution term. Each of its three groups, such as [[a]bc],
// has 7 characters, which makes 21. The deepest crosses are [a], [b] and [c], three of them at
// depth 2. Each group is true for one colour alone, hence three rows.
TEST_F(SolveCommandTest, PrintsStatisticsSolutionTermAndOneRowPerSolution) {
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "farben.ini"});
  EXPECT_EQ(result.Out, "Schritte:\t3\n"
                        "Termlänge:\t21\n"
                        "Max.Termtiefe:\t2\n"
                        "Anzahl Terme mit max. Termtiefe:\t3\n"
                        "Lösungsterm:\t[[a]bc][[b]ac][[c]ab]\n"
                        "Anzahl Lösungen:\t3\n"
                        "Rot\nGrün\nBlau\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 0);
}

TEST_F(SolveCommandTest, TermOptionPrintsOnlyThePuzzleTerm) {
  const TCliResult result = Run({"solve", "--term", "farben.ini"});
  // This is the term before any rewriting: the outer pair of crosses that C1 removes is still
  // there, and the letters stand in the order of the template, as in [a[b]c], not sorted as in
  // [[b]ac].
  EXPECT_EQ(result.Out, "[[[[a]bc][a[b]c][ab[c]]]]\n");
  EXPECT_EQ(result.Status, 0);
}

// A missing puzzle file would read as one without entries and be solved as "Wahr".
TEST_F(SolveCommandTest, APuzzleFileMustExist) {
  // One letter short of farben.ini, which the fixture did write. The message must name the full
  // path.
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "farbe.ini"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: " + PathOf("farbe.ini") + " ist nicht vorhanden\n");
}

struct TSolveCase {
  std::string Name;
  std::string Puzzle;
  std::string Rules;
  // The expected end of standard output; the statistics before it are not compared.
  std::string LastLines;
};

class SolveResultTable : public SolveCommandTest, public testing::WithParamInterface<TSolveCase> {};

// "Wahr" counts every combination of the attributes, "Falsch" none.
TEST_P(SolveResultTable, EndsWithCountAndRows) {
  const TSolveCase& c = GetParam();
  WriteFile("case.ini", c.Puzzle);
  WriteFile("case-rules.ini", c.Rules);
  const TCliResult result = Run({"solve", "--rules", "case-rules.ini", "case.ini"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Without this check, a shorter output would make the subtraction below wrap around, and substr
  // would throw instead of the test failing with a message.
  ASSERT_GE(result.Out.size(), c.LastLines.size());
  EXPECT_EQ(result.Out.substr(result.Out.size() - c.LastLines.size()), c.LastLines);
}

// Without conditions the term is [], which is true, so two attributes give 2 * 2 = 4 solutions but
// a single row. In the second case the empty template leads to [[]], and rule K, with nothing for
// a and b, rewrites that to the empty term, which is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveResultTable,
    testing::Values(TSolveCase{"NoConditionIsTrue", "[specifications]\n0=a;Rot;\n1=b;Blau;\n", "",
                               "Lösungsterm:\t[]\nAnzahl Lösungen:\t4\nWahr\n"},
                    TSolveCase{
                        "EmptyTemplateIsFalse",
                        "[specifications]\n0=a;Rot;\n[functions]\n0=;leer;\n[conditions]\n0=0;\n",
                        "[Regeln]\nK=[a[]b]=\n", "Lösungsterm:\t\nAnzahl Lösungen:\t0\nFalsch\n"}),
    [](const testing::TestParamInfo<TSolveCase>& Info) { return Info.param.Name; });

TEST_F(SolveCommandTest, ShippedExampleAusflugHasThreeSolutions) {
  WriteFile("shipped.ini", ReadBytes(KF_SHIPPED_RULE_FILE));
  // The two literals are joined by the compiler, so KF_EXAMPLES_DIR must be a string literal that
  // ends in a path separator.
  const TCliResult result = Run({"solve", "--rules", "shipped.ini", KF_EXAMPLES_DIR "ausflug.ini"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const std::string tail =
      "Anzahl Lösungen:\t3\nRegen\tSchirm\tAusflug\nSchirm\tAusflug\nAusflug\n";
  ASSERT_GE(result.Out.size(), tail.size());
  EXPECT_EQ(result.Out.substr(result.Out.size() - tail.size()), tail);
}

// The lines after "Anzahl Lösungen:", with the count itself.
struct TListedSolutions {
  std::uint64_t Count = 0;
  std::vector<std::string> Rows;
};

// Splits the output at the count line. For "Anzahl Lösungen:\t3\nRot\nGrün\nBlau\n" it gives Count
// 3 and three rows; without the label it gives nothing. An empty line is kept as a row, since it
// stands for a solution in which no attribute is true.
std::optional<TListedSolutions> ListedSolutions(const std::string& Out) {
  const std::string label = "Anzahl Lösungen:\t";
  const std::size_t at = Out.find(label);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream rest(Out.substr(at + label.size()));
  TListedSolutions listed;
  std::string countLine;
  std::getline(rest, countLine);
  // Throws if the label is not followed by a number, which GoogleTest reports as a failure of the
  // calling test.
  listed.Count = std::stoull(countLine);
  for (std::string row; std::getline(rest, row);) {
    listed.Rows.push_back(row);
  }
  return listed;
}

class ShippedExample : public SolveCommandTest, public testing::WithParamInterface<std::string> {};

// Every example solves with the shipped rules, warns of nothing and lists each of its solutions
// as a row of names ("Falsch" for one without any); the examples are small, so nothing is cut.
TEST_P(ShippedExample, SolvesWithTheShippedRules) {
  WriteFile("shipped.ini", ReadBytes(KF_SHIPPED_RULE_FILE));
  const TCliResult result = Run({"solve", "--rules", "shipped.ini", KF_EXAMPLES_DIR + GetParam()});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const std::optional<TListedSolutions> listed = ListedSolutions(result.Out);
  // An ASSERT, because the lines below dereference the result.
  ASSERT_TRUE(listed) << result.Out;
  ASSERT_FALSE(listed->Rows.empty()) << result.Out;
  if (listed->Count == 0) {
    EXPECT_EQ(listed->Rows, std::vector<std::string>{"Falsch"});
    return;
  }
  // Holds only while an example has no more than 10000 solutions; beyond that the rows are cut and
  // a line about the rest is added.
  EXPECT_EQ(listed->Rows.size(), listed->Count) << result.Out;
  for (const std::string& row : listed->Rows) {
    // An empty row would be the solution with every attribute false, so an example that allows it
    // fails here, as does one that is always true.
    EXPECT_TRUE(row != "" && row != "Wahr" && row != "Falsch") << result.Out;
  }
}

// Every file name found in the folder becomes a test, so a new example is covered without a change
// here but must meet the conditions above.
INSTANTIATE_TEST_SUITE_P(Examples, ShippedExample,
                         testing::ValuesIn(SortedFileNames(KF_EXAMPLES_DIR)),
                         [](const testing::TestParamInfo<std::string>& Info) {
                           // GoogleTest does not accept a dot in a test name, so ausflug.ini
                           // becomes ausflug. Two files that differ only after the first dot would
                           // clash.
                           return Info.param.substr(0, Info.param.find('.'));
                         });

// "a" and forty attributes that nothing mentions: the count at once, the rows cut after 10000
// with a last line about the rest, all of them with --all.
TEST_F(SolveCommandTest, ManySolutionsAreCutUnlessAllAreAskedFor) {
  std::string attributes = "[specifications]\n";
  for (int row = 0; row <= 40; ++row) {
    // Rows 0 to 25 get a to z and rows 26 to 40 get A to O, so no letter is used twice.
    const char letter = static_cast<char>(row < 26 ? 'a' + row : 'A' + row - 26);
    attributes += std::to_string(row) + "=" + letter + ";M" + std::to_string(row) + ";\n";
  }
  // The template x with attribute 0 makes a true and leaves the other forty free: 2^40 =
  // 1099511627776 solutions. After 10000 rows, 1099511617776 remain.
  WriteFile("frei.ini", attributes + "[functions]\n0=x;;\n[conditions]\n0=0; 0;\n");
  const TCliResult cut = Run({"solve", "--rules", "rules.ini", "frei.ini"});
  ASSERT_EQ(cut.Status, 0) << cut.Err;
  EXPECT_NE(cut.Out.find("Anzahl Lösungen:\t1099511627776\n"), std::string::npos);
  EXPECT_TRUE(cut.Out.ends_with("\n... und 1099511617776 weitere Lösungen\n"));
  // Six lines of statistics, term and count, then the rows, then the line about the rest.
  EXPECT_EQ(std::count(cut.Out.begin(), cut.Out.end(), '\n'), 6 + 10000 + 1);

  // Here [x] makes a false and leaves fourteen attributes free, so 2^14 = 16384 solutions, enough
  // to be cut without --all.
  WriteFile("klein.ini", "[specifications]\n0=a;A;\n1=b;B;\n2=c;C;\n3=d;D;\n4=e;E;\n"
                         "5=f;F;\n6=g;G;\n7=h;H;\n8=i;I;\n9=j;J;\n10=k;K;\n11=l;L;\n12=m;M;\n"
                         "13=n;N;\n14=o;O;\n[functions]\n0=[x];;\n[conditions]\n0=0; 0;\n");
  const TCliResult all = Run({"solve", "--all", "--rules", "rules.ini", "klein.ini"});
  ASSERT_EQ(all.Status, 0) << all.Err;
  EXPECT_NE(all.Out.find("Anzahl Lösungen:\t16384\n"), std::string::npos);
  EXPECT_EQ(std::count(all.Out.begin(), all.Out.end(), '\n'), 6 + 16384);
  // The rows run down to the solution without any true attribute, which prints as an empty line.
  // Ending on it also shows that no line about the rest follows.
  EXPECT_TRUE(all.Out.ends_with("\nN\tO\nN\nO\n\n"));
}

// Eight groups of six attributes, exactly one of each: 6^8 solutions, far too many for the
// rewriting to spell out. Its budget runs out, the rest is counted without it, and a line says
// so before the count; the rows come as for any other puzzle.
TEST_F(SolveCommandTest, ARestCountedWithoutRewritingSaysSoBeforeTheCount) {
  std::string puzzle = "[specifications]\n";
  for (int row = 0; row < 48; ++row) {
    const char letter = static_cast<char>(row < 26 ? 'a' + row : 'A' + row - 26);
    puzzle += std::to_string(row) + "=" + letter + ";M" + std::to_string(row) + ";\n";
  }
  puzzle += "[functions]\n0=<1|{a}>;;\n[conditions]\n";
  for (int group = 0; group < 8; ++group) {
    // A condition names its function, then the length of its list and the attributes in it. Group
    // 1 becomes "1=0;6: 6 7 8 9 10 11;".
    puzzle += std::to_string(group) + "=0;6:";
    for (int k = 0; k < 6; ++k) {
      puzzle += " " + std::to_string(6 * group + k);
    }
    puzzle += ";\n";
  }
  WriteFile("gruppen.ini", puzzle);
  WriteFile("shipped.ini", ReadBytes(KF_SHIPPED_RULE_FILE));
  const TCliResult result = Run({"solve", "--rules", "shipped.ini", "gruppen.ini"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Searched as one piece, so that the note must stand directly before the count and the first
  // rows directly after it. The last group changes fastest: M42 is followed by M43 while the other
  // seven names stay. The count is 6^8 = 1679616.
  const std::size_t note =
      result.Out.find("\nRest ohne Umformung gezählt\nAnzahl Lösungen:\t1679616\n"
                      "M0\tM6\tM12\tM18\tM24\tM30\tM36\tM42\n"
                      "M0\tM6\tM12\tM18\tM24\tM30\tM36\tM43\n");
  // Prints only the start of the output on failure, since thousands of rows follow.
  EXPECT_NE(note, std::string::npos) << result.Out.substr(0, 2000);
  EXPECT_NE(result.Out.find("\nLösungsterm:\t"), std::string::npos);
  EXPECT_TRUE(result.Out.ends_with("\n... und 1669616 weitere Lösungen\n"));
}

TEST_F(SolveCommandTest, TimeLimitEndsARunThatNoBudgetBounds) {
  // The rule swaps a and b, and its result matches the rule again, so rewriting would go back and
  // forth without the term getting shorter. It also changes the meaning: with a true and b false
  // the left side is true and the right side false.
  WriteFile("unsound.ini", "[Regeln]\nS=[[a]b]=[[b]a]\n");
  const TCliResult late =
      Run({"solve", "--rules", "unsound.ini", "--time-limit", "1e-9", "farben.ini"});
  EXPECT_EQ(late.Status, 2);
  // The warning about the rule comes first and is kept although the run is then broken off.
  EXPECT_EQ(late.Err,
            "kreuzform-cli: Warnung: Die Regel S ist nicht gültig: der umgeformte Term "
            "kann etwas anderes bedeuten als das Rätsel, und die Lösungen werden allein "
            "aus ihm gelesen\nkreuzform-cli: Umformung nach 1e-09 Sekunden abgebrochen\n");
  // Zero, a negative number, a word and a number that is too large. These are wrong arguments, so
  // the status is 1, not the 2 of a limit that ran out.
  for (const std::string wrong : {"0", "-1", "zehn", "100000"}) {
    const TCliResult refused = Run({"solve", "--time-limit", wrong, "farben.ini"});
    EXPECT_EQ(refused.Status, 1) << wrong;
    EXPECT_TRUE(refused.Err.starts_with("kreuzform-cli: --time-limit braucht eine Zahl")) << wrong;
  }
}

// A row is tab-separated, so a tab or a backslash in a name is written escaped, as everywhere
// else in the command's output.
TEST_F(SolveCommandTest, NamesInRowsAreEscaped) {
  // The first name holds a real tab and the second one backslash. The two conditions make both
  // attributes true, so a single row shows both names.
  WriteFile("namen.ini", "[specifications]\n0=a;Rot\tGr\xfcn;\n1=b;A\\B;\n"
                         "[functions]\n0=x;;\n[conditions]\n0=0; 0;\n1=0; 1;\n");
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "namen.ini"});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // Only the tab between the names is a real one; the tab inside the first name comes out as a
  // backslash and a t, and the backslash in the second is doubled.
  EXPECT_TRUE(result.Out.ends_with("Anzahl Lösungen:\t1\nRot\\tGrün\tA\\\\B\n")) << result.Out;
}

TEST_F(SolveCommandTest, WarningsGoToStandardError) {
  // The list placeholder outside a block applies only to the last attribute, b, and the second
  // condition also comes down to b because its block does not count. So b must be true and a is
  // free, which gives the two rows below. The messages count conditions and functions from 1, the
  // file from 0.
  WriteFile("liste.ini", "[specifications]\n0=a;Rot;\n1=b;Blau;\n[functions]\n0={a};;\n"
                         "1=x<2|{z}>;;\n[conditions]\n0=0;2: 0 1;\n1=1; 1;0:;\n");
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "liste.ini"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err,
            "kreuzform-cli: Warnung: Bedingung 1 (Funktion 1 \"{a}\"): der Listenplatzhalter \"a\" "
            "steht außerhalb eines Blocks und gilt nur für sein letztes Merkmal\n"
            "kreuzform-cli: Warnung: Bedingung 2 (Funktion 2 \"x<2|{z}>\"): der Block \"<2|{z}>\" "
            "hat nicht die Form <1|{x}> und zählt nicht\n");
  EXPECT_TRUE(result.Out.ends_with("Anzahl Lösungen:\t2\nRot\tBlau\nBlau\n")) << result.Out;
}

// The window's status line counts the places of the file that a load did not read; the command
// line names them, the first eight of them, and the answer is that of the puzzle without them.
TEST_F(SolveCommandTest, PlacesOfTheFileNotReadAreWarnedAbout) {
  struct TCase {
    int UnreadLines;
    std::string LastWarning;
  };
  for (const TCase& c : {TCase{1, "Zeile 3: \"; Notiz 1\""}, TCase{8, "Zeile 10: \"; Notiz 8\""},
                         TCase{11, ": 3 weitere Stelle(n) nicht gelesen"}}) {
    std::string puzzle = "[specifications]\n0=a;Rot;\n";
    for (int i = 1; i <= c.UnreadLines; ++i)
      puzzle += "; Notiz " + std::to_string(i) + "\n";
    // The second attribute follows the notes, so the answer is right only if reading goes on after
    // the lines that were skipped.
    WriteFile("notizen.ini",
              puzzle + "1=b;Blau;\n[functions]\n0=<1|{a}>;;\n[conditions]\n0=0;2: 0 1;\n");

    const TCliResult result = Run({"solve", "--rules", "rules.ini", "notizen.ini"});

    EXPECT_EQ(result.Status, 0) << result.Err;
    const std::string warning = "kreuzform-cli: Warnung: " + PathOf("notizen.ini");
    const std::size_t named = static_cast<std::size_t>(std::min(c.UnreadLines, 8));
    // With 11 unread lines there are 8 named places and one line for the other 3, so 9 warnings.
    const std::size_t warnings = named + (c.UnreadLines > 8 ? 1 : 0);
    EXPECT_EQ(static_cast<std::size_t>(std::count(result.Err.begin(), result.Err.end(), '\n')),
              warnings)
        << result.Err;
    EXPECT_TRUE(result.Err.starts_with(warning + " nicht gelesen: Zeile 3: \"; Notiz 1\"\n"))
        << result.Err;
    EXPECT_TRUE(result.Err.ends_with(c.LastWarning + "\n")) << result.Err;
    EXPECT_TRUE(result.Out.ends_with("Anzahl Lösungen:\t2\nRot\nBlau\n")) << result.Out;
  }
}

struct TMalformedCase {
  std::string Name;
  std::string Puzzle;
  // Empty stands for the message that the file holds no puzzle. It contains the path of case.ini
  // in the test's folder, so the test puts it together itself.
  std::string Message;
};

class MalformedPuzzle : public SolveCommandTest,
                        public testing::WithParamInterface<TMalformedCase> {};

// Refused with the German message and exit status 2, nothing on standard output.
TEST_P(MalformedPuzzle, IsRefused) {
  WriteFile("case.ini", GetParam().Puzzle);
  const TCliResult result = Run({"solve", "--rules", "rules.ini", "case.ini"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  const std::string message = GetParam().Message.empty()
                                  ? "Die Datei \"" + PathOf("case.ini") + "\" enthält kein Rätsel."
                                  : GetParam().Message;
  EXPECT_EQ(result.Err, "kreuzform-cli: " + message + "\n");
}

// Two valid attributes, so that the fault of a case lies in what is added after them.
const std::string TwoColours = "[specifications]\n0=a;Rot;\n1=b;Blau;\n";

// In the block case the faulty function is the first and the condition that uses it the second, so
// the message must get each number from its own place. The letter cases have no functions or
// conditions and are refused for their attributes alone. The \x7f stands in a literal of its own
// because the E after it is a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPuzzle,
    testing::Values(
        TMalformedCase{"UnbalancedTemplate",
                       TwoColours + "[functions]\n0=[x][y;;\n[conditions]\n0=0; 0; 1;\n",
                       "Bedingung 1 (Funktion 1 \"[x][y\"): die Kreuze sind nicht ausgeglichen"},
        TMalformedCase{"BlockWithoutEnd",
                       TwoColours + "[functions]\n0=<1|{a};;\n1=x;;\n[conditions]\n0=1; 0;\n"
                                    "1=0;2: 0 1;\n",
                       "Bedingung 2 (Funktion 1 \"<1|{a}\"): zu \"<\" fehlt das schließende \">\""},
        TMalformedCase{
            "LetterNotALetter", "[specifications]\n0=a;Rot;\n1=b2;Blau;\n",
            "Merkmal 2: der Buchstabe \"b2\" ist kein einzelner Buchstabe a bis z oder A "
            "bis Z"},
        TMalformedCase{"LetterTwice", "[specifications]\n0=a;Rot;\n1=a;Blau;\n",
                       "Merkmal 2: der Buchstabe \"a\" gehört schon Merkmal 1"},
        TMalformedCase{"NoPuzzleSection", "[Regeln]\nC1=[[a]]=a\n", ""},
        TMalformedCase{"NotAnIniFile",
                       "\x7f"
                       "ELF\x02\x01 0=a;b;\n",
                       ""}),
    [](const testing::TestParamInfo<TMalformedCase>& Info) { return Info.param.Name; });

struct TFailureCase {
  std::string Name;
  std::vector<std::string> Arguments;
  // Only the beginning of standard error, so the usage text or further details may follow.
  std::string ErrStart;
  int Status;
};

class SolveFailureTable : public SolveCommandTest,
                          public testing::WithParamInterface<TFailureCase> {};

TEST_P(SolveFailureTable, ReportsInGermanWithStatus) {
  const TFailureCase& c = GetParam();
  // The -1 gives the placeholder x no attribute. The file is written for every case, though only
  // the last one names it.
  WriteFile("unbound.ini", "[specifications]\n0=a;Rot;\n[functions]\n0=[x];;\n"
                           "[conditions]\n0=0; -1;\n");
  const TCliResult result = Run(c.Arguments);
  EXPECT_EQ(result.Err.substr(0, c.ErrStart.size()), c.ErrStart);
  EXPECT_EQ(result.Status, c.Status);
  EXPECT_EQ(result.Out, "");
}

// a.ini and b.ini do not exist, yet the complaint is about their number and the status is 1, so
// the arguments are counted before a file is looked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveFailureTable,
    testing::Values(
        TFailureCase{"NoPuzzleFile", {"solve"}, "kreuzform-cli: Genau eine Rätseldatei angeben", 1},
        TFailureCase{"TwoPuzzleFiles",
                     {"solve", "a.ini", "b.ini"},
                     "kreuzform-cli: Genau eine Rätseldatei angeben",
                     1},
        TFailureCase{"UnboundPlaceholder",
                     {"solve", "--rules", "rules.ini", "unbound.ini"},
                     "kreuzform-cli: Bedingung 1: Platzhalter \"x\"",
                     2}),
    [](const testing::TestParamInfo<TFailureCase>& Info) { return Info.param.Name; });

} // namespace
