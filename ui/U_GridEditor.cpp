/*
 * Draws the text of grid cells and supplies the line edit that opens in them. Painting takes text,
 * font and palette from the style option; the style draws just the background, or the whole cell
 * when it has an icon. Typed text leaves through the callback given to the constructor, and what
 * the model holds comes back to the open editor through setEditorData.
 */
#include "ui/U_GridEditor.h"

#include "ui/U_Latin1.h"
#include "ui/U_StringGrid.h"

#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>

#include <utility>

void TGridTextDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const {
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  // The base class gets the untouched Option, since it fills in a copy of its own.
  if (option.features & QStyleOptionViewItem::HasDecoration) {
    QStyledItemDelegate::paint(Painter, Option, Index);
    return;
  }
  const QWidget* widget = option.widget;
  widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, Painter, widget);
  const bool selected = option.state & QStyle::State_Selected;
  // Font, pen and clipping are undone afterwards, or they would carry over to the cells painted
  // next.
  Painter->save();
  Painter->setFont(option.font);
  Painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  Painter->setClipRect(option.rect);
  Painter->drawText(option.rect.adjusted(2, 2, 0, 0),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, option.text);
  Painter->restore();
}

TGridEditDelegate::TGridEditDelegate(TStringGrid* Grid, TEditText OnEditText)
    : TGridTextDelegate(Grid), FOnEditText(std::move(OnEditText)) {}

void TGridEditDelegate::SetPlaceholder(int Col, const QString& Text) {
  FPlaceholderColumn = Col;
  FPlaceholder = Text;
}

QWidget* TGridEditDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                         const QModelIndex& Index) const {
  auto* editor = new QLineEdit(Parent);
  editor->setFrame(false);
  editor->setValidator(new TLatin1Validator(editor));
  if (Index.column() == FPlaceholderColumn) {
    editor->setPlaceholderText(FPlaceholder);
  }
  // Rows may come or go while the editor is open: a persistent index moves along with its cell,
  // and turns invalid once the cell is gone, so that the text is then dropped.
  const QPersistentModelIndex cell(Index);
  // textEdited reports the user's changes but not setText, so a refresh by setEditorData does not
  // come back here as another edit.
  connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString& Text) {
    if (cell.isValid()) {
      FOnEditText(cell.column(), cell.row(), Text);
    }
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
