// The context menus of the puzzle editor: what the tool bars, the double click and the drags do,
// for the row or item under the mouse or, from the keyboard (menu key), the current one. The
// condition list's menu binds placeholders without a mouse.
#include "ui/U_Application.h"
#include "ui/U_Latin1.h"
#include "ui/U_PuzzleEditor.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int NameColumn = 1;
constexpr int TemplateColumn = 0;
constexpr int DescriptionColumn = 1;

// An attribute as a menu shows it: its letter and its name.
QString AttributeCaption(const TPuzzleAttribute& Attribute) {
  const QString letter = FromLatin1(Attribute.Letter);
  return Attribute.Name.empty() ? letter
                                : letter + QStringLiteral(": ") + FromLatin1(Attribute.Name);
}

} // namespace

void TPuzzleEditor::SetUpContextMenus() {
  for (QAbstractItemView* view :
       std::initializer_list<QAbstractItemView*>{E_Specifications, E_Functions, E_Conditions}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& Pos) { ShowErrors([&] { ShowContextMenu(view, Pos); }); });
  }
  // Del deletes the selected condition, as a click on "Löschen" does.
  auto* deleteKey = new QAction(QStringLiteral("Bedingung löschen"), E_Conditions);
  deleteKey->setShortcut(QKeySequence::Delete);
  deleteKey->setShortcutContext(Qt::WidgetShortcut);
  E_Conditions->addAction(deleteKey);
  connect(deleteKey, &QAction::triggered, this,
          [this] { ShowErrors([this] { DeleteCondition(E_Conditions->currentRow()); }); });
}

// A right click makes the row under the mouse current first, so that the menu is about what the
// user sees highlighted; the menu key opens it at the current row.
void TPuzzleEditor::ShowContextMenu(QAbstractItemView* View, const QPoint& Pos) {
  if (FLocked) {
    return;
  }
  const QModelIndex at = View->indexAt(Pos);
  if (at.isValid()) {
    View->setCurrentIndex(
        View->model()->index(at.row(), View == E_Specifications ? NameColumn : at.column()));
  }
  const int row = View->currentIndex().row();
  std::unique_ptr<QMenu> menu = View == E_Specifications ? SpecificationsMenu(row)
                                : View == E_Functions    ? FunctionsMenu(row)
                                                         : ConditionsMenu(row);
  const QPoint where =
      at.isValid() || row < 0 ? Pos : View->visualRect(View->currentIndex()).center();
  QMenu* shown = menu.release();
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->popup(View->viewport()->mapToGlobal(where));
}

std::unique_ptr<QMenu> TPuzzleEditor::SpecificationsMenu(int Row) {
  auto menu = std::make_unique<QMenu>(E_Specifications);
  menu->setObjectName(QStringLiteral("MerkmaleMenu"));
  menu->addAction(A_SpecificationsAdd->icon(), QStringLiteral("Merkmal hinzufügen"),
                  QKeySequence(Qt::Key_Insert), A_SpecificationsAdd, &QAction::trigger);
  QAction* rename = menu->addAction(QStringLiteral("Namen bearbeiten"), QKeySequence(Qt::Key_F2),
                                    this, [this, Row] {
                                      E_Specifications->setCurrentCell(Row, NameColumn);
                                      E_Specifications->setFocus();
                                      E_Specifications->EditCell(Row, NameColumn);
                                    });
  rename->setEnabled(Row >= 0);
  menu->addAction(A_SpecificationsDelete->icon(), QStringLiteral("Letztes Merkmal löschen"),
                  A_SpecificationsDelete, &QAction::trigger);
  menu->addSeparator();
  // What dragging the attribute onto a placeholder of the selected condition does.
  const int condition = E_Conditions->currentRow();
  QMenu* bind = menu->addMenu(QStringLiteral("An Platzhalter der ausgewählten Bedingung binden"));
  bind->setEnabled(Row >= 0 && condition >= 0 && !ConditionAt(condition).Variables.empty());
  if (bind->isEnabled()) {
    for (std::size_t v = 0; v < ConditionAt(condition).Variables.size(); ++v) {
      const int variable = static_cast<int>(v);
      bind->addAction(PlaceholderCaption(condition, variable), this,
                      [this, condition, variable, Row] {
                        ShowErrors([&] { BindAttribute(condition, variable, Row); });
                      });
    }
  }
  return menu;
}

