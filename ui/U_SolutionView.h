#pragma once
// TSolutionView: solving and the tab "Lösung". It owns the solution model (the rows of the last
// solve, the solution term and the statistics of the running or last solve); its grid E_Loesung
// shows the rows, the line above it the figures. The figures are also told to whoever shows
// them elsewhere, the statistics of the tab "Rätsel".
#include "puzzle/U_Solver.h"
#include "ui/U_SolutionModel.h"
#include "ui/U_TransformRun.h"
#include "ui_U_SolutionView.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class TSolutionView : public QWidget, public Ui::SolutionView {
  Q_OBJECT

public:
  // Run is the window's one worker, shared with the converter.
  explicit TSolutionView(TTransformRun& Run, QWidget* Parent = nullptr);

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
  // The figures changed: a step of the run, its end, or an answer forgotten.
  void FiguresChanged(const TSolveFigures& Figures);
  // The solution term of an answer, or empty once the answer is forgotten.
  void SolutionTermChanged(const QString& Term);

private:
  TTransformRun& FRun;
  TSolutionModel FModel;
  bool FRunning = false;
  std::vector<TPuzzleAttribute> FAttributes;
  // Written by the worker before the run finishes, read once it has.
  std::shared_ptr<TSolveResult> FResult;

  void ShowSteps(const std::vector<TTransformStep>& Steps, int Count);
  void SolveFinished(const TTransformOutcome& Outcome);
  void ShowSolutionRows(TSolutionRows Rows);
  // Shows the model's figures in the header and tells them on.
  void ShowFigures();
  void ShowRefusal();
  // The answer of the last solve goes; the figures of its rewriting stay.
  void ForgetAnswer();
  void SetUpCopying();
};
