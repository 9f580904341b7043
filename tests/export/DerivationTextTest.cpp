// A derivation as the converter lists it, and its export as text.
#include "export/U_Derivation.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// Latin-1, as the window program writes it: the first rule is named "Ä".
const char* const RuleFileText = "[Zeichen]\nStartCross=[\nEndCross=]\n"
                                 "[Regeln]\n\xc4=[[a]]=a\nC1=a[a]=[]\n";

// Each test gets a new fixture object and so its own directory, rule file and options; nothing
// carries over between table cases.
class DerivationTextTest : public testing::Test {
protected:
  void SetUp() override {
    // The rule name is the single byte \xc4 here, while the first table case expects \xc3\x84, so
    // the conversion to UTF-8 is covered too.
    WriteBytes(FDir.File("rules.ini"), RuleFileText);
    FOptions.RuleFileName = FDir.File("rules.ini");
  }

  TTempDir FDir;
  TTransformOptions FOptions;
};

// Name becomes the test's name suffix, so it must be unique and free of spaces or punctuation.
// Text is the complete expected file: label, tab, term and newline for each row.
struct TTextCase {
  std::string Name;
  std::string Input;
  std::string Text;
};

void PrintTo(const TTextCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class DerivationTextCases : public DerivationTextTest,
                            public testing::WithParamInterface<TTextCase> {};

TEST_P(DerivationTextCases, FileHoldsInputAndEveryStepByteForByte) {
  const TTextCase& c = GetParam();
  const std::string file = FDir.File("umformung.txt");
  ExportDerivationText(file, DeriveTerm(c.Input, FOptions));
  EXPECT_EQ(ReadBytes(file), c.Text);
  // Written row by row while the term is transformed, the same bytes.
  const std::string streamed = FDir.File("gestreamt.txt");
  ExportTermText(streamed, c.Input, FOptions);
  EXPECT_EQ(ReadBytes(streamed), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Derivations, DerivationTextCases,
    testing::Values(
        // Repeated steps keep their count, labels and terms are UTF-8, empty crosses stay "[]".
        TTextCase{"RulesAndRepeatedC5", "x[[y]x]",
                  "Eingabe\tx[[y]x]\n2 * C5\t[[y]]x\n\xc3\x84\tyx\nC5\txy\nEnde\txy\n"},
        TTextCase{"EmptyCrossStaysWritten", "[[]]a[]",
                  "Eingabe\t[[]]a[]\n2 * C5\t[][]a\nC5\t[]a\nEnde\t[]a\n"},
        TTextCase{"EmptyTerm", "", "Eingabe\t\nEnde\t\n"},
        // A backslash is a variable like any other; written as "\\", it reads back as one.
        TTextCase{"BackslashEscaped", "\\", "Eingabe\t\\\\\nEnde\t\\\\\n"}),
    [](const testing::TestParamInfo<TTextCase>& Info) { return Info.param.Name; });

TEST_F(DerivationTextTest, ParenthesesNotationWritesTermsWithParentheses) {
  const std::string file = FDir.File("umformung.txt");
  ExportDerivationText(file, DeriveTerm("x[[y]x]", FOptions), TNotation::Parens);
  EXPECT_EQ(ReadBytes(file), "Eingabe\tx((y)x)\n2 * C5\t((y))x\n\xc3\x84\tyx\nC5\txy\nEnde\txy\n");
  // "(" as a variable could not be read back: refused, and nothing written.
  EXPECT_THROW(ExportDerivationText(FDir.File("klammer.txt"), DeriveTerm("[(]", FOptions),
                                    TNotation::Parens),
               std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(FDir.File("klammer.txt")));
}

TEST_F(DerivationTextTest, UnwritableFileIsReportedAndNothingIsLeft) {
  const std::string file = FDir.File("fehlt/umformung.txt");
  try {
    ExportDerivationText(file, DeriveTerm("a", FOptions));
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    // The reason is told too, so the user knows the folder is what is missing.
    EXPECT_EQ(std::string(Error.what()), "nach " + file +
                                             " kann nicht geschrieben werden: das Verzeichnis ist "
                                             "nicht vorhanden");
  }
  EXPECT_EQ(FDir.EntryNames(), "rules.ini ");
}

struct TFormatCase {
  std::string FileName;
  TExportFormat Format;
};

TEST(ExportFormatTest, ExtensionNamesTheFormatInAnyCase) {
  const TFormatCase cases[] = {{"a.svg", TExportFormat::Svg},
                               {"dir.x/a.PDF", TExportFormat::Pdf},
                               {"a.Png", TExportFormat::Png},
                               {"a.b.txt", TExportFormat::Text},
                               {"paper/a.TeX", TExportFormat::Latex}};
  for (const TFormatCase& c : cases)
    EXPECT_EQ(ExportFormatOf(c.FileName), c.Format) << c.FileName;
}

TEST(ExportFormatTest, OtherNamesAreRefusedInGerman) {
  for (const std::string name : {"a.jpg", "a", "svg", "a.svg.bak", "a."}) {
    try {
      ExportFormatOf(name);
      ADD_FAILURE() << name << ": no error";
    } catch (const std::runtime_error& Error) {
      EXPECT_EQ(std::string(Error.what()),
                "Das Exportformat von \"" + name +
                    "\" ist unbekannt: der Name muss auf .svg, .pdf, .png, .txt oder .tex enden");
    }
  }
}

} // namespace
