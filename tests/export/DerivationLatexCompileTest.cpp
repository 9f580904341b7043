// The LaTeX export compiled by pdflatex (Debian packages texlive-latex-base and texlive-pictures)
// and rendered by pdftoppm: a known derivation in every notation, every special character as a
// variable, a fragment put into a paper through its package, and a long derivation across pages.
#include "export/U_DerivationLatex.h"
#include "export/U_DerivationPicture.h"
#include "export/U_QtCanvas.h"
#include "export/U_ValueTableExport.h"

#include "tests/support/TempFiles.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>

namespace {

const TDerivation KnownDerivation = {
    {"Eingabe", "x[[y]x]"}, {"2 * C5", "[[y]]x"}, {"\xc4", "yx"}, {"Ende", "[[]]xy"}};

class LatexCompileTest : public testing::Test {
protected:
  std::string Write(const std::string& Name, const TDerivation& Derivation,
                    const TLatexSettings& Settings = {}) {
    const std::string file = FDir.File(Name);
    ExportDerivationLatex(file, Derivation, FMeasure, Settings);
    return file;
  }

  // Runs pdflatex on Name in the test's folder; returns its log. Fails the test on an error.
  std::string Compile(const std::string& Name) const {
    if (std::string(KF_PDFLATEX).empty())
      throw std::runtime_error("pdflatex fehlt (Debian-Pakete texlive-latex-base, "
                               "texlive-pictures)");
    QProcess pdflatex;
    pdflatex.setWorkingDirectory(QString::fromStdString(FDir.Path()));
    pdflatex.start(KF_PDFLATEX,
                   {"-interaction=nonstopmode", "-halt-on-error", QString::fromStdString(Name)});
    EXPECT_TRUE(pdflatex.waitForFinished(60000));
    const std::string log =
        ReadBytes(FDir.File(std::filesystem::path(Name).stem().string() + ".log"));
    EXPECT_EQ(pdflatex.exitCode(), 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    // A glyph that the font does not hold is dropped with only this note in the log.
    EXPECT_EQ(log.find("Missing character"), std::string::npos) << log;
    return log;
  }

  static int PageCount(const std::string& Log) {
    std::smatch match;
    if (!std::regex_search(Log, match, std::regex(R"(Output written on \S+ \((\d+) pages?)")))
      return 0;
    return std::stoi(match[1]);
  }

  // The first page of Pdf at 72 dots per inch.
  QImage RenderFirstPage(const std::string& Pdf) const {
    const std::string prefix = FDir.File("seite");
    EXPECT_EQ(QProcess::execute(KF_PDFTOPPM,
                                {"-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile",
                                 QString::fromStdString(Pdf), QString::fromStdString(prefix)}),
              0);
    return QImage(QString::fromStdString(prefix + ".png"));
  }

  // Bands of pixel rows of Page that hold a dark pixel right of FromX, rows fewer than three
  // apart counted as one: a row of the derivation (its form right of the labels, whose accents
  // would stand apart) or a line of text with its marks.
  static int DarkBands(const QImage& Page, int FromX) {
    int bands = 0;
    int lastDark = -10;
    for (int y = 0; y < Page.height(); ++y) {
      bool dark = false;
      for (int x = FromX; x < Page.width() && !dark; ++x)
        dark = qGray(Page.pixel(x, y)) < 128;
      if (dark) {
        bands += y - lastDark > 3;
        lastDark = y;
      }
    }
    return bands;
  }

  // Right of the label column: the margin of 2 cm and the widest label, "Eingabe", and more.
  static constexpr int FormsFromX = 100;

  TTempDir FDir;
  TQtCanvas FMeasure{ConverterFont()};
};

class LatexNotationTest : public LatexCompileTest, public testing::WithParamInterface<TNotation> {};

TEST_P(LatexNotationTest, KnownDerivationCompilesAndRendersEveryRow) {
  const std::string file = Write("umformung.tex", KnownDerivation, {GetParam(), false});
  EXPECT_EQ(PageCount(Compile("umformung.tex")), 1);
  const QImage page = RenderFirstPage(FDir.File("umformung.pdf"));
  ASSERT_FALSE(page.isNull());
  // A4 at 72 dots per inch (595.3 by 841.9 points); every row is a band of its own.
  EXPECT_NEAR(page.width(), 595, 1);
  EXPECT_NEAR(page.height(), 842, 1);
  EXPECT_EQ(DarkBands(page, FormsFromX), static_cast<int>(KnownDerivation.size()));
}

INSTANTIATE_TEST_SUITE_P(Notations, LatexNotationTest, testing::ValuesIn(Notations),
                         [](const testing::TestParamInfo<TNotation>& Info) {
                           return std::string(NotationName(Info.param));
                         });

TEST_F(LatexCompileTest, EverySpecialCharacterAsAVariableOrInALabelCompiles) {
  std::string term = "[";
  for (int c = 1; c < 256; ++c)
    if (c != '[' && c != ']')
      term += static_cast<char>(c);
  term += "]";
  Write("zeichen.tex", {{"#$%&~_^\\{}\"<>| \xc4\xdf\xd7\x01", term}, {"Ende", "[]"}});
  EXPECT_EQ(PageCount(Compile("zeichen.tex")), 1);
}

// Wider than TeX's largest length in the grid's measures: drawn smaller, and made to fit the line.
TEST_F(LatexCompileTest, FormWiderThanTexCanMeasureIsDrawnSmaller) {
  std::string term;
  while (term.size() < 2400)
    term += "[ab]c";
  ASSERT_GT(DerivationPictureSize({{"Eingabe", term}}, ConverterFont()).width(), 16384);
  Write("breit.tex", {{"Eingabe", term}});
  EXPECT_EQ(PageCount(Compile("breit.tex")), 1);
  EXPECT_EQ(DarkBands(RenderFirstPage(FDir.File("breit.pdf")), FormsFromX), 1);
}

TEST_F(LatexCompileTest, FragmentGoesIntoAPaperWithItsPackage) {
  Write("umformung.tex", KnownDerivation, {TNotation::Box, true});
  WriteBytes(
      FDir.File("aufsatz.tex"),
      "\\documentclass{article}\n\\usepackage{kreuzform}\n\\pagestyle{empty}\n\\begin{document}\n"
      "Im Text: \\kfcross{\\kfcross{a}b} und $\\kfcross{x}y$.\n\n"
      "\\input{umformung}\n\\end{document}\n");
  EXPECT_EQ(PageCount(Compile("aufsatz.tex")), 1);
  const QImage page = RenderFirstPage(FDir.File("aufsatz.pdf"));
  EXPECT_EQ(DarkBands(page, FormsFromX), 1 + static_cast<int>(KnownDerivation.size()));
}

TEST_F(LatexCompileTest, ValueTableGoesIntoAPaperAsATabular) {
  ExportValueTable(FDir.File("tabelle.tex"), ValueTable("[a]b[#]", TCrosses{}));
  WriteBytes(FDir.File("wert.tex"), "\\documentclass{article}\n\\pagestyle{empty}\n"
                                    "\\begin{document}\n\\input{tabelle}\n\\end{document}\n");
  EXPECT_EQ(PageCount(Compile("wert.tex")), 1);
  // The column rule joins the rows into one band.
  EXPECT_EQ(DarkBands(RenderFirstPage(FDir.File("wert.pdf")), 0), 1);
}

// 200 steps do not fit on one page: pages break, and only between rows, so every row is a band of
// its own on its page and no row is cut.
TEST_F(LatexCompileTest, LongDerivationBreaksAcrossPagesBetweenSteps) {
  TDerivation derivation{{"Eingabe", "[[a]b]c"}};
  for (int step = 1; step < 200; ++step)
    derivation.push_back({step + 1 < 200 ? "C" + std::to_string(step) : "Ende", "[[a]b]c"});
  Write("lang.tex", derivation);
  const int pages = PageCount(Compile("lang.tex"));
  EXPECT_GT(pages, 2);
  int bands = 0;
  for (int page = 1; page <= pages; ++page) {
    const std::string prefix = FDir.File("s" + std::to_string(page));
    ASSERT_EQ(QProcess::execute(KF_PDFTOPPM, {"-r", "72", "-png", "-f", QString::number(page), "-l",
                                              QString::number(page), "-singlefile",
                                              QString::fromStdString(FDir.File("lang.pdf")),
                                              QString::fromStdString(prefix)}),
              0);
    bands += DarkBands(QImage(QString::fromStdString(prefix + ".png")), FormsFromX);
  }
  EXPECT_EQ(bands, 200);
}

} // namespace
