// Reading the rule file: cross characters with their defaults, and the rules in file order, each
// taken apart into name, pattern and replacement. Reading never changes the file; only the
// program's own rule file is created when it is missing. What cannot mean what it seems to is
// reported.
#include "tests/support/TempFiles.h"
#include "config/U_FileSystem.h"
#include "config/U_FileUtils.h"
#include "config/U_IniFile.h"
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A temporary directory that also serves as the program directory, so the default rule file
// lands there and not beside the test program.
class RuleFileTest : public testing::Test {
protected:
  void SetUp() override { SetAppFileName(FDir.File("kreuzform-test")); }
  void TearDown() override { ClearAppPaths(); }

  std::string DefaultRuleFile() const { return FDir.File("kreuzform-test.ini"); }

  TTempDir FDir;
};

struct TRuleFileCase {
  std::string Text;
  TCrosses Crosses;
  std::vector<TPattern> Rules;
};

void PrintTo(const TRuleFileCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Text << '"';
}

// Name, pattern and replacement of every rule, in a form the test framework compares and prints.
std::vector<std::vector<std::string>> Fields(const std::vector<TPattern>& Rules) {
  std::vector<std::vector<std::string>> fields;
  for (const TPattern& rule : Rules) {
    fields.push_back({rule.Name, rule.Pattern, rule.Replacement});
  }
  return fields;
}

class RuleFileTable : public RuleFileTest, public testing::WithParamInterface<TRuleFileCase> {};

TEST_P(RuleFileTable, ReadsCrossCharactersAndRules) {
  const TRuleFileCase& c = GetParam();
  WriteBytes(DefaultRuleFile(), c.Text);
  TPatterns patterns;
  patterns.Rules.push_back({"Alt", "[a]", "a"});
  LoadPatterns(patterns);
  EXPECT_EQ(patterns.Crosses.Start, c.Crosses.Start);
  EXPECT_EQ(patterns.Crosses.End, c.Crosses.End);
  EXPECT_EQ(Fields(patterns.Rules), Fields(c.Rules));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFileTable,
    testing::Values(
        TRuleFileCase{"", {'[', ']'}, {}},
        TRuleFileCase{"[Zeichen]\nStartCross=((\nEndCross=)>\n", {'(', ')'}, {}},
        // an empty value names no character, so the default serves
        TRuleFileCase{"[Zeichen]\nStartCross=\nEndCross=\n", {'[', ']'}, {}},
        TRuleFileCase{"[Regeln]\nC1=[[a]]=a\nC1=[a]=\n", {'[', ']'}, {{"C1", "[[a]]", "a"}}},
        // the first line's value at the first line's place, under the name written last
        TRuleFileCase{"[Regeln]\nC1=[[a]]=a\nc1=[a]=\n", {'[', ']'}, {{"c1", "[[a]]", "a"}}},
        TRuleFileCase{"[Regeln]\nX=\nY=[]\n", {'[', ']'}, {{"Y", "[]", ""}}},
        TRuleFileCase{"[Regeln]\nC1 = [[a]] = a\n", {'[', ']'}, {{"C1", "[[a]]", "a"}}},
        TRuleFileCase{"[Regeln]\nR=a=b=c\n", {'[', ']'}, {{"R", "a", "b"}}},
        TRuleFileCase{"[Regeln]\nR=[a]\n", {'[', ']'}, {{"R", "[a]", ""}}},
        TRuleFileCase{"[Regeln]\nZ=[[a]]=a\nB=[a[]b]=\nA=a[]b=[]\n",
                      '[',
                      ']',
                      {{"Z", "[[a]]", "a"}, {"B", "[a[]b]", ""}, {"A", "a[]b", "[]"}}},
        TRuleFileCase{"[Zeichen]\nStartCross=(\nEndCross=)\n[Regeln]\nT=(a)=a\n",
                      '(',
                      ')',
                      {{"T", "(a)", "a"}}},
        TRuleFileCase{
            "[Regeln]\nUmkehr\xe4=[[a]]=a\n", {'[', ']'}, {{"Umkehr\xe4", "[[a]]", "a"}}}));

TEST_F(RuleFileTest, WithoutAFileOnlyTheCrossCharactersAreWritten) {
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_TRUE(patterns.Rules.empty());
  TIniFile file(DefaultRuleFile());
  EXPECT_EQ(file.ReadSections(), std::vector<std::string>{"Zeichen"});
  EXPECT_EQ(file.ReadString("Zeichen", "StartCross", ""), "[");
  EXPECT_EQ(file.ReadString("Zeichen", "EndCross", ""), "]");
}

