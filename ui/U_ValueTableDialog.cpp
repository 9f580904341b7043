/*
 * Works out a term's value table once, shows it read-only and lets the user copy or export it. The
 * dialog computes the table in its constructor, keeps it and gives the model a copy, which the
 * model turns into digits as the view asks for cells. Copying and exporting start from the
 * dialog's own table, not from the view. Neither table changes after construction, so the model
 * has no changes to signal.
 */
#include "ui/U_ValueTableDialog.h"

#include "ui/U_Application.h"
#include "ui/U_Clipbrd.h"
#include "ui/U_Latin1.h"
#include "export/U_ValueTableExport.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A term that long is shown cut: the table is what the dialog is for.
constexpr qsizetype MaxShownTermLength = 300;

// Pairs a filter as the file dialog lists it with the extension that goes with it. The filter text
// is also the key by which the user's choice is found again, so it must differ between entries.
struct TTableFilter {
  const char* Filter;
  const char* Extension;
};

const TTableFilter TableFilters[] = {{"Text mit Tabulatoren (*.txt)", ".txt"},
                                     {"CSV (*.csv)", ".csv"},
                                     {"LaTeX-Tabelle (*.tex)", ".tex"}};

// A term of 300 characters stays whole; one of 301 shows its first 300 and an ellipsis.
QString ShownTerm(const std::string& Term) {
  const QString term = FromLatin1(Term);
  return term.size() <= MaxShownTermLength ? term : term.left(MaxShownTermLength) + QChar(0x2026);
}

} // namespace

TValueTableModel::TValueTableModel(TValueTable Table, QObject* Parent)
    : QAbstractTableModel(Parent), FTable(std::move(Table)) {}

// Cells have no children, so a valid parent has no rows; the same holds for columns.
int TValueTableModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FTable.Values.size());
}

int TValueTableModel::columnCount(const QModelIndex& Parent) const {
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
  // With two variables, columns 0 and 1 come from the row's assignment and column 2, the value
  // column, from Values.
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

// The table is computed in the initializer list, so an error in it leaves before any widget is
// created.
TValueTableDialog::TValueTableDialog(const std::string& Term, TCrosses Crosses, QWidget* Parent)
    : QDialog(Parent), FTable(ValueTable(Term, Crosses)) {
  auto* model = new TValueTableModel(FTable, this);
  setWindowTitle(QStringLiteral("Wertetabelle"));
  auto* layout = new QVBoxLayout(this);
  auto* termLabel = new QLabel(QStringLiteral("Term: ") + ShownTerm(Term), this);
  // Keeps Qt from guessing that a term holding markup characters is rich text.
  termLabel->setTextFormat(Qt::PlainText);
  termLabel->setWordWrap(true);
  layout->addWidget(termLabel);
  layout->addWidget(new QLabel(QStringLiteral("1 = markiert, 0 = unmarkiert"), this));
  FView = new QTableView(this);
  FView->setModel(model);
  FView->verticalHeader()->hide();
  FView->setSelectionMode(QAbstractItemView::NoSelection);
  FView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(FView);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Qt names its standard buttons in English unless a translation is loaded.
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Buttons with the action role neither accept nor reject, so the dialog stays open after copying
  // or exporting.
  QPushButton* copy = buttons->addButton(QStringLiteral("&Kopieren"), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("B_CopyTable"));
  connect(copy, &QPushButton::clicked, this, [this] { ShowErrors([this] { CopyTable(); }); });
  QPushButton* save =
      buttons->addButton(QStringLiteral("&Exportieren..."), QDialogButtonBox::ActionRole);
  save->setObjectName(QStringLiteral("B_ExportTable"));
  connect(save, &QPushButton::clicked, this, [this] { ShowErrors([this] { ExportClicked(); }); });
  layout->addWidget(buttons);
}

void TValueTableDialog::CopyTable() {
  Clipboard().Clear();
  Clipboard().PutBuffer(QStringLiteral("text/plain"),
                        QByteArray::fromStdString(ValueTableText(FTable, TValueTableFormat::Text)));
}

void TValueTableDialog::ExportClicked() {
  QStringList filters;
  for (const TTableFilter& filter : TableFilters)
    filters << QString::fromUtf8(filter.Filter);
  QString chosenFilter;
  // chosenFilter receives the text of the filter selected, which the loop below compares with the
  // table's entries. An empty name means the user cancelled.
  QString fileName =
      QFileDialog::getSaveFileName(this, QStringLiteral("Wertetabelle exportieren"), QString(),
                                   filters.join(QStringLiteral(";;")), &chosenFilter);
  if (fileName.isEmpty())
    return;
  // A name typed without an extension gets the one of the chosen filter.
  for (const TTableFilter& filter : TableFilters)
    if (QFileInfo(fileName).suffix().isEmpty() && chosenFilter == QString::fromUtf8(filter.Filter))
      fileName += QString::fromLatin1(filter.Extension);
  // Only the name and the table are passed on, so a typed extension outweighs the filter: "a.csv"
  // stays as it is under the LaTeX filter, while "a" becomes "a.tex".
  ExportValueTable(QFile::encodeName(fileName).toStdString(), FTable);
}
