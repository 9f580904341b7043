// The puzzle tabs stand on their own, without the window: the editor with a history of its own,
// the solution view with a worker of its own, and what the one tells the other about a solve.
#include "tests/ui/UiTest.h"
#include "ui/U_PuzzleEditor.h"
#include "ui/U_SolutionView.h"
#include "ui/U_TransformRun.h"

#include <QSignalSpy>
#include <QTest>

class TTabWidgetsTest : public QObject {
  Q_OBJECT

private slots:
  // The pictures of the tool buttons, as the window loads them.
  void initTestCase() { Q_INIT_RESOURCE(ActionlistImages); }

  // The statistics of "Rätsel" write what the solution model holds, the German way; a solve
  // without an answer yet shows no count of solutions.
  void TheEditorShowsTheFiguresItIsTold() {
    TPuzzleHistory history;
    TPuzzleEditor editor(history);
    TSolveFigures figures;
    figures.Steps = 1234567;
    figures.TermLength = 52;
    figures.MaxDepth = 3;
    figures.CountAtMaxDepth = 1000;
    editor.ShowSolveFigures(figures);
    QCOMPARE(editor.L_Steps->text(), QString("1.234.567"));
    QCOMPARE(editor.L_TermLength->text(), QString("52"));
    QCOMPARE(editor.L_TermDepth->text(), QString("3"));
    QCOMPARE(editor.L_CountMaxDepth->text(), QString("1.000"));
    QCOMPARE(editor.L_Loesungen->text(), QString());
    figures.SolutionCount = "4503599627370496";
    editor.ShowSolveFigures(figures);
    QCOMPARE(editor.L_Loesungen->text(), QString("4.503.599.627.370.496"));
  }

  // An edit of the editor is a step of the history it was given, which undo walks back.
  void TheEditorRecordsIntoTheHistoryItIsGiven() {
    TPuzzleHistory history;
    TPuzzleEditor editor(history);
    editor.InitPuzzle();
    QCOMPARE(history.Stack().count(), 0);
    editor.E_FunctionsDblClick();
    QCOMPARE(editor.Puzzle().Conditions.size(), std::size_t{1});
    QCOMPARE(history.Stack().count(), 1);
    history.Undo();
    QVERIFY(editor.Puzzle().Conditions.empty());
    QCOMPARE(editor.E_Conditions->count(), 0);
  }

  // Forgetting a solve tells the figures and the term anew, so no count of an earlier puzzle stays
  // beside "Anzahl Lösungen:".
  void TheSolutionViewTellsWhatItForgets() {
    TTransformRun run;
    TSolutionView view(run);
    QSignalSpy figures(&view, &TSolutionView::FiguresChanged);
    QSignalSpy terms(&view, &TSolutionView::SolutionTermChanged);
    view.Model().Figures().Steps = 7;
    view.Model().Figures().SolutionCount = "2";
    view.ResetStatistics();
    QCOMPARE(figures.count(), 1);
    const auto told = figures.at(0).at(0).value<TSolveFigures>();
    QCOMPARE(told.Steps, 0LL);
    QVERIFY(told.SolutionCount.empty());
    QCOMPARE(terms.count(), 1);
    QCOMPARE(terms.at(0).at(0).toString(), QString());
    QVERIFY(view.L_LoesungKopf->text().startsWith(QString::fromUtf8("Noch keine Lösung")));
  }
};

KF_UI_TEST(TTabWidgetsTest);
#include "TabWidgetsTest.moc"
