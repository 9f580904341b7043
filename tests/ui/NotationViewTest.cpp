// The menu "Ansicht": the notation in which the converter draws its rows, copies a row's term
// and exports the derivation, remembered for the next start; and the value table's copy.
#include "tests/ui/UiTest.h"
#include "export/U_QtCanvas.h"
#include "ui/U_Application.h"
#include "ui/U_ValueTableDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Drives the notation menu's actions on a started form and compares what the converter grid, the
// clipboard and the exported files then hold with sizes and pictures taken straight from the
// engine, or with fixed texts. Each test gets a fresh start from the fixture with this settings
// key removed, so the notation begins at its default and no choice leaks into the next test. Most
// tests put a term into the converter, trigger a notation and then read the result. The value
// table's test builds its dialog alone and needs the form only as surroundings.
const QString NotationKey = QStringLiteral("Ansicht/Schreibweise");

// A file that can't be opened reads as empty text, so a check that some text is present fails on
// it, while a check that some text is absent would pass.
QString ReadText(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TNotationViewTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  // Asked of the fixture at each call and not kept, so a test that stops and starts the fixture
  // holds no reference from before the restart.
  TForm1& Form() { return F.Form(); }

  // Finds the action by its object name, the prefix followed by the engine's name for the
  // notation. findChild gives null when no action bears that name, so the names in the menu and
  // those from NotationName have to change together.
  QAction* NotationAction(TNotation Notation) {
    return Form().findChild<QAction*>(QStringLiteral("A_Notation_") +
                                      QString::fromLatin1(NotationName(Notation)));
  }

  void Transform(const QString& Term) {
    F.Type(Term);
    F.PressEnter();
  }

  // The size the engine measures for Display in Notation with the grid's font.
  static QSize Measured(TForm1& Form, const std::string& Display, TNotation Notation) {
    // The info only points to the canvas, which lives on this stack; that is why the plain size is
    // returned and not the info.
    TQtCanvas canvas(Form.ConverterTab().StringGrid1->font());
    TTermDrawInfo info;
    info.Canvas = &canvas;
    info.Notation = Notation;
    MeasureTerm(Display, info);
    return {info.Width, info.Height};
  }

private slots:
  void init() {
    // Has to precede the start, which is when the remembered notation takes effect.
    QSettings().remove(NotationKey);
    F.Start({"C1=[[a]]=a"});
  }
  void cleanup() {
    F.Stop();
    // Removed after the stop, so nothing stored while the form was still running stays behind.
    QSettings().remove(NotationKey);
  }

  void MenuOffersEveryNotationAndStartsWithOverbars() {
    const auto* menu = Form().findChild<QMenu*>(QStringLiteral("M_Ansicht"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Ansicht"));
    QStringList captions;
    for (const QAction* action : menu->actions())
      captions << action->text();
    // Comparing the whole list fixes number, order and captions at once. The texts include the "&"
    // of the mnemonics, and the four marked letters differ.
    QCOMPARE(captions,
             (QStringList{QStringLiteral("&Überstrich mit Haken"), QStringLiteral("&Kästen"),
                          QStringLiteral("Kreise und &Ovale"), QStringLiteral("Kla&mmern")}));
    // The check mark and the converter's own notation are compared separately, since either could
    // be right without the other.
    QVERIFY(NotationAction(TNotation::Overbar)->isChecked());
    QCOMPARE(Form().Converter().Notation(), TNotation::Overbar);
  }

  void EveryRowIsMeasuredInTheChosenNotation_data() {
    // The notation travels as an int, a type the test table knows without registration; the test
    // casts it back.
    QTest::addColumn<int>("Chosen");
    for (TNotation notation : Notations)
      QTest::newRow(NotationName(notation)) << static_cast<int>(notation);
  }

  // The rows shown before the choice and the ones a transformation adds after it alike: each
  // row as high as its term measures in the notation, plus 4.
  void EveryRowIsMeasuredInTheChosenNotation() {
    QFETCH(int, Chosen);
    const auto notation = static_cast<TNotation>(Chosen);
    // Transformed before the choice, so rows drawn in the old notation exist; the second Enter
    // below adds rows after it.
    Transform("[[[a]]b][c]");
    NotationAction(notation)->trigger();
    QVERIFY(NotationAction(notation)->isChecked());
    F.PressEnter();
    TConverterModel& model = Form().Converter().Model();
    // Keeps the loop from passing on too few rows to show anything.
    QVERIFY(model.rowCount() > 2);
    int widest = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const TConverterRow& shown = model.Row(row);
      const TTermDrawInfo& drawing = model.Drawing(row);
      // Measures the text this row displays, built from its own draw info, and not the raw term.
      const QSize size = Measured(Form(), DisplayForm(shown.Term, drawing), notation);
      // Compared besides the size, because two notations could measure a term alike.
      QCOMPARE(drawing.Notation, notation);
      QCOMPARE(QSize(drawing.Width, drawing.Height), size);
      QCOMPARE(Form().ConverterTab().StringGrid1->rowHeight(row), size.height() + 4);
      widest = std::max(widest, size.width());
    }
    // All rows share the one term column, so it has to hold the widest of them. The 4 leaves 2
    // pixels on either side of a drawing that starts 2 pixels in.
    QVERIFY(Form().ConverterTab().StringGrid1->columnWidth(1) >= widest + 4);
  }

  void GridCellShowsTheTermAsTheEngineDrawsIt_data() {
    EveryRowIsMeasuredInTheChosenNotation_data();
  }

  // The input row's cell, 2 pixels in, holds exactly the engine's drawing in the notation.
  void GridCellShowsTheTermAsTheEngineDrawsIt() {
    QFETCH(int, Chosen);
    const auto notation = static_cast<TNotation>(Chosen);
    NotationAction(notation)->trigger();
    // Typed without Enter: row 0 has to follow the input by itself.
    F.Type(QStringLiteral("[[a]b][c]"));
    const TTermDrawInfo info = Form().Converter().Model().Drawing(0);
    QWidget* viewport = Form().ConverterTab().StringGrid1->viewport();
    const QRect cell = Form().ConverterTab().StringGrid1->visualRect(
        Form().ConverterTab().StringGrid1->model()->index(0, 1));
    // Both pictures are brought to the same pixel format, as QImage takes images of different
    // formats for unequal.
    const QImage shown = viewport->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(cell.left() + 2, cell.top() + 2, info.Width, info.Height);

    QImage drawn(info.Width, info.Height, QImage::Format_RGB32);
    const QColor background = Form().ConverterTab().StringGrid1->palette().color(QPalette::Base);
    drawn.fill(background);
    TQtCanvas canvas(Form().ConverterTab().StringGrid1->font());
    // A copy, so that the test's own canvas can be put in without touching the model's draw info.
    TTermDrawInfo drawInfo = info;
    drawInfo.Canvas = &canvas;
    QPainter painter(&drawn);
    painter.setPen(Qt::black);
    // Brush and fill share the grid's background colour, so areas the engine fills match the cell
    // as well.
    painter.setBrush(background);
    // DrawTerm reaches the painter only through the canvas, so it has to run between Begin and
    // End, and the painter is ended before the image is compared.
    canvas.Begin(painter);
    DrawTerm("[[a]b][c]", drawInfo, 0, 0);
    canvas.End();
    painter.end();
    QCOMPARE(shown, drawn);
  }

  void ChoiceIsRememberedForTheNextStart() {
    NotationAction(TNotation::Circle)->trigger();
    // The key is not removed between stop and start. Circle is not the default, so finding it
    // again shows that it was stored and read.
    F.Stop();
    F.Start();
    QCOMPARE(Form().Converter().Notation(), TNotation::Circle);
    QVERIFY(NotationAction(TNotation::Circle)->isChecked());
    QVERIFY(!NotationAction(TNotation::Overbar)->isChecked());
  }

  // Parentheses copy as text that reads back; other notations keep the cross characters.
  void CopiedTextFollowsTheNotation() {
    Transform("[[a]b]");
    // The copy takes the term of the current row, so the input row is chosen first.
    Form().ConverterTab().StringGrid1->setCurrentCell(0, 1);
    NotationAction(TNotation::Parens)->trigger();
    Form().ConverterTab().Kopieren1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("((a)b)"));
    // Text and picture lie on the clipboard together; the picture is not replaced by the text.
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    NotationAction(TNotation::Box)->trigger();
    Form().ConverterTab().Kopieren1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("[[a]b]"));
    // The copied picture has exactly the measured size, without the 4 pixels a grid cell adds.
    QCOMPARE(QGuiApplication::clipboard()->image().size(),
             Measured(Form(), "[[a]b]", TNotation::Box));
    // Ovals in one bit per pixel: the outline's pixels are black, the inside stays white.
    NotationAction(TNotation::Circle)->trigger();
    Form().ConverterTab().Kopieren1->trigger();
    const QImage ovals = QGuiApplication::clipboard()->image();
    QCOMPARE(ovals.size(), Measured(Form(), "[[a]b]", TNotation::Circle));
    // At half height the oval's outline touches the picture's left edge.
    QCOMPARE(ovals.pixel(0, ovals.height() / 2), qRgb(0, 0, 0));
    QCOMPARE(ovals.pixel(0, 0), qRgb(255, 255, 255)); // outside the round end
    QCOMPARE(ovals.pixel(ovals.width() / 2, 1), qRgb(255, 255, 255));
  }

  // "(" typed is mapped to "["; pasted, it is a variable, whose parenthesis text could not be
  // read back: the copy is refused with a message and the clipboard stays as it was.
  void ParenthesisAsVariableIsNotCopiedInParentheses() {
    // Setting the text sends no key presses, so the "(" stays as it is, like pasted text.
    Form().ConverterTab().E_Form->setText(QStringLiteral("[a]("));
    NotationAction(TNotation::Parens)->trigger();
    // A known text, by which an untouched clipboard can be told from an emptied or overwritten
    // one.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    TMessageBoxWatcher boxes;
    Form().ConverterTab().StringGrid1->setCurrentCell(0, 1);
    Form().ConverterTab().Kopieren1->trigger();
    QTRY_COMPARE(boxes.Texts.size(), 1);
    QVERIFY(boxes.Texts.first().contains(QStringLiteral("als Variable")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
  }

  void ExportsDrawAndWriteInTheChosenNotation() {
    Transform("[[a]b]");
    NotationAction(TNotation::Parens)->trigger();
    Form().Converter().ExportDerivation((F.Dir() + "/u.txt").toStdString(), 1);
    // The export's file is read only once the run it started has ended.
    QVERIFY(F.WaitForRun());
    QVERIFY(ReadText(F.Dir() + "/u.txt").startsWith(QStringLiteral("Eingabe\t((a)b)\n")));
    NotationAction(TNotation::Circle)->trigger();
    Form().Converter().ExportDerivation((F.Dir() + "/teil.tex").toStdString(), 1, true);
    QVERIFY(F.WaitForRun());
    const QString fragment = ReadText(F.Dir() + "/teil.tex");
    // These two checks also show that the file was read, without which the missing
    // "\documentclass" below would prove nothing.
    QVERIFY(fragment.contains(QStringLiteral("\\kfstep{Eingabe}")));
    QVERIFY(fragment.contains(QStringLiteral("\\draw[rounded corners=")));
    QVERIFY(!fragment.contains(QStringLiteral("\\documentclass")));
    QVERIFY(ReadText(F.Dir() + "/kreuzform.sty").contains(QStringLiteral("\\kfcross")));
    // Without the last argument the export writes a whole document; with true, above, a fragment
    // that has no document class.
    Form().Converter().ExportDerivation((F.Dir() + "/ganz.tex").toStdString(), 1);
    QVERIFY(F.WaitForRun());
    QVERIFY(ReadText(F.Dir() + "/ganz.tex").contains(QStringLiteral("\\documentclass")));
  }

  void ValueTableCopiesAsTabSeparatedText() {
    TValueTableDialog dialog("[a]b", TCrosses{});
    auto* copy = dialog.findChild<QPushButton*>(QStringLiteral("B_CopyTable"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("&Kopieren"));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("B_ExportTable")));
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    copy->click();
    // A heading line, then one line per assignment, each ended by a line feed, the last one too.
    // "[a]b" is 1 when a is 0 or b is 1, so only a=1, b=0 gives 0.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("a\tb\tWert\n0\t0\t1\n0\t1\t1\n1\t0\t0\n1\t1\t1\n"));
    // Plain text is the only format offered: unlike the copy of a row, the table's copy has no
    // picture.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
  }
};

KF_UI_TEST(TNotationViewTest);

#include "NotationViewTest.moc"
