#pragma once
// The value table of a term in a window of its own: one row per assignment of the term's
// variables, with their values and the term's value, 1 for marked and 0 for unmarked. The table
// can be copied as TAB-separated text and exported as text, CSV or a LaTeX tabular.
#include "engine/TermValue.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <string>

class QTableView;

// A value table as rows of digits: the variables' columns, then "Wert".
class TValueTableModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit TValueTableModel(TValueTable Table, QObject* Parent = nullptr);

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  TValueTable FTable;

  int ValueColumn() const { return static_cast<int>(FTable.Variables.size()); }
};

class TValueTableDialog : public QDialog {
  Q_OBJECT

public:
  // Throws std::runtime_error with a German message, before anything is shown, for a term that
  // has no table (unbalanced, or more variables than a table shows).
  TValueTableDialog(const std::string& Term, TCrosses Crosses, QWidget* Parent = nullptr);

  QTableView* TableView() const { return FView; }

  // Puts the table on the clipboard as TAB-separated text, header first.
  void CopyTable();
  // Asks for a file and writes the table in the format of its extension.
  void ExportClicked();

private:
  TValueTable FTable;
  QTableView* FView = nullptr;
};