TEST_F(RuleFileTest, PresentKeysAndTheRulesAreNeverRewritten) {
  const std::string text = "[Zeichen]\nStartCross=\nEndCross=)\n[Regeln]\nC1 = [[a]] = a\nX=\n";
  WriteBytes(DefaultRuleFile(), text);
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_EQ(ReadBytes(DefaultRuleFile()), text);
}

TEST_F(RuleFileTest, MissingKeysAreDefaultsAndTheFileStaysAsItIs) {
  const std::string text = "[Zeichen]\nEndCross=)\n[Regeln]\nC1=[[a]]=a\n";
  WriteBytes(DefaultRuleFile(), text);
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_EQ(patterns.Crosses.Start, '[');
  EXPECT_EQ(patterns.Crosses.End, ')');
  EXPECT_EQ(Fields(patterns.Rules), Fields({{"C1", "[[a]]", "a"}}));
  EXPECT_EQ(ReadBytes(DefaultRuleFile()), text);
}

TEST_F(RuleFileTest, AnExplicitFileNameIsReadInsteadOfTheDefault) {
  const std::string other = FDir.File("andere.ini");
  WriteBytes(other, "[Regeln]\nC1=[[a]]=a\n");
  TPatterns patterns;
  LoadPatterns(patterns, other);
  EXPECT_EQ(Fields(patterns.Rules), Fields({{"C1", "[[a]]", "a"}}));
  EXPECT_EQ(ReadBytes(other), "[Regeln]\nC1=[[a]]=a\n");
  EXPECT_FALSE(std::filesystem::exists(DefaultRuleFile()));
  // A named file is the user's choice: missing, it is read as empty and not created.
  LoadPatterns(patterns, FDir.File("fehlt.ini"));
  EXPECT_TRUE(patterns.Rules.empty());
  EXPECT_EQ(FDir.EntryNames(), "andere.ini ");
}

TEST_F(RuleFileTest, ABareFileNameLiesInTheProgramDirectory) {
  WriteBytes(FDir.File("regeln.ini"), "[Regeln]\nK=[]a=[]\n");
  TPatterns patterns;
  LoadPatterns(patterns, "regeln.ini");
  EXPECT_EQ(Fields(patterns.Rules), Fields({{"K", "[]a", "[]"}}));
}

// A program folder the user may not write into: the defaults serve without a file.
TEST_F(RuleFileTest, AFolderThatCannotBeWrittenLeavesTheDefaults) {
  class TReadOnlyFolder : public TFileSystem {
  public:
    bool CreateTempFile(const std::string&, std::string&) override {
      errno = EACCES;
      return false;
    }
  } readOnly;
  TFileSystemOverride useReadOnly(readOnly);
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_EQ(patterns.Crosses.Start, '[');
  EXPECT_EQ(patterns.Crosses.End, ']');
  EXPECT_TRUE(patterns.Rules.empty());
  EXPECT_EQ(FDir.EntryNames(), "");
}

struct TWarningCase {
  std::string Name;
  std::string Text;
  // Each warning without the "Regeldatei <file>: " in front.
  std::vector<std::string> Warnings;
};

