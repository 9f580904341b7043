#include "U_StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

TStringGrid::TStringGrid(QWidget* Parent) : QTableWidget(Parent) {
  // The grids have no header row or column; the fixed column plays the part of a header.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setWordWrap(false);
  // Rows added by any means get their fixed cells at once, so they can never be selected.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int First, int Last) { MakeFixedItems(First, Last); });
  connect(model(), &QAbstractItemModel::columnsInserted, this,
          [this](const QModelIndex&, int, int) { MakeFixedItems(0, rowCount() - 1); });
  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int Row, int Col, int, int) { KeepCurrentOutOfFixedColumns(Row, Col); });
}

void TStringGrid::SetFixedCols(int Count) {
  FFixedCols = Count;
  MakeFixedItems(0, rowCount() - 1);
}

QString TStringGrid::Cells(int Col, int Row) const {
  const QTableWidgetItem* cell = item(Row, Col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int Col, int Row, const QString& Text) {
  QTableWidgetItem* cell = item(Row, Col);
  if (cell) {
    cell->setText(Text);
    return;
  }
  setItem(Row, Col, new QTableWidgetItem(Text));
  if (Col < FFixedCols) {
    MakeFixedItems(Row, Row);
  }
}

void TStringGrid::ClearCells() {
  for (int row = 0; row < rowCount(); ++row) {
    for (int col = 0; col < columnCount(); ++col) {
      if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(QString());
      }
    }
  }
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
  for (int col = columnCount() - 1; col >= 0; --col) {
    const int border = columnViewportPosition(col) + columnWidth(col);
    if (!isColumnHidden(col) && std::abs(Pos.x() - border) <= grip) {
      return col;
    }
  }
  return -1;
}

void TStringGrid::mousePressEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  const int col = Event->button() == Qt::LeftButton ? ColumnBorderAt(pos) : -1;
  if (col < 0) {
    QTableWidget::mousePressEvent(Event);
    return;
  }
  FSizedColumn = col;
  FSizingStartX = pos.x();
  FSizingStartWidth = columnWidth(col);
  Event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (FSizedColumn >= 0) {
    const int width = FSizingStartWidth + pos.x() - FSizingStartX;
    setColumnWidth(FSizedColumn, std::clamp(width, 0, horizontalHeader()->maximumSectionSize()));
    Event->accept();
    return;
  }
  if (FColumnSizing) {
    if (Event->buttons() == Qt::NoButton && ColumnBorderAt(pos) >= 0) {
      viewport()->setCursor(Qt::SplitHCursor);
    } else {
      viewport()->unsetCursor();
    }
  }
  QTableWidget::mouseMoveEvent(Event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* Event) {
  if (FSizedColumn >= 0 && Event->button() == Qt::LeftButton) {
    FSizedColumn = -1;
    Event->accept();
    return;
  }
  QTableWidget::mouseReleaseEvent(Event);
}

void TStringGrid::WidenColumn(int Col, int Width) {
  const int width = std::min(Width, horizontalHeader()->maximumSectionSize());
  if (columnWidth(Col) < width) {
    setColumnWidth(Col, width);
  }
}

void TStringGrid::SetRowHeight(int Row, int Height) {
  setRowHeight(Row, std::min(Height, verticalHeader()->maximumSectionSize()));
}

void TStringGrid::MakeFixedItems(int FirstRow, int LastRow) {
  const QBrush grey = palette().brush(QPalette::Button);
  for (int row = FirstRow; row <= LastRow; ++row) {
    for (int col = 0; col < std::min(FFixedCols, columnCount()); ++col) {
      QTableWidgetItem* cell = item(row, col);
      if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row, col, cell);
      }
      cell->setFlags(Qt::ItemIsEnabled);
      cell->setBackground(grey);
    }
  }
}

void TStringGrid::KeepCurrentOutOfFixedColumns(int Row, int Col) {
  if (Row >= 0 && Col >= 0 && Col < FFixedCols && FFixedCols < columnCount()) {
    setCurrentCell(Row, FFixedCols, QItemSelectionModel::NoUpdate);
  }
}

TDrawCellDelegate::TDrawCellDelegate(QObject* Parent, TDrawCell OnDrawCell)
    : QStyledItemDelegate(Parent), FOnDrawCell(std::move(OnDrawCell)) {}

void TDrawCellDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const {
  Painter->save();
  const bool drawn = FOnDrawCell(*Painter, Option, Index);
  Painter->restore();
  if (!drawn) {
    QStyledItemDelegate::paint(Painter, Option, Index);
  }
}
