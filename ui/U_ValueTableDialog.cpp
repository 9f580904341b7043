/*
 * Works out the value table of a term and shows it as digits in a dialog. The constructor computes
 * the table and hands it to a model owned by the dialog. The model takes the last column from the
 * stored values and asks RowAssignment for the variables' cells each time one is drawn.
 */
#include "U_ValueTableDialog.h"

#include "U_Latin1.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A term that long is shown cut: the table is what the dialog is for.
constexpr qsizetype MaxShownTermLength = 300;

// 300 characters are shown whole; 301 become the first 300 and an ellipsis.
QString ShownTerm(const std::string& Term) {
  const QString term = FromLatin1(Term);
  return term.size() <= MaxShownTermLength ? term : term.left(MaxShownTermLength) + QChar(0x2026);
}

} // namespace

TValueTableModel::TValueTableModel(TValueTable Table, QObject* Parent)
    : QAbstractTableModel(Parent), FTable(std::move(Table)) {}

int TValueTableModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FTable.Values.size());
}

int TValueTableModel::columnCount(const QModelIndex& Parent) const {
  // Three variables take columns 0 to 2 and the value column 3; a term without variables has the
  // value column alone.
  return Parent.isValid() ? 0 : ValueColumn() + 1;
}

QVariant TValueTableModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) {
    return {};
  }
  if (Role == Qt::TextAlignmentRole) {
    return Qt::AlignCenter;
  }
  if (Role != Qt::DisplayRole) {
    return {};
  }
  const auto row = static_cast<std::size_t>(Index.row());
  // The index must lie within the counts above, as only its validity has been tested. The value
  // column has to be told apart first, because it has no entry among the variables.
  const bool marked = Index.column() == ValueColumn()
                          ? FTable.Values[row]
                          : RowAssignment(FTable, row)[Index.column()].Marked;
  return marked ? QStringLiteral("1") : QStringLiteral("0");
}

QVariant TValueTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  }
  return Section == ValueColumn()
             ? QStringLiteral("Wert")
             : QString::fromStdString(VariableLabel(FTable.Variables[Section]));
}

TValueTableDialog::TValueTableDialog(const std::string& Term, char StartCross, char EndCross,
                                     QWidget* Parent)
    : QDialog(Parent) {
  // A term without a table throws here, before any widget has been created.
  auto* model = new TValueTableModel(ValueTable(Term, StartCross, EndCross), this);
  setWindowTitle(QStringLiteral("Wertetabelle"));
  auto* layout = new QVBoxLayout(this);
  auto* termLabel = new QLabel(QStringLiteral("Term: ") + ShownTerm(Term), this);
  // Plain text keeps the label from reading characters of the term as markup.
  termLabel->setTextFormat(Qt::PlainText);
  termLabel->setWordWrap(true);
  layout->addWidget(termLabel);
  layout->addWidget(new QLabel(QStringLiteral("1 = markiert, 0 = unmarkiert"), this));
  FView = new QTableView(this);
  // The view does not take over the model; the dialog, as its parent, deletes it.
  FView->setModel(model);
  FView->verticalHeader()->hide();
  FView->setSelectionMode(QAbstractItemView::NoSelection);
  FView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(FView);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Qt names its standard buttons in English unless a translation is loaded.
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
  // The Close button has the reject role, so pressing it emits rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}
