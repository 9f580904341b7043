/*
 * Adapts a table view so that its leading columns act as a header, and addresses cells by column
 * and row. The view sits on an identity proxy, which alters flags and background of the fixed
 * columns and passes other requests to the data model beneath. With column sizing on, a press on a
 * column border starts a drag that the mouse handlers keep from the table view until release;
 * FSizedColumn holds the dragged column, or a negative value when there is none. The delegate at
 * the end lets a callback draw a cell before the usual text painting.
 */
#include "ui/U_StringGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <utility>

Qt::ItemFlags TFixedColumnsProxy::flags(const QModelIndex& Index) const {
  if (Index.isValid() && Index.column() < FixedCols) {
    // Enabled but neither selectable nor editable. With FixedCols 1 this holds for column 0, while
    // column 1 keeps the flags of the data model.
    return Qt::ItemIsEnabled;
  }
  return QIdentityProxyModel::flags(Index);
}

QVariant TFixedColumnsProxy::data(const QModelIndex& Index, int Role) const {
  if (Role == Qt::BackgroundRole && Index.isValid() && Index.column() < FixedCols) {
    return FixedBrush;
  }
  return QIdentityProxyModel::data(Index, Role);
}

TStringGrid::TStringGrid(QWidget* Parent) : QTableView(Parent), FProxy(this) {
  // The grids have no header row or column; the fixed column plays the part of a header.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Lets columns shrink to nothing, which both dragging and the refitting of the solution table
  // rely on.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setWordWrap(false);
  FProxy.FixedBrush = palette().brush(QPalette::Button);
  // The view is tied to the proxy once. SetDataModel only exchanges the source beneath it, so the
  // selection model stays the same object.
  setModel(&FProxy);
}

void TStringGrid::SetDataModel(QAbstractItemModel* Model) {
  FProxy.setSourceModel(Model);
}

void TStringGrid::SetFixedCols(int Count) {
  FProxy.FixedCols = Count;
  // No model signal accompanies the new count, so the repaint is asked for here.
  viewport()->update();
}

QString TStringGrid::Cells(int Col, int Row) const {
  // A position outside the table gives an invalid index and thus an empty string.
  return FProxy.index(Row, Col).data(Qt::DisplayRole).toString();
}

void TStringGrid::SetCells(int Col, int Row, const QString& Text) {
  FProxy.setData(FProxy.index(Row, Col), Text, Qt::EditRole);
}

int TStringGrid::RowCount() const {
  return FProxy.rowCount();
}

int TStringGrid::columnCount() const {
  return FProxy.columnCount();
}

// Grows and shrinks at the end: going from 5 rows to 3 removes rows 3 and 4. The data model does
// the work and may refuse, so the count is not certain to be reached.
void TStringGrid::SetRowCount(int Count) {
  const int rows = RowCount();
  if (Count > rows) {
    FProxy.insertRows(rows, Count - rows);
  } else if (Count < rows) {
    FProxy.removeRows(Count, rows - Count);
  }
}

void TStringGrid::setCurrentCell(int Row, int Col) {
  setCurrentIndex(FProxy.index(Row, Col));
}

void TStringGrid::EditCell(int Row, int Col) {
  edit(FProxy.index(Row, Col));
}

void TStringGrid::SetColumnSizing(bool On) {
  FColumnSizing = On;
  // The pointer shows where a border can be taken also before a button is pressed.
  viewport()->setMouseTracking(On);
}

int TStringGrid::ColumnBorderAt(const QPoint& Pos) const {
  if (!FColumnSizing) {
    return -1;
  }
  // A few pixels either side of the line, as the line itself is a single pixel.
  constexpr int grip = 3;
  // Searched from the right because a column of width 0 shares its border with its left neighbour.
  // If column 1 ends at 100 and column 2 has no width, a press at 100 takes column 2, which can so
  // be drawn open again.
  for (int col = columnCount() - 1; col >= 0; --col) {
    const int border = columnViewportPosition(col) + columnWidth(col);
    if (!isColumnHidden(col) && std::abs(Pos.x() - border) <= grip) {
      return col;
    }
  }
  return -1;
}

// Ctrl+Tab and Ctrl+Shift+Tab switch the window's tabs, from a grid as from anywhere else; the
// table view would take them for a plain Tab to its next cell.
void TStringGrid::keyPressEvent(QKeyEvent* Event) {
  const bool tabKey = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
  if (tabKey && Event->modifiers().testFlag(Qt::ControlModifier)) {
    // An ignored key event passes on to the parent widget.
    Event->ignore();
    return;
  }
  QTableView::keyPressEvent(Event);
}

