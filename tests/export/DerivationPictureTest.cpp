// The pictures of a derivation: laid out with the grid's measures, drawn as the grid draws, and
// readable files of every format, also for long derivations of long terms.
#include "export/U_DerivationPicture.h"
#include "export/U_ExportSize.h"
#include "export/U_QtCanvas.h"

#include "tests/support/TempFiles.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

TTermDrawInfo ConverterInfo(TCanvas& Canvas, TNotation Notation = TNotation::Overbar) {
  TTermDrawInfo info;
  info.Canvas = &Canvas;
  info.Notation = Notation;
  info.Crosses.Start = '[';
  info.Crosses.End = ']';
  info.LineWidth = 1;
  info.Gap = 2;
  return info;
}

// The grid's layout: a column is as wide as its widest cell (measure + 4), at least 64, a row as
// high as its term + 4.
struct TGridLayout {
  int LabelWidth = 64;
  int TermWidth = 64;
  std::vector<int> RowTops;
  int Height = 0;

  explicit TGridLayout(const TDerivation& Derivation, TNotation Notation = TNotation::Overbar) {
    TQtCanvas canvas(ConverterFont());
    for (const TDerivationStep& step : Derivation) {
      TTermDrawInfo info = ConverterInfo(canvas, Notation);
      MeasureTerm(ShownTerm(step.Term), info);
      int width = 0;
      int height = 0;
      canvas.TextExtent(step.Label, width, height);
      LabelWidth = std::max(LabelWidth, width + 4);
      TermWidth = std::max(TermWidth, info.Width + 4);
      RowTops.push_back(Height);
      Height += info.Height + 4;
    }
  }
  QSize Size() const { return {LabelWidth + TermWidth, Height}; }
};

// A derivation long and wide enough to need care: Steps rows of a term of Length characters
// nested Depth deep.
TDerivation LongDerivation(int Steps, int Length, int Depth) {
  std::string term = std::string(Depth, '[') + std::string(Depth, ']');
  for (int i = 0; static_cast<int>(term.size()) < Length; ++i)
    term.insert(term.size() / 2, 1, static_cast<char>('a' + i % 26));
  TDerivation derivation{{"Eingabe", term}};
  for (int i = 1; i < Steps; ++i)
    derivation.push_back({i + 1 == Steps ? "Ende" : "Regel" + std::to_string(i), term});
  return derivation;
}

const TDerivation SmallDerivation = {
    {"Eingabe", "x[[y]x]"}, {"2 * C5", "[[y]]x"}, {"\xc4", "yx"}, {"Ende", "[[]]xy"}};

class DerivationPictureTest : public testing::Test {
protected:
  std::string Export(const std::string& Name, const TDerivation& Derivation, double Scale = 1,
                     TNotation Notation = TNotation::Overbar) const {
    TPictureSettings settings;
    settings.Scale = Scale;
    settings.Notation = Notation;
    const std::string file = FDir.File(Name);
    ExportDerivationPicture(file, ExportFormatOf(file), Derivation, settings);
    return file;
  }

  // Renders pages of Pdf at 72 dots per inch, where a point of the page is a pixel of the grid.
  std::vector<QImage> RenderPdf(const std::string& Pdf, int FirstPage, int LastPage) const {
    if (std::string(KF_PDFTOPPM).empty())
      throw std::runtime_error("pdftoppm fehlt (Debian-Paket poppler-utils)");
    const std::string prefix = FDir.File("page");
    const int status =
        QProcess::execute(KF_PDFTOPPM, {"-r", "72", "-png", "-f", QString::number(FirstPage), "-l",
                                        QString::number(LastPage), QString::fromStdString(Pdf),
                                        QString::fromStdString(prefix)});
    EXPECT_EQ(status, 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path()))
      if (entry.path().filename().string().starts_with("page-"))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<QImage> pages;
    for (const std::string& name : names) {
      pages.emplace_back(QString::fromStdString(name));
      std::filesystem::remove(name);
    }
    return pages;
  }

  int PdfPageCount(const std::string& Pdf) const {
    // pdftoppm renders nothing beyond the last page; a tiny resolution keeps this quick.
    const std::string prefix = FDir.File("count");
    QProcess::execute(KF_PDFTOPPM, {"-r", "1", "-png", QString::fromStdString(Pdf),
                                    QString::fromStdString(prefix)});
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path()))
      if (entry.path().filename().string().starts_with("count-")) {
        ++count;
        std::filesystem::remove(entry.path());
      }
    return count;
  }

  TTempDir FDir;
};

