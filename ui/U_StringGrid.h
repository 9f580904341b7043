#pragma once
// TStringGrid: a QTableWidget that behaves like the window's string grids.
//
// The first FixedCols columns are fixed: grey cells that cannot be selected, edited or made
// current. Cells are addressed column first, as Cells(Col, Row). Column widths and row heights
// are set by the handlers; the grid sizes nothing by itself. Qt's headers refuse a section
// beyond their maximum section size (about a million pixels), so sizes are cut to that.
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

class TStringGrid : public QTableWidget {
  Q_OBJECT
  Q_PROPERTY(int fixedCols READ FixedCols WRITE SetFixedCols)

public:
  explicit TStringGrid(QWidget* Parent = nullptr);

  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Count);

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

private:
  int FFixedCols = 0;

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
