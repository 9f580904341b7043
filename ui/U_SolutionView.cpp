/*
 * Runs a solve on the worker shared with the converter and shows its progress and its answer.
 * Solve builds the term, starts the job and sets FRunning; the worker's StepsArrived and Finished
 * signals are heeded only while that flag is set. The job leaves its answer in FResult, which
 * SolveFinished reads after the run and copies into the model. The model's figures are the shared
 * state: the methods change them first and then call ShowFigures, which writes the header line and
 * emits them for other displays.
 */
#include "ui/U_SolutionView.h"

#include "puzzle/U_PuzzleTerm.h"
#include "ui/U_Application.h"
#include "ui/U_Clipbrd.h"
#include "ui/U_GridEditor.h"
#include "ui/U_Latin1.h"
#include "ui/U_LocaleNumber.h"

#include <QAction>
#include <QHeaderView>
#include <QScopeGuard>

#include <algorithm>
#include <exception>
#include <utility>

// The line above the grid tells what the tab shows: the count of solutions and the figures of the
// run.
TSolutionView::TSolutionView(TTransformRun& Run, QWidget* Parent) : QWidget(Parent), FRun(Run) {
  // Creates E_Loesung and L_LoesungKopf, so it must precede every use of them.
  setupUi(this);
  E_Loesung->SetDataModel(&FModel);
  // Names drawn 2 pixels in, as in the puzzle grids, so a column of its widest name plus 4 shows
  // every name whole; the style's own margins would cut them.
  E_Loesung->setItemDelegate(new TGridTextDelegate(E_Loesung));
  E_Loesung->SetTipsForCutTexts(true);
  // TStringGrid hides its headers; this one is brought back because it carries the solution
  // numbers.
  E_Loesung->verticalHeader()->show();
  E_Loesung->setAccessibleName(QStringLiteral("Lösungen"));
  L_LoesungKopf->setAccessibleName(QStringLiteral("Ergebnis des Lösens"));
  SetUpCopying();
  connect(&FRun, &TTransformRun::StepsArrived, this,
          [this](const std::vector<TTransformStep>& Steps, int Count) {
            // The converter's runs arrive over the same signal; without this test their steps
            // would be added to the solve's figures.
            if (FRunning) {
              ShowSteps(Steps, Count);
            }
          });
  connect(&FRun, &TTransformRun::Finished, this, [this](const TTransformOutcome& Outcome) {
    if (FRunning) {
      SolveFinished(Outcome);
    }
  });
  ShowFigures();
}

// Ctrl+C copies what is selected, or the whole table; the context menu offers both.
void TSolutionView::SetUpCopying() {
  TStringGrid& grid = *E_Loesung;
  auto* copy = new QAction(QStringLiteral("&Kopieren"), &grid);
  copy->setShortcut(QKeySequence::Copy);
  // Limits the key to the grid, so that Ctrl+C in another field keeps its own meaning.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this,
          [this] { ShowErrors([this] { CopySolutions(false); }); });
  auto* copyAll = new QAction(QStringLiteral("&Alle Lösungen kopieren"), &grid);
  connect(copyAll, &QAction::triggered, this,
          [this] { ShowErrors([this] { CopySolutions(true); }); });
  auto* selectAll = new QAction(QStringLiteral("Alles aus&wählen"), &grid);
  selectAll->setShortcut(QKeySequence::SelectAll);
  selectAll->setShortcutContext(Qt::WidgetShortcut);
  connect(selectAll, &QAction::triggered, &grid, &QAbstractItemView::selectAll);
  grid.addActions({copy, copyAll, selectAll});
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Marks the wanted cells in a table shaped like the rows, then writes the marked ones in row
// order, whatever order they were selected in. With rows A, B and C, D, selecting D and A gives
// "A", newline, "D", newline.
std::string TSolutionView::SolutionText(bool All) const {
  const TSolutionRows& rows = FModel.Rows();
  std::vector<std::vector<bool>> taken(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    taken[row].assign(rows[row].size(), All);
  }
  const QModelIndexList selected =
      All ? QModelIndexList() : E_Loesung->selectionModel()->selectedIndexes();
  bool any = All;
  for (const QModelIndex& cell : selected) {
    const auto row = static_cast<std::size_t>(cell.row());
    const auto col = static_cast<std::size_t>(cell.column());
    // The grid also has cells without a name: the placeholder row and the ends of short rows. They
    // do not count as a selection, so selecting only such cells copies the whole table.
    if (row < rows.size() && col < rows[row].size()) {
      taken[row][col] = true;
      any = true;
    }
  }
  std::string text;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::string line;
    bool first = true;
    for (std::size_t col = 0; col < rows[row].size(); ++col) {
      if (!any || taken[row][col]) {
        line += (first ? "" : "\t") + rows[row][col];
        first = false;
      }
    }
    // Still set when the row gave no cell; such a row leaves no blank line.
    if (!first) {
      text += line + "\n";
    }
  }
  return text;
}

