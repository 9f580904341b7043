// The copy command of the converter grid and the clipboard class beneath it.
#include "ui/U_Clipbrd.h"
#include "tests/ui/UiTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

namespace {

// Runs the grid's copy action and the clipboard class against the application's real clipboard,
// then reads the result back through Qt and not through the class under test. The copy tests type
// a term into the fixture's form, let CopyRow trigger the action, and compare the formats, the
// text and the picture's size and pixels. The last two tests call the clipboard class directly.
// The clipboard outlives a single test and cleanup does not empty it, so a test has to copy or
// clear before it reads.
const QString ImageFormat = "application/x-qt-image";

// Sorted, so that the expected lists don't depend on the order in which formats were placed. A
// clipboard without content gives an empty list.
QStringList Formats() {
  const QMimeData* content = QGuiApplication::clipboard()->mimeData();
  QStringList formats = content ? content->formats() : QStringList();
  formats.sort();
  return formats;
}

QImage ClipboardPicture() {
  return QGuiApplication::clipboard()->image();
}

// Compares the whole QRgb including alpha, so Colour must be opaque, as qRgb() makes it.
int CountPixels(const QImage& Picture, QRgb Colour) {
  int count = 0;
  for (int y = 0; y < Picture.height(); ++y) {
    for (int x = 0; x < Picture.width(); ++x) {
      count += Picture.pixel(x, y) == Colour ? 1 : 0;
    }
  }
  return count;
}

} // namespace

class TClipboardTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  // setCurrentCell takes row before column, while Cells takes column before row. Column 1 holds
  // the terms, column 0 the labels.
  void CopyRow(int Row) {
    Form().ConverterTab().StringGrid1->setCurrentCell(Row, 1);
    Form().ConverterTab().Kopieren1->trigger();
  }

  // Display is the form as shown, spaces included, because the expected size is measured from it.
  // Both colours must occur, so a blank picture fails; a row showing only a space therefore needs
  // its own check.
  void CheckPictureOf(const QString& Display) {
    const QImage picture = ClipboardPicture();
    const QFontMetrics metrics = GridMetrics(Form());
    QCOMPARE(picture.size(),
             QSize(MeasuredWidth(metrics, Display), MeasuredHeight(metrics, Display)));
    QCOMPARE(picture.depth(), 1);
    QCOMPARE(picture.format(), QImage::Format_Mono);
    QVERIFY(CountPixels(picture, qRgb(0, 0, 0)) > 0);
    QVERIFY(CountPixels(picture, qRgb(255, 255, 255)) > 0);
  }

