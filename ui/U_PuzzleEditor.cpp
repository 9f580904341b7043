#include "ui/U_PuzzleEditor.h"

#include "ui/U_Application.h"
#include "ui/U_ConditionList.h"
#include "ui/U_GridEditor.h"
#include "ui/U_Latin1.h"
#include "ui/U_LocaleNumber.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The columns of the attribute grid (E_Specifications) and of the function grid (E_Functions).
constexpr int LetterColumn = 0;
constexpr int NameColumn = 1;
constexpr int TemplateColumn = 0;
constexpr int DescriptionColumn = 1;

// Drags carry nothing: the targets look at the source widget and at what the press selected.
const QString DragFormat = QStringLiteral("application/x-kreuzform-puzzle");

// Lies behind every placeholder, whether filled or still empty.
const QColor BoundColor(0, 255, 255);

// Keystrokes typed into one cell are one step of the history.
int CellMergeKey(int Grid, int Col, int Row) {
  return (Row * 2 + Col) * 2 + Grid;
}

QString DeletedConditionsQuestion(int Count) {
  return Count == 1
             ? QStringLiteral("Mit der Funktion wird auch 1 Bedingung gelöscht. Fortfahren?")
             : QStringLiteral("Mit der Funktion werden auch %1 Bedingungen gelöscht. Fortfahren?")
                   .arg(Count);
}

// The colours of a condition's line. The placeholders are aqua; those of a condition that is not
// checked are a paler aqua with grey text beside them, so that it looks set aside while black on
// its placeholders stays easy to read. A selected line shows it is the one "Löschen" acts on.
struct TLineColours {
  QColor Normal;
  QColor NormalText;
  QColor Bound;
  QColor BoundText;
};

// A selected line lies on a pale version of the selection colour, where dark text stays readable
// (white on the selection colour itself is too weak a contrast for a long line).
TLineColours LineColours(const QPalette& Palette, bool Checked, bool Selected) {
  const QColor base = Palette.color(QPalette::Base);
  const QColor highlight = Palette.color(QPalette::Highlight);
  const auto pale = [&](int Base, int Highlight) { return (Base * 3 + Highlight) / 4; };
  const QColor selectedGround(pale(base.red(), highlight.red()),
                              pale(base.green(), highlight.green()),
                              pale(base.blue(), highlight.blue()));
  const QColor uncheckedBound(190, 240, 240);
  const QColor uncheckedText(72, 72, 72);
  return {Selected ? selectedGround : base, Checked ? Palette.color(QPalette::Text) : uncheckedText,
          Checked ? BoundColor : uncheckedBound, Palette.color(QPalette::Text)};
}

// Writes pieces of a condition one after another from the left of its line, each on its own
// colour up to the line's right end, and tells when the right end is reached.
class TConditionLine {
public:
  TConditionLine(QPainter& Painter, const QRect& Rect, const TLineColours& Colours)
      : FPainter(Painter), FRect(Rect), FX(Rect.left()), FColours(Colours) {}

  int X() const { return FX; }
  // The right end is one past the last pixel: a line from 0 with width 100 is full at 100.
  bool Full() const { return FX >= FRect.left() + FRect.width(); }

  void Draw(const QString& Piece, const QColor& Colour, const QColor& TextColour) {
    const QRect rest(FX, FRect.top(), FRect.left() + FRect.width() - FX, FRect.height());
    FPainter.fillRect(rest, Colour);
    FPainter.setClipRect(rest);
    FPainter.setPen(TextColour);
    FPainter.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Piece);
    FPainter.setClipping(false);
    FX += FPainter.fontMetrics().horizontalAdvance(Piece);
  }
  void DrawNormal(const QString& Piece) { Draw(Piece, FColours.Normal, FColours.NormalText); }
  void DrawBound(const QString& Piece) { Draw(Piece, FColours.Bound, FColours.BoundText); }

private:
  QPainter& FPainter;
  QRect FRect;
  int FX;
  TLineColours FColours;
};

// A null Record marks a position with plain text. The pointer leads into the condition and holds
// only while its variables are unchanged.
struct TPlaceholderAt {
  int Variable = -1;
  const TConditionVariable* Record = nullptr;
};

// Positions count from 1, so a text of 5 characters gives 6 entries, and entry 0 stays unused.
// Occurrences outside the text are skipped.
std::vector<TPlaceholderAt> PlaceholdersByPosition(const TCondition& Condition) {
  std::vector<TPlaceholderAt> places(Condition.Text.size() + 1);
  for (std::size_t v = 0; v < Condition.Variables.size(); ++v) {
    for (const TVariableOccurrence& occurrence : Condition.Variables[v].Occurrences) {
      if (occurrence.Position >= 1 && occurrence.Position < static_cast<int>(places.size())) {
        places[static_cast<std::size_t>(occurrence.Position)] = {static_cast<int>(v),
                                                                 &Condition.Variables[v]};
      }
    }
  }
  return places;
}

} // namespace

