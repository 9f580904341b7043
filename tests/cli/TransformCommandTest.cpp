// kreuzform-cli transform, run as a user would run it.
#include "CliRunner.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Latin-1, as the window program writes and reads it: one rule named "Ä".
const char* const RuleFileText = "[Zeichen]\nStartCross=[\nEndCross=]\n"
                                 "[Regeln]\n\xc4=[[]a]=\nC1=[[a]]=a\n";

const char* const TransformUsage =
    "Aufruf: kreuzform-cli transform [--rules DATEI] [--final] [TERM ...]\n";

class TransformCommandTest : public CliTest {
protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile("rules.ini", RuleFileText);
  }

  // Text with "{DIR}/" replaced by the temporary directory.
  std::string InDir(std::string Text) const {
    const std::string marker = "{DIR}/";
    for (std::size_t at = Text.find(marker); at != std::string::npos; at = Text.find(marker)) {
      Text.replace(at, marker.size(), FDir.Path());
    }
    return Text;
  }
};

struct TCliCase {
  std::string Name;
  std::vector<std::string> Arguments;
  std::string Input;
  std::string Out;
  std::string Err;
  int Status;
};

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
        TCliCase{"InvalidUtf8",
                 {"transform", "--rules", "rules.ini"},
                 "ab\xff\n",
                 "",
                 "kreuzform-cli: Die Eingabe ist kein g\xc3\xbcltiges UTF-8\n",
                 2},
        TCliCase{"StepsBeforeTheErrorStay",
                 {"transform", "--rules", "rules.ini", "ba", "[a"},
                 "",
                 "C5\tab\t0\t2\nEnde\tab\t0\t2\n",
                 "kreuzform-cli: Ungleich viele \"[\" und \"]\" in \"[a\"\n",
                 2},
        TCliCase{"RuleFileThatIsNoFile",
                 {"transform", "--rules", ".", "a"},
                 "",
                 "",
                 "kreuzform-cli: {DIR}/. kann nicht gelesen werden\n",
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
    EXPECT_NE(result.Err.find("\n  transform "), std::string::npos) << result.Err;
  }
  EXPECT_TRUE(Run({"umformen"}).Err.starts_with("kreuzform-cli: Unbekannter Befehl \"umformen\""));
  const TCliResult help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("\n  transform "), std::string::npos) << help.Out;
}

// Without --rules the program uses kreuzform.ini beside itself, as the window program does.
TEST_F(TransformCommandTest, TheDefaultRuleFileLiesBesideTheProgram) {
  std::filesystem::create_directory(PathOf("bin"));
  const std::string program = PathOf("bin/kreuzform-cli");
  std::filesystem::copy_file(KREUZFORM_CLI, program);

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

// Output that cannot be written is a failure, also for the help texts.
TEST_F(TransformCommandTest, OutputOntoAFullDiskFails) {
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
  WriteFile("turn.ini", "[Regeln]\nS=[[a]b]=[[b]a]\n");
  const TCliResult result = Run({"transform", "--rules", "turn.ini", "[[x][y]]"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: Regel \"S\" nach 1000000 Ersetzungen abgebrochen\n");
}

} // namespace