void TSolutionView::CopySolutions(bool All) {
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  // Closes the clipboard also when building or putting the text throws.
  const auto close = qScopeGuard([&clipboard] { clipboard.Close(); });
  clipboard.Clear();
  clipboard.PutText(SolutionText(All));
}

void TSolutionView::Solve(const TPuzzle& Puzzle) {
  // Built once here, where a malformed puzzle is refused before anything starts, and handed to
  // the worker as it is.
  TPuzzleTerm puzzleTerm;
  // On a malformed puzzle the old answer is taken off the screen, and the exception goes on to the
  // caller, who has to report it. FRunning is still false then.
  try {
    puzzleTerm = MakePuzzleTerm(Puzzle);
  } catch (const std::exception&) {
    ShowRefusal();
    throw;
  }
  TSolveFigures& figures = FModel.Figures();
  // ShowSteps adds to this count, so it must start at zero. The term length is that of the term
  // before any rewriting, and has to be read before the term is moved into the job below.
  figures.Steps = 0;
  figures.TermLength = static_cast<long long>(puzzleTerm.Term.size());
  // SetAttributes may replace these names during the run; the table uses those in place at its
  // end.
  FAttributes = Puzzle.Attributes;
  // Each run gets a result of its own. The job holds a second pointer to it, so the object
  // outlives this view if the job does.
  FResult = std::make_shared<TSolveResult>();
  // The job captures copies of the puzzle and the term, so edits made in the window during the run
  // do not reach it.
  FRun.Start(
      [Puzzle, puzzleTerm = std::move(puzzleTerm),
       result = FResult](const TTransformOptions& Options, const TTransformStepEvent& OnStep) {
        TSolveEvents events;
        events.OnStep = OnStep;
        *result = SolvePuzzle(Puzzle, puzzleTerm, events, Options);
        return result->SolutionTerm;
      },
      TTransformRun::TBatching::LastStep);
  // Set only after Start has returned, so an exception from it does not leave the view marked as
  // running.
  FRunning = true;
  emit StatusMessage(QStringLiteral("Lösen läuft ... (Esc bricht ab)"));
  emit RunningChanged(true);
  ShowFigures();
}

// Leaves Steps alone, which ShowSteps counts; the label is not needed for the figures.
void TSolutionView::OnTransformStep(const std::string&, const std::string& Term, int MaxDepth,
                                    int CountAtMaxDepth) {
  TSolveFigures& figures = FModel.Figures();
  figures.TermLength = static_cast<long long>(Term.size());
  figures.MaxDepth = MaxDepth;
  figures.CountAtMaxDepth = CountAtMaxDepth;
  ShowFigures();
}

void TSolutionView::ShowSteps(const std::vector<TTransformStep>& Steps, int Count) {
  // Count is added rather than the size of Steps, so the total does not depend on how many steps a
  // batch carries. Steps must hold at least one, because the last is read next.
  FModel.Figures().Steps += Count;
  const TTransformStep& last = Steps.back();
  OnTransformStep(last.Label, last.Term, last.MaxDepth, last.CountAtMaxDepth);
}

void TSolutionView::SolveFinished(const TTransformOutcome& Outcome) {
  // Cleared before anything is emitted or shown, so that listeners and the header already find the
  // solve ended.
  FRunning = false;
  emit RunningChanged(false);
  // A stop brings no answer: rows, count and solution term stay as they were, and only the header
  // is rewritten.
  if (Outcome.Stopped) {
    emit StatusMessage(QStringLiteral("Umformung abgebrochen"));
    ShowFigures();
    return;
  }
  if (!Outcome.Error.empty()) {
    emit StatusMessage(QString());
    // Empties the table before the error message appears.
    ShowRefusal();
    TApplication::ShowError(QString::fromUtf8(Outcome.Error));
    return;
  }
  // Stored before the grid is filled, because filling ends in ShowFigures, whose listeners should
  // receive the term along with the count.
  FModel.Figures().SolutionTerm = FResult->SolutionTerm;
  emit SolutionTermChanged(FromLatin1(FResult->SolutionTerm));
  FillSolutionGrid(*FResult);
  emit StatusMessage(QStringLiteral("Lösen beendet"));
}

