#pragma once
// The condition list's pieces: an item that owns its condition, and the delegate that draws the
// check box and leaves the rest of the line to the window's drawing of the condition.
#include "U_Puzzle.h"

#include <QListWidgetItem>
#include <QStyledItemDelegate>

#include <functional>

// Removing the item from the list releases its condition with it.
class TConditionItem : public QListWidgetItem {
public:
  TConditionItem();

  TCondition Condition;
};

class TConditionDelegate : public QStyledItemDelegate {
public:
  // Draws item Index into Rect, the part of the line right of its check box.
  using TDrawItem = std::function<void(QPainter& Painter, int Index, const QRect& Rect)>;

  static constexpr int ItemHeight = 16;

  TConditionDelegate(QObject* Parent, TDrawItem OnDrawItem);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
  TDrawItem FOnDrawItem;
};
