// kreuzform-cli transform --export: the whole derivation of one term in a file.
#include "tests/cli/CliRunner.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const RuleFileText = "[Zeichen]\nStartCross=[\nEndCross=]\n"
                                 "[Regeln]\n\xc4=[[a]]=a\n";

const char* const Usage = "Aufruf: kreuzform-cli transform [--rules DATEI] [--final] [--notation "
                          "ART] [--time-limit SEKUNDEN] [TERM ...]\n";

// Shared by the cases with no term, with two terms and with --final, which all get the same
// message.
std::string ExportNeedsOneTerm() {
  return "--export schreibt die Umformung genau eines TERMs, ohne --final";
}

class ExportCommandTest : public CliTest {
protected:
  void SetUp() override {
    // An override replaces the base version, so CliTest's own set-up runs only because it is
    // called here.
    CliTest::SetUp();
    // The rule's name is the single Latin-1 byte \xc4, while the export is expected to hold
    // \xc3\x84, so reading the rule file must convert it to UTF-8.
    WriteFile("rules.ini", RuleFileText);
  }

  void ExpectNoExport() const {
    // These are the targets of the wrong calls and of the unbalanced term. A new case with another
    // file name has to be added here, or its leftover goes unnoticed.
    for (const char* name : {"u.txt", "u.svg", "u.png", "umformung.jpg"})
      EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
  }
};

