// kreuzform-cli transform, run as a user would run it.
#include "tests/cli/CliRunner.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Latin-1, as the window program writes and reads it: one rule named "Ä".
const char* const RuleFileText = "[Zeichen]\nStartCross=[\nEndCross=]\n"
                                 "[Regeln]\n\xc4=[[]a]=\nC1=[[a]]=a\n";

const char* const TransformUsage = "Aufruf: kreuzform-cli transform [--rules DATEI] [--final] "
                                   "[--notation ART] [--time-limit SEKUNDEN] [TERM ...]\n";

class TransformCommandTest : public CliTest {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("rules.ini", RuleFileText);
    // A real tab stands inside the rule's name. The cross characters are left out, so the rule is
    // read with the defaults "[" and "]".
    WriteFile("tab.ini", "[Regeln]\nT\tU=[[a]]=a\n");
    // Of the two characters given for each cross the first one counts, so "((a))" is a double
    // cross. The term "[[a]]" in the case still becomes "a": these characters apply to the rule
    // text, not to the terms of the command line.
    WriteFile("odd.ini", "[Zeichen]\nStartCross=((\nEndCross=))\n[Regeln]\nC1=((a))=a\n");
    WriteFile("same.ini", "[Zeichen]\nStartCross=x\nEndCross=x\n");
  }

  // Text with "{DIR}/" replaced by the temporary directory.
  std::string InDir(std::string Text) const {
    const std::string marker = "{DIR}/";
    // The search starts from the front after each replacement, so a text with two markers, as in
    // "RuleFileWarnings", is filled in completely. The loop ends only if the inserted path does
    // not hold the marker itself.
    for (std::size_t at = Text.find(marker); at != std::string::npos; at = Text.find(marker)) {
      Text.replace(at, marker.size(), FDir.Path());
    }
    return Text;
  }
};

struct TCliCase {
  std::string Name;
  std::vector<std::string> Arguments;
  // Terms for standard input, one to a line, for the cases that name no term as an argument. CR LF
  // ends a line like LF, an empty line is the empty term, and a last line without its end still
  // counts: "[[x]]", an empty line and "ba" are three terms.
  std::string Input;
  // Without --final a term gives a line for each step and a closing "Ende" line, with tabs between
  // the fields, and an empty line parts two terms. "2 * C1" stands for two uses of the rule:
  // "[[a]][[b]]" loses both double crosses and becomes "ab". With --final there is one line per
  // term.
  std::string Out;
  // An error ends the run at the term that causes it: in "InvalidUtf8NamesTheLine" the first line
  // has given "x", the second is refused, and the "c" of the third gives nothing.
  std::string Err;
  // 0 when the terms were transformed, even with warnings; 1 when the call itself is wrong; 2 when
  // a term or the rule file cannot be used.
  int Status;
};