struct TSvgFacts {
  QString ViewBox;
  int Texts = 0;
  int Paths = 0;
};

TSvgFacts ReadSvg(const std::string& File) {
  QXmlStreamReader reader(QByteArray::fromStdString(ReadBytes(File)));
  TSvgFacts facts;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (reader.name() == u"svg")
      facts.ViewBox = reader.attributes().value("viewBox").toString();
    if (reader.name() == u"text")
      ++facts.Texts;
    if (reader.name() == u"path")
      ++facts.Paths;
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return facts;
}

// Every label and every character of a shown term that is no cross character is one text; in
// parentheses the cross characters are texts too.
int TextCount(const TDerivation& Derivation, TNotation Notation = TNotation::Overbar) {
  int count = 0;
  for (const TDerivationStep& step : Derivation) {
    const std::string shown = ShownTerm(step.Term);
    count += 1 + static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](char C) {
               return Notation == TNotation::Parens || (C != '[' && C != ']');
             }));
  }
  return count;
}

QString ViewBoxOf(QSize Size) {
  return QStringLiteral("0 0 %1 %2").arg(Size.width()).arg(Size.height());
}

TEST_F(DerivationPictureTest, SvgIsWellFormedOfTheMeasuredSizeWithEveryLabelAndCharacter) {
  const TSvgFacts svg = ReadSvg(Export("umformung.svg", SmallDerivation));
  const QSize size = TGridLayout(SmallDerivation).Size();
  EXPECT_EQ(DerivationPictureSize(SmallDerivation, ConverterFont()), size);
  EXPECT_EQ(svg.ViewBox, ViewBoxOf(size));
  EXPECT_EQ(svg.Texts, TextCount(SmallDerivation));
}

// Each notation: a well-formed SVG of the size its own measures give, with every text, and an
// oval outline per cross where crosses are ovals.
class NotationPictureTest : public DerivationPictureTest,
                            public testing::WithParamInterface<TNotation> {};

TEST_P(NotationPictureTest, SvgIsWellFormedOfTheNotationsMeasuredSize) {
  const TNotation notation = GetParam();
  const TSvgFacts svg = ReadSvg(Export("umformung.svg", SmallDerivation, 1, notation));
  const QSize size = TGridLayout(SmallDerivation, notation).Size();
  EXPECT_EQ(DerivationPictureSize(SmallDerivation, ConverterFont(), notation), size);
  EXPECT_EQ(svg.ViewBox, ViewBoxOf(size));
  EXPECT_EQ(svg.Texts, TextCount(SmallDerivation, notation));
  int crosses = 0;
  for (const TDerivationStep& step : SmallDerivation)
    crosses += static_cast<int>(std::count(step.Term.begin(), step.Term.end(), '['));
  if (notation == TNotation::Circle) {
    EXPECT_GE(svg.Paths, crosses);
  }
  if (notation != TNotation::Overbar) {
    EXPECT_NE(size, TGridLayout(SmallDerivation).Size()) << "measured its own way";
  }
}

INSTANTIATE_TEST_SUITE_P(Notations, NotationPictureTest, testing::ValuesIn(Notations),
                         [](const testing::TestParamInfo<TNotation>& Info) {
                           return std::string(NotationName(Info.param));
                         });

TEST_F(DerivationPictureTest, ParenthesisAsVariableIsRefusedWithParensAndWritesNothing) {
  const std::string file = FDir.File("klammer.svg");
  TPictureSettings settings;
  settings.Notation = TNotation::Parens;
  EXPECT_THROW(ExportDerivationPicture(file, TExportFormat::Svg, {{"Eingabe", "[(]"}}, settings),
               std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DerivationPictureTest, PdfRendersAsOnePageOfTheMeasuredSize) {
  const std::vector<QImage> pages = RenderPdf(Export("umformung.pdf", SmallDerivation), 1, 9);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].size(), TGridLayout(SmallDerivation).Size());
}

