#pragma once
// TSolutionView: solving and the tab "Lösung". It owns the solution rows of the last solve (shown
// by the grid E_Loesung through TSolutionModel), the solution term and the statistics of the
// running or last solve.
#include "puzzle/U_Solver.h"
#include "ui/U_TransformRun.h"

#include <QAbstractTableModel>
#include <QObject>

#include <cstddef>
#include <memory>
#include <string>

class QLabel;
namespace Ui {
class Form1;
}

// The solutions, one row each, a cell per true attribute's name. Shows at least one row.
class TSolutionModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  // The rows are numbered at the side: solution 1, 2, ...
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

  const TSolutionRows& Rows() const { return FRows; }
  void SetRows(TSolutionRows Rows);

private:
  TSolutionRows FRows;
  std::size_t FColumns = 1;
};

class TSolutionView : public QObject {
  Q_OBJECT

public:
  TSolutionView(Ui::Form1& Ui, TTransformRun& Run, QObject* Parent = nullptr);

  TSolutionModel& Model() { return FModel; }

  // Starts solving Puzzle on the worker; the statistics follow the run.
  void Solve(const TPuzzle& Puzzle);
  bool Running() const { return FRunning; }
  void OnTransformStep(const std::string& Label, const std::string& Term, int MaxDepth,
                       int CountAtMaxDepth);
  // Shows the rows of Result with the names of the attributes, its exact count and its warnings.
  void FillSolutionGrid(const TSolveResult& Result);
  // Forgets the last solve's result: solution term, count and rows.
  void ResetSolutionDisplay();
  // Forgets the figures of the last run as well, for a puzzle that was never solved.
  void ResetStatistics();
  // The solutions as text, a TAB between the names of a row and a line per row: the selected
  // cells, or every row when nothing is selected or All is set. Copying puts it on the clipboard.
  std::string SolutionText(bool All) const;
  void CopySolutions(bool All);
  // The names to show the solutions with once the solve is done.
  void SetAttributes(const std::vector<TPuzzleAttribute>& Attributes) { FAttributes = Attributes; }

signals:
  void StatusMessage(const QString& Text);
  void RunningChanged(bool Running);

private:
  Ui::Form1& FUi;
  TTransformRun& FRun;
  TSolutionModel FModel;
  QLabel* FHeader;
  bool FRunning = false;
  int FSteps = 0;
  std::vector<TPuzzleAttribute> FAttributes;
  // Written by the worker before the run finishes, read once it has.
  std::shared_ptr<TSolveResult> FResult;
  QString FWarnings;
  // Beside the statistics when the budget ran out and the rest was counted without rewriting.
  QString FCompletion;

  void ShowSteps(const std::vector<TTransformStep>& Steps, int Count);
  void SolveFinished(const TTransformOutcome& Outcome);
  void ShowSolutionRows(TSolutionRows Rows);
  void UpdateHeader();
  void ShowRefusal();
  void SetUpCopying();
};
