// What a new user meets in the window: Ctrl+C copying the term, a word on an unbalanced Enter,
// questions before unsaved work goes, and transformations that run while the window stays
// responsive and stop quietly.
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The item of the window's menu Menu whose caption is Caption (access keys included).
QAction* MenuItem(TForm1& Form, const QString& Menu, const QString& Caption) {
  auto* bar = Form.findChild<QMenuBar*>("MainMenu");
  for (QAction* menu : bar ? bar->actions() : QList<QAction*>()) {
    if (menu->text() == Menu && menu->menu()) {
      for (QAction* item : menu->menu()->actions()) {
        if (item->text() == Caption) {
          return item;
        }
      }
    }
  }
  return nullptr;
}

// What the solution tab and the statistics show.
QStringList SolutionDisplay(TForm1& Form) {
  QStringList shown;
  TStringGrid& grid = *Form.SolutionView().E_Loesung;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.columnCount(); ++col) {
      shown << grid.Cells(col, row);
    }
  }
  shown << Form.PuzzleEditor().L_Loesungen->text() << Form.PuzzleEditor().E_Loesungsterm->text()
        << Form.PuzzleEditor().L_Steps->text() << Form.PuzzleEditor().L_TermLength->text()
        << Form.PuzzleEditor().L_TermDepth->text() << Form.PuzzleEditor().L_CountMaxDepth->text();
  return shown;
}

} // namespace

class TWindowDefectsTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  // The term of a step row, which is not its display text when it holds an empty cross.
  QString StepTerm(int Row) {
    return QString::fromLatin1(Form().Converter().Model().Row(Row).Term);
  }

