#pragma once
// TStringGrid: a QTableWidget that behaves like the window's string grids.
//
// The first FixedCols columns are fixed: grey cells that cannot be selected, edited or made
// current. Cells are addressed column first, as Cells(Col, Row). Column widths and row heights
// are set by the handlers; the grid sizes nothing by itself. Qt's headers refuse a section
// beyond their maximum section size (about a million pixels), so sizes are cut to that.
//
// The grids show no header, where Qt would let the user size columns, so with ColumnSizing on a
// column's right border can be dragged anywhere in the grid instead.
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

class TStringGrid : public QTableWidget {
  Q_OBJECT
  Q_PROPERTY(int fixedCols READ FixedCols WRITE SetFixedCols)
  Q_PROPERTY(bool columnSizing READ ColumnSizing WRITE SetColumnSizing)

public:
  explicit TStringGrid(QWidget* Parent = nullptr);

  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Count);

  bool ColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool On);
  // The column whose right border lies under a point of the viewport when the user may size
  // columns, or -1.
  int ColumnBorderAt(const QPoint& Pos) const;

  QString Cells(int Col, int Row) const;
  void SetCells(int Col, int Row, const QString& Text);
  // Empties every cell; rows and columns stay.
  void ClearCells();

  int RowCount() const { return rowCount(); }
  void SetRowCount(int Count) { setRowCount(Count); }

  // Makes Col at least Width pixels wide; columns never become narrower here.
  void WidenColumn(int Col, int Width);
  void SetRowHeight(int Row, int Height);

  // The row and column under a point of the viewport, or -1.
  int RowAt(const QPoint& Pos) const { return rowAt(Pos.y()); }
  int ColumnAt(const QPoint& Pos) const { return columnAt(Pos.x()); }

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  int FFixedCols = 0;
  bool FColumnSizing = false;
  // The column being sized, the pointer's position and the column's width when sizing began.
  int FSizedColumn = -1;
  int FSizingStartX = 0;
  int FSizingStartWidth = 0;

  void MakeFixedItems(int FirstRow, int LastRow);
  void KeepCurrentOutOfFixedColumns(int Row, int Col);
};

// An item delegate whose painting a handler can take over: OnDrawCell paints the cell and
// returns true, or returns false to leave it to the grid's own drawing.
class TDrawCellDelegate : public QStyledItemDelegate {
public:
  using TDrawCell = std::function<bool(QPainter&, const QStyleOptionViewItem&, const QModelIndex&)>;

  TDrawCellDelegate(QObject* Parent, TDrawCell OnDrawCell);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;

private:
  TDrawCell FOnDrawCell;
};