// The term cells of the PNG hold exactly what the engine draws for the grid's rows.
TEST_F(DerivationPictureTest, PngShowsEachTermAsTheGridDrawsIt) {
  const QImage png(QString::fromStdString(Export("umformung.png", SmallDerivation)));
  const TGridLayout layout(SmallDerivation);
  ASSERT_EQ(png.size(), layout.Size());
  TQtCanvas canvas(ConverterFont());
  for (std::size_t row = 0; row < SmallDerivation.size(); ++row) {
    const std::string shown = ShownTerm(SmallDerivation[row].Term);
    TTermDrawInfo info = ConverterInfo(canvas);
    MeasureTerm(shown, info);
    QImage expected(info.Width, info.Height, QImage::Format_Grayscale8);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    canvas.Begin(painter);
    DrawTerm(shown, info, 0, 0);
    canvas.End();
    painter.end();
    const QImage cell =
        png.copy(layout.LabelWidth + 2, layout.RowTops[row] + 2, info.Width, info.Height);
    EXPECT_EQ(cell.convertToFormat(QImage::Format_Grayscale8), expected) << "row " << row;
  }
}

class PngScaleCases : public DerivationPictureTest, public testing::WithParamInterface<double> {};

TEST_P(PngScaleCases, PngIsTheMeasuredSizeTimesTheScale) {
  const double scale = GetParam();
  const QImage png(QString::fromStdString(Export("umformung.png", SmallDerivation, scale)));
  const QSize size = TGridLayout(SmallDerivation).Size();
  EXPECT_EQ(png.width(), static_cast<int>(std::ceil(size.width() * scale)));
  EXPECT_EQ(png.height(), static_cast<int>(std::ceil(size.height() * scale)));
}

INSTANTIATE_TEST_SUITE_P(Scales, PngScaleCases, testing::Values(0.25, 0.5, 1.0, 2.5, 8.0));

TEST_F(DerivationPictureTest, PngScaleOutsideItsBoundsIsRefusedAndWritesNothing) {
  for (const double scale : {0.2, 8.5, std::nan("")}) {
    try {
      Export("umformung.png", SmallDerivation, scale);
      ADD_FAILURE() << scale << ": no error";
    } catch (const std::runtime_error& Error) {
      EXPECT_EQ(std::string(Error.what()),
                "Der Maßstab eines PNG-Bildes muss zwischen 0.25 und 8 liegen");
    }
  }
  EXPECT_EQ(FDir.EntryNames(), "");
}

TEST_F(DerivationPictureTest, PngTooLargeIsRefusedAndKeepsTheOldFile) {
  WriteBytes(FDir.File("umformung.png"), "alt");
  const TDerivation derivation = LongDerivation(200, 2000, 3);
  try {
    Export("umformung.png", derivation, 8);
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(std::string(Error.what()).starts_with("Die Umformung ist zu groß für ein PNG-Bild"))
        << Error.what();
  }
  EXPECT_EQ(ReadBytes(FDir.File("umformung.png")), "alt");
  EXPECT_EQ(FDir.EntryNames(), "umformung.png ");
}

// 200 steps of a 1 000-character term: the PDF breaks between rows into pages of at most an A4
// page's height at full size, the SVG and the PNG keep the measured size.
class LongDerivationTest : public DerivationPictureTest {
protected:
  static inline const TDerivation Derivation = LongDerivation(200, 1000, 8);
  const TGridLayout Layout{Derivation};
};

TEST_F(LongDerivationTest, PdfBreaksBetweenRowsIntoPagesOfFullWidth) {
  const int rowHeight = Layout.Height / 200;
  const int rowsPerPage = PdfPageHeight / rowHeight;
  const std::string pdf = Export("umformung.pdf", Derivation);
  EXPECT_EQ(PdfPageCount(pdf), (200 + rowsPerPage - 1) / rowsPerPage);
  const std::vector<QImage> first = RenderPdf(pdf, 1, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].size(), QSize(Layout.Size().width(), rowsPerPage * rowHeight));
}

TEST_F(LongDerivationTest, SvgKeepsTheMeasuredSize) {
  EXPECT_EQ(ReadSvg(Export("umformung.svg", Derivation)).ViewBox, ViewBoxOf(Layout.Size()));
}

TEST_F(LongDerivationTest, PngKeepsTheMeasuredSize) {
  EXPECT_EQ(QImageReader(QString::fromStdString(Export("umformung.png", Derivation))).size(),
            Layout.Size());
}