private slots:
  void init() { F.Start(); }
  void cleanup() { F.Stop(); }

  void CtrlCCopiesTheTermOfTheCurrentRow() {
    F.Type("[  ][[]]a");
    F.PressEnter();
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(0, 1);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // The text shown is "[  ][[  ]]a"; the term has an empty cross and one of two spaces.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("[  ][[]]a"));
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
  }

  // Ctrl+C on the grid goes to the grid alone: the menu item that shows the key does not take it
  // too (Qt would call that an ambiguous shortcut), and the row is copied once.
  void CtrlCOnTheGridCopiesOnceWithoutAmbiguity() {
    QTest::failOnWarning(QRegularExpression("[Aa]mbiguous"));
    F.Type("[  ][[]]a");
    F.PressEnter();
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    grid.setFocus();
    grid.setCurrentCell(1, 1);
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    Form().ConverterTab().Kopieren1->trigger();
    const qsizetype changesOfOneCopy = changes.size();
    QVERIFY(changesOfOneCopy > 0);
    changes.clear();
    QGuiApplication::clipboard()->clear();
    changes.clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(changes.size(), changesOfOneCopy);
    QVERIFY(StepTerm(1) != grid.Cells(1, 1));
    QCOMPARE(QGuiApplication::clipboard()->text(), StepTerm(1));
  }

  // The menu Bearbeiten offers the same copy, with its key shown, also when the grid has the focus.
  void TheEditMenusKopierenCopiesTheCurrentRowsTerm() {
    QAction* copy = MenuItem(Form(), "&Bearbeiten", "&Kopieren");
    QVERIFY(copy);
    QCOMPARE(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    F.Type("[  ][[]]a");
    F.PressEnter();
    Form().ConverterTab().StringGrid1->setFocus();
    Form().ConverterTab().StringGrid1->setCurrentCell(1, 1);
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    QVERIFY(StepTerm(1) != Form().ConverterTab().StringGrid1->Cells(1, 1));
    QCOMPARE(QGuiApplication::clipboard()->text(), StepTerm(1));
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
  }

  // In the input the key copies the text selected there, as in every edit.
  void CtrlCInTheInputCopiesItsSelection() {
    QTest::failOnWarning(QRegularExpression("[Aa]mbiguous"));
    F.Type("[[a]]b");
    F.PressEnter();
    Form().ConverterTab().StringGrid1->setCurrentCell(1, 1);
    Form().ConverterTab().E_Form->setFocus();
    Form().ConverterTab().E_Form->setSelection(0, 3);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("[[a"));
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
  }

  // A loaded puzzle shows nothing of the puzzle solved before it: no solution rows, no count, no
  // solution term, and the statistics at 0.
  void LoadingAfterASolveResetsTheSolutionAndTheStatistics_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("status");
    QTest::newRow("Laden...") << "Laden..." << QString::fromUtf8("Rätsel geladen: erstes.ini");
    QTest::newRow("Datei > Öffnen...")
        << "Öffnen..." << QString::fromUtf8("Rätsel geladen: erstes.ini");
    QTest::newRow("Datei > Neu") << "Neu" << QString::fromUtf8("Neues Rätsel");
  }

  void LoadingAfterASolveResetsTheSolutionAndTheStatistics() {
    QFETCH(QString, how);
    QFETCH(QString, status);
    F.Stop();
    F.Start({"C1=[[a]]=a"});
    // Whatever box the load might open is answered, so that nothing waits for a person.
    TMessageBoxWatcher boxes;
    const QString saved = F.Dir() + "/erstes.ini";
    Form().ChoosePuzzleFile = [&](TForm1::TFileDialogKind, const QString&, const QString&) {
      return saved;
    };
    QVERIFY(Form().SavePuzzle()); // the first puzzle, loaded back below
    const QStringList nothingSolved = SolutionDisplay(Form());
    SetAttributes(Form(), {"Rot", QString::fromUtf8("Grün"), "Blau"});
    AddCondition(Form(), 0, {{0, 1, 2}});
    Form().A_PuzzleSolveExecute();
    QVERIFY(F.WaitForRun());
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString("3"));
    QCOMPARE(Form().SolutionView().E_Loesung->RowCount(), 3);
    QCOMPARE(Form().PuzzleEditor().L_Steps->text(), QString("3"));
    auto* header = Form().findChild<QLabel*>("L_LoesungKopf");
    QVERIFY(header);
    QVERIFY2(header->text().contains(QString::fromUtf8("Anzahl Lösungen: 3")),
             qPrintable(header->text()));

    if (how == "Laden...") {
      Form().PuzzleEditor().A_PuzzleLoad->trigger();
    } else {
      QAction* item =
          MenuItem(Form(), "&Datei", how == "Neu" ? "&Neu" : QString::fromUtf8("Ö&ffnen..."));
      QVERIFY(item);
      item->trigger();
    }

    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 0);
    QCOMPARE(SolutionDisplay(Form()), nothingSolved);
    QCOMPARE(Form().SolutionView().E_Loesung->RowCount(), 1);
    QCOMPARE(Form().SolutionView().E_Loesung->Cells(0, 0), QString());
    QCOMPARE(Form().PuzzleEditor().L_Steps->text(), QString("0"));
    QCOMPARE(Form().PuzzleEditor().L_TermLength->text(), QString("0"));
    QVERIFY2(header->text().contains(QString::fromUtf8("Noch keine Lösung")),
             qPrintable(header->text()));
    QVERIFY2(header->text().contains("Schritte: 0"), qPrintable(header->text()));
    QCOMPARE(Form().StatusText(), status);
    QVERIFY2(boxes.Texts.isEmpty(), qPrintable(boxes.Texts.join('|')));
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
    QCOMPARE(Form().ConverterTab().StringGrid1->RowCount(), 1);
    QVERIFY2(Form().StatusText().contains(counts), qPrintable(Form().StatusText()));
  }

  // Ctrl+Tab and Ctrl+Shift+Tab switch the tabs from every grid, the condition list and the
  // converter's two input lines, as from the rest of the window; a table view would take them for
  // a plain Tab to its next cell, a list for the text of a search.
  void CtrlTabSwitchesTabsFromEveryGrid_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("grid");
    QTest::newRow("Formumwandler") << 0 << "StringGrid1";
    QTest::newRow("Rätsel") << 1 << "E_Specifications";
    QTest::newRow("Bedingungen") << 1 << "E_Conditions";
    QTest::newRow("Lösung") << 2 << "E_Loesung";
    QTest::newRow("Eingabe") << 0 << "E_Form";
    QTest::newRow("Ziel") << 0 << "E_Goal";
  }

  void CtrlTabSwitchesTabsFromEveryGrid() {
    QFETCH(int, tab);
    QFETCH(QString, grid);
    QTabWidget& tabs = *Form().PageControl1;
    auto* shown = Form().findChild<QWidget*>(grid);
    QVERIFY(shown);
    tabs.setCurrentIndex(tab);
    QTest::keyClick(shown, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs.currentIndex(), (tab + 1) % tabs.count());
    tabs.setCurrentIndex(tab);
    QTest::keyClick(shown, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs.currentIndex(), (tab + tabs.count() - 1) % tabs.count());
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
      QTest::mouseClick(Form().PuzzleEditor().ToolButton5, Qt::LeftButton);
      break;
    default:
      Form().NewPuzzle();
      break;
    }
    QCOMPARE(questions.size(), 1);
    if (action == 0) {
      QCOMPARE(Form().isVisible(), workStays); // the window stays open with the work
    } else {
      QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), workStays ? 1 : 0);
    }
  }

  // "Über" tells which program this is: its version, its licence and the Qt it runs on.
  void TheAboutBoxNamesVersionLicenceAndQt() {
    QAction* about = MenuItem(Form(), "&Hilfe", QString::fromUtf8("Ü&ber"));
    QVERIFY(about);
    TMessageBoxWatcher boxes;
    about->trigger();
    QCOMPARE(boxes.Titles, QStringList{QString::fromUtf8("Über kreuzform")});
    const QString text = boxes.Texts.value(0);
    QVERIFY(text.contains(QRegularExpression("kreuzform \\d+\\.\\d+")));
    QVERIFY(text.contains("Lizenz: "));
    QVERIFY(text.contains(QString("Qt ") + qVersion()));
  }

  // The help names the rule file the converter reads: for an installed program that is the
  // user's own copy, not a file beside the program.
  void TheHelpNamesTheRuleFileInUse() {
    QAction* help = MenuItem(Form(), "&Hilfe", "&Kurzanleitung");
    QVERIFY(help);
    QString shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog && dialog->isVisible()) {
        if (auto* text = dialog->findChild<QTextBrowser*>()) {
          shown = text->toPlainText();
        }
        dialog->reject();
      }
    });
    closer.start(20);
    help->trigger();
    QVERIFY2(shown.contains(QDir(F.Dir()).filePath("kreuzform.ini")), qPrintable(shown));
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
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Return);
    QVERIFY(Form().Running());
    auto* stop = Form().findChild<QPushButton*>("B_Stop");
    QVERIFY(stop);
    QTRY_VERIFY(stop->isVisible());
    QTest::qWait(500);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(Form().ConverterTab().E_Form->isReadOnly());
    QVERIFY(!Form().PuzzleEditor().A_PuzzleSolve->isEnabled());
    const int rowsWhileRunning = Form().ConverterTab().StringGrid1->RowCount();
    QVERIFY(rowsWhileRunning > 2); // the steps show while it runs
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(F.WaitForRun());
    QVERIFY2(Form().StatusText().startsWith("Umformung abgebrochen: ") &&
                 Form().StatusText().contains(" Schritte"),
             qPrintable(Form().StatusText()));
    QVERIFY(boxes.Texts.isEmpty());
    QVERIFY(!stop->isVisible());
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
    QVERIFY(Form().PuzzleEditor().A_PuzzleSolve->isEnabled());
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
