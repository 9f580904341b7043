/*
 * Holds the converter's rows and presents them to Qt's views as a table of two columns, label and
 * term. Changes go through methods that alter the row list and send the matching model signal, so
 * attached views stay in step. The list starts with one row and never gets shorter than that,
 * which lets the input row be replaced without a check. Terms are stored as given and turned into
 * their display form only when a view asks for them.
 */
#include "ui/U_ConverterModel.h"

#include "config/U_Utils.h"
#include "ui/U_Latin1.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <iterator>
#include <utility>

std::string DisplayForm(const std::string& Term, const TTermDrawInfo& Info) {
  // Braces build strings from the listed characters; with "(" and ")" as crosses, "a()" becomes
  // "a(  )".
  const std::string display = ReplaceText(Term, std::string{Info.StartCross, Info.EndCross},
                                          std::string{Info.StartCross, ' ', ' ', Info.EndCross});
  return display.empty() ? " " : display;
}

namespace {

// The style's own warning and confirmation icons, so that the marks look as in any dialog.
QIcon MarkIcon(TRowMark Mark) {
  return QApplication::style()->standardIcon(
      Mark == TRowMark::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton);
}

} // namespace

int TConverterModel::rowCount(const QModelIndex& Parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TConverterModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : 2;
}

QVariant TConverterModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) {
    return {};
  }
  const TConverterRow& row = Row(Index.row());
  // Unmarked rows must not reach MarkIcon, which gives everything but Warning the apply icon.
  if (Index.column() == LabelColumn && Role == Qt::DecorationRole && row.Mark != TRowMark::None) {
    return MarkIcon(row.Mark);
  }
  if (Index.column() == LabelColumn && Role == Qt::ToolTipRole && !row.Note.empty()) {
    return QString::fromStdString(row.Note);
  }
  if (Role != Qt::DisplayRole) {
    return {};
  }
  if (Index.column() == LabelColumn) {
    return FromLatin1(row.Label);
  }
  // Without the label check an untouched input row would show the single space DisplayForm makes
  // of an empty term.
  return row.Label.empty() ? QString() : FromLatin1(DisplayForm(row.Term, row.Info));
}

void TConverterModel::Reset(const TConverterRow& Input) {
  beginResetModel();
  FRows.assign(1, Input);
  endResetModel();
}

void TConverterModel::SetInputRow(const TConverterRow& Input) {
  FRows.front() = Input;
  emit dataChanged(index(0, 0), index(0, 1));
}

void TConverterModel::Append(std::vector<TConverterRow> Rows) {
  // An empty range would give beginInsertRows a last row before its first, which Qt forbids.
  if (Rows.empty()) {
    return;
  }
  const int first = rowCount();
  // The last row is inclusive: three steps after the input row are announced as rows 1 to 3.
  beginInsertRows({}, first, first + static_cast<int>(Rows.size()) - 1);
  FRows.insert(FRows.end(), std::make_move_iterator(Rows.begin()),
               std::make_move_iterator(Rows.end()));
  endInsertRows();
}

// Row() throws on an index out of range, before anything is changed or signalled.
void TConverterModel::SetMark(int Index, TRowMark Mark, const std::string& Note) {
  TConverterRow& row = Row(Index);
  row.Mark = Mark;
  row.Note = Note;
  emit dataChanged(index(Index, LabelColumn), index(Index, LabelColumn));
}
