// The converter's export of the whole derivation, from the window's own rows: the text as the
// grid lists it, the pictures with the grid's row heights.
#include "tests/ui/UiTest.h"
#include "ui/U_Application.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

class TExportTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }
  std::string FileIn(const QString& Name) const { return (F.Dir() + "/" + Name).toStdString(); }

  void Transform(const QString& Term) {
    F.Type(Term);
    F.PressEnter();
    QVERIFY(F.WaitForRun());
  }

  // Exports on the worker and waits for the end.
  void Export(const QString& Name, double Scale = 1) {
    Form().Converter().ExportDerivation(FileIn(Name), Scale);
    QVERIFY(F.WaitForRun());
  }

  int RowsHeight() {
    int height = 0;
    for (int row = 0; row < Form().ConverterTab().StringGrid1->RowCount(); ++row)
      height += Form().ConverterTab().StringGrid1->rowHeight(row);
    return height;
  }

private slots:
  void init() { F.Start({"C1=[[a]]=a"}); }
  void cleanup() { F.Stop(); }

  // Empty crosses shown with two spaces are written as typed again.
  void TextHoldsEveryRowAsTheGridListsIt() {
    Transform("[[b]][]a");
    Export("u.txt");
    QFile file(F.Dir() + "/u.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList expected;
    for (int row = 0; row < Form().ConverterTab().StringGrid1->RowCount(); ++row)
      expected << F.Column(0)[row] + "\t" + F.Column(1)[row].replace("[  ]", "[]");
    QCOMPARE(QString::fromUtf8(file.readAll()), expected.join("\n") + "\n");
    QCOMPARE(expected.first(), QStringLiteral("Eingabe\t[[b]][]a"));
    QVERIFY(expected.last().startsWith(QStringLiteral("Ende\t")));
  }

  // Every row is exactly as high as in the grid, the term column at least as wide.
  void PicturesHaveTheGridsMeasures() {
    Transform("[[x][y]]z");
    Export("u.svg");
    QCOMPARE(Form().StatusText(), "Umformung exportiert: " + F.Dir() + "/u.svg");
    QFile svg(F.Dir() + "/u.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QRegularExpression viewBoxPattern(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\""));
    const QRegularExpressionMatch viewBox = viewBoxPattern.match(QString::fromUtf8(svg.readAll()));
    QVERIFY(viewBox.hasMatch());
    const QSize size(viewBox.captured(1).toInt(), viewBox.captured(2).toInt());
    QCOMPARE(size.height(), RowsHeight());
    QVERIFY(size.width() >= Form().ConverterTab().StringGrid1->columnWidth(1) + 64);

    Export("u.png", 2);
    QCOMPARE(QImageReader(F.Dir() + "/u.png").size(), size * 2);
  }

  void UnknownFormatGoesToTheErrorBox() {
    Transform("a");
    TMessageBoxWatcher watcher;
    ShowErrors([this] { Form().Converter().ExportDerivation(FileIn("u.jpg"), 1); });
    QCOMPARE(watcher.Texts.size(), 1);
    QVERIFY(watcher.Texts.first().startsWith(QStringLiteral("Das Exportformat von")));
    QVERIFY(!QFile::exists(F.Dir() + "/u.jpg"));
  }

  // The worker does one thing at a time: during a transformation the menu command opens no file
  // dialog, and an export asked for all the same is refused.
  void ExportDuringATransformationIsRefused() {
    F.Stop();
    F.Start({"R=[a]=[[[a]]]"}); // wraps its match for ever
    F.Type("[x]");
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Return);
    QVERIFY(Form().Running());
    bool dialogOpened = false;
    QTimer closer; // ends a dialog that should not have opened, so the test cannot hang on it
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, [&dialogOpened] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialogOpened = true;
        dialog->close();
      }
    });
    closer.start(1000);
    Form().Converter().ExportClicked();
    closer.stop();
    QVERIFY(!dialogOpened);
    QCOMPARE(Form().StatusText(), QString("Es läuft schon eine Umformung (Esc bricht sie ab)."));
    TMessageBoxWatcher boxes;
    ShowErrors([this] { Form().Converter().ExportDerivation(FileIn("u.svg"), 1); });
    QCOMPARE(boxes.Texts, QStringList{"Es läuft schon eine Umformung (Esc bricht sie ab)"});
    Form().StopRun();
    QVERIFY(F.WaitForRun());
    QVERIFY(!QFile::exists(F.Dir() + "/u.svg"));
  }

  // Two rows of 3 000 nested crosses: 9 000 pixels square each, four times that at scale 2, so
  // that already the first row is more than a PNG may hold in memory.
  void TooLargePictureIsRefusedInTheErrorBoxAndWritesNothing() {
    F.Stop();
    F.Start({});
    Transform(QString(3000, '[') + QString(3000, ']'));
    TMessageBoxWatcher boxes;
    Export("u.png", 2);
    QCOMPARE(boxes.Texts.size(), 1);
    QVERIFY2(boxes.Texts.first().startsWith("Die Umformung ist zu groß für ein PNG-Bild: schon die "
                                            "erste Zeile bräuchte "),
             qPrintable(boxes.Texts.first()));
    QVERIFY(!QFile::exists(F.Dir() + "/u.png"));
    QVERIFY(!Form().Running());
  }

  // While the export runs the status line shows how far it has got and the stop button shows; a
  // stop ends it quietly with nothing written, and the window takes the next export. Rows of
  // 30 000 letters take a while to draw.
  void StopEndsTheExportQuietlyAndWritesNothing() {
    Form().ConverterTab().E_Form->setText(QString("ab").repeated(15'000));
    F.PressEnter();
    QVERIFY(F.WaitForRun());
    TMessageBoxWatcher boxes;
    Form().Converter().ExportDerivation(FileIn("u.png"), 1);
    QVERIFY(Form().Running());
    auto* stop = Form().findChild<QPushButton*>("B_Stop");
    QVERIFY(stop);
    QVERIFY(stop->isVisibleTo(&Form()));
    QTRY_VERIFY2(Form().StatusText().startsWith("Export läuft: ") &&
                     !Form().StatusText().startsWith("Export läuft: 0 %"),
                 qPrintable(Form().StatusText()));
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(F.WaitForRun());
    QCOMPARE(Form().StatusText(), QString("Export abgebrochen"));
    QVERIFY(boxes.Texts.isEmpty());
    QVERIFY(!QFile::exists(F.Dir() + "/u.png"));
    QVERIFY(!stop->isVisibleTo(&Form()));

    Export("u.txt");
    QVERIFY(QFile::exists(F.Dir() + "/u.txt"));
  }
};

KF_UI_TEST(TExportTest);

#include "ExportTest.moc"
