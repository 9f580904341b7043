#pragma once
// The cells of the grids: their text drawn 2 pixels in from the cell's corner, so that a column as
// wide as its text plus 4 shows the whole text (a cell with an icon is laid out by the style, which
// says through the cell's size hint how wide it must be); and the puzzle grids' in-place editor, a
// line edit that takes only what Latin-1 can hold and that reports every change of its text (each
// keystroke, paste or deletion) after the cell holds it, as the attribute and function handlers
// expect.
#include <QStyledItemDelegate>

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

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                        const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;

private:
  TStringGrid* FGrid;
  TEditText FOnEditText;
};