// GoogleTest finds this function through the namespace of TCliCase, so both must stay in the same
// one; without it a failure would show the struct as raw bytes.
void PrintTo(const TCliCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class TransformTable : public TransformCommandTest, public testing::WithParamInterface<TCliCase> {};

TEST_P(TransformTable, WritesStepsMessagesAndStatus) {
  const TCliCase& c = GetParam();
  const TCliResult result = Run(c.Arguments, c.Input);
  EXPECT_EQ(result.Out, c.Out);
  EXPECT_EQ(result.Err, InDir(c.Err));
  EXPECT_EQ(result.Status, c.Status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTable,
    testing::Values(
        TCliCase{"StepsOfEachTerm",
                 {"transform", "--rules", "rules.ini", "[[a]][[b]]", "ba"},
                 "",
                 "2 * C1\tab\t2\t2\nEnde\tab\t0\t2\n\nC5\tab\t0\t2\nEnde\tab\t0\t2\n",
                 "",
                 0},
        TCliCase{"FinalTermsOnly",
                 {"transform", "--final", "--rules=rules.ini", "[[a]][[b]]", "ba"},
                 "",
                 "ab\nab\n",
                 "",
                 0},
        TCliCase{"LinesOfStandardInput",
                 {"transform", "--rules", "rules.ini"},
                 "[[x]]\r\n\nba",
                 "C1\tx\t2\t1\nEnde\tx\t0\t1\n\nEnde\t\t0\t0\n\nC5\tab\t0\t2\nEnde\tab\t0\t2\n",
                 "",
                 0},
        TCliCase{"FinalTermsOfStandardInput",
                 {"transform", "--final", "--rules", "rules.ini"},
                 "[[x]]\nba\n",
                 "x\nab\n",
                 "",
                 0},
        TCliCase{"Utf8InAndOut",
                 {"transform", "--rules", "rules.ini", "[\xc3\xa4[]]\xc3\xb6"},
                 "",
                 "C5\t[[]\xc3\xa4]\xc3\xb6\t2\t1\n\xc3\x84\t\xc3\xb6\t2\t1\nEnde\t\xc3\xb6\t0\t1\n",
                 "",
                 0},
        TCliCase{"CharacterOutsideLatin1",
                 {"transform", "--rules", "rules.ini", "a\xe2\x82\xac"},
                 "",
                 "",
                 "kreuzform-cli: Das Zeichen \"\xe2\x82\xac\" (U+20AC) l\xc3\xa4sst sich in einem "
                 "Term nicht darstellen\n",
                 2},
        TCliCase{"InvalidUtf8NamesTheLine",
                 {"transform", "--final", "--rules", "rules.ini"},
                 "[[x]]\nab\xff\nc\n",
                 "x\n",
                 "kreuzform-cli: Zeile 2: Die Eingabe ist kein g\xc3\xbcltiges UTF-8\n",
                 2},
        TCliCase{
            "CharacterOutsideLatin1NamesTheLine",
            {"transform", "--rules", "rules.ini"},
            "a\xe2\x82\xac\n",
            "",
            "kreuzform-cli: Zeile 1: Das Zeichen \"\xe2\x82\xac\" (U+20AC) l\xc3\xa4sst sich in "
            "einem Term nicht darstellen\n",
            2},
        // Control characters inside a term or a rule's name must not split or end a line.
        TCliCase{"TabCrLfAndBackslashEscaped",
                 {"transform", "--final", "--rules", "rules.ini", "[a\tb]", "a\rb\\", "x\ny"},
                 "",
                 "[\\tab]\n\\r\\\\ab\n\\nxy\n",
                 "",
                 0},
        TCliCase{"LoneCrInsideAnInputLine",
                 {"transform", "--rules", "rules.ini"},
                 "[\r]a\r\n",
                 "Ende\t[\\r]a\t1\t1\n",
                 "",
                 0},
        TCliCase{"TabInARuleName",
                 {"transform", "--rules", "tab.ini", "[[x]]"},
                 "",
                 "T\\tU\tx\t2\t1\nEnde\tx\t0\t1\n",
                 "",
                 0},
        // Each warning once, however many terms; the terms are transformed all the same.
        TCliCase{
            "RuleFileWarnings",
            {"transform", "--final", "--rules", "odd.ini", "[[a]]", "b"},
            "",
            "a\nb\n",
            "kreuzform-cli: Warnung: Regeldatei {DIR}/odd.ini: StartCross \"((\" hat mehr als "
            "ein Zeichen, es gilt \"(\"\n"
            "kreuzform-cli: Warnung: Regeldatei {DIR}/odd.ini: EndCross \"))\" hat mehr als ein "
            "Zeichen, es gilt \")\"\n",
            0},
        TCliCase{"OneCharacterForBothCrosses",
                 {"transform", "--rules", "same.ini", "a"},
                 "",
                 "",
                 "kreuzform-cli: Regeldatei {DIR}/same.ini: StartCross und EndCross sind beide "
                 "\"x\", so l\xc3\xa4sst sich keine Regel lesen\n",
                 2},
        TCliCase{"StepsBeforeTheErrorStay",
                 {"transform", "--rules", "rules.ini", "ba", "[a"},
                 "",
                 "C5\tab\t0\t2\nEnde\tab\t0\t2\n",
                 "kreuzform-cli: Ungleich viele \"[\" und \"]\" in \"[a\"\n",
                 2},
        TCliCase{
            "RuleFileThatIsNoFile",
            {"transform", "--rules", ".", "a"},
            "",
            "",
            "kreuzform-cli: {DIR}/. kann nicht gelesen werden: der Name gehört einem Verzeichnis\n",
            2},
        TCliCase{"EmptyRuleFileName",
                 {"transform", "--rules=", "a"},
                 "",
                 "",
                 std::string("kreuzform-cli: Der Option --rules fehlt ihr Wert\n") + TransformUsage,
                 1},
        TCliCase{"UnknownOption",
                 {"transform", "--bogus", "a"},
                 "",
                 "",
                 std::string("kreuzform-cli: Unbekannte Option --bogus\n") + TransformUsage,
                 1},
        TCliCase{"OptionWithoutValue",
                 {"transform", "a", "--rules"},
                 "",
                 "",
                 std::string("kreuzform-cli: Der Option --rules fehlt ihr Wert\n") + TransformUsage,
                 1},
        TCliCase{"ParensPrintEveryTermWithParentheses",
                 {"transform", "--notation", "parens", "--rules", "rules.ini", "[[a]][[b]]c"},
                 "",
                 "2 * C1\tabc\t2\t2\nEnde\tabc\t0\t3\n",
                 "",
                 0},
        TCliCase{"ParensFinalTerm",
                 {"transform", "--final", "--notation=parens", "--rules", "rules.ini", "[[]a]b[c]"},
                 "",
                 "(c)b\n",
                 "",
                 0},
        TCliCase{"OtherNotationsPrintCrosses",
                 {"transform", "--final", "--notation", "circle", "--rules", "rules.ini", "[c]b"},
                 "",
                 "[c]b\n",
                 "",
                 0},
        // Its text could not be read back: nothing is transformed or printed.
        TCliCase{"ParensRefuseAParenthesisAsVariable",
                 {"transform", "--notation", "parens", "--rules", "rules.ini", "[a](b"},
                 "",
                 "",
                 "kreuzform-cli: Der Term enth\xc3\xa4lt \"(\" als Variable; in der "
                 "Klammerschreibweise lie\xc3\x9f"
                 "e er sich nicht wieder lesen\n",
                 2},
        TCliCase{"UnknownNotation",
                 {"transform", "--notation", "kreis", "a"},
                 "",
                 "",
                 std::string("kreuzform-cli: --notation braucht overbar, box, circle oder parens, "
                             "nicht \"kreis\"\n") +
                     TransformUsage,
                 1},
        TCliCase{"OptionsEndAtDoubleDash",
                 {"transform", "--final", "--rules", "rules.ini", "--", "-b", "[[a]]"},
                 "",
                 "-b\na\n",
                 "",
                 0}),
    [](const testing::TestParamInfo<TCliCase>& Info) { return Info.param.Name; });

TEST_F(TransformCommandTest, HelpExplainsTheCommand) {
  const TCliResult result = Run({"transform", "--help"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(result.Out.starts_with(TransformUsage)) << result.Out;
  EXPECT_NE(result.Out.find("--final"), std::string::npos);
  EXPECT_EQ(result.Err, "");
}

TEST_F(TransformCommandTest, WrongCallsShowTheCommands) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"umformen", "a"}}) {
    const TCliResult result = Run(arguments);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("Aufruf: kreuzform-cli BEFEHL"), std::string::npos) << result.Err;
    // The line break in front and the blank behind make this match an entry of the command list,
    // not a mention of the word within a sentence.
    EXPECT_NE(result.Err.find("\n  transform "), std::string::npos) << result.Err;
  }
  EXPECT_TRUE(Run({"umformen"}).Err.starts_with("kreuzform-cli: Unbekannter Befehl \"umformen\""));
  const TCliResult help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("\n  transform "), std::string::npos) << help.Out;
}

