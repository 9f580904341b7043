#include "ui/U_ConditionList.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

// Each line is as wide as its condition, so a long one can be scrolled into view sideways.
TConditionList::TConditionList(QWidget* Parent) : QListView(Parent) {
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

int TConditionList::count() const {
  // Zero before a model is set; setCurrentRow, in contrast, needs one.
  return model() ? model()->rowCount() : 0;
}

void TConditionList::setCurrentRow(int Row) {
  setCurrentIndex(model()->index(Row, 0));
}

const std::vector<TPlaceholderExtent>& TConditionList::Extents(int Row) const {
  // One shared empty list, so that a reference can be returned for -1 or a row without a record. A
  // reference to a real record lasts only until the records are cleared or grow.
  static const std::vector<TPlaceholderExtent> none;
  return Row >= 0 && Row < static_cast<int>(FExtents.size())
             ? FExtents[static_cast<std::size_t>(Row)]
             : none;
}

void TConditionList::SetExtents(int Row, std::vector<TPlaceholderExtent> Extents) {
  if (Row < 0) {
    return;
  }
  // Rows may be recorded in any order. With no records yet, row 2 makes three entries, and rows 0
  // and 1 read as not drawn.
  if (Row >= static_cast<int>(FExtents.size())) {
    FExtents.resize(static_cast<std::size_t>(Row) + 1);
  }
  FExtents[static_cast<std::size_t>(Row)] = std::move(Extents);
}

void TConditionList::SetDropHighlight(bool On) {
  if (FDropHighlight != On) {
    FDropHighlight = On;
    viewport()->update();
  }
}

// Positions drawn for rows that moved or went away are no longer true; the next painting records
// them afresh.
void TConditionList::setModel(QAbstractItemModel* Model) {
  QListView::setModel(Model);
  const auto forget = [this] { FExtents.clear(); };
  connect(Model, &QAbstractItemModel::modelReset, this, forget);
  connect(Model, &QAbstractItemModel::rowsInserted, this, forget);
  connect(Model, &QAbstractItemModel::rowsRemoved, this, forget);
  connect(Model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& First, const QModelIndex& Last) {
            // Only the changed rows lose their positions; inserting or removing rows clears all,
            // since the row numbers shift.
            for (int row = First.row(); row <= Last.row(); ++row) {
              SetExtents(row, {});
            }
          });
}

// Ctrl+Tab and Ctrl+Shift+Tab switch the window's tabs; the list would take their text for a
// search among its items.
void TConditionList::keyPressEvent(QKeyEvent* Event) {
  const bool tabKey = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
  if (tabKey && Event->modifiers().testFlag(Qt::ControlModifier)) {
    Event->ignore();
    return;
  }
  QListView::keyPressEvent(Event);
}

void TConditionList::paintEvent(QPaintEvent* Event) {
  QListView::paintEvent(Event);
  if (FDropHighlight) {
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The pen is 2 pixels wide and centred on the outline. In a viewport 100 wide the outline runs
    // at 1 and 99, so the strokes cover 0 to 2 and 98 to 100 and nothing is cut off.
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
  }
}

TConditionDelegate::TConditionDelegate(QObject* Parent, TDrawItem OnDrawItem,
                                       TItemWidth OnItemWidth, TItemText OnItemText)
    : QStyledItemDelegate(Parent), FOnDrawItem(std::move(OnDrawItem)),
      FOnItemWidth(std::move(OnItemWidth)), FOnItemText(std::move(OnItemText)) {}

int TConditionDelegate::TextLeft(const QStyleOptionViewItem& Option) const {
  const QWidget* widget = Option.widget;
  QStyle* style = widget->style();
  const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Option, widget);
  // QRect::right is the last pixel inside, hence the 1. A box 13 wide at 3 ends at 15; with a
  // margin of 2 the text begins at 18.
  return check.right() + 1 + style->pixelMetric(QStyle::PM_FocusFrameHMargin, &Option, widget);
}

void TConditionDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  const QWidget* widget = option.widget;
  QStyle* style = widget->style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, Painter, widget);

  // The check box where the list looks for clicks on it, so that a click toggles what is drawn.
  QStyleOptionViewItem check = option;
  check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
  check.state &= ~QStyle::State_HasFocus;
  check.state |= option.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, Painter, widget);

  QRect textRect = option.rect;
  textRect.setLeft(TextLeft(option));
  Painter->save();
  FOnDrawItem(*Painter, Index.row(), textRect, option.state.testFlag(QStyle::State_Selected));
  Painter->restore();
}

// Every line is as high as designed and as wide as its check box and its condition.
QSize TConditionDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const {
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  // Starting the line at 0 turns TextLeft into a width: 18 up to the text, 200 for the condition
  // and 4 spare give 222.
  option.rect = QRect(0, 0, 0, ItemHeight);
  return {TextLeft(option) + FOnItemWidth(Index.row()) + 4, ItemHeight};
}

// The whole condition, also the part that lies beyond the list's edge.
bool TConditionDelegate::helpEvent(QHelpEvent* Event, QAbstractItemView* View,
                                   const QStyleOptionViewItem& Option, const QModelIndex& Index) {
  if (Event->type() != QEvent::ToolTip || !Index.isValid()) {
    return QStyledItemDelegate::helpEvent(Event, View, Option, Index);
  }
  QToolTip::showText(Event->globalPos(), FOnItemText(Index.row()), View->viewport(),
                     View->visualRect(Index));
  return true;
}