// The names are the attributes' names as the solve ends.
void TSolutionView::FillSolutionGrid(const TSolveResult& Result) {
  TSolveFigures& figures = FModel.Figures();
  // The count, the completion mark and the warnings go in first; ShowSolutionRows then writes the
  // header from them.
  figures.SolutionCount = SolutionCountText(Result);
  figures.Completed = Result.Completed;
  figures.Warnings = Result.Warnings;
  ShowSolutionRows(SolutionTable(Result, FAttributes));
}

// No table of an earlier puzzle may pass for the answer to a refused one.
void TSolutionView::ShowRefusal() {
  ForgetAnswer();
  ShowSolutionRows({});
}

// The solution term is not touched here; ResetSolutionDisplay clears it and tells the listeners.
void TSolutionView::ForgetAnswer() {
  TSolveFigures& figures = FModel.Figures();
  figures.SolutionCount.clear();
  figures.Completed = false;
  figures.Warnings.clear();
}

// Nothing of an earlier table stays; every column is as wide as its widest name plus 4.
void TSolutionView::ShowSolutionRows(TSolutionRows Rows) {
  FModel.SetRows(std::move(Rows));
  TStringGrid& grid = *E_Loesung;
  const QFontMetrics metrics(grid.font());
  // WidenColumn never narrows, so widths left from the previous table must go to 0 first. Names 30
  // and 52 pixels wide then give 56, and a column without text gives 4.
  for (int col = 0; col < grid.columnCount(); ++col) {
    grid.setColumnWidth(col, 0);
  }
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.columnCount(); ++col) {
      grid.WidenColumn(col, metrics.horizontalAdvance(grid.Cells(col, row)) + 4);
    }
  }
  grid.scrollToTop();
  ShowFigures();
}

void TSolutionView::ResetSolutionDisplay() {
  ForgetAnswer();
  FModel.Figures().SolutionTerm.clear();
  emit SolutionTermChanged(QString());
  if (!FModel.Rows().empty()) {
    ShowSolutionRows({});
  }
  // Needed when the table was already empty and ShowSolutionRows, which would have written the
  // header, was skipped.
  ShowFigures();
}

void TSolutionView::ResetStatistics() {
  TSolveFigures& figures = FModel.Figures();
  // Zeroed before ResetSolutionDisplay, which shows and emits the figures.
  figures.Steps = 0;
  figures.TermLength = 0;
  figures.MaxDepth = 0;
  figures.CountAtMaxDepth = 0;
  ResetSolutionDisplay();
}

void TSolutionView::ShowFigures() {
  const TSolveFigures& figures = FModel.Figures();
  const TShownFigures shown = ShownFigures(figures);
  const QString statistics =
      QStringLiteral("Schritte: %1   Termlänge: %2   Max.Termtiefe: %3   Anzahl Terme mit max. "
                     "Termtiefe: %4")
          .arg(shown.Steps, shown.TermLength, shown.MaxDepth, shown.CountAtMaxDepth);
  const QString completion =
      figures.Completed ? QStringLiteral("   ") + QString::fromUtf8(CompletionText()) : QString();
  QString state;
  // A running solve takes precedence over the count of an earlier one.
  if (FRunning) {
    state = QStringLiteral("Lösen läuft ...");
  } else if (shown.Solutions.isEmpty()) {
    state = QStringLiteral("Noch keine Lösung: „Lösen...“ auf der Seite „Rätsel“ löst das Rätsel.");
  } else {
    state = QStringLiteral("Anzahl Lösungen: %1").arg(shown.Solutions);
  }
  // Warnings about the conditions stand beside the result they belong to.
  QString warnings;
  for (const std::string& warning : figures.Warnings) {
    warnings += QStringLiteral("\nWarnung: ") + QString::fromUtf8(warning);
  }
  L_LoesungKopf->setText(state + QStringLiteral("\n") + statistics + completion + warnings);
  emit FiguresChanged(figures);
}