private slots:
  void init() { F.Start({"C1=[[a]]=a"}); }
  void cleanup() { F.Stop(); }

  void CopyPutsTextAndPicture_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("text");
    // The grid fills the inner empty cross with two spaces; the copied text must be without them.
    QTest::newRow("nested empty crosses") << "[[]]"
                                          << "[[  ]]"
                                          << "[[]]";
    // Its two spaces are variables: the text is the term, not the form it is shown in.
    QTest::newRow("cross of two spaces") << "[  ]a"
                                         << "[  ]a"
                                         << "[  ]a";
    QTest::newRow("siblings") << "[a][b]"
                              << "[a][b]"
                              << "[a][b]";
    QTest::newRow("no crosses") << "ab"
                                << "ab"
                                << "ab";
  }

  void CopyPutsTextAndPicture() {
    QFETCH(QString, typed);
    QFETCH(QString, display);
    QFETCH(QString, text);
    F.Type(typed);
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(1, 0), display);
    CopyRow(0);
    QCOMPARE(Formats(), (QStringList{ImageFormat, "text/plain"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    CheckPictureOf(display);
  }

  void PictureShowsTheInnerEmptyCrossWithAnOverbar() {
    F.Type("[[]]");
    CopyRow(0);
    const QImage picture = ClipboardPicture();
    // The width of one drawn space: its advance plus 2 pixels. With an advance of 4 it is 6, so
    // the inner bar covers x 0 to 11, the inner stroke stands at 12 and the outer bar still shows
    // at 15.
    const int space = GridMetrics(Form()).horizontalAdvance(' ') + 2;
    // Outer bar at y 0, inner bar at y 3 over two spaces, inner stroke right after them.
    for (int x = 0; x < 2 * space; ++x) {
      QCOMPARE(picture.pixel(x, 0), qRgb(0, 0, 0));
      QCOMPARE(picture.pixel(x, 3), qRgb(0, 0, 0));
      QCOMPARE(picture.pixel(x, 1), qRgb(255, 255, 255));
    }
    QCOMPARE(picture.pixel(2 * space, 3), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(2 * space + 3, 0), qRgb(0, 0, 0));
  }

  void CopyingAStepRowCopiesItsTerm() {
    F.Type("[[a]][[]]");
    F.PressEnter();
    const int last = Form().ConverterTab().StringGrid1->RowCount() - 1;
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(0, last), QString("Ende"));
    const QString display = Form().ConverterTab().StringGrid1->Cells(1, last);
    CopyRow(last);
    // Two spaces inside a cross only display its emptiness, so they are taken out of a copy of the
    // shown text to get the term.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(display).replace("[  ]", "[]"));
    CheckPictureOf(display);
  }

  void ASecondCopyReplacesTheFirst() {
    // setMimeData takes ownership, so the test must not delete this object.
    auto* before = new QMimeData;
    before->setData("text/html", "<b>alt</b>");
    QGuiApplication::clipboard()->setMimeData(before);
    F.Type("[[a]b]");
    CopyRow(0);
    QCOMPARE(Formats(), (QStringList{ImageFormat, "text/plain"}));
    // Typing appends to the input, which now holds "[[a]b]c".
    F.Type("c");
    CopyRow(0);
    QCOMPARE(Formats(), (QStringList{ImageFormat, "text/plain"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("[[a]b]c"));
    CheckPictureOf("[[a]b]c");
  }

  // The empty term is shown as a space, but a space would be a variable when pasted back.
  void ARowShowingASpaceCopiesTheEmptyTermAndAWhiteCell() {
    F.Type("a");
    // Typing a letter and deleting it leaves an empty term shown as one space, unlike an untouched
    // input, which has no text to draw.
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Backspace);
    CopyRow(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    const QImage picture = ClipboardPicture();
    const QFontMetrics metrics = GridMetrics(Form());
    QCOMPARE(picture.size(), QSize(metrics.horizontalAdvance(' ') + 2, metrics.height()));
    QCOMPARE(CountPixels(picture, qRgb(255, 255, 255)), picture.width() * picture.height());
  }

  void ARowWithoutTextCopiesTheEmptyTextAlone() {
    CopyRow(0);
    QCOMPARE(Formats(), QStringList{"text/plain"});
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
  }

  void PlacingAFormatKeepsTheOthers() {
    TClipboard& clipboard = Clipboard();
    clipboard.Clear();
    clipboard.PutBuffer("application/x-kreuzform", "1");
    // One Latin-1 byte, 0xE4, which must arrive on the clipboard as the Unicode letter ä.
    clipboard.PutText("b\xE4");
    QCOMPARE(Formats(), (QStringList{"application/x-kreuzform", "text/plain"}));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("application/x-kreuzform"),
             QByteArray("1"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("bä"));
    QImage picture(3, 2, QImage::Format_Mono);
    picture.fill(Qt::white);
    clipboard.PutHandle(picture);
    QCOMPARE(Formats(), (QStringList{"application/x-kreuzform", ImageFormat, "text/plain"}));
    clipboard.PutText("c"); // the picture survives a later text
    QCOMPARE(ClipboardPicture().size(), QSize(3, 2));
    clipboard.Clear();
    QVERIFY(Formats().isEmpty());
  }

  void OpenAndCloseNest() {
    TClipboard& clipboard = Clipboard();
    QCOMPARE(clipboard.OpenCount(), 0);
    clipboard.Open();
    clipboard.Open();
    QCOMPARE(clipboard.OpenCount(), 2);
    clipboard.PutText("x");
    QCOMPARE(clipboard.OpenCount(), 2);
    clipboard.Close();
    clipboard.Close();
    // One Close more than there were Opens: the count must stay at 0 and not fall to -1.
    clipboard.Close();
    QCOMPARE(clipboard.OpenCount(), 0);
  }
};

KF_UI_TEST(TClipboardTest);

#include "ClipboardTest.moc"
