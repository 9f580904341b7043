#pragma once
// The in-place editor of the puzzle grids: a line edit that takes only what Latin-1 can hold, and
// that reports every change of its text (each keystroke, paste or deletion) after the cell holds
// it, as the attribute and function handlers expect.
#include <QStyledItemDelegate>

#include <functional>

class TStringGrid;

class TGridEditDelegate : public QStyledItemDelegate {
public:
  using TEditText = std::function<void(int Col, int Row, const QString& Value)>;

  TGridEditDelegate(TStringGrid* Grid, TEditText OnEditText);

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                        const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;

private:
  TStringGrid* FGrid;
  TEditText FOnEditText;
};