TEST_F(ExportCommandTest, TextFileHoldsTheInputAndEveryStep) {
  const TCliResult result =
      Run({"transform", "--rules", "rules.ini", "--export", "umformung.txt", "[[\xc3\xa4]]b"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "");
  // The rule turns [[ä]]b into äb, then the row C5, which rules.ini does not define, puts b before
  // ä. The literal is split before "b" because b is a hex digit and would otherwise be read as
  // part of \xa4.
  EXPECT_EQ(ReadFile("umformung.txt"), "Eingabe\t[[\xc3\xa4]]b\n\xc3\x84\t\xc3\xa4"
                                       "b\nC5\tb\xc3\xa4\nEnde\tb\xc3\xa4\n");
}

// Pictures are drawn by a build with Qt; one without says so and writes nothing.
TEST_F(ExportCommandTest, PicturesAreWrittenOrRefusedByABuildWithoutQt) {
  for (const std::string name : {"umformung.svg", "umformung.pdf", "umformung.png"}) {
    const TCliResult result = Run({"transform", "--rules", "rules.ini", "--export", name, "[a]"});
    // A plain if, so both branches have to compile in either kind of build.
    if (KF_CLI_DRAWS_PICTURES) {
      EXPECT_EQ(result.Status, 0) << name << ": " << result.Err;
      EXPECT_EQ(result.Err, "") << name;
      // Only a minimum size is checked, enough to catch an empty file; what the picture shows is
      // not compared.
      EXPECT_GT(ReadFile(name).size(), 100u) << name;
    } else {
      EXPECT_EQ(result.Status, 2) << name;
      EXPECT_EQ(result.Err,
                "kreuzform-cli: Dieses kreuzform-cli ist ohne Qt gebaut und kann nur "
                "Text (.txt) exportieren, keine Bilder (.svg, .pdf, .png) und kein LaTeX (.tex)\n");
      EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
    }
  }
}

// LaTeX is measured in the window's font: a build with Qt writes a document or a fragment with
// the package beside it, one without refuses.
TEST_F(ExportCommandTest, LatexDocumentOrFragmentWithItsPackage) {
  const TCliResult document =
      Run({"transform", "--rules", "rules.ini", "--export", "u.tex", "--notation", "box", "[a]"});
  if (!KF_CLI_DRAWS_PICTURES) {
    EXPECT_EQ(document.Status, 2);
    EXPECT_FALSE(std::filesystem::exists(PathOf("u.tex")));
    // Leaves the fragment half untested too, since it needs the same kind of build.
    return;
  }
  EXPECT_EQ(document.Status, 0) << document.Err;
  EXPECT_NE(ReadFile("u.tex").find("\\documentclass"), std::string::npos);
  EXPECT_NE(ReadFile("u.tex").find("\\kfstep{Ende}"), std::string::npos);
  // Has to come before the fragment run, which puts kreuzform.sty into this same folder.
  EXPECT_FALSE(std::filesystem::exists(PathOf("kreuzform.sty"))) << "a document needs no package";
  const TCliResult fragment =
      Run({"transform", "--rules", "rules.ini", "--export", "teil.tex", "--latex-fragment", "[a]"});
  EXPECT_EQ(fragment.Status, 0) << fragment.Err;
  EXPECT_EQ(ReadFile("teil.tex").find("\\documentclass"), std::string::npos);
  EXPECT_NE(ReadFile("kreuzform.sty").find("\\ProvidesPackage{kreuzform}"), std::string::npos);
}

TEST_F(ExportCommandTest, ParensTextExportAndRefusal) {
  const TCliResult result = Run(
      {"transform", "--rules", "rules.ini", "--notation", "parens", "--export", "u.txt", "[[a]]b"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // The input row shows round brackets although the term was typed with square ones. The letters
  // of ab are already in order, so there is no C5 row as in the first test.
  EXPECT_EQ(ReadFile("u.txt"), "Eingabe\t((a))b\n\xc3\x84\tab\nEnde\tab\n");
  // The term has one "[" and one "]", so their count cannot be the reason for the refusal; the
  // round brackets stand in the wrong order.
  const TCliResult refused = Run(
      {"transform", "--rules", "rules.ini", "--notation", "parens", "--export", "k.txt", "[a])("});
  EXPECT_EQ(refused.Status, 2);
  EXPECT_FALSE(std::filesystem::exists(PathOf("k.txt")));
}

struct TWrongCallCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  std::string Name;
  std::vector<std::string> Arguments;
  // Without the program's prefix and the usage text, which the test adds before comparing the
  // whole of standard error.
  std::string Message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, a failure would print the bytes of the struct.
void PrintTo(const TWrongCallCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class WrongExportCalls : public ExportCommandTest,
                         public testing::WithParamInterface<TWrongCallCase> {};

TEST_P(WrongExportCalls, AreRefusedWithUsageAndWriteNothing) {
  const TWrongCallCase& c = GetParam();
  std::vector<std::string> arguments{"transform", "--rules", "rules.ini"};
  // The options follow a valid --rules, so each case differs from a working call only in what it
  // adds.
  arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
  const TCliResult result = Run(arguments);
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "kreuzform-cli: " + c.Message + "\n" + Usage);
  ExpectNoExport();
}

// The scale cases separate three reasons: 2 is in range but wrong for an SVG or without --export,
// 9 is above the limit of 8, and 2x starts with a number but does not end with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongExportCalls,
    testing::Values(
        TWrongCallCase{"UnknownFormat",
                       {"--export", "umformung.jpg", "a"},
                       "Das Exportformat von \"umformung.jpg\" ist unbekannt: der Name muss auf "
                       ".svg, .pdf, .png, .txt oder .tex enden"},
        TWrongCallCase{"NoTerm", {"--export", "u.txt"}, ExportNeedsOneTerm()},
        TWrongCallCase{"TwoTerms", {"--export", "u.txt", "a", "b"}, ExportNeedsOneTerm()},
        TWrongCallCase{"WithFinal", {"--export", "u.txt", "--final", "a"}, ExportNeedsOneTerm()},
        TWrongCallCase{
            "ScaleWithoutExport", {"--scale", "2", "a"}, "--scale gilt nur mit --export"},
        TWrongCallCase{"FragmentWithoutExport",
                       {"--latex-fragment", "a"},
                       "--latex-fragment gilt nur mit --export"},
        TWrongCallCase{"FragmentOfAnSvg",
                       {"--export", "u.svg", "--latex-fragment", "a"},
                       "--latex-fragment gilt nur für eine LaTeX-Datei (.tex)"},
        TWrongCallCase{"UnknownNotation",
                       {"--export", "u.txt", "--notation", "Kreis", "a"},
                       "--notation braucht overbar, box, circle oder parens, nicht \"Kreis\""},
        TWrongCallCase{"ScaleOfAnSvg",
                       {"--export", "u.svg", "--scale", "2", "a"},
                       "--scale gilt nur für ein PNG-Bild"},
        TWrongCallCase{"ScaleTooLarge",
                       {"--export", "u.png", "--scale", "9", "a"},
                       "--scale braucht eine Zahl von 0.25 bis 8, nicht \"9\""},
        TWrongCallCase{"ScaleNoNumber",
                       {"--export", "u.png", "--scale", "2x", "a"},
                       "--scale braucht eine Zahl von 0.25 bis 8, nicht \"2x\""}),
    [](const testing::TestParamInfo<TWrongCallCase>& Info) { return Info.param.Name; });

TEST_F(ExportCommandTest, UnbalancedTermIsRefusedAndWritesNothing) {
  const TCliResult result = Run({"transform", "--rules", "rules.ini", "--export", "u.txt", "[a"});
  EXPECT_EQ(result.Status, 2);
  // One "[" against no "]". Unlike the wrong calls above, the message comes without the usage
  // text.
  EXPECT_EQ(result.Err, "kreuzform-cli: Ungleich viele \"[\" und \"]\" in \"[a\"\n");
  ExpectNoExport();
}

} // namespace
