// Saving and loading puzzles through the real window, with the file dialogs replaced by answers
// of the test: the sample puzzle, a round trip, cancelling, skipped entries.
#include "tests/ui/PuzzleTest.h"
#include "config/U_FileUtils.h"
#include "puzzle/U_PuzzleFile.h"
#include "tests/ui/UiTest.h"

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

namespace {

// One request of the form for a file: what it was for, and the folder and name it proposed. The
// tests compare these with the puzzle file in use.
struct TDialogCall {
  TForm1::TFileDialogKind Kind;
  QString Directory;
  QString FileName;
};

// Writes the function's row, then each variable with its values: "0 a:0,1,2" is a list with three
// values, "1 x:0 y:-1" has nothing chosen for y. A list without values ends at its colon.
QString Bindings(const TCondition& Condition) {
  QStringList variables;
  for (const TConditionVariable& variable : Condition.Variables) {
    QStringList values;
    for (int value : variable.Values) {
      values << QString::number(value);
    }
    variables << QChar(variable.Letter) + QString(":") + values.join(',');
  }
  return QString::number(Condition.FunctionRow) + " " + variables.join(' ');
}

// What a puzzle file holds, as the window shows it.
QStringList Shown(TForm1& Form) {
  // Attributes come first, then functions, then conditions, so two states of the window can be
  // compared as one list. Names and templates are held as Latin-1 bytes and have to be converted
  // as such. Unchecked conditions are marked "(aus)".
  QStringList shown;
  const TPuzzle puzzle = Form.Puzzle();
  for (const TPuzzleAttribute& attribute : puzzle.Attributes) {
    shown << QString::fromLatin1(attribute.Letter + "=" + attribute.Name);
  }
  for (const TPuzzleFunction& function : puzzle.Functions) {
    shown << QString::fromLatin1(function.Template + "|" + function.Description);
  }
  for (const TPuzzleCondition& condition : puzzle.Conditions) {
    shown << Bindings(condition.Condition) + (condition.Checked ? "" : " (aus)");
  }
  return shown;
}

} // namespace

class TPuzzleFilesTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;
  QList<TDialogCall> FCalls;
  // The path the next requests return; empty stands for a cancelled dialog. It holds until the
  // next Answer, so a save and a following load can share one path.
  QString FAnswer;

  TForm1& Form() { return F.Form(); }

  void Answer(const QString& FileName) { FAnswer = FileName; }

