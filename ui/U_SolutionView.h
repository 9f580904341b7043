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
#include <vector>

class QLabel;
namespace Ui {
class Form1;
}

// What the tab shows of a solve beside its rows: the figures of the rewriting's latest step, and
// once the solve has answered, the number of its solutions and what the answer says besides.
struct TSolveFigures {
  long long Steps = 0;
  long long TermLength = 0;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
  // The digits beside "Anzahl Lösungen:"; empty while there is no answer.
  std::string SolutionCount;
  // The budget ran out and the rest was counted without rewriting.
  bool Completed = false;
  // What the conditions say but their user can hardly have meant (German, UTF-8).
  std::vector<std::string> Warnings;
};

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

  const TSolveFigures& Figures() const { return FFigures; }
  TSolveFigures& Figures() { return FFigures; }

private:
  TSolutionRows FRows;
  TSolveFigures FFigures;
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
  std::vector<TPuzzleAttribute> FAttributes;
  // Written by the worker before the run finishes, read once it has.
  std::shared_ptr<TSolveResult> FResult;

  void ShowSteps(const std::vector<TTransformStep>& Steps, int Count);
  void SolveFinished(const TTransformOutcome& Outcome);
  void ShowSolutionRows(TSolutionRows Rows);
  // Shows the model's figures in the labels and the header.
  void ShowFigures();
  void ShowRefusal();
  // The answer of the last solve goes; the figures of its rewriting stay.
  void ForgetAnswer();
  void SetUpCopying();
};