TPuzzleEditor::TPuzzleEditor(TPuzzleHistory& History, QWidget* Parent)
    : QWidget(Parent),
      FAttributes(FPuzzle.Attributes, &TPuzzleAttribute::Letter, &TPuzzleAttribute::Name),
      FFunctions(FPuzzle.Functions, &TPuzzleFunction::Template, &TPuzzleFunction::Description),
      FConditions(FPuzzle.Conditions), FHistory(History) {
  setupUi(this);
  BindToolButtons();
  FitToolButtonCaptions();
  // Designed sizes of the splitter panes; the splitters share out the rest.
  Splitter1->setSizes({204, 245});
  Splitter2->setSizes({228, 194});
  E_Specifications->SetDataModel(&FAttributes);
  E_Functions->SetDataModel(&FFunctions);
  E_Conditions->setModel(&FConditions);
  // An empty name cell with the cursor in it shows what belongs there.
  CellEditor(*E_Specifications, QStringLiteral("Merkmal umbenennen"), 0,
             &TPuzzleEditor::E_SpecificationsSetEditText)
      .SetPlaceholder(NameColumn, QStringLiteral("Name eingeben"));
  CellEditor(*E_Functions, QStringLiteral("Funktion ändern"), 1,
             &TPuzzleEditor::E_FunctionsSetEditText);
  E_Specifications->installEventFilter(this);
  E_Specifications->SetTipsForCutTexts(true);
  E_Functions->SetTipsForCutTexts(true);
  A_FunctionsDelete->setEnabled(true);
  // Every change of the puzzle, whoever makes it, is an edit; names also show in the conditions.
  for (QAbstractItemModel* model :
       std::initializer_list<QAbstractItemModel*>{&FAttributes, &FFunctions, &FConditions}) {
    connect(model, &QAbstractItemModel::dataChanged, this, &TPuzzleEditor::Edited);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TPuzzleEditor::Edited);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TPuzzleEditor::Edited);
  }
  connect(&FAttributes, &QAbstractItemModel::dataChanged, E_Conditions->viewport(),
          qOverload<>(&QWidget::update));
  ConnectHistory();
  ConnectActions();
  SetUpConditionList();
  SetUpContextMenus();
  SetUpAccessibleNames();
}

// Screen readers name the grids, the list and the figures by their captions; buttons and tool
// tips speak for themselves.
void TPuzzleEditor::SetUpAccessibleNames() {
  const std::pair<QWidget*, const char*> names[] = {
      {E_Specifications, "Merkmale"},
      {E_Functions, "Funktionen"},
      {E_Conditions, "Bedingungen"},
      {L_Kombinationen, "Anzahl Kombinationen"},
      {L_Steps, "Schritte"},
      {L_TermLength, "Termlänge"},
      {L_TermDepth, "Max. Termtiefe"},
      {L_CountMaxDepth, "Anzahl Terme mit max. Termtiefe"},
      {L_Loesungen, "Anzahl Lösungen"},
      {E_Loesungsterm, "Lösungsterm"}};
  for (const auto& [control, name] : names) {
    control->setAccessibleName(QString::fromUtf8(name));
  }
}

// What is typed into a cell of Grid is stored there and answered by Handler, as one step of the
// history called Text for all keystrokes in the cell.
TGridEditDelegate& TPuzzleEditor::CellEditor(TStringGrid& Grid, const QString& Text, int GridKey,
                                             TCellHandler Handler) {
  auto* editor = new TGridEditDelegate(
      &Grid, [this, &Grid, Text, GridKey, Handler](int Col, int Row, const QString& Value) {
        ShowErrors([&] {
          Edit(
              Text,
              [&] {
                Grid.SetCells(Col, Row, Value);
                (this->*Handler)(Col, Row, Value);
              },
              CellMergeKey(GridKey, Col, Row));
        });
      });
  Grid.setItemDelegate(editor);
  return *editor;
}

// Changes that no handler of the editor makes as a whole, such as a check mark clicked in the
// list or a cell written by the program, are steps of their own.
void TPuzzleEditor::ConnectHistory() {
  connect(&FHistory, &TPuzzleHistory::Restore, this, &TPuzzleEditor::RestorePuzzle);
  const std::pair<QAbstractItemModel*, QString> models[] = {
      {&FAttributes, QStringLiteral("Merkmal ändern")},
      {&FFunctions, QStringLiteral("Funktion ändern")},
      {&FConditions, QStringLiteral("Bedingung ändern")}};
  for (const auto& model : models) {
    const QString text = model.second;
    connect(model.first, &QAbstractItemModel::rowsInserted, this,
            [this, text] { PuzzleChanged(text); });
    connect(model.first, &QAbstractItemModel::rowsRemoved, this,
            [this, text] { PuzzleChanged(text); });
    connect(model.first, &QAbstractItemModel::modelReset, this,
            [this, text] { PuzzleChanged(text); });
  }
  connect(&FAttributes, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& Cell) {
    PuzzleChanged(QStringLiteral("Merkmal ändern"), CellMergeKey(0, Cell.column(), Cell.row()));
  });
  connect(&FFunctions, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& Cell) {
    PuzzleChanged(QStringLiteral("Funktion ändern"), CellMergeKey(1, Cell.column(), Cell.row()));
  });
  connect(&FConditions, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& Item, const QModelIndex&, const QList<int>& Roles) {
            if (!Roles.contains(Qt::CheckStateRole)) {
              PuzzleChanged(QStringLiteral("Bedingung ändern"));
            } else if (Item.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked) {
              PuzzleChanged(QStringLiteral("Haken setzen"));
            } else {
              PuzzleChanged(QStringLiteral("Haken entfernen"));
            }
          });
}

