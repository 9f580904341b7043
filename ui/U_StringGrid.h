#pragma once
// TStringGrid: a table view that behaves like the window's string grids, over a model that owns
// the data shown.
//
// The first FixedCols columns are fixed: grey cells that cannot be selected, edited or made
// current. Cells are addressed column first, as Cells(Col, Row), and read and written through the
// model. Column widths and row heights are set by the handlers; the grid sizes nothing by itself.
// Qt's headers refuse a section beyond their maximum section size (about a million pixels), so
// sizes are cut to that.
//
// The grids show no header, where Qt would let the user size columns, so with ColumnSizing on a
// column's right border can be dragged anywhere in the grid instead.
#include "ui/U_GridEditor.h"

#include <QIdentityProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

// Shows a model with its first columns fixed: grey, enabled, neither selectable nor editable.
class TFixedColumnsProxy : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  int FixedCols = 0;
  QBrush FixedBrush;

  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
};

class TStringGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(int fixedCols READ FixedCols WRITE SetFixedCols)
  Q_PROPERTY(bool columnSizing READ ColumnSizing WRITE SetColumnSizing)

public:
  explicit TStringGrid(QWidget* Parent = nullptr);

  // The model whose data the grid shows; the grid does not own it.
  void SetDataModel(QAbstractItemModel* Model);

  int FixedCols() const { return FProxy.FixedCols; }
  void SetFixedCols(int Count);

  bool ColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool On);
  // The column whose right border lies under a point of the viewport when the user may size
  // columns, or -1.
  int ColumnBorderAt(const QPoint& Pos) const;

  QString Cells(int Col, int Row) const;
  void SetCells(int Col, int Row, const QString& Text);

  int RowCount() const;
  int columnCount() const;
  // Adds empty rows at the end or removes the last ones, as the model allows.
  void SetRowCount(int Count);
  int currentRow() const { return currentIndex().row(); }
  int currentColumn() const { return currentIndex().column(); }
  // Where a cell lies in the viewport.
  QRect CellRect(int Row, int Col) const { return visualRect(FProxy.index(Row, Col)); }
  void setCurrentCell(int Row, int Col);
  // Opens the in-place editor of a cell.
  void EditCell(int Row, int Col);

  // Whether a cell whose text is cut, by its column or by the grid's edge, shows the whole text as
  // its tool tip.
  void SetTipsForCutTexts(bool On) { FTipsForCutTexts = On; }

  // Makes Col at least Width pixels wide; columns never become narrower here.
  void WidenColumn(int Col, int Width);
  // Returns whether the row's height changed.
  bool SetRowHeight(int Row, int Height);

  // The row and column under a point of the viewport, or -1.
  int RowAt(const QPoint& Pos) const { return rowAt(Pos.y()); }
  int ColumnAt(const QPoint& Pos) const { return columnAt(Pos.x()); }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
  bool viewportEvent(QEvent* Event) override;

private:
  TFixedColumnsProxy FProxy;
  bool FColumnSizing = false;
  bool FTipsForCutTexts = false;
  // The column being sized, the pointer's position and the column's width when sizing began.
  int FSizedColumn = -1;
  int FSizingStartX = 0;
  int FSizingStartWidth = 0;
};

// An item delegate whose painting a handler can take over: OnDrawCell paints the cell and
// returns true, or returns false to leave it to the grid's own drawing of its text.
class TDrawCellDelegate : public TGridTextDelegate {
public:
  using TDrawCell = std::function<bool(QPainter&, const QStyleOptionViewItem&, const QModelIndex&)>;

  TDrawCellDelegate(QObject* Parent, TDrawCell OnDrawCell);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;

private:
  TDrawCell FOnDrawCell;
};
