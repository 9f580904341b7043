// Solving through the real window: the statistics of the run, the solution term and table, the
// trivial results, errors shown in the error box, stopping with Escape, and the "Term" button.
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTest>

namespace {

// Start passes this list as the rule set: a rule named C1 whose left side [[a]] is replaced by a.
// Each application shortens the term by two crosses, so rewriting with it must end, unlike the
// growing rules two of the tests start with instead.
const QStringList DoubleCrossRule = {"C1=[[a]]=a"};

} // namespace

// Drives whole solves through the main window and reads the results back from its labels, term
// field and solution table. Each test gets a window freshly started with the double cross rule; a
// test that needs another rule stops the fixture and starts it again. Puzzles are written into the
// grids first and conditions added after, since a condition refers to function and attribute rows
// by number. Tests that expect an error create the message box watcher before the click that
// raises it.
class TPuzzleSolveTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  // Asks the fixture at every use rather than keeping a reference, because some tests stop and
  // restart it halfway.
  TForm1& Form() { return F.Form(); }

  // Rot, Grün and Blau, exactly one of them: the worked example.
  void MakeExample() {
    SetAttributes(Form(), {"Rot", QString::fromUtf8("Grün"), "Blau"});
    // One placeholder gets three attributes here, hence one inner list of three; {{0}, {1}, {2}}
    // would address three placeholders instead.
    AddCondition(Form(), 0, {{0, 1, 2}});
  }

  // Reads the table row by row, left to right. With a single column, as in the worked example,
  // this gives one name per solution.
  QStringList SolutionCells() {
    QStringList cells;
    TStringGrid& grid = *Form().SolutionView().E_Loesung;
    for (int row = 0; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.columnCount(); ++col) {
        cells << grid.Cells(col, row);
      }
    }
    return cells;
  }

  // A missing label gives a text of its own instead of a null access, so a failed check for the
  // expected words prints what was found.
  QString HeaderText() {
    const auto* header = Form().findChild<QLabel*>("L_LoesungKopf");
    return header != nullptr ? header->text() : QString("(kein Kopf)");
  }

  // Order: steps, term length, term depth, number of places at the greatest depth. For
  // [[a]bc][[b]ac][[c]ab] the last three are 21 (three groups of seven characters), 2 (a cross
  // within a cross) and 3 (one such inner cross per group).
  QStringList Statistics() {
    return {Form().PuzzleEditor().L_Steps->text(), Form().PuzzleEditor().L_TermLength->text(),
            Form().PuzzleEditor().L_TermDepth->text(),
            Form().PuzzleEditor().L_CountMaxDepth->text()};
  }