void TPuzzleEditor::PuzzleChanged(const QString& Text, int MergeKey) {
  if (FReplacing || FHistory.Restoring()) {
    return;
  }
  if (FEditDepth > 0) {
    FEditChanged = true;
    return;
  }
  RecordStep(Text, MergeKey);
}

// A word of the editor in the status line is about the puzzle before this edit: it goes.
void TPuzzleEditor::RecordStep(const QString& Text, int MergeKey) {
  FHistory.Record(FPuzzle, Text, MergeKey);
  if (FStatusShown) {
    FStatusShown = false;
    emit StatusMessage(QString());
  }
}

void TPuzzleEditor::Edit(const QString& Text, const std::function<void()>& Do, int MergeKey) {
  ++FEditDepth;
  const auto finish = [&] {
    if (--FEditDepth == 0 && FEditChanged) {
      FEditChanged = false;
      RecordStep(Text, MergeKey);
    }
  };
  // What was changed before a failure stays changed, so it can be undone as well.
  try {
    Do();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TPuzzleEditor::Undo() {
  if (!FLocked) {
    FHistory.Undo();
  }
}

void TPuzzleEditor::Redo() {
  if (!FLocked) {
    FHistory.Redo();
  }
}

void TPuzzleEditor::ConnectActions() {
  const std::pair<QAction*, void (TPuzzleEditor::*)()> handlers[] = {
      {A_SpecificationsAdd, &TPuzzleEditor::A_SpecificationsAddExecute},
      {A_SpecificationsDelete, &TPuzzleEditor::A_SpecificationsDeleteExecute},
      {A_FunctionsAdd, &TPuzzleEditor::A_FunctionsAddExecute},
      {A_FunctionsDelete, &TPuzzleEditor::A_FunctionsDeleteExecute}};
  for (const auto& [action, handler] : handlers) {
    connect(action, &QAction::triggered, this,
            [this, handler = handler] { ShowErrors([this, handler] { (this->*handler)(); }); });
  }
  connect(ToolButton5, &QToolButton::clicked, this,
          [this] { ShowErrors([this] { ToolButton5Click(); }); });
  connect(ToolButton6, &QToolButton::clicked, this,
          [this] { ShowErrors([this] { DeleteCondition(E_Conditions->currentRow()); }); });
}

void TPuzzleEditor::SetUpConditionList() {
  E_Conditions->setItemDelegate(new TConditionDelegate(
      E_Conditions,
      [this](QPainter& Painter, int Index, const QRect& Rect, bool Selected) {
        E_ConditionsDrawItem(Painter, Index, Rect, Selected);
      },
      [this](int Index) { return ConditionWidth(Index); },
      [this](int Index) { return ConditionText(Index); }));
  // A name that changes makes its conditions wider or narrower.
  connect(&FAttributes, &QAbstractItemModel::dataChanged, E_Conditions,
          &QAbstractItemView::doItemsLayout);
  // A double click on a function makes a condition, so it does not open the cell's editor too;
  // a click on the current cell does.
  E_Functions->setEditTriggers(QAbstractItemView::SelectedClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  FSpecificationsArea = E_Specifications->viewport();
  FFunctionsArea = E_Functions->viewport();
  FConditionsArea = E_Conditions->viewport();
  for (QWidget* watched : {E_Specifications->viewport(), E_Functions->viewport(),
                           E_Conditions->viewport(), static_cast<QWidget*>(ToolButton6)}) {
    watched->installEventFilter(this);
  }
  E_Conditions->viewport()->setAcceptDrops(true);
  ToolButton6->setAcceptDrops(true);
}

void TPuzzleEditor::SetPuzzle(const TPuzzle& Puzzle) {
  ShowPuzzle(Puzzle);
  FHistory.Reset(FPuzzle);
}

void TPuzzleEditor::ShowPuzzle(const TPuzzle& Puzzle) {
  const QScopedValueRollback replacing(FReplacing, true);
  FPuzzle = Puzzle;
  FAttributes.Reload();
  FFunctions.Reload();
  FConditions.Reload();
  for (int row = 0; row < E_Specifications->RowCount(); ++row) {
    FitAttributeRow(row);
  }
  AutoSizeFunctionColumns();
  UpdateCombinationCount();
  emit Edited();
}

// An edit undone or redone: the rows the user was at stay current as far as they still exist.
void TPuzzleEditor::RestorePuzzle(const TPuzzle& Puzzle) {
  const int attributeRow = E_Specifications->currentRow();
  const int functionRow = E_Functions->currentRow();
  const int functionColumn = std::max(E_Functions->currentColumn(), 0);
  const int conditionRow = E_Conditions->currentRow();
  ShowPuzzle(Puzzle);
  if (attributeRow >= 0) {
    E_Specifications->setCurrentCell(std::min(attributeRow, E_Specifications->RowCount() - 1),
                                     NameColumn);
  }
  if (functionRow >= 0) {
    E_Functions->setCurrentCell(std::min(functionRow, E_Functions->RowCount() - 1), functionColumn);
  }
  if (conditionRow >= 0 && E_Conditions->count() > 0) {
    E_Conditions->setCurrentRow(std::min(conditionRow, E_Conditions->count() - 1));
  }
}

void TPuzzleEditor::SetLocked(bool Locked) {
  FLocked = Locked;
  for (QWidget* part : {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(GroupBox3),
                        static_cast<QWidget*>(GroupBox5)}) {
    part->setEnabled(!Locked);
  }
  for (QAction* action : {A_PuzzleSolve, A_PuzzleLoad}) {
    action->setEnabled(!Locked);
  }
  ToolButton8->setEnabled(!Locked);
}

void TPuzzleEditor::BindToolButtons() {
  const std::pair<QToolButton*, QAction*> bindings[] = {
      {ToolButton1, A_PuzzleLoad},
      {ToolButton2, A_PuzzleSave},
      {ToolButton7, A_PuzzleSolve},
      {B_SpecificationAdd, A_SpecificationsAdd},
      {B_SpecificationDelete, A_SpecificationsDelete},
      {ToolButton3, A_FunctionsAdd},
      {ToolButton4, A_FunctionsDelete}};
  for (const auto& [button, action] : bindings) {
    // A button shows its action's caption as written: Qt would drop the "..." of "Laden...".
    action->setIconText(action->text());
    button->setDefaultAction(action);
  }
}

// A caption is never cut: a button is as wide as its caption needs in its font, with the margins
// the style puts around it (its size hint says so), at least as designed.
void TPuzzleEditor::FitToolButtonCaptions() {
  for (QToolButton* button : {ToolButton1, ToolButton2, ToolButton7}) {
    const int width = std::max(button->minimumWidth(), button->sizeHint().width());
    button->setMinimumWidth(width);
    button->setMaximumWidth(width);
    button->setToolTip(button->text());
  }
}

void TPuzzleEditor::ShowSolveFigures(const TSolveFigures& Figures) {
  const TShownFigures shown = ShownFigures(Figures);
  L_Steps->setText(shown.Steps);
  L_TermLength->setText(shown.TermLength);
  L_TermDepth->setText(shown.MaxDepth);
  L_CountMaxDepth->setText(shown.CountAtMaxDepth);
  L_Loesungen->setText(shown.Solutions);
}

void TPuzzleEditor::ShowMessage(const QString& Text) {
  QMessageBox::information(E_Conditions->window(), QApplication::applicationDisplayName(), Text);
}

void TPuzzleEditor::InitPuzzle() {
  E_Specifications->setColumnWidth(LetterColumn, 0);
  SetPuzzle(InitialPuzzle());
}

// A row outside the list gives an empty name. This happens when a condition still holds the row of
// an attribute that has since been deleted, as deleting one leaves the conditions alone.
QString TPuzzleEditor::AttributeName(int Row) const {
  return Row >= 0 && Row < static_cast<int>(FPuzzle.Attributes.size())
             ? FromLatin1(FPuzzle.Attributes[static_cast<std::size_t>(Row)].Name)
             : QString();
}

// A row made or filled by the program gets the height its letter needs, as a typed one would.
void TPuzzleEditor::FitAttributeRow(int Row) {
  E_Specifications->setRowHeight(Row, 0);
  E_SpecificationsSetEditText(LetterColumn, Row, E_Specifications->Cells(LetterColumn, Row));
}

void TPuzzleEditor::A_SpecificationsAddExecute() {
  TStringGrid& grid = *E_Specifications;
  const int rows = grid.RowCount();
  // A last attribute without a name is named first, before another one is added; the user is told
  // so, as the cursor in an empty cell is easily missed.
  if (AttributeName(rows - 1).isEmpty()) {
    emit StatusMessage(QStringLiteral("Merkmal „%1“ hat noch keinen Namen: erst den Namen "
                                      "eingeben, dann das nächste Merkmal hinzufügen.")
                           .arg(grid.Cells(LetterColumn, rows - 1)));
    FStatusShown = true;
  } else {
    if (rows >= MaxAttributes) {
      UpdateCombinationCount();
      ShowMessage(QStringLiteral("Maximale Anzahl erreicht!"));
      return;
    }
    Edit(QStringLiteral("Merkmal hinzufügen"), [&] {
      grid.SetRowCount(rows + 1);
      grid.SetCells(LetterColumn, rows, QString(QChar(AttributeLetter(rows))));
      FitAttributeRow(rows);
    });
  }
  const int row = grid.RowCount() - 1;
  grid.setCurrentCell(row, NameColumn);
  grid.scrollTo(grid.model()->index(row, NameColumn));
  grid.setFocus();
  grid.EditCell(row, NameColumn);
  UpdateCombinationCount();
}

void TPuzzleEditor::A_SpecificationsDeleteExecute() {
  Edit(QStringLiteral("Merkmal löschen"), [this] {
    TStringGrid& grid = *E_Specifications;
    const int last = grid.RowCount() - 1;
    grid.SetCells(NameColumn, last, QString());
    grid.SetRowCount(std::max(last, 1));
  });
  UpdateCombinationCount();
}

void TPuzzleEditor::E_SpecificationsSetEditText(int ACol, int ARow, const QString& Value) {
  TStringGrid& grid = *E_Specifications;
  const QFontMetrics metrics(grid.font());
  const int width = metrics.horizontalAdvance(Value);
  const int height = metrics.height();
  if (ACol == LetterColumn) {
    grid.WidenColumn(LetterColumn, width + 4);
  }
  if (grid.rowHeight(ARow) < height) {
    grid.setRowHeight(ARow, height + 8);
  }
  emit Edited();
  E_Conditions->viewport()->update();
}

// Keys reach the grid itself only while no editor is open: an open editor has the focus and
// handles Escape itself (it closes, and the text typed so far stays in the cell, which took every
// change).
bool TPuzzleEditor::E_SpecificationsKeyDown(int Key) {
  // True keeps the key from the grid, as FilterEvent passes this result on.
  if (Key == Qt::Key_Insert) {
    A_SpecificationsAddExecute();
    return true;
  }
  return false;
}

void TPuzzleEditor::Panel1Resize() {
  TStringGrid& grid = *E_Specifications;
  grid.setColumnWidth(NameColumn,
                      std::max(0, grid.viewport()->width() - grid.columnWidth(LetterColumn)));
}

void TPuzzleEditor::A_FunctionsAddExecute() {
  TStringGrid& grid = *E_Functions;
  const int rows = grid.RowCount();
  const int source = std::clamp(grid.currentRow(), 0, rows - 1);
  Edit(QStringLiteral("Funktion hinzufügen"), [&] {
    grid.SetRowCount(rows + 1);
    grid.SetCells(TemplateColumn, rows, grid.Cells(TemplateColumn, source));
    grid.SetCells(DescriptionColumn, rows, grid.Cells(DescriptionColumn, source));
  });
  grid.setCurrentCell(rows, DescriptionColumn);
  grid.setFocus();
  grid.EditCell(rows, DescriptionColumn);
}

// Conditions refer to their function by row: the conditions of the deleted row go with it (the
// user is asked first), those of later rows move up with their functions. The only function stays,
// so that a new condition always has one to come from.
void TPuzzleEditor::A_FunctionsDeleteExecute() {
  TStringGrid& grid = *E_Functions;
  const int rows = grid.RowCount();
  if (rows <= 1) {
    ShowMessage(QStringLiteral("Die einzige Funktion kann nicht gelöscht werden!"));
    return;
  }
  const int row = std::clamp(grid.currentRow(), 0, rows - 1);
  std::vector<const TCondition*> conditions;
  for (const TPuzzleCondition& condition : FPuzzle.Conditions) {
    conditions.push_back(&condition.Condition);
  }
  const int affected = CountConditionsOfFunction(conditions, row);
  if (affected > 0 &&
      QMessageBox::question(E_Conditions->window(), QApplication::applicationDisplayName(),
                            DeletedConditionsQuestion(affected)) != QMessageBox::Yes) {
    return;
  }
  Edit(QStringLiteral("Funktion löschen"), [&] {
    for (int i = FConditions.rowCount() - 1; i >= 0; --i) {
      if (RenumberForDeletedFunction(ConditionAt(i), row)) {
        FConditions.Remove(i);
      } else {
        FConditions.Changed(i);
      }
    }
    grid.model()->removeRow(row);
  });
}

void TPuzzleEditor::E_FunctionsSetEditText(int ACol, int ARow, const QString& Value) {
  E_Functions->WidenColumn(ACol, QFontMetrics(E_Functions->font()).horizontalAdvance(Value) + 4);
  Edit(QStringLiteral("Funktion ändern"), [&] {
    for (int i = 0; i < FConditions.rowCount(); ++i) {
      if (ConditionAt(i).FunctionRow == ARow) {
        SetConditionFunction(ARow, i);
      }
    }
  });
}

void TPuzzleEditor::AutoSizeFunctionColumns() {
  TStringGrid& grid = *E_Functions;
  const QFontMetrics metrics(grid.font());
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.columnCount(); ++col) {
      grid.WidenColumn(col, metrics.horizontalAdvance(grid.Cells(col, row)) + 4);
    }
  }
  grid.viewport()->update();
}

void TPuzzleEditor::SetConditionFunction(int FunctionRow, int Index) {
  if (Index < 0 && FConditions.rowCount() >= MaxConditions) {
    ShowMessage(QStringLiteral("Es können keine weiteren Bedingungen eingegeben werden!"));
    return;
  }
  TCondition condition = Index < 0 ? TCondition{} : ConditionAt(Index);
  RebindCondition(condition, FunctionRow, ToLatin1(E_Functions->Cells(TemplateColumn, FunctionRow)),
                  ToLatin1(E_Functions->Cells(DescriptionColumn, FunctionRow)));
  Edit(Index < 0 ? QStringLiteral("Bedingung hinzufügen")
                 : QStringLiteral("Funktion der Bedingung ändern"),
       [&] {
         if (Index < 0) {
           FConditions.Append(condition);
         } else {
           ConditionAt(Index) = condition;
           FConditions.Changed(Index);
         }
       });
}

void TPuzzleEditor::BindAttribute(int ConditionIndex, int VariableIndex, int Row) {
  Edit(QStringLiteral("Merkmal binden"), [&] {
    if (::BindAttribute(ConditionAt(ConditionIndex), VariableIndex, Row)) {
      FConditions.Changed(ConditionIndex);
    }
  });
}

void TPuzzleEditor::ClearConditions() {
  if (FConditions.rowCount() > 0) {
    Edit(QStringLiteral("Alle Bedingungen entfernen"), [this] { FConditions.Clear(); });
  }
  emit Edited();
}

void TPuzzleEditor::DeleteCondition(int Index) {
  if (FLocked || Index < 0 || Index >= FConditions.rowCount()) {
    return;
  }
  Edit(QStringLiteral("Bedingung löschen"), [&] { FConditions.Remove(Index); });
}

void TPuzzleEditor::UpdateCombinationCount() {
  L_Kombinationen->setText(GermanWholeNumber(CombinationCount(FPuzzle.Attributes.size())));
  emit Edited();
}

// Qt does not support exceptions passing through its event handling, so the work runs inside
// ShowErrors. handled stays false unless FilterEvent returns, and the event then goes on to the
// base class.
bool TPuzzleEditor::eventFilter(QObject* Watched, QEvent* Event) {
  bool handled = false;
  ShowErrors([&] { handled = FilterEvent(Watched, *Event); });
  return handled || QObject::eventFilter(Watched, Event);
}

bool TPuzzleEditor::FilterEvent(QObject* Watched, QEvent& Event) {
  if (Watched == E_Specifications && Event.type() == QEvent::KeyPress) {
    return E_SpecificationsKeyDown(static_cast<QKeyEvent&>(Event).key());
  }
  // The name column follows the attribute grid's width. The panels around the grids lay them
  // out only after their own resize event, so the grid's visible area itself is watched.
  if (Watched == FSpecificationsArea && Event.type() == QEvent::Resize) {
    Panel1Resize();
    return false;
  }
  // Anywhere on the grid, also below its last row.
  if (Watched == FFunctionsArea && Event.type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent&>(Event).button() == Qt::LeftButton) {
    ShowErrors([this] { E_FunctionsDblClick(); });
    return true;
  }
  if (Watched == ToolButton6 || Watched == FConditionsArea) {
    if (FilterDropTarget(Watched, Event)) {
      return true;
    }
  }
  const std::pair<const QWidget*, QAbstractItemView*> sources[] = {
      {FSpecificationsArea, E_Specifications},
      {FFunctionsArea, E_Functions},
      {FConditionsArea, E_Conditions}};
  for (const auto& [area, source] : sources) {
    if (Watched == area) {
      return FilterDragSource(source, Event);
    }
  }
  return false;
}

bool TPuzzleEditor::FilterDragSource(QWidget* Source, QEvent& Event) {
  if (Event.type() == QEvent::MouseButtonPress) {
    const auto& press = static_cast<QMouseEvent&>(Event);
    FDragSource = nullptr;
    if (press.button() != Qt::LeftButton) {
      return false;
    }
    const QPoint pos = press.position().toPoint();
    FDragStart = pos;
    FDraggedCondition = -1;
    if (Source == E_Specifications) {
      FDragSource = E_SpecificationsMouseDown(pos) ? Source : nullptr;
      // A letter cell cannot be selected by the grid: the press is taken here. A press on a name
      // goes on to the grid, which selects the cell and may edit it.
      return FDragSource != nullptr && E_Specifications->ColumnAt(pos) == LetterColumn;
    }
    const bool mayDrag =
        Source == E_Functions ? E_FunctionsMouseDown(pos) : E_ConditionsMouseDown(pos);
    FDragSource = mayDrag ? Source : nullptr;
    if (mayDrag && Source == E_Conditions) {
      FDraggedCondition = E_Conditions->currentRow();
    }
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
  // Until the drag begins the view does not see the mouse move either: it would move its current
  // row along, and the drop would take the row the mouse passed last instead of the one pressed.
  if ((move.position().toPoint() - FDragStart).manhattanLength() <
      QApplication::startDragDistance()) {
    return true;
  }
  FDragSource = nullptr;
  auto* drag = new QDrag(Source);
  auto* data = new QMimeData();
  data->setData(DragFormat, QByteArray());
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
  FDraggedCondition = -1;
  SetDropHighlight(nullptr, -1, -1);
  return true;
}

// What a drag would do shows before the drop: the placeholder an attribute would be bound to, the
// list a function would be added to, the button a condition would be deleted by.
void TPuzzleEditor::SetDropHighlight(QObject* Target, int Item, int Variable) {
  E_Conditions->SetDropHighlight(Target == E_Conditions->viewport() && Item < 0);
  ToolButton6->setDown(Target == ToolButton6);
  if (Item != FHighlightItem || Variable != FHighlightVariable) {
    FHighlightItem = Item;
    FHighlightVariable = Variable;
    E_Conditions->viewport()->update();
  }
}

bool TPuzzleEditor::FilterDropTarget(QObject* Watched, QEvent& Event) {
  switch (Event.type()) {
  case QEvent::DragEnter: {
    // Entering is allowed for every drag of this window; the move that follows at once decides
    // whether this point takes the drop.
    auto& enter = static_cast<QDragEnterEvent&>(Event);
    const QObject* source = enter.source();
    if (!FLocked &&
        (source == E_Specifications || source == E_Functions || source == E_Conditions)) {
      enter.acceptProposedAction();
    } else {
      enter.ignore();
    }
    return true;
  }
  case QEvent::DragMove: {
    auto& move = static_cast<QDragMoveEvent&>(Event);
    const QPoint pos = move.position().toPoint();
    const bool accepted = Watched == ToolButton6 ? ToolButton6DragOver(move.source())
                                                 : E_ConditionsDragOver(move.source(), pos);
    int variable = -1;
    int item = -1;
    if (accepted && move.source() == E_Specifications) {
      HitTestConditionVariable(pos.x(), pos.y(), variable, item);
    }
    SetDropHighlight(accepted ? Watched : nullptr, item, variable);
    if (accepted) {
      move.acceptProposedAction();
    } else {
      move.ignore();
    }
    return true;
  }
  case QEvent::Drop: {
    auto& drop = static_cast<QDropEvent&>(Event);
    SetDropHighlight(nullptr, -1, -1);
    ShowErrors([&] {
      if (Watched == ToolButton6) {
        ToolButton6DragDrop(drop.source());
      } else {
        E_ConditionsDragDrop(drop.source(), drop.position().toPoint());
      }
    });
    drop.acceptProposedAction();
    return true;
  }
  case QEvent::DragLeave:
    SetDropHighlight(nullptr, -1, -1);
    return true;
  default:
    return false;
  }
}

// An attribute is dragged by its letter or by its name; the grid makes a pressed name current
// itself.
bool TPuzzleEditor::E_SpecificationsMouseDown(const QPoint& Pos) {
  TStringGrid& grid = *E_Specifications;
  const int row = grid.RowAt(Pos);
  const int col = grid.ColumnAt(Pos);
  if (row < 0 || col < 0) {
    return false;
  }
  if (col == LetterColumn) {
    grid.setCurrentCell(row, NameColumn);
  }
  return true;
}

// The grid makes the pressed cell current itself; the function dropped is the current row. A
// press on a column border sizes the column instead.
bool TPuzzleEditor::E_FunctionsMouseDown(const QPoint& Pos) {
  return E_Functions->ColumnBorderAt(Pos) < 0;
}

bool TPuzzleEditor::E_ConditionsMouseDown(const QPoint& Pos) {
  const int row = E_Conditions->RowAt(Pos);
  if (row < 0) {
    return false;
  }
  E_Conditions->setCurrentRow(row);
  return true;
}

void TPuzzleEditor::E_FunctionsDblClick() {
  if (!FLocked) {
    SetConditionFunction(std::max(E_Functions->currentRow(), 0), -1);
  }
}

bool TPuzzleEditor::HitTestConditionVariable(int X, int Y, int& VariableIndex, int& ItemIndex) {
  VariableIndex = -1;
  ItemIndex = -1;
  const QPoint point(X, Y);
  if (!E_Conditions->viewport()->rect().contains(point)) {
    return false;
  }
  ItemIndex = E_Conditions->RowAt(point);
  for (const TPlaceholderExtent& extent : E_Conditions->Extents(ItemIndex)) {
    if (extent.Left <= X && X <= extent.Right) {
      VariableIndex = extent.Variable;
      return true;
    }
  }
  return false;
}

bool TPuzzleEditor::E_ConditionsDragOver(const QObject* Source, const QPoint& Pos) {
  if (Source == E_Functions) {
    return true;
  }
  int variableIndex = -1;
  int itemIndex = -1;
  return Source == E_Specifications &&
         HitTestConditionVariable(Pos.x(), Pos.y(), variableIndex, itemIndex);
}

void TPuzzleEditor::E_ConditionsDragDrop(const QObject* Source, const QPoint& Pos) {
  int variableIndex = -1;
  int itemIndex = -1;
  const bool onPlaceholder = HitTestConditionVariable(Pos.x(), Pos.y(), variableIndex, itemIndex);
  if (Source == E_Functions) {
    SetConditionFunction(std::max(E_Functions->currentRow(), 0), itemIndex);
  } else if (Source == E_Specifications && onPlaceholder && E_Specifications->currentRow() >= 0) {
    BindAttribute(itemIndex, variableIndex, E_Specifications->currentRow());
  }
}

bool TPuzzleEditor::ToolButton6DragOver(const QObject* Source) {
  return Source == E_Conditions;
}

// The condition deleted is the one the drag began on, whatever the mouse passed on its way.
void TPuzzleEditor::ToolButton6DragDrop(const QObject* Source) {
  if (Source == E_Conditions) {
    DeleteCondition(FDraggedCondition >= 0 ? FDraggedCondition : E_Conditions->currentRow());
  }
}

void TPuzzleEditor::ToolButton5Click() {
  const int count = FConditions.rowCount();
  if (count == 0) {
    return;
  }
  const QString question =
      count == 1 ? QStringLiteral("Die Bedingung aus der Liste entfernen?")
                 : QStringLiteral("Alle %1 Bedingungen aus der Liste entfernen?").arg(count);
  bool confirmed = true;
  emit ConfirmClearConditions(question + QStringLiteral(" (Strg+Z holt sie zurück.)"), confirmed);
  if (confirmed) {
    ClearConditions();
  }
}

// Splits a condition into plain text and placeholders, from left to right. In a text of 7
// characters with a placeholder at position 3, the pieces are characters 1 to 2, the placeholder's
// content, and characters 4 to 7. The character at the placeholder's position is itself not shown.
std::vector<TConditionPiece> TPuzzleEditor::ConditionPieces(int Index) {
  const TCondition& condition = ConditionAt(Index);
  const std::vector<TPlaceholderAt> places = PlaceholdersByPosition(condition);
  // First counts from 1 like the positions, substr from 0.
  const auto text = [&condition](std::size_t First, std::size_t Count) {
    return FromLatin1(condition.Text.substr(First - 1, Count));
  };
  std::vector<TConditionPiece> pieces;
  // Counts occurrences, not variables: a variable that occurs twice gets two numbers, so its
  // places are drawn and hit separately.
  int placeholder = 0;
  std::size_t start = 1;
  for (std::size_t i = 1; i < places.size(); ++i) {
    const auto [variableIndex, variable] = places[i];
    if (!variable) {
      continue;
    }
    // Skipped when two placeholders stand side by side or the text begins with one.
    if (start < i) {
      pieces.push_back({text(start, i - start), false, -1, -1});
    }
    if (variable->IsList) {
      // Names are joined by commas, and a space precedes the closing plus: Anna and Ben read
      // "Anna, Ben +", an empty list just "+". The plus leaves room to drop a further attribute.
      for (std::size_t k = 0; k < variable->Values.size(); ++k) {
        pieces.push_back({AttributeName(variable->Values[k]), true, variableIndex, placeholder});
        pieces.push_back(
            {k + 1 < variable->Values.size() ? QStringLiteral(", ") : QStringLiteral(" "), false,
             variableIndex, placeholder});
      }
      pieces.push_back({QStringLiteral("+"), true, variableIndex, placeholder});
    } else {
      // An unfilled placeholder shows four blanks, which give it a width to be seen and hit.
      const int row = variable->Values.empty() ? -1 : variable->Values.front();
      pieces.push_back({row < 0 ? QStringLiteral("    ") : AttributeName(row), true, variableIndex,
                        placeholder});
    }
    ++placeholder;
    start = i + 1;
  }
  // Always there, also when empty: its drawing paints the rest of the line.
  pieces.push_back({text(start, condition.Text.size() + 1 - start), false, -1, -1});
  return pieces;
}

QString TPuzzleEditor::ConditionText(int Index) {
  QString shown;
  for (const TConditionPiece& piece : ConditionPieces(Index)) {
    shown += piece.Text;
  }
  return shown;
}

int TPuzzleEditor::ConditionWidth(int Index) {
  const QFontMetrics metrics(E_Conditions->font());
  int width = 0;
  for (const TConditionPiece& piece : ConditionPieces(Index)) {
    width += metrics.horizontalAdvance(piece.Text);
  }
  return width;
}

void TPuzzleEditor::E_ConditionsDrawItem(QPainter& Painter, int Index, const QRect& Rect,
                                         bool Selected) {
  Painter.setFont(E_Conditions->font());
  TConditionLine line(Painter, Rect,
                      LineColours(E_Conditions->palette(),
                                  FPuzzle.Conditions.at(static_cast<std::size_t>(Index)).Checked,
                                  Selected));
  const std::vector<TConditionPiece> pieces = ConditionPieces(Index);
  std::vector<TPlaceholderExtent> extents;
  // The extents are recorded however the drawing ends, also when the line is full.
  const auto record = qScopeGuard([&] { E_Conditions->SetExtents(Index, std::move(extents)); });
  int left = line.X();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const TConditionPiece& piece = pieces[i];
    const bool inPlaceholder = piece.Placeholder >= 0;
    if (inPlaceholder && (i == 0 || pieces[i - 1].Placeholder != piece.Placeholder)) {
      left = line.X();
    }
    if (piece.Bound) {
      line.DrawBound(piece.Text);
    } else {
      line.DrawNormal(piece.Text);
    }
    const bool endsPlaceholder =
        inPlaceholder && (i + 1 == pieces.size() || pieces[i + 1].Placeholder != piece.Placeholder);
    if (endsPlaceholder) {
      extents.push_back({piece.Variable, left, line.X()});
      if (Index == FHighlightItem && piece.Variable == FHighlightVariable) {
        Painter.setPen(QPen(E_Conditions->palette().color(QPalette::Highlight), 2));
        Painter.drawRect(
            QRect(left, Rect.top(), line.X() - left, Rect.height()).adjusted(1, 1, -1, -1));
        Painter.setPen(E_Conditions->palette().color(QPalette::Text));
      }
    }
    // A placeholder once begun is finished, so that its extent covers all of it.
    if (line.Full() && (!inPlaceholder || endsPlaceholder)) {
      return;
    }
  }
}
