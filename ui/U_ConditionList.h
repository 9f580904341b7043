#pragma once
// The condition list: a list view over the conditions' model that remembers where each
// placeholder was last drawn (the drawing positions belong to the view, not to the puzzle), and
// the delegate that draws the check box and leaves the rest of the line to the editor's drawing
// of the condition.
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// Where one occurrence of a placeholder was drawn on its line, in viewport coordinates.
struct TPlaceholderExtent {
  int Variable = -1;
  int Left = -1;
  int Right = -1;
};

class TConditionList : public QListView {
  Q_OBJECT

public:
  explicit TConditionList(QWidget* Parent = nullptr);

  int count() const;
  int currentRow() const { return currentIndex().row(); }
  void setCurrentRow(int Row);
  // The row under a point of the viewport, or -1.
  int RowAt(const QPoint& Pos) const { return indexAt(Pos).row(); }

  // The placeholders of row Row as last drawn; empty until it is drawn.
  const std::vector<TPlaceholderExtent>& Extents(int Row) const;
  void SetExtents(int Row, std::vector<TPlaceholderExtent> Extents);

  // Marks the list as the place where a dragged thing would land, or not.
  void SetDropHighlight(bool On);

  void setModel(QAbstractItemModel* Model) override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  std::vector<std::vector<TPlaceholderExtent>> FExtents;
  bool FDropHighlight = false;
};

class TConditionDelegate : public QStyledItemDelegate {
public:
  // Draws row Index into Rect, the part of the line right of its check box.
  using TDrawItem =
      std::function<void(QPainter& Painter, int Index, const QRect& Rect, bool Selected)>;
  // The width the drawing of row Index takes, and its whole text for the tool tip.
  using TItemWidth = std::function<int(int Index)>;
  using TItemText = std::function<QString(int Index)>;

  static constexpr int ItemHeight = 16;

  TConditionDelegate(QObject* Parent, TDrawItem OnDrawItem, TItemWidth OnItemWidth,
                     TItemText OnItemText);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                 const QModelIndex& Index) override;

private:
  TDrawItem FOnDrawItem;
  TItemWidth FOnItemWidth;
  TItemText FOnItemText;

  // Where the drawing of a line begins, right of its check box.
  int TextLeft(const QStyleOptionViewItem& Option) const;
};
