/*
 * Keeps the converter's rows in one vector and serves them to the grid as a table of label and
 * term. Append adds steps behind the input row until SetLatest puts a replaceable last row there;
 * from then on Append throws, until Reset or a removal of rows clears FHasLatest. Measuring is put
 * off: data and ChangedRect go through Drawing, which fills a row's mutable fields once, and
 * replacing the row or calling ForgetDrawings makes it due again. Changes to the vector are
 * announced to the views by the begin and end calls or by dataChanged.
 */
#include "ui/U_ConverterModel.h"

#include "config/U_Utils.h"
#include "ui/U_Latin1.h"
#include "ui/U_TermPlaces.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyle>

#include <stdexcept>
#include <utility>

// With "(" and ")" as the cross characters, "a()" becomes "a(  )": 5 characters instead of 3, so
// positions behind an empty cross differ between the term and this form.
std::string DisplayForm(const std::string& Term, const TTermDrawInfo& Info) {
  const std::string display =
      ReplaceText(Term, std::string{Info.Crosses.Start, Info.Crosses.End},
                  std::string{Info.Crosses.Start, ' ', ' ', Info.Crosses.End});
  return display.empty() ? " " : display;
}

// The window's texts are German, so its numbers are grouped as German writes them, whatever the
// system's language.
QString StepCountText(long long Steps) {
  const QString number = QLocale(QLocale::German).toString(Steps);
  return Steps == 1 ? QStringLiteral("%1 Schritt").arg(number)
                    : QStringLiteral("%1 Schritte").arg(number);
}

namespace {

// The style's own warning and confirmation icons, so that the marks look as in any dialog.
QIcon MarkIcon(TRowMark Mark) {
  return QApplication::style()->standardIcon(
      Mark == TRowMark::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton);
}

} // namespace

TConverterModel::TConverterModel(TMeasure Measure, QObject* Parent)
    : QAbstractTableModel(Parent), FMeasure(std::move(Measure)) {}

// A valid parent is a cell, and cells of a table have no children.
int TConverterModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TConverterModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : 2;
}

// The reference points into FRows, so it holds only until rows are added, removed or replaced.
// Measured is set last: if measuring throws, the next call tries again.
const TTermDrawInfo& TConverterModel::Drawing(int Index) const {
  const TStoredRow& stored = Stored(Index);
  if (!stored.Measured) {
    FMeasure(stored.Row, stored.Info);
    // SpanRect reads Info, so this must follow FMeasure.
    stored.ChangedRect = stored.Row.Changed.Length > 0
                             ? SpanRect(stored.Row.Term, stored.Info, stored.Row.Changed)
                             : QRect();
    stored.Measured = true;
  }
  return stored.Info;
}

QRect TConverterModel::ChangedRect(int Index) const {
  // Called for its effect: it fills ChangedRect if the row is not yet measured.
  Drawing(Index);
  return Stored(Index).ChangedRect;
}

QVariant TConverterModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) {
    return {};
  }
  const TConverterRow& row = Row(Index.row());
  if (Index.column() == LabelColumn && Role == Qt::DecorationRole && row.Mark != TRowMark::None) {
    return MarkIcon(row.Mark);
  }
  // The note is UTF-8, unlike the label and the term, which are Latin-1.
  if (Index.column() == LabelColumn && Role == Qt::ToolTipRole && !row.Note.empty()) {
    return QString::fromStdString(row.Note);
  }
  if (Role != Qt::DisplayRole) {
    return {};
  }
  if (Index.column() == LabelColumn) {
    return FromLatin1(row.Label);
  }
  // The text of this line is no term, so it is neither measured nor padded.
  if (row.LeftOut > 0) {
    return FromLatin1(row.Term);
  }
  return row.Label.empty() ? QString() : FromLatin1(DisplayForm(row.Term, Drawing(Index.row())));
}

void TConverterModel::Reset(const TConverterRow& Input) {
  beginResetModel();
  FRows.assign(1, TStoredRow{Input});
  FHasLatest = false;
  endResetModel();
}