// Without --rules the program uses kreuzform.ini beside itself, as the window program does.
TEST_F(TransformCommandTest, TheDefaultRuleFileLiesBesideTheProgram) {
  // With a copy, the folder beside the program lies inside the temporary directory, so the rule
  // file that the run creates does not land beside the tested build.
  std::filesystem::create_directory(PathOf("bin"));
  const std::string program = PathOf("bin/kreuzform-cli");
  std::filesystem::copy_file(KREUZFORM_CLI, program);

  // No rule file is there yet. This run creates one with the cross characters but without a rule
  // that fits, so "[[a]]" comes back unchanged.
  TCliResult result = Run({"transform", "--final", "[[a]]"}, "", program);
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "[[a]]\n");
  EXPECT_NE(ReadFile("bin/kreuzform.ini").find("StartCross=["), std::string::npos);

  WriteFile("bin/kreuzform.ini", RuleFileText);
  result = Run({"transform", "--final", "[[a]]"}, "", program);
  EXPECT_EQ(result.Out, "a\n");
}

// A mistyped rule file name must not be created with the defaults and leave the terms untouched
// as if all had gone well.
TEST_F(TransformCommandTest, ANamedRuleFileMustExist) {
  const TCliResult result = Run({"transform", "--rules", "regln.ini", "[[a]]"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, InDir("kreuzform-cli: {DIR}/regln.ini ist nicht vorhanden\n"));
  EXPECT_FALSE(std::filesystem::exists(PathOf("regln.ini")));
}

// A link in a circle is there, so "not there" would send the user looking for the wrong fault.
TEST_F(TransformCommandTest, ARuleFileLinkInACircleIsNamedSo) {
  std::filesystem::create_symlink("zwei.ini", PathOf("eins.ini"));
  std::filesystem::create_symlink("eins.ini", PathOf("zwei.ini"));
  const TCliResult result = Run({"transform", "--rules", "eins.ini", "[[a]]"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, InDir("kreuzform-cli: {DIR}/eins.ini kann nicht gelesen werden: zu viele "
                              "symbolische Verknüpfungen\n"));
}

// Without a term the input is the work: an input that cannot be read must not pass for an empty
// one.
TEST_F(TransformCommandTest, AnInputThatCannotBeReadIsAnError) {
  const std::pair<std::string, std::string> cases[] = {
      {"<&-", "kreuzform-cli: Die Standardeingabe ist geschlossen\n"},
      {"<.", "kreuzform-cli: Die Standardeingabe ist ein Verzeichnis\n"},
  };
  for (const auto& [redirection, message] : cases) {
    const TCliResult result = RunWithInput(redirection, {"transform", "--final"});
    EXPECT_EQ(result.Status, 2) << redirection;
    EXPECT_EQ(result.Out, "") << redirection;
    EXPECT_EQ(result.Err, message) << redirection;
  }
  // An empty input is no error: there is just nothing to do.
  const TCliResult empty = Run({"transform", "--final"}, "");
  EXPECT_EQ(empty.Status, 0) << empty.Err;
  EXPECT_EQ(empty.Err, "");
}

// A file named with --rules is only read, even when it lacks the cross characters.
TEST_F(TransformCommandTest, ANamedRuleFileIsNeverWritten) {
  // C1 counts although there is no [Zeichen] section and the last line is not a key with a value.
  // The comparison at the end would notice added cross characters or a dropped stray line.
  const std::string text = "[Regeln]\nC1=[[a]]=a\n\ngarbage\n";
  WriteFile("garbage.ini", text);
  const TCliResult result = Run({"transform", "--final", "--rules", "garbage.ini", "[[a]]"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "a\n");
  EXPECT_EQ(ReadFile("garbage.ini"), text);
}

// A line longer than any term the engine takes is refused when it gets there: the program never
// reads the rest of an endless line, and what the lines before gave stays written.
TEST_F(TransformCommandTest, AnEndlessLineIsRefusedWhereItPassesTheLimit) {
  // The script prints one good line, then tr turns the zero bytes of /dev/zero into letters
  // without a line break and without end. "$@" hands on the arguments given to Run. If the program
  // waited for the end of the line, the test would not finish.
  WriteFile("endless.sh",
            std::string("#!/bin/sh\n{ printf '[[x]]\\n'; tr '\\000' a </dev/zero; } | '") +
                KREUZFORM_CLI + "' \"$@\"\n");
  std::filesystem::permissions(PathOf("endless.sh"), std::filesystem::perms::owner_all);
  const TCliResult result =
      Run({"transform", "--final", "--rules", "rules.ini"}, "", PathOf("endless.sh"));
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "x\n");
  // 33554432 is 2 * 16777216: the engine takes terms of up to 16777216 characters, and a Latin-1
  // character needs at most two bytes in UTF-8, so a term within that limit still fits.
  EXPECT_EQ(result.Err,
            "kreuzform-cli: Zeile 2 der Eingabe ist l\xc3\xa4nger als 33554432 Bytes\n");
}

// The program folder and the rule file belong to someone else and may only be read, as for a
// program installed by the system: the transformation goes on with the default cross characters
// or with what the file says, and nothing is written. The superuser may write anything, so it runs
// the program as the user "nobody".
TEST_F(TransformCommandTest, ReadOnlyProgramFolderAndRuleFile) {
  const bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null") != 0)
    GTEST_SKIP() << "setpriv is needed to run as another user";
  namespace fs = std::filesystem;
  fs::create_directory(PathOf("bin"));
  const std::string program = PathOf("bin/kreuzform-cli");
  fs::copy_file(KREUZFORM_CLI, program);
  // An ordinary user needs no change of identity, so the prefix stays empty. --clear-groups drops
  // the supplementary groups of the superuser too, which could otherwise still give access.
  const std::string asOtherUser = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // exec replaces the shell, so the exit status that Run sees is the program's own.
  WriteFile("anderer.sh", "#!/bin/sh\nexec " + asOtherUser + "'" + program + "' \"$@\"\n");
  fs::permissions(PathOf("anderer.sh"), fs::perms::owner_all);
  fs::permissions(FDir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec;
  // No write bit is left for the owner either, so an ordinary user running the test is held back
  // as well. This must come after the copy, which has to write into the folder.
  fs::permissions(PathOf("bin"), readOnly);

  TCliResult result = Run({"transform", "--final", "[[a]]b"}, "", PathOf("anderer.sh"));
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "[[a]]b\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_FALSE(fs::exists(PathOf("bin/kreuzform.ini")));

  // An ordinary user needs the write bit back to put the rule file in; it is taken away again
  // before the second run.
  fs::permissions(PathOf("bin"), fs::perms::owner_write, fs::perm_options::add);
  const std::string rules = "[Regeln]\nC1=[[a]]=a\n";
  WriteFile("bin/kreuzform.ini", rules);
  fs::permissions(PathOf("bin/kreuzform.ini"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(PathOf("bin"), readOnly);
  result = Run({"transform", "--final", "[[a]]b"}, "", PathOf("anderer.sh"));
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "ab\n");
  // The file lacks the cross characters, so a run that completed it would show up here.
  EXPECT_EQ(ReadFile("bin/kreuzform.ini"), rules);
  // The temporary directory must be removable again.
  fs::permissions(PathOf("bin"), fs::perms::owner_all);
}

// Output that cannot be written is a failure, also for the help texts.
TEST_F(TransformCommandTest, OutputOntoAFullDiskFails) {
  // On a working output both help texts end with status 0, so the failed writing must override the
  // command's own result.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"transform", "--rules", "rules.ini", "[[a]]"},
        std::vector<std::string>{"transform", "--help"}, std::vector<std::string>{"--help"}}) {
    const TCliResult result = RunOntoFullDisk(arguments);
    EXPECT_EQ(result.Status, 2) << arguments.back();
    EXPECT_EQ(result.Err, "kreuzform-cli: Die Ausgabe kann nicht geschrieben werden\n");
  }
}

// A rule that keeps matching its own result ends at the replacement limit with an error.
TEST_F(TransformCommandTest, ASelfRepeatingRuleEndsWithAnError) {
  // On "[[x][y]]" the rule can go round in two steps: with a as "x" and b as "[y]" it gives
  // "[[[y]]x]", and with a as "[y]" and b as "x" that becomes "[[x][y]]" again.
  WriteFile("turn.ini", "[Regeln]\nS=[[a]b]=[[b]a]\n");
  const TCliResult result = Run({"transform", "--rules", "turn.ini", "[[x][y]]"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: Regel \"S\" nach 1000000 Ersetzungen abgebrochen\n");
}

// A random term of about Length characters whose crosses nest at most three deep: a wide space
// of hundreds of thousands of crosses, whose first C5 pass takes copies of shallow crosses out
// of deep ones for many seconds.
std::string WideRandomTerm(std::size_t Length) {
  std::mt19937 random(3);
  std::string term;
  int depth = 0;
  while (term.size() < Length) {
    const unsigned choice = random() % 4;
    if (choice == 0 && depth < 3) {
      term += '[';
      ++depth;
    } else if (choice == 1 && depth > 0) {
      term += ']';
      --depth;
    } else {
      term += static_cast<char>('a' + random() % 26);
    }
  }
  return term + std::string(static_cast<std::size_t>(depth), ']');
}

// The time limit also ends the first pass: no step is written, only the message.
TEST_F(TransformCommandTest, TheTimeLimitEndsALongFirstPass) {
  WriteFile("none.ini", "[Regeln]\n");
  const TCliResult result =
      Run({"transform", "--rules", "none.ini", "--time-limit", "1"}, WideRandomTerm(3'000'000));
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: Umformung nach 1 Sekunde abgebrochen\n");
}

} // namespace
