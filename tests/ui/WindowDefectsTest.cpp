// What a new user meets in the window: Ctrl+C copying the term, a word on an unbalanced Enter,
// questions before unsaved work goes, and transformations that run while the window stays
// responsive and stop quietly.
#include "PuzzleTest.h"
#include "UiTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

class TWindowDefectsTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

private slots:
  void init() { F.Start(); }
  void cleanup() { F.Stop(); }

  void CtrlCCopiesTheTermOfTheCurrentRow() {
    F.Type("[  ][[]]a");
    F.PressEnter();
    TStringGrid& grid = *Form().StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(0, 1);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // The text shown is "[  ][[  ]]a"; the term has an empty cross and one of two spaces.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("[  ][[]]a"));
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
  }

  void EnterOnAnUnbalancedTermSaysWhy_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("counts");
    QTest::newRow("one open") << "[[a]"
                              << "2 öffnende, aber 1 schließende";
    QTest::newRow("one closed") << "a]"
                                << "0 öffnende, aber 1 schließende";
  }

  void EnterOnAnUnbalancedTermSaysWhy() {
    QFETCH(QString, typed);
    QFETCH(QString, counts);
    F.Type(typed);
    F.PressEnter();
    QCOMPARE(Form().StringGrid1->RowCount(), 1);
    QVERIFY2(Form().StatusText().contains(counts), qPrintable(Form().StatusText()));
  }

  // Each way of losing work asks first; the answer decides.
  void UnsavedWorkIsOnlyLostAfterAQuestion_data() {
    QTest::addColumn<int>("action"); // 0 close, 1 load, 2 clear conditions, 3 new
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("workStays");
    const QList<std::pair<const char*, int>> actions = {
        {"close", 0}, {"load", 1}, {"clear conditions", 2}, {"new", 3}};
    for (const auto& [name, action] : actions) {
      const int giveUp = action == 2 ? QMessageBox::Yes : QMessageBox::Discard;
      const int keep = action == 2 ? QMessageBox::No : QMessageBox::Cancel;
      QTest::addRow("%s, give up", name) << action << giveUp << false;
      QTest::addRow("%s, keep", name) << action << keep << true;
    }
  }

  void UnsavedWorkIsOnlyLostAfterAQuestion() {
    QFETCH(int, action);
    QFETCH(int, answer);
    QFETCH(bool, workStays);
    const QString other = F.Dir() + "/anderes.ini";
    Form().ChoosePuzzleFile = [&](TForm1::TFileDialogKind, const QString&, const QString&) {
      return other;
    };
    Form().A_PuzzleSaveExecute(); // the fresh puzzle, to be loaded back
    QVERIFY(!Form().Modified());
    QVERIFY(!Form().windowTitle().contains('*') || Form().windowTitle().contains("[*]"));
    AddCondition(Form(), 0);
    QVERIFY(Form().Modified());
    QVERIFY(Form().isWindowModified());
    QStringList questions;
    Form().Ask = [&](const QString& Text, QMessageBox::StandardButtons) {
      questions << Text;
      return static_cast<QMessageBox::StandardButton>(answer);
    };
    switch (action) {
    case 0:
      Form().close();
      break;
    case 1:
      Form().A_PuzzleLoadExecute();
      break;
    case 2:
      QTest::mouseClick(Form().ToolButton5, Qt::LeftButton);
      break;
    default:
      Form().NewPuzzle();
      break;
    }
    QCOMPARE(questions.size(), 1);
    if (action == 0) {
      QCOMPARE(Form().isVisible(), workStays); // the window stays open with the work
    } else {
      QCOMPARE(Form().E_Conditions->count(), workStays ? 1 : 0);
    }
  }

  void SavingClearsTheModifiedMarkAndNamesTheFile() {
    const QString file = F.Dir() + "/farben.ini";
    Form().ChoosePuzzleFile = [&](TForm1::TFileDialogKind, const QString&, const QString&) {
      return file;
    };
    AddCondition(Form(), 0);
    QVERIFY(Form().isWindowModified());
    QVERIFY(Form().SavePuzzle());
    QVERIFY(!Form().isWindowModified());
    QCOMPARE(Form().windowTitle(), QString("farben.ini[*] - kreuzform"));
    QCOMPARE(Form().RecentFiles().value(0), file);
  }

  // The engine runs on a worker: the window's own timers keep firing during a long run, and the
  // stop button ends it without an error box.
  void TheWindowStaysResponsiveAndTheStopButtonStops() {
    F.Stop();
    F.Start({"R=[a]=[[[a]]]"}); // wraps its match for ever
    F.Type("[x]");
    TMessageBoxWatcher boxes;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QTest::keyClick(Form().E_Form, Qt::Key_Return);
    QVERIFY(Form().Running());
    auto* stop = Form().findChild<QPushButton*>("B_Stop");
    QVERIFY(stop);
    QTRY_VERIFY(stop->isVisible());
    QTest::qWait(500);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(Form().E_Form->isReadOnly());
    QVERIFY(!Form().A_PuzzleSolve->isEnabled());
    const int rowsWhileRunning = Form().StringGrid1->RowCount();
    QVERIFY(rowsWhileRunning > 2); // the steps show while it runs
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(F.WaitForRun());
    QCOMPARE(Form().StatusText(), QString("Umformung abgebrochen"));
    QVERIFY(boxes.Texts.isEmpty());
    QVERIFY(!stop->isVisible());
    QVERIFY(!Form().E_Form->isReadOnly());
    QVERIFY(Form().A_PuzzleSolve->isEnabled());
  }

  void ClosingDuringASolveStopsItFirst() {
    F.Stop();
    F.Start({"R=[a]=[[[a]]]"});
    SetAttributes(Form(), {"Rot"});
    SetFunctions(Form(), {{"[x]", ""}});
    AddCondition(Form(), 0, {{0}});
    TMessageBoxWatcher boxes;
    Form().A_PuzzleSolveExecute();
    QVERIFY(Form().Running());
    QTest::qWait(200);
    QVERIFY(Form().close());
    QVERIFY(!Form().Running());
    QVERIFY(boxes.Texts.isEmpty());
  }
};

KF_UI_TEST(TWindowDefectsTest);

#include "WindowDefectsTest.moc"
