#include "U_ConditionList.h"

#include <QPainter>

#include <utility>

TConditionItem::TConditionItem() : QListWidgetItem(nullptr, UserType) {
  setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
  setCheckState(Qt::Checked);
}

TConditionDelegate::TConditionDelegate(QObject* Parent, TDrawItem OnDrawItem)
    : QStyledItemDelegate(Parent), FOnDrawItem(std::move(OnDrawItem)) {}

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
  textRect.setLeft(check.rect.right() + 1 +
                   style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, widget));
  Painter->save();
  FOnDrawItem(*Painter, Index.row(), textRect);
  Painter->restore();
}

// Every line is as high as designed; its width is the list's, a longer condition is cut.
QSize TConditionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {0, ItemHeight};
}
