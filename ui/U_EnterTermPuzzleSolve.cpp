// The puzzle term for the converter ("Term") and solving: the statistics of the running
// transformation, the solution term and the table of solutions.
#include "U_EnterTerm.h"
#include "U_Latin1.h"
#include "U_PuzzleTerm.h"
#include "U_RunningTransform.h"

#include <QCoreApplication>

#include <exception>

void TForm1::ToolButton8Click() {
  PageControl1->setCurrentWidget(TabSheet1);
  E_Form->setText(FromLatin1(BuildPuzzleTerm(PuzzleSnapshot())));
}

void TForm1::OnTransformStep(const std::string&, const std::string& Term, int MaxDepth,
                             int CountAtMaxDepth) {
  L_Steps->setNum(L_Steps->text().toInt() + 1);
  L_TermLength->setText(QString::number(Term.size()));
  L_TermDepth->setNum(MaxDepth);
  L_CountMaxDepth->setNum(CountAtMaxDepth);
  QCoreApplication::processEvents();
}

void TForm1::A_PuzzleSolveExecute() {
  TSolveEvents events;
  events.OnStart = [this](const std::string& PuzzleTerm) {
    L_Steps->setNum(0);
    L_TermLength->setText(QString::number(PuzzleTerm.size()));
  };
  events.OnStep = [this](const std::string& Label, const std::string& Term, int MaxDepth,
                         int CountAtMaxDepth) {
    OnTransformStep(Label, Term, MaxDepth, CountAtMaxDepth);
  };
  TTransformOptions options;
  options.StopRequested = [this] { return ServiceWindowDuringTransform(); };
  TSolveResult result;
  {
    const TRunningTransform running(*this);
    try {
      result = SolvePuzzle(PuzzleSnapshot(), events, options);
    } catch (const std::exception&) {
      // Closing the window stops a running solve; nobody is left to tell.
      if (!isVisible()) {
        return;
      }
      // No table of an earlier puzzle may pass for the answer to this one.
      ShowSolutionRows({});
      L_Loesungen->setText(QString());
      throw;
    }
  }
  E_Loesungsterm->setText(FromLatin1(result.SolutionTerm));
  FillSolutionGrid(result);
}

// The names are read now, so that names edited during a long run are the ones shown.
void TForm1::FillSolutionGrid(const TSolveResult& Result) {
  ShowSolutionRows(SolutionTable(Result, PuzzleSnapshot().Attributes));
  L_Loesungen->setText(QString::fromStdString(SolutionCountText(Result)));
  if (!Result.Warnings.empty()) {
    QStringList warnings;
    for (const std::string& warning : Result.Warnings) {
      warnings << QString::fromStdString(warning);
    }
    ShowMessage(warnings.join('\n'));
  }
}

// Nothing of an earlier table stays; every column is as wide as its widest name plus 4.
void TForm1::ShowSolutionRows(const TSolutionRows& Rows) {
  E_Loesung->clear();
  E_Loesung->setRowCount(std::max<int>(1, static_cast<int>(Rows.size())));
  std::size_t columns = 1;
  for (const TSolutionRow& row : Rows) {
    columns = std::max(columns, row.size());
  }
  E_Loesung->setColumnCount(static_cast<int>(columns));
  for (int col = 0; col < E_Loesung->columnCount(); ++col) {
    E_Loesung->setColumnWidth(col, 0);
  }
  const QFontMetrics metrics(E_Loesung->font());
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    for (std::size_t c = 0; c < Rows[r].size(); ++c) {
      const QString name = FromLatin1(Rows[r][c]);
      E_Loesung->SetCells(static_cast<int>(c), static_cast<int>(r), name);
      E_Loesung->WidenColumn(static_cast<int>(c), metrics.horizontalAdvance(name) + 4);
    }
  }
}
