// The condition list: each condition drawn with the names bound to its placeholders, and the
// drags that build the conditions: an attribute onto a placeholder, a function onto the list, a
// condition onto "Löschen".
#include "U_Application.h"
#include "U_ConditionList.h"
#include "U_EnterTerm.h"
#include "U_Latin1.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Drags carry nothing: the targets look at the source widget and at what the press selected.
const QString DragFormat = QStringLiteral("application/x-kreuzform-puzzle");

const QColor BoundColor(0, 255, 255);

// Writes pieces of a condition one after another from the left of its line, each on its own
// colour up to the line's right end, and tells when the right end is reached.
class TConditionLine {
public:
  TConditionLine(QPainter& Painter, const QRect& Rect, const QColor& NormalColor)
      : FPainter(Painter), FRect(Rect), FX(Rect.left()), FNormalColor(NormalColor) {}

  int X() const { return FX; }
  bool Full() const { return FX >= FRect.left() + FRect.width(); }

  void Draw(const QString& Piece, const QColor& Colour) {
    const QRect rest(FX, FRect.top(), FRect.left() + FRect.width() - FX, FRect.height());
    FPainter.fillRect(rest, Colour);
    FPainter.setClipRect(rest);
    FPainter.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Piece);
    FPainter.setClipping(false);
    FX += FPainter.fontMetrics().horizontalAdvance(Piece);
  }
  void DrawNormal(const QString& Piece) { Draw(Piece, FNormalColor); }
  void DrawBound(const QString& Piece) { Draw(Piece, BoundColor); }

private:
  QPainter& FPainter;
  QRect FRect;
  int FX;
  QColor FNormalColor;
};

struct TPlaceholderAt {
  TConditionVariable* Variable = nullptr;
  TVariableOccurrence* Occurrence = nullptr;
};

std::vector<TPlaceholderAt> PlaceholdersByPosition(TCondition& Condition) {
  std::vector<TPlaceholderAt> places(Condition.Text.size() + 1);
  for (TConditionVariable& variable : Condition.Variables) {
    for (TVariableOccurrence& occurrence : variable.Occurrences) {
      if (occurrence.Position >= 1 && occurrence.Position < static_cast<int>(places.size())) {
        places[static_cast<std::size_t>(occurrence.Position)] = {&variable, &occurrence};
      }
    }
  }
  return places;
}

} // namespace