private slots:
  void init() {
    F.Start(DoubleCrossRule);
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
  }
  // Qt Test calls this after a failed check too, so a failing test does not leave its window to
  // the next one.
  void cleanup() { F.Stop(); }

  void TheWorkedExampleIsSolved() {
    MakeExample();
    F.Solve();
    QCOMPARE(Statistics(), (QStringList{"3", "21", "2", "3"}));
    QCOMPARE(Form().PuzzleEditor().E_Loesungsterm->text(), QString("[[a]bc][[b]ac][[c]ab]"));
    QCOMPARE(Form().SolutionView().E_Loesung->RowCount(), 3);
    QCOMPARE(SolutionCells(), (QStringList{"Rot", QString::fromUtf8("Grün"), "Blau"}));
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString("3"));
    // The rewriting finished: nothing was counted without it.
    QVERIFY(!HeaderText().contains(QString::fromUtf8("Rest ohne Umformung")));
    const QFontMetrics metrics(Form().SolutionView().E_Loesung->font());
    int widest = 0;
    for (const QString& name : SolutionCells()) {
      widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    // The column is as wide as its widest name plus 4 pixels, measured in the table's own font.
    QCOMPARE(Form().SolutionView().E_Loesung->columnWidth(0), widest + 4);
    // Solving fills the solution tab without switching to it.
    QCOMPARE(Form().PageControl1->currentWidget(), &Form().PuzzleEditor());
  }

  // A rule that keeps wrapping its match never ends the rewriting, but it is "gültig": the
  // solver's budget runs out, the rest is counted without it, and the header says so.
  void ARestCountedWithoutRewritingIsNamedBesideTheStatistics() {
    // init has already started a window with the double cross rule; it has to go before one with
    // the growing rule starts, and the new window needs its tab selected again.
    F.Stop();
    F.Start({"R=[a]=[[[a]]]"});
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    MakeExample();
    F.Solve();
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString("3"));
    QCOMPARE(SolutionCells(), (QStringList{"Rot", QString::fromUtf8("Grün"), "Blau"}));
    // The label may group digits with dots, which a plain toInt would reject. A text that cannot
    // be read gives 0 and fails the comparison.
    QVERIFY(QLocale(QLocale::German).toInt(Form().PuzzleEditor().L_Steps->text()) > 1);
    QVERIFY2(HeaderText().contains(QString::fromUtf8("Rest ohne Umformung gezählt")),
             qPrintable(HeaderText()));
  }

  void ASecondSolveLeavesNothingOfTheFirst() {
    MakeExample();
    // A result made by hand, larger in both directions than the real one: its longest row names
    // two attributes, giving two columns, and its count of 7 exceeds the six rows listed, for
    // which seven table rows are expected. The solves after it must shrink the table to one column
    // and three rows.
    TSolveResult wide;
    wide.Kind = TSolutionKind::Some;
    wide.Count = 7;
    wide.Rows = {{0, 1}, {0}, {1}, {0}, {1}, {2}};
    Form().FillSolutionGrid(wide);
    QCOMPARE(Form().SolutionView().E_Loesung->columnCount(), 2);
    QCOMPARE(Form().SolutionView().E_Loesung->RowCount(), 7);
    F.Solve();
    const QStringList first = SolutionCells();
    F.Solve();
    QCOMPARE(SolutionCells(), first);
    QCOMPARE(Form().SolutionView().E_Loesung->columnCount(), 1);
    QCOMPARE(Form().SolutionView().E_Loesung->RowCount(), 3);
  }

  void TheSolutionTableIsNumberedAndCopies_data() {
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("copied");
    // Names in a row are separated by tabs and each row ends with a line break. A short row gets
    // no tabs for its empty cells: {1} becomes just "Grün".
    const QString every = QString::fromUtf8("Rot\tBlau\nGrün\nRot\tGrün\tBlau\n");
    QTest::newRow("nothing selected") << QList<int>{} << false << every;
    QTest::newRow("two rows") << QList<int>{0, 2} << false
                              << QString::fromUtf8("Rot\tBlau\nRot\tGrün\tBlau\n");
    // One row is selected, yet everything is expected: the menu entry ignores the selection.
    QTest::newRow("all of it") << QList<int>{1} << true << every;
  }

  // Strg+C copies the selected rows, or all; the menu's "Alle Lösungen kopieren" all of them.
  void TheSolutionTableIsNumberedAndCopies() {
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, all);
    QFETCH(QString, copied);
    SetAttributes(Form(), {"Rot", QString::fromUtf8("Grün"), "Blau"});
    // No solve runs here, so the view is handed the attributes directly; the rows below are
    // indexes into them, {0, 2} meaning Rot and Blau.
    Form().SolutionView().SetAttributes(Form().Puzzle().Attributes);
    TSolveResult result;
    result.Kind = TSolutionKind::Some;
    result.Count = 3;
    result.Rows = {{0, 2}, {1}, {0, 1, 2}};
    Form().FillSolutionGrid(result);
    TStringGrid& grid = *Form().SolutionView().E_Loesung;
    Form().PageControl1->setCurrentWidget(&Form().SolutionView());
    QVERIFY(grid.verticalHeader()->isVisible());
    // Rows are numbered from one, so the header of row index 2 reads 3.
    QCOMPARE(grid.model()->headerData(2, Qt::Vertical).toString(), QString("3"));
    grid.clearSelection();
    for (int row : selectedRows) {
      grid.selectionModel()->select(grid.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A known old text shows up a copy that does nothing; otherwise the text of an earlier case
    // could pass for the result.
    QGuiApplication::clipboard()->setText("alt");
    if (all) {
      QAction* copyAll = nullptr;
      for (QAction* action : grid.actions()) {
        if (action->text() == QString::fromUtf8("&Alle Lösungen kopieren")) {
          copyAll = action;
        }
      }
      QVERIFY(copyAll);
      // With this policy Qt builds the context menu from the widget's own actions, so the action
      // found above is the one a right click offers.
      QCOMPARE(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
      copyAll->trigger();
    } else {
      grid.setFocus();
      QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  void TrivialResultsCountNoneOrAllCombinations_data() {
    QTest::addColumn<bool>("withCondition");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("count");
    // Without conditions every combination of the three attributes counts: 2 * 2 * 2 = 8.
    QTest::newRow("true") << false << "[]"
                          << "Wahr"
                          << "8";
    QTest::newRow("false") << true << ""
                           << "Falsch"
                           << "0";
  }

  void TrivialResultsCountNoneOrAllCombinations() {
    QFETCH(bool, withCondition);
    QFETCH(QString, term);
    QFETCH(QString, cell);
    QFETCH(QString, count);
    SetAttributes(Form(), {"Rot", QString::fromUtf8("Grün"), "Blau"});
    if (withCondition) {
      AddCondition(Form(), 0); // exactly one of nothing: never
    }
    F.Solve();
    QCOMPARE(Form().PuzzleEditor().E_Loesungsterm->text(), term);
    QCOMPARE(SolutionCells(), QStringList{cell});
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), count);
  }

  // The term and the figures of the solve before stay as they were.
  void AnUnboundPlaceholderEndsTheSolveBeforeAnythingIsShown() {
    SetAttributes(Form(), {"Rot"});
    SetFunctions(Form(), {{"[x]", ""}});
    F.Solve();
    const QString stepsBefore = Form().PuzzleEditor().L_Steps->text();
    // Were the figure already 0, a solve that wrongly reset it could not be told from one that
    // left it alone.
    QVERIFY(stepsBefore != QString("0"));
    AddCondition(Form(), 0);
    Form().PuzzleEditor().E_Loesungsterm->setText("alt");
    TMessageBoxWatcher boxes;
    // The checks follow the click without waiting for a run, so the error has to be reported
    // within the click itself.
    QTest::mouseClick(Form().PuzzleEditor().ToolButton7, Qt::LeftButton);
    QCOMPARE(boxes.Texts.size(), 1);
    QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    QCOMPARE(Form().PuzzleEditor().E_Loesungsterm->text(), QString("alt"));
    QCOMPARE(Form().PuzzleEditor().L_Steps->text(), stepsBefore);
  }

  void EscapeStopsALongSolve() {
    F.Stop();
    // Wraps its match for ever; not "gültig", so no budget of the solver's ends the run.
    F.Start({"R=[a]=[[[a]]][]"});
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    SetAttributes(Form(), {"Rot"});
    SetFunctions(Form(), {{"[x]", ""}});
    AddCondition(Form(), 0, {{0}});
    Form().PuzzleEditor().E_Loesungsterm->setText("alt");
    TMessageBoxWatcher boxes;
    // Armed before the click so that the key arrives while the run is under way. It goes to the
    // condition list, not to a stop button.
    QTimer::singleShot(300, Form().PuzzleEditor().E_Conditions, [&] {
      QTest::keyClick(Form().PuzzleEditor().E_Conditions, Qt::Key_Escape);
    });
    QTest::mouseClick(Form().PuzzleEditor().ToolButton7, Qt::LeftButton);
    QVERIFY(F.WaitForRun());
    // The one box says why the run had no budget of the solver's.
    QCOMPARE(boxes.Texts.size(), 1);
    QVERIFY2(boxes.Texts.front().startsWith(QString::fromUtf8("Die Regel R ist nicht gültig")),
             qPrintable(boxes.Texts.join("|")));
    QCOMPARE(Form().StatusText(), QString("Umformung abgebrochen"));
    // A stopped run still shows the steps it got through, while the term field keeps its old text.
    QVERIFY(QLocale(QLocale::German).toInt(Form().PuzzleEditor().L_Steps->text()) > 1);
    QCOMPARE(Form().PuzzleEditor().E_Loesungsterm->text(), QString("alt"));
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
    Form().PuzzleEditor().L_Steps->setText("0");
    F.Stop();
    F.Start(DoubleCrossRule);
    MakeExample();
    F.Solve(); // the next solve runs to its end
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString("3"));
  }

  void TermPutsThePuzzleTermIntoTheConverter() {
    MakeExample();
    QTest::mouseClick(Form().PuzzleEditor().ToolButton8, Qt::LeftButton);
    QCOMPARE(Form().PageControl1->currentWidget(), &Form().ConverterTab());
    // The term arrives as built, before any rewriting: the outer double crosses that solving
    // removes are still there.
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("[[[[a]bc][a[b]c][ab[c]]]]"));
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(1, 0), QString("[[[[a]bc][a[b]c][ab[c]]]]"));
  }

  void TermWithAnUnboundPlaceholderLeavesTheInput() {
    SetFunctions(Form(), {{"[x]", ""}});
    AddCondition(Form(), 0);
    Form().ConverterTab().E_Form->setText("[a]");
    TMessageBoxWatcher boxes;
    QTest::mouseClick(Form().PuzzleEditor().ToolButton8, Qt::LeftButton);
    QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    // The tab changes even though building the term failed; only the input text is kept.
    QCOMPARE(Form().PageControl1->currentWidget(), &Form().ConverterTab());
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("[a]"));
  }
};

KF_UI_TEST(TPuzzleSolveTest);

#include "PuzzleSolveTest.moc"