// Wider than a PDF page may be (200 inches): the page is as wide as allowed and the table shrunk.
TEST_F(DerivationPictureTest, TooWideTableIsShrunkOntoTheLargestPdfPage) {
  const TDerivation derivation = LongDerivation(3, 2000, 2);
  ASSERT_GT(TGridLayout(derivation).Size().width(), 200 * 72);
  const std::vector<QImage> pages = RenderPdf(Export("umformung.pdf", derivation), 1, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].width(), 200 * 72);
}

} // namespace

namespace {

struct TEstimateCase {
  std::string Name;
  TDerivation Derivation;
};

void PrintTo(const TEstimateCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class EstimateCases : public DerivationPictureTest,
                      public testing::WithParamInterface<TEstimateCase> {};

// The bound is only as good as the estimate of the file: it must never fall short of the file
// written, nor be so large that pictures of a fair size are refused.
TEST_P(EstimateCases, FileSizeIsEstimatedWithinAFactorOfTwo) {
  const TDerivation& derivation = GetParam().Derivation;
  TQtCanvas canvas(ConverterFont());
  TDerivationSize size(canvas);
  for (const TDerivationStep& step : derivation)
    size.Add(step);
  for (const char* name : {"u.svg", "u.pdf"}) {
    const long long written = static_cast<long long>(ReadBytes(Export(name, derivation)).size());
    const long long estimated = ExportCost(size, ExportFormatOf(name), 1).OutputBytes;
    EXPECT_GE(estimated, written) << name;
    EXPECT_LE(estimated, 2 * written) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EstimateCases,
    testing::Values(TEstimateCase{"DeepNesting", LongDerivation(3, 3000, 1500)},
                    TEstimateCase{"LongText", LongDerivation(3, 3000, 2)},
                    TEstimateCase{"ManyShortRows", LongDerivation(800, 12, 3)},
                    TEstimateCase{"Mixed", LongDerivation(20, 1500, 300)}),
    [](const testing::TestParamInfo<TEstimateCase>& Info) { return Info.param.Name; });

} // namespace

namespace {

class PictureFormats : public DerivationPictureTest,
                       public testing::WithParamInterface<std::string> {};

// 100 rows of 20 000 nested crosses: two million lines, gigabytes as a picture. The refusal comes
// from the measures of the first rows, before anything is drawn, and the old file stays.
TEST_P(PictureFormats, DeepDerivationIsRefusedAndKeepsTheOldFile) {
  const std::string name = "umformung." + GetParam();
  WriteBytes(FDir.File(name), "alt");
  const TDerivation derivation = LongDerivation(100, 20'000, 10'000);
  try {
    Export(name, derivation);
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(std::string(Error.what()).starts_with("Die Umformung ist zu groß für ein "))
        << Error.what();
    EXPECT_NE(std::string(Error.what()).find("schon die erste"), std::string::npos) << Error.what();
  }
  EXPECT_EQ(ReadBytes(FDir.File(name)), "alt");
  EXPECT_EQ(FDir.EntryNames(), name + " ");
}

// A stop asked for while the rows are drawn ends the export with nothing written; until then the
// progress grew step by step.
TEST_P(PictureFormats, StopEndsTheExportAndWritesNothing) {
  const std::string name = "umformung." + GetParam();
  std::vector<int> reported;
  TPictureSettings settings;
  settings.OnProgress = [&reported](int Percent) { reported.push_back(Percent); };
  settings.StopRequested = [&reported] { return !reported.empty() && reported.back() >= 50; };
  try {
    ExportDerivationPicture(FDir.File(name), ExportFormatOf(name), LongDerivation(40, 30, 2),
                            settings);
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_EQ(std::string(Error.what()), "Export abgebrochen");
  }
  EXPECT_EQ(FDir.EntryNames(), "");
  ASSERT_FALSE(reported.empty());
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_GE(reported.back(), 50);
  EXPECT_LT(reported.back(), 100);
}

TEST_P(PictureFormats, ProgressEndsAtAHundredPercent) {
  const std::string name = "umformung." + GetParam();
  int last = 0;
  TPictureSettings settings;
  settings.OnProgress = [&last](int Percent) { last = Percent; };
  ExportDerivationPicture(FDir.File(name), ExportFormatOf(name), SmallDerivation, settings);
  EXPECT_EQ(last, 100);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFormats, testing::Values("svg", "pdf", "png"));

} // namespace
