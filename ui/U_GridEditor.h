#pragma once
// The cells of the grids: their text drawn 2 pixels in from the cell's corner, so that a column as
// wide as its text plus 4 shows the whole text (a cell with an icon is laid out by the style, which
// says through the cell's size hint how wide it must be); and the puzzle grids' in-place editor, a
// line edit that takes only what Latin-1 can hold and that hands every change of its text (each
// keystroke, paste or deletion) to its owner, who stores it in the cell and answers it as one
// edit.
#include <QStyledItemDelegate>

#include <QString>

#include <functional>

class TStringGrid;

class TGridTextDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
};

class TGridEditDelegate : public TGridTextDelegate {
public:
  using TEditText = std::function<void(int Col, int Row, const QString& Value)>;

  TGridEditDelegate(TStringGrid* Grid, TEditText OnEditText);

  // A grey hint in the empty editor of column Col, saying what to type there.
  void SetPlaceholder(int Col, const QString& Text);

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                        const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;

private:
  TEditText FOnEditText;
  int FPlaceholderColumn = -1;
  QString FPlaceholder;
};
