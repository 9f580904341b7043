/*
 * Serves the puzzle's condition vector to Qt views, handing out and accepting the check mark
 * alone; other roles come back empty. Append, Remove and Clear alter the vector between Qt's begin
 * and end calls, so that attached views keep step. Changed and Reload only announce edits already
 * made directly in the vector.
 */
#include "ui/U_PuzzleModels.h"

int TConditionModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FConditions.size());
}

QVariant TConditionModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Role != Qt::CheckStateRole) {
    return {};
  }
  return FConditions[static_cast<std::size_t>(Index.row())].Checked ? Qt::Checked : Qt::Unchecked;
}

bool TConditionModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (!Index.isValid() || Role != Qt::CheckStateRole) {
    return false;
  }
  // A partially checked value counts as unchecked.
  const bool checked = Value.value<Qt::CheckState>() == Qt::Checked;
  bool& stored = FConditions[static_cast<std::size_t>(Index.row())].Checked;
  if (stored != checked) {
    stored = checked;
    emit dataChanged(Index, Index, {Qt::CheckStateRole});
  }
  return true;
}

Qt::ItemFlags TConditionModel::flags(const QModelIndex& Index) const {
  return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                         : Qt::NoItemFlags;
}

void TConditionModel::Append(const TCondition& Condition) {
  // Taken before the insertion, the count is the new row's number: with three conditions, row 3.
  const int row = rowCount();
  beginInsertRows({}, row, row);
  FConditions.push_back({Condition, true});
  endInsertRows();
}

// Row must be an existing row; it is used unchecked as an offset into the vector.
void TConditionModel::Remove(int Row) {
  beginRemoveRows({}, Row, Row);
  FConditions.erase(FConditions.begin() + Row);
  endRemoveRows();
}

void TConditionModel::Clear() {
  beginResetModel();
  FConditions.clear();
  endResetModel();
}

void TConditionModel::Changed(int Row) {
  // Naming no roles tells views that anything about the row may have changed, not just its check
  // mark.
  emit dataChanged(index(Row), index(Row));
}

void TConditionModel::Reload() {
  beginResetModel();
  endResetModel();
}