void TStringGrid::mousePressEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  const int col = Event->button() == Qt::LeftButton ? ColumnBorderAt(pos) : -1;
  if (col < 0) {
    QTableView::mousePressEvent(Event);
    return;
  }
  // The table view does not see this press, so the selection stays. Position and width at the
  // start are kept because each move reckons from them, not from the previous move.
  FSizedColumn = col;
  FSizingStartX = pos.x();
  FSizingStartWidth = columnWidth(col);
  Event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (FSizedColumn >= 0) {
    // Pressed at 100 with width 64: moving to 130 gives 94, moving to 20 gives -16, which is
    // raised to 0.
    const int width = FSizingStartWidth + pos.x() - FSizingStartX;
    setColumnWidth(FSizedColumn, std::clamp(width, 0, horizontalHeader()->maximumSectionSize()));
    Event->accept();
    return;
  }
  if (FColumnSizing) {
    // With a button held, as when dragging a selection across a border, the sizing pointer does
    // not appear.
    if (Event->buttons() == Qt::NoButton && ColumnBorderAt(pos) >= 0) {
      viewport()->setCursor(Qt::SplitHCursor);
    } else {
      viewport()->unsetCursor();
    }
  }
  QTableView::mouseMoveEvent(Event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* Event) {
  // Releasing another button does not end the drag.
  if (FSizedColumn >= 0 && Event->button() == Qt::LeftButton) {
    FSizedColumn = -1;
    Event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(Event);
}

void TStringGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
  QTableView::currentChanged(Current, Previous);
  // Moves the current cell from a fixed column to the first free one in the same row. The call
  // re-enters this method once, and ends there as the new column is no longer below FixedCols. If
  // all columns are fixed there is no place to go, and the cell stays. NoUpdate leaves the
  // selection as it is.
  if (Current.isValid() && Current.column() < FixedCols() && FixedCols() < columnCount()) {
    selectionModel()->setCurrentIndex(FProxy.index(Current.row(), FixedCols()),
                                      QItemSelectionModel::NoUpdate);
  }
}

// A text is drawn 2 pixels in and needs 2 more to its right, as the column widths reckon.
bool TStringGrid::viewportEvent(QEvent* Event) {
  if (!FTipsForCutTexts || Event->type() != QEvent::ToolTip) {
    return QTableView::viewportEvent(Event);
  }
  const auto* help = static_cast<QHelpEvent*>(Event);
  const QModelIndex cell = indexAt(help->pos());
  const QString text = cell.data(Qt::DisplayRole).toString();
  // Only the part inside the viewport counts, so a cell scrolled half out of view gets a tip too.
  // A text 60 pixels wide needs 64: at 64 there is no tip, at 63 there is.
  const QRect shown = visualRect(cell) & viewport()->rect();
  if (cell.isValid() && fontMetrics().horizontalAdvance(text) + 4 > shown.width()) {
    QToolTip::showText(help->globalPos(), text, viewport(), shown);
  } else {
    QToolTip::hideText();
  }
  // Handled in either case, so the table view shows no tip of its own.
  return true;
}

void TStringGrid::WidenColumn(int Col, int Width) {
  const int width = std::min(Width, horizontalHeader()->maximumSectionSize());
  if (columnWidth(Col) < width) {
    setColumnWidth(Col, width);
  }
}

bool TStringGrid::SetRowHeight(int Row, int Height) {
  // The limited height is compared, so asking again for more than the maximum reports no change
  // once the row has reached it.
  const int height = std::min(Height, verticalHeader()->maximumSectionSize());
  if (rowHeight(Row) == height) {
    return false;
  }
  setRowHeight(Row, height);
  return true;
}

TDrawCellDelegate::TDrawCellDelegate(QObject* Parent, TDrawCell OnDrawCell)
    : TGridTextDelegate(Parent), FOnDrawCell(std::move(OnDrawCell)) {}

void TDrawCellDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const {
  // Pen, font or clipping set by the callback must not carry over into the default painting or the
  // next cell.
  Painter->save();
  const bool drawn = FOnDrawCell(*Painter, Option, Index);
  Painter->restore();
  if (!drawn) {
    TGridTextDelegate::paint(Painter, Option, Index);
  }
}
