#pragma once
// The solution model: the rows of the last solve, one per solution, and the figures of the
// running or last solve, which the tab "Lösung" and the statistics of the tab "Rätsel" show.
#include "puzzle/U_Solver.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// What the tab shows of a solve beside its rows: the figures of the rewriting's latest step, and
// once the solve has answered, the number of its solutions and what the answer says besides.
struct TSolveFigures {
  long long Steps = 0;
  long long TermLength = 0;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
  // The digits beside "Anzahl Lösungen:"; empty while there is no answer.
  std::string SolutionCount;
  // The reduced solution term of the answer; empty while there is none.
  std::string SolutionTerm;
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

// The figures as the window writes them, in German number format; Solutions is empty while there
// is no answer.
struct TShownFigures {
  QString Steps;
  QString TermLength;
  QString MaxDepth;
  QString CountAtMaxDepth;
  QString Solutions;
};
TShownFigures ShownFigures(const TSolveFigures& Figures);
