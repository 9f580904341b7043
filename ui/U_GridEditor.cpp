#include "U_GridEditor.h"

#include "U_Latin1.h"
#include "U_StringGrid.h"

#include <QLineEdit>
#include <QPersistentModelIndex>

#include <utility>

TGridEditDelegate::TGridEditDelegate(TStringGrid* Grid, TEditText OnEditText)
    : QStyledItemDelegate(Grid), FGrid(Grid), FOnEditText(std::move(OnEditText)) {}

QWidget* TGridEditDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                         const QModelIndex& Index) const {
  auto* editor = new QLineEdit(Parent);
  editor->setFrame(false);
  editor->setValidator(new TLatin1Validator(editor));
  const QPersistentModelIndex cell(Index);
  connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString& Text) {
    if (!cell.isValid()) {
      return;
    }
    FGrid->SetCells(cell.column(), cell.row(), Text);
    FOnEditText(cell.column(), cell.row(), Text);
  });
  return editor;
}

// The cell is written at every change while its editor is open; handing the same text back to
// the editor would only move its cursor to the end.
void TGridEditDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
  auto* lineEdit = static_cast<QLineEdit*>(Editor);
  const QString text = Index.data(Qt::EditRole).toString();
  if (lineEdit->text() != text) {
    lineEdit->setText(text);
  }
}
