/*
 * Presents solution rows of differing lengths as a rectangular table, filling gaps with empty
 * text. SetRows replaces the rows and measures the column count once, inside a model reset, so
 * that views never see new rows with an old width. ShownFigures turns the numbers of a solve into
 * display text.
 */
#include "ui/U_SolutionModel.h"

#include "ui/U_Latin1.h"
#include "ui/U_LocaleNumber.h"

#include <algorithm>
#include <utility>

int TSolutionModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : std::max(1, static_cast<int>(FRows.size()));
}

int TSolutionModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FColumns);
}

QVariant TSolutionModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Role != Qt::DisplayRole) {
    return {};
  }
  const auto row = static_cast<std::size_t>(Index.row());
  const auto col = static_cast<std::size_t>(Index.column());
  // Catches the placeholder row of an empty table as well as cells past the end of a short row.
  if (row >= FRows.size() || col >= FRows[row].size()) {
    return QString();
  }
  return FromLatin1(FRows[row][col]);
}

QVariant TSolutionModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Vertical || Role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  }
  return Section < static_cast<int>(FRows.size()) ? GermanWholeNumber(Section + 1) : QString();
}

void TSolutionModel::SetRows(TSolutionRows Rows) {
  beginResetModel();
  FRows = std::move(Rows);
  // Starting at 1 keeps one column when there are no rows; rows of 2, 4 and 3 names give 4.
  FColumns = 1;
  for (const TSolutionRow& row : FRows) {
    FColumns = std::max(FColumns, row.size());
  }
  endResetModel();
}

TShownFigures ShownFigures(const TSolveFigures& Figures) {
  return {GermanWholeNumber(Figures.Steps), GermanWholeNumber(Figures.TermLength),
          GermanWholeNumber(Figures.MaxDepth), GermanWholeNumber(Figures.CountAtMaxDepth),
          Figures.SolutionCount.empty() ? QString() : GermanWholeNumber(Figures.SolutionCount)};
}