void TConverterModel::SetInputRow(const TConverterRow& Input) {
  FRows.front() = TStoredRow{Input};
  emit dataChanged(index(0, 0), index(0, 1));
}

void TConverterModel::Append(std::vector<TConverterRow> Rows) {
  if (Rows.empty()) {
    return;
  }
  // SetLatest takes the last row for the latest step, so nothing may be put behind it.
  if (FHasLatest) {
    throw std::logic_error("Schritte nach dem letzten Schritt");
  }
  const int first = rowCount();
  // The end is inclusive: two rows added to three are rows 3 to 4.
  beginInsertRows({}, first, first + static_cast<int>(Rows.size()) - 1);
  FRows.reserve(FRows.size() + Rows.size());
  for (TConverterRow& row : Rows) {
    FRows.push_back(TStoredRow{std::move(row)});
  }
  endInsertRows();
}

bool TConverterModel::HasLeftOutLine() const {
  return FHasLatest && FRows.size() >= 2 && FRows[FRows.size() - 2].Row.LeftOut > 0;
}

long long TConverterModel::LeftOut() const {
  return HasLeftOutLine() ? FRows[FRows.size() - 2].Row.LeftOut : 0;
}

// The line's text stands where a row's term stands, so that whatever lists the rows, such as
// the export of the derivation, says that steps are left out and how many.
TConverterRow TConverterModel::LeftOutLine(long long LeftOut) {
  TConverterRow line;
  line.Label = LeftOutLabel;
  line.LeftOut = LeftOut;
  line.Term = ToLatin1(StepCountText(LeftOut) + QStringLiteral(" ausgelassen"));
  return line;
}

// With rows 0 to 9 kept, a first call with LeftOut 0 adds the latest step as row 10. A call with
// LeftOut 1 then inserts the line at 10 and moves the step to 11; one with LeftOut 2 rewrites both
// in place.
void TConverterModel::SetLatest(TConverterRow Latest, long long LeftOut) {
  if (!FHasLatest) {
    const int first = rowCount();
    const int count = LeftOut > 0 ? 2 : 1;
    beginInsertRows({}, first, first + count - 1);
    if (LeftOut > 0) {
      FRows.push_back(TStoredRow{LeftOutLine(LeftOut)});
    }
    FRows.push_back(TStoredRow{std::move(Latest)});
    FHasLatest = true;
    endInsertRows();
    return;
  }
  const int latest = rowCount() - 1;
  if (LeftOut > 0 && !HasLeftOutLine()) {
    beginInsertRows({}, latest, latest);
    FRows.insert(FRows.begin() + latest, TStoredRow{LeftOutLine(LeftOut)});
    endInsertRows();
  } else if (LeftOut > 0) {
    FRows[static_cast<std::size_t>(latest) - 1] = TStoredRow{LeftOutLine(LeftOut)};
  }
  FRows.back() = TStoredRow{std::move(Latest)};
  const int last = rowCount() - 1;
  emit dataChanged(index(HasLeftOutLine() ? last - 1 : last, 0), index(last, 1));
}

void TConverterModel::RemoveRowsFrom(int First) {
  const int last = rowCount() - 1;
  // The input row can't be removed, and a First behind the last row changes nothing, which a hand
  // step relies on when there is no row "Ende" to take away.
  if (First < 1 || First > last) {
    return;
  }
  beginRemoveRows({}, First, last);
  FRows.erase(FRows.begin() + First, FRows.end());
  // The latest step is the last row, so any removal takes it too.
  FHasLatest = false;
  endRemoveRows();
}

void TConverterModel::SetMark(int Index, TRowMark Mark, const std::string& Note) {
  TConverterRow& row = FRows.at(static_cast<std::size_t>(Index)).Row;
  row.Mark = Mark;
  row.Note = Note;
  emit dataChanged(index(Index, LabelColumn), index(Index, LabelColumn));
}

void TConverterModel::ForgetDrawings() {
  for (TStoredRow& stored : FRows) {
    stored.Measured = false;
  }
  emit dataChanged(index(0, TermColumn), index(rowCount() - 1, TermColumn));
}