private slots:
  void init() {
    F.Start();
    FCalls.clear();
    FAnswer.clear();
    // Takes the place of the file dialog, which would block the test. FAnswer is read when the
    // form asks, so a test can set it at any time before the action, and each request is recorded
    // first.
    Form().ChoosePuzzleFile = [this](TForm1::TFileDialogKind Kind, const QString& Directory,
                                     const QString& FileName) {
      FCalls << TDialogCall{Kind, Directory, FileName};
      return FAnswer;
    };
  }
  void cleanup() { F.Stop(); }

  void TheSamplePuzzleLoads() {
    const QString sample = QFINDTESTDATA("../fixtures/format-example.ini");
    QVERIFY(!sample.isEmpty());
    Form().PuzzleEditor().L_Loesungen->setText("5");
    Answer(sample);
    QTest::mouseClick(Form().PuzzleEditor().ToolButton1, Qt::LeftButton);
    QCOMPARE(FCalls.size(), 1);
    QCOMPARE(FCalls[0].Kind, TForm1::TFileDialogKind::Open);
    // Not the program's folder, which an installed program may not write into; where it starts
    // instead is the documents test's business.
    QVERIFY(FCalls[0].Directory != QString::fromStdString(AppDir()));
    QCOMPARE(FCalls[0].FileName, QString());
    QCOMPARE(Shown(Form()),
             (QStringList{"a=Rot", QString::fromUtf8("b=Grün"), "c=Blau", "<1|{a}>|nur 1 aus {a}",
                          "[x][y]|", "0 a:0,1,2", "1 x:0 y:-1"}));
    QCOMPARE(Form().PuzzleFileName(), sample.toStdString());
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(), QString("8"));
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
  }

  void ASavedPuzzleLoadsAsSaved() {
    SetAttributes(Form(), {"Rot", QString::fromUtf8("Grün"), "Blau"});
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x][y]", ""}, {"{a}", "a oder so"}});
    AddCondition(Form(), 0, {{2, 0}});
    AddCondition(Form(), 1, {{1}, {}});
    AddCondition(Form(), 2);
    SetConditionCheck(Form(), 1, Qt::Unchecked);
    QStringList saved = Shown(Form());
    const QString file = F.Dir() + "/raetsel.ini";
    Answer(file);
    Form().A_PuzzleSaveExecute();
    QVERIFY(QFile::exists(file));
    QCOMPARE(Form().PuzzleFileName(), file.toStdString());

    Form().ClearConditions();
    SetAttributes(Form(), {"anders"});
    SetFunctions(Form(), {{"[q]", ""}});
    Form().A_PuzzleLoadExecute();
    saved.replace(saved.indexOf("1 x:1 y:-1 (aus)"), "1 x:1 y:-1"); // loaded ones are checked
    QCOMPARE(Shown(Form()), saved);
    QCOMPARE(FCalls.size(), 2);
    QCOMPARE(FCalls[1].Kind, TForm1::TFileDialogKind::Open);
    QCOMPARE(FCalls[1].Directory, F.Dir());
    QCOMPARE(FCalls[1].FileName, file);
  }

  // Saves the puzzle as File, then changes it without saving: an attribute and a condition. Returns
  // what the window shows then, which a refused or cancelled load must leave as it is.
  QStringList SaveThenChange(const QString& File) {
    // Saving also makes File the current puzzle file. The later changes keep window and file
    // apart, so a load or save that went through by mistake would show in one of them.
    Answer(File);
    Form().A_PuzzleSaveExecute();
    SetAttributes(Form(), {"Rot"});
    AddCondition(Form(), 0, {{0}});
    return Shown(Form());
  }

  void CancellingChangesNothing() {
    const QString file = F.Dir() + "/raetsel.ini";
    const QStringList before = SaveThenChange(file);
    const QByteArray content = [&] {
      QFile saved(file);
      return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }();
    Answer(QString());
    Form().A_PuzzleLoadExecute();
    Form().A_PuzzleSaveExecute();
    QCOMPARE(Shown(Form()), before);
    QCOMPARE(Form().PuzzleFileName(), file.toStdString());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), content);
  }

  void SkippedEntriesAreReportedOnce() {
    const QString file = F.Dir() + "/kaputt.ini";
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("[specifications]\n0=a;Rot;\n[functions]\n0=[x];;\n[conditions]\n"
                 "0=7; 0;\n1=0; 0;\n2=-1;\n");
    broken.close();
    Answer(file);
    TMessageBoxWatcher boxes;
    Form().A_PuzzleLoadExecute();
    QCOMPARE(boxes.Texts, QStringList{QString::fromUtf8(SkippedEntriesMessage(2))});
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 1);
    QCOMPARE(Bindings(Form().ConditionAt(0)), QString("0 x:0"));
  }

  // A file without a puzzle section would load as the fresh puzzle; it is refused, and the
  // current puzzle and its file stay.
  void AFileWithoutAPuzzleIsRefused() {
    const QString file = F.Dir() + "/raetsel.ini";
    const QStringList before = SaveThenChange(file);
    const QString garbage = F.Dir() + "/bild.png";
    QFile other(garbage);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("\x89PNG\r\n\x1a\n0=a;b;\n");
    other.close();
    Answer(garbage);
    TMessageBoxWatcher boxes;
    QTest::mouseClick(Form().PuzzleEditor().ToolButton1, Qt::LeftButton);
    QCOMPARE(boxes.Texts, QStringList{QString::fromUtf8("Die Datei \"") + garbage +
                                      QString::fromUtf8("\" enthält kein Rätsel.")});
    QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    QCOMPARE(Shown(Form()), before);
    QCOMPARE(Form().PuzzleFileName(), file.toStdString());
  }

  // Puzzles a file can hold but no solve can answer: the solve says why in the error box, and the
  // "Lösung" tab shows no table and no count that could pass for an answer.
  void AMalformedPuzzleIsRefusedBySolving_data() {
    QTest::addColumn<QByteArray>("puzzle");
    QTest::addColumn<QString>("message");
    const QByteArray twoColours = "[specifications]\n0=a;Rot;\n1=b;Blau;\n";
    QTest::newRow("unbalanced template")
        << twoColours + "[functions]\n0=[x][y;;\n[conditions]\n0=0; 0; 1;\n"
        << QString::fromUtf8("Bedingung 1 (Funktion 1 \"[x][y\"): die Kreuze sind nicht "
                             "ausgeglichen");
    QTest::newRow("block without end")
        << twoColours + "[functions]\n0=<1|{a};;\n[conditions]\n0=0;2: 0 1;\n"
        << QString::fromUtf8("Bedingung 1 (Funktion 1 \"<1|{a}\"): zu \"<\" fehlt das "
                             "schließende \">\"");
    QTest::newRow("letter not a letter")
        << QByteArray("[specifications]\n0=a;Rot;\n1=b2;Blau;\n")
        << QString::fromUtf8("Merkmal 2: der Buchstabe \"b2\" ist kein einzelner Buchstabe a "
                             "bis z oder A bis Z");
    QTest::newRow("letter twice") << QByteArray("[specifications]\n0=a;Rot;\n1=a;Blau;\n")
                                  << QString::fromUtf8(
                                         "Merkmal 2: der Buchstabe \"a\" gehört schon Merkmal 1");
  }
  void AMalformedPuzzleIsRefusedBySolving() {
    QFETCH(QByteArray, puzzle);
    QFETCH(QString, message);
    F.Solve(); // the start puzzle fills the table first
    QVERIFY(Form().SolutionView().E_Loesung->RowCount() > 0);
    const QString file = F.Dir() + "/kaputt.ini";
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(puzzle);
    broken.close();
    Answer(file);
    Form().A_PuzzleLoadExecute();
    TMessageBoxWatcher boxes;
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    QTest::mouseClick(Form().PuzzleEditor().ToolButton7, Qt::LeftButton);
    QVERIFY(F.WaitForRun());
    QCOMPARE(boxes.Texts, QStringList{message});
    QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    QStringList cells;
    for (int row = 0; row < Form().SolutionView().E_Loesung->RowCount(); ++row) {
      for (int col = 0; col < Form().SolutionView().E_Loesung->columnCount(); ++col) {
        cells << Form().SolutionView().E_Loesung->Cells(col, row);
      }
    }
    QCOMPARE(cells.join(QString()), QString());
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
  }

  // A file may bring more attributes than the editor adds; their combinations are still counted
  // in full, with the locale's separators (2^100 here).
  void CombinationsOfManyAttributesAreCountedInFull() {
    const auto restoreLocale =
        qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString file = F.Dir() + "/viele.ini";
    QFile many(file);
    QVERIFY(many.open(QIODevice::WriteOnly));
    many.write("[specifications]\n");
    for (int row = 0; row < 100; ++row)
      many.write(QString("%1=a;;\n").arg(row).toLatin1());
    many.close();
    Answer(file);
    Form().A_PuzzleLoadExecute();
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(), 100);
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(),
             QString("1.267.650.600.228.229.401.496.703.205.376"));
  }
};

KF_UI_TEST(TPuzzleFilesTest);

#include "PuzzleFilesTest.moc"