void TForm1::SetUpConditionList() {
  E_Conditions->setItemDelegate(
      new TConditionDelegate(E_Conditions, [this](QPainter& Painter, int Index, const QRect& Rect) {
        E_ConditionsDrawItem(Painter, Index, Rect);
      }));
  // A double click on a function makes a condition, so it does not open the cell's editor too;
  // a click on the current cell does.
  E_Functions->setEditTriggers(QAbstractItemView::SelectedClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  for (QWidget* watched : {E_Specifications->viewport(), E_Functions->viewport(),
                           E_Conditions->viewport(), static_cast<QWidget*>(ToolButton6)}) {
    watched->installEventFilter(this);
  }
  E_Conditions->viewport()->setAcceptDrops(true);
  ToolButton6->setAcceptDrops(true);
}

bool TForm1::FilterPuzzleEvent(QObject* Watched, QEvent& Event) {
  if (Watched == E_Specifications && Event.type() == QEvent::KeyPress) {
    return E_SpecificationsKeyDown(static_cast<QKeyEvent&>(Event).key());
  }
  // The name column follows the attribute grid's width. The panels around the grids lay them
  // out only after their own resize event, so the grid's visible area itself is watched.
  if (Watched == E_Specifications->viewport() && Event.type() == QEvent::Resize) {
    Panel1Resize();
    return false;
  }
  // Anywhere on the grid, also below its last row.
  if (Watched == E_Functions->viewport() && Event.type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent&>(Event).button() == Qt::LeftButton) {
    ShowErrors([this] { E_FunctionsDblClick(); });
    return true;
  }
  if (Watched == ToolButton6 || Watched == E_Conditions->viewport()) {
    if (FilterDropTarget(Watched, Event)) {
      return true;
    }
  }
  for (QAbstractItemView* source :
       std::initializer_list<QAbstractItemView*>{E_Specifications, E_Functions, E_Conditions}) {
    if (Watched == source->viewport()) {
      return FilterDragSource(source, Event);
    }
  }
  return false;
}

bool TForm1::FilterDragSource(QWidget* Source, QEvent& Event) {
  if (Event.type() == QEvent::MouseButtonPress) {
    const auto& press = static_cast<QMouseEvent&>(Event);
    FDragSource = nullptr;
    if (press.button() != Qt::LeftButton) {
      return false;
    }
    const QPoint pos = press.position().toPoint();
    FDragStart = pos;
    if (Source == E_Specifications) {
      // A letter cell cannot be selected by the grid: the press is taken here.
      FDragSource = E_SpecificationsMouseDown(pos) ? Source : nullptr;
      return FDragSource != nullptr;
    }
    const bool mayDrag =
        Source == E_Functions ? E_FunctionsMouseDown(pos) : E_ConditionsMouseDown(pos);
    FDragSource = mayDrag ? Source : nullptr;
    return false;
  }
  if (Event.type() == QEvent::MouseButtonRelease) {
    FDragSource = nullptr;
    return false;
  }
  if (Event.type() != QEvent::MouseMove || FDragSource != Source) {
    return false;
  }
  const auto& move = static_cast<QMouseEvent&>(Event);
  if (!(move.buttons() & Qt::LeftButton)) {
    FDragSource = nullptr;
    return false;
  }
  if ((move.position().toPoint() - FDragStart).manhattanLength() <
      QApplication::startDragDistance()) {
    return false;
  }
  FDragSource = nullptr;
  auto* drag = new QDrag(Source);
  auto* data = new QMimeData();
  data->setData(DragFormat, QByteArray());
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
  return true;
}

bool TForm1::FilterDropTarget(QObject* Watched, QEvent& Event) {
  switch (Event.type()) {
  case QEvent::DragEnter: {
    // Entering is allowed for every drag of this window; the move that follows at once decides
    // whether this point takes the drop.
    auto& enter = static_cast<QDragEnterEvent&>(Event);
    const QObject* source = enter.source();
    if (source == E_Specifications || source == E_Functions || source == E_Conditions) {
      enter.acceptProposedAction();
    } else {
      enter.ignore();
    }
    return true;
  }
  case QEvent::DragMove: {
    auto& move = static_cast<QDragMoveEvent&>(Event);
    const bool accepted = Watched == ToolButton6
                              ? ToolButton6DragOver(move.source())
                              : E_ConditionsDragOver(move.source(), move.position().toPoint());
    if (accepted) {
      move.acceptProposedAction();
    } else {
      move.ignore();
    }
    return true;
  }
  case QEvent::Drop: {
    auto& drop = static_cast<QDropEvent&>(Event);
    if (Watched == ToolButton6) {
      ToolButton6DragDrop(drop.source());
    } else {
      E_ConditionsDragDrop(drop.source(), drop.position().toPoint());
    }
    drop.acceptProposedAction();
    return true;
  }
  case QEvent::DragLeave:
    return true;
  default:
    return false;
  }
}

bool TForm1::E_SpecificationsMouseDown(const QPoint& Pos) {
  const int row = E_Specifications->RowAt(Pos);
  if (row < 0 || E_Specifications->ColumnAt(Pos) != LetterColumn) {
    return false;
  }
  E_Specifications->setCurrentCell(row, NameColumn);
  return true;
}

// The grid makes the pressed cell current itself; the function dropped is the current row. A
// press on a column border sizes the column instead.
bool TForm1::E_FunctionsMouseDown(const QPoint& Pos) {
  return E_Functions->ColumnBorderAt(Pos) < 0;
}

bool TForm1::E_ConditionsMouseDown(const QPoint& Pos) {
  QListWidgetItem* item = E_Conditions->itemAt(Pos);
  if (!item) {
    return false;
  }
  E_Conditions->setCurrentItem(item);
  return true;
}

void TForm1::E_FunctionsDblClick() {
  SetConditionFunction(std::max(E_Functions->currentRow(), 0), -1);
}

bool TForm1::HitTestConditionVariable(int X, int Y, int& VariableIndex, int& ItemIndex) {
  VariableIndex = -1;
  ItemIndex = -1;
  const QPoint point(X, Y);
  QListWidgetItem* item =
      E_Conditions->viewport()->rect().contains(point) ? E_Conditions->itemAt(point) : nullptr;
  if (!item) {
    return false;
  }
  ItemIndex = E_Conditions->row(item);
  const TCondition& condition = ConditionAt(ItemIndex);
  for (std::size_t v = 0; v < condition.Variables.size(); ++v) {
    for (const TVariableOccurrence& occurrence : condition.Variables[v].Occurrences) {
      if (occurrence.Left <= X && X <= occurrence.Right) {
        VariableIndex = static_cast<int>(v);
        return true;
      }
    }
  }
  return false;
}

bool TForm1::E_ConditionsDragOver(const QObject* Source, const QPoint& Pos) {
  if (Source == E_Functions) {
    return true;
  }
  int variableIndex = -1;
  int itemIndex = -1;
  return Source == E_Specifications &&
         HitTestConditionVariable(Pos.x(), Pos.y(), variableIndex, itemIndex);
}

void TForm1::E_ConditionsDragDrop(const QObject* Source, const QPoint& Pos) {
  int variableIndex = -1;
  int itemIndex = -1;
  const bool onPlaceholder = HitTestConditionVariable(Pos.x(), Pos.y(), variableIndex, itemIndex);
  if (Source == E_Functions) {
    SetConditionFunction(std::max(E_Functions->currentRow(), 0), itemIndex);
  } else if (Source == E_Specifications && onPlaceholder && E_Specifications->currentRow() >= 0) {
    BindAttribute(ConditionAt(itemIndex), variableIndex, E_Specifications->currentRow());
  }
}

bool TForm1::ToolButton6DragOver(const QObject* Source) {
  return Source == E_Conditions;
}

void TForm1::ToolButton6DragDrop(const QObject* Source) {
  const int selected = E_Conditions->currentRow();
  if (Source == E_Conditions && selected >= 0) {
    delete E_Conditions->takeItem(selected);
  }
}

void TForm1::ToolButton5Click() {
  ClearConditions();
}

void TForm1::E_ConditionsDrawItem(QPainter& Painter, int Index, const QRect& Rect) {
  Painter.setFont(E_Conditions->font());
  Painter.setPen(E_Conditions->palette().color(QPalette::Text));
  TConditionLine line(Painter, Rect, E_Conditions->palette().color(QPalette::Base));
  TCondition& condition = ConditionAt(Index);
  const std::vector<TPlaceholderAt> places = PlaceholdersByPosition(condition);
  const auto text = [&condition](std::size_t First, std::size_t Count) {
    return FromLatin1(condition.Text.substr(First - 1, Count));
  };
  std::size_t start = 1;
  for (std::size_t i = 1; i < places.size(); ++i) {
    const auto [variable, occurrence] = places[i];
    if (!variable) {
      continue;
    }
    if (start < i) {
      line.DrawNormal(text(start, i - start));
      if (line.Full()) {
        return;
      }
    }
    occurrence->Left = line.X();
    if (variable->IsList) {
      for (std::size_t k = 0; k < variable->Values.size() && !line.Full(); ++k) {
        line.DrawBound(AttributeName(variable->Values[k]));
        if (!line.Full()) {
          line.DrawNormal(k + 1 < variable->Values.size() ? QStringLiteral(", ")
                                                          : QStringLiteral(" "));
        }
      }
      line.DrawBound(QStringLiteral("+"));
    } else {
      const int row = variable->Values.empty() ? -1 : variable->Values.front();
      line.DrawBound(row < 0 ? QStringLiteral("    ") : AttributeName(row));
    }
    occurrence->Right = line.X();
    if (line.Full()) {
      return;
    }
    start = i + 1;
  }
  line.DrawNormal(text(start, condition.Text.size() + 1 - start));
}