std::unique_ptr<QMenu> TPuzzleEditor::FunctionsMenu(int Row) {
  auto menu = std::make_unique<QMenu>(E_Functions);
  menu->setObjectName(QStringLiteral("FunktionenMenu"));
  menu->addAction(A_FunctionsAdd->icon(), QStringLiteral("Funktion hinzufügen (Kopie)"),
                  A_FunctionsAdd, &QAction::trigger);
  menu->addAction(A_FunctionsDelete->icon(), QStringLiteral("Funktion löschen"), A_FunctionsDelete,
                  &QAction::trigger)
      ->setEnabled(Row >= 0);
  menu->addSeparator();
  // What a double click, or a drop below the conditions, and a drop on a condition do.
  menu->addAction(QStringLiteral("Neue Bedingung aus dieser Funktion"), this,
                  [this, Row] { ShowErrors([&] { SetConditionFunction(Row, -1); }); })
      ->setEnabled(Row >= 0);
  const int condition = E_Conditions->currentRow();
  menu->addAction(
          QStringLiteral("Der ausgewählten Bedingung zuweisen"), this,
          [this, Row, condition] { ShowErrors([&] { SetConditionFunction(Row, condition); }); })
      ->setEnabled(Row >= 0 && condition >= 0);
  return menu;
}

std::unique_ptr<QMenu> TPuzzleEditor::ConditionsMenu(int Index) {
  auto menu = std::make_unique<QMenu>(E_Conditions);
  menu->setObjectName(QStringLiteral("BedingungenMenu"));
  const bool onItem = Index >= 0 && Index < FConditions.rowCount();
  // One submenu per placeholder, with every attribute: binding as a drop of the attribute would.
  if (onItem) {
    const TCondition& condition = ConditionAt(Index);
    for (std::size_t v = 0; v < condition.Variables.size(); ++v) {
      const int variable = static_cast<int>(v);
      QMenu* bind = menu->addMenu(PlaceholderCaption(Index, variable));
      for (std::size_t row = 0; row < FPuzzle.Attributes.size(); ++row) {
        const int attribute = static_cast<int>(row);
        bind->addAction(AttributeCaption(FPuzzle.Attributes[row]), this,
                        [this, Index, variable, attribute] {
                          ShowErrors([&] { BindAttribute(Index, variable, attribute); });
                        });
      }
    }
    menu->addSeparator();
  }
  const int function = std::max(E_Functions->currentRow(), 0);
  const QString functionName = QStringLiteral("„%1“").arg(FunctionCaption(function));
  menu->addAction(
          QStringLiteral("Funktion %1 zuweisen").arg(functionName), this,
          [this, function, Index] { ShowErrors([&] { SetConditionFunction(function, Index); }); })
      ->setEnabled(onItem);
  menu->addAction(QStringLiteral("Neue Bedingung aus Funktion %1").arg(functionName), this,
                  [this, function] { ShowErrors([&] { SetConditionFunction(function, -1); }); });
  menu->addSeparator();
  menu->addAction(ToolButton6->icon(), QStringLiteral("Bedingung löschen"), QKeySequence::Delete,
                  this, [this, Index] { ShowErrors([&] { DeleteCondition(Index); }); })
      ->setEnabled(onItem);
  menu->addAction(ToolButton5->icon(), QStringLiteral("Alle Bedingungen entfernen..."), this,
                  [this] { ShowErrors([this] { ToolButton5Click(); }); })
      ->setEnabled(FConditions.rowCount() > 0);
  return menu;
}

// "Platzhalter a: Rot, Blau", or "(leer)" for a placeholder that holds no attribute yet.
QString TPuzzleEditor::PlaceholderCaption(int Index, int Variable) {
  const TConditionVariable& variable =
      ConditionAt(Index).Variables.at(static_cast<std::size_t>(Variable));
  QStringList names;
  for (int row : variable.Values) {
    if (row >= 0) {
      names << AttributeName(row);
    }
  }
  return QStringLiteral("Platzhalter %1: %2")
      .arg(QChar::fromLatin1(variable.Letter),
           names.isEmpty() ? QStringLiteral("(leer)") : names.join(QStringLiteral(", ")));
}

// A function as a menu names it: its description, or its template where it has none.
QString TPuzzleEditor::FunctionCaption(int Row) const {
  const QString description = E_Functions->Cells(DescriptionColumn, Row);
  return description.isEmpty() ? E_Functions->Cells(TemplateColumn, Row) : description;
}