void PrintTo(const TWarningCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class RuleFileWarnings : public RuleFileTest, public testing::WithParamInterface<TWarningCase> {};

TEST_P(RuleFileWarnings, OneWarningPerOddity) {
  const TWarningCase& c = GetParam();
  WriteBytes(DefaultRuleFile(), c.Text);
  std::vector<std::string> expected;
  for (const std::string& warning : c.Warnings)
    expected.push_back("Regeldatei " + DefaultRuleFile() + ": " + warning);
  TPatterns patterns;
  LoadPatterns(patterns);
  EXPECT_EQ(patterns.Warnings, expected);
  // The transformation is told the same and goes on.
  std::vector<std::string> told;
  TTransformOptions options;
  options.OnWarning = [&](const std::string& Message) { told.push_back(Message); };
  EXPECT_EQ(TransformTerm("b", TCrosses{}, nullptr, options), "b");
  EXPECT_EQ(told, expected);
  EXPECT_EQ(ReadBytes(DefaultRuleFile()), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFileWarnings,
    testing::Values(
        TWarningCase{
            "Usable", "[Zeichen]\nStartCross=(\nEndCross=)\n[Regeln]\nA=(a)=a\nB=((a))=a\n", {}},
        TWarningCase{"LongerValues",
                     "[Zeichen]\nStartCross=((\nEndCross=)>\n",
                     {"StartCross \"((\" hat mehr als ein Zeichen, es gilt \"(\"",
                      "EndCross \")>\" hat mehr als ein Zeichen, es gilt \")\""}},
        TWarningCase{"EmptyValue",
                     "[Zeichen]\nStartCross=\nEndCross=]\n",
                     {"StartCross ist leer, es gilt \"[\""}},
        TWarningCase{"RepeatedNames",
                     "[Regeln]\nC1=[[a]]=a\nc1=[a]=\nX=\nx=[]\nc1=b=\n\xc4=[[a]]=a\n\xe4=b=\n",
                     {"mehrfach vergebene Regelnamen, es gilt jeweils die erste Zeile: \"c1\", "
                      "\"x\", \"\xc3\xa4\""}},
        TWarningCase{"NoSection",
                     "C1=[[a]]=a\n",
                     {"weder Abschnitt [Zeichen] noch [Regeln] gefunden, es gilt C5 allein"}},
        TWarningCase{"MistypedSection",
                     "; Regeln\r[Regel]\rC1=[[a]]=a\r",
                     {"weder Abschnitt [Zeichen] noch [Regeln] gefunden, es gilt C5 allein"}},
        TWarningCase{"EmptyRulesSection", "[Regeln]\n", {}},
        TWarningCase{"RuleTooLongToRead",
                     "[Regeln]\nC1=[[a]]=a\nLang=" + std::string(2100, 'a') + "=b\n",
                     {"die Regel in Zeile 3 ist länger als 2047 Zeichen und wird abgeschnitten "
                      "gelesen"}},
        TWarningCase{"OnlyBlankLines", "\n \r\n\r", {}},
        TWarningCase{"ReplacementLettersThePatternDoesNotBind",
                     "[Regeln]\nN=[[a]]=b\nM=[a]=[ab]cb\nOK=[[a]b]=ba\nX=[a]=\n",
                     {"die Regel \"N\" setzt den Buchstaben \"b\" ein, die ihr Muster nicht "
                      "bindet, und wird darum nie angewandt",
                      "die Regel \"M\" setzt die Buchstaben \"b\", \"c\" ein, die ihr Muster "
                      "nicht bindet, und wird darum nie angewandt"}},
        // Written in other cross characters, "[" and "]" are letters of the rule.
        TWarningCase{"BracketsAreLettersInAFileOfParentheses",
                     "[Zeichen]\nStartCross=(\nEndCross=)\n[Regeln]\nT=(a)=[a]\n",
                     {"die Regel \"T\" setzt die Buchstaben \"[\", \"]\" ein, die ihr Muster "
                      "nicht bindet, und wird darum nie angewandt"}},
        TWarningCase{"ManyRepeatedNames",
                     "[Regeln]\nA=[[a]]=a\nB=[[a]]=a\nC=[[a]]=a\nD=[[a]]=a\nE=[[a]]=a\n"
                     "F=[[a]]=a\nG=[[a]]=a\na=x\nb=x\nc=x\nd=x\ne=x\nf=x\ng=x\n",
                     {"mehrfach vergebene Regelnamen, es gilt jeweils die erste Zeile: \"a\", "
                      "\"b\", \"c\", \"d\", \"e\" und 2 weitere"}}),
    [](const testing::TestParamInfo<TWarningCase>& Info) { return Info.param.Name; });

// The system's bytes of a file name are UTF-8 mostly and Latin-1 at times; a message shows either
// as the user reads it, never encoded twice.
TEST_F(RuleFileTest, WarningsNameTheFileAsItIsSpelt) {
  const std::pair<std::string, std::string> names[] = {{"dup\xC3\xBC.ini", "dup\xC3\xBC.ini"},
                                                       {"dup\xFC.ini", "dup\xC3\xBC.ini"}};
  for (const auto& [name, shown] : names) {
    WriteBytes(FDir.File(name), "[Regeln]\nA=[[a]]=a\na=[a]=\n");
    TPatterns patterns;
    LoadPatterns(patterns, FDir.File(name));
    ASSERT_EQ(patterns.Warnings.size(), 1u);
    EXPECT_EQ(patterns.Warnings.front().rfind("Regeldatei " + FDir.File(shown) + ": ", 0), 0u)
        << patterns.Warnings.front();
  }
}

// One character for both ends of a cross: no rule could be read, so no term is transformed as if
// the file held none.
TEST_F(RuleFileTest, OneCharacterForBothCrossesIsAnError) {
  for (const std::string& text : {std::string("[Zeichen]\nStartCross=x\nEndCross=x\n"),
                                  std::string("[Zeichen]\nStartCross=]\n[Regeln]\nA=]a[=a\n")}) {
    WriteBytes(DefaultRuleFile(), text);
    const char cross = text[21];
    TPatterns patterns;
    try {
      LoadPatterns(patterns);
      ADD_FAILURE() << "no error for " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                "Regeldatei " + DefaultRuleFile() + ": StartCross und EndCross sind beide \"" +
                    std::string(1, cross) + "\", so lässt sich keine Regel lesen");
    }
    EXPECT_EQ(ReadBytes(DefaultRuleFile()), text);
  }
}

} // namespace
