// The converter's export of the whole derivation, from the window's own rows: the text as the
// grid lists it, the pictures with the grid's row heights.
#include "UiTest.h"
#include "ui/U_Application.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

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

  int RowsHeight() {
    int height = 0;
    for (int row = 0; row < Form().StringGrid1->RowCount(); ++row)
      height += Form().StringGrid1->rowHeight(row);
    return height;
  }

private slots:
  void init() { F.Start({"C1=[[a]]=a"}); }
  void cleanup() { F.Stop(); }

  // Empty crosses shown with two spaces are written as typed again.
  void TextHoldsEveryRowAsTheGridListsIt() {
    Transform("[[b]][]a");
    Form().Converter().ExportDerivation(FileIn("u.txt"), 1);
    QFile file(F.Dir() + "/u.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList expected;
    for (int row = 0; row < Form().StringGrid1->RowCount(); ++row)
      expected << F.Column(0)[row] + "\t" + F.Column(1)[row].replace("[  ]", "[]");
    QCOMPARE(QString::fromUtf8(file.readAll()), expected.join("\n") + "\n");
    QCOMPARE(expected.first(), QStringLiteral("Eingabe\t[[b]][]a"));
    QVERIFY(expected.last().startsWith(QStringLiteral("Ende\t")));
  }

  // Every row is exactly as high as in the grid, the term column at least as wide.
  void PicturesHaveTheGridsMeasures() {
    Transform("[[x][y]]z");
    Form().Converter().ExportDerivation(FileIn("u.svg"), 1);
    QFile svg(F.Dir() + "/u.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QRegularExpression viewBoxPattern(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\""));
    const QRegularExpressionMatch viewBox = viewBoxPattern.match(QString::fromUtf8(svg.readAll()));
    QVERIFY(viewBox.hasMatch());
    const QSize size(viewBox.captured(1).toInt(), viewBox.captured(2).toInt());
    QCOMPARE(size.height(), RowsHeight());
    QVERIFY(size.width() >= Form().StringGrid1->columnWidth(1) + 64);

    Form().Converter().ExportDerivation(FileIn("u.png"), 2);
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
};

KF_UI_TEST(TExportTest);

#include "ExportTest.moc"
