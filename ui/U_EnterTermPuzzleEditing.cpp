// The puzzle tab's editing: attributes and functions in their grids, the conditions in the check
// list, and the snapshot of the whole puzzle that building, solving and saving work on.
#include "U_Application.h"
#include "U_ConditionList.h"
#include "U_EnterTerm.h"
#include "U_GridEditor.h"
#include "U_Latin1.h"
#include "U_LocaleNumber.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// The singular has its own sentence because verb and noun change with the number: 1 gives "wird
// auch 1 Bedingung", 3 gives "werden auch 3 Bedingungen". A_FunctionsDeleteExecute asks only when
// the count is above 0.
QString DeletedConditionsQuestion(int Count) {
  return Count == 1
             ? QStringLiteral("Mit der Funktion wird auch 1 Bedingung gelöscht. Fortfahren?")
             : QStringLiteral("Mit der Funktion werden auch %1 Bedingungen gelöscht. Fortfahren?")
                   .arg(Count);
}

} // namespace

// Must run once per form: a second call would connect the actions and buttons again, and one click
// would then run its handler twice.
void TForm1::SetUpPuzzle() {
  E_Specifications->setItemDelegate(
      new TGridEditDelegate(E_Specifications, [this](int Col, int Row, const QString& Value) {
        // The delegate has already stored the text in the cell, so this handler only adjusts sizes
        // and what depends on the text.
        ShowErrors([&] { E_SpecificationsSetEditText(Col, Row, Value); });
      }));
  E_Functions->setItemDelegate(
      new TGridEditDelegate(E_Functions, [this](int Col, int Row, const QString& Value) {
        ShowErrors([&] { E_FunctionsSetEditText(Col, Row, Value); });
      }));
  E_Loesung->setItemDelegate(new TGridTextDelegate(E_Loesung));
  E_Specifications->installEventFilter(this);
  A_FunctionsDelete->setEnabled(true);
  const std::pair<QAction*, void (TForm1::*)()> handlers[] = {
      {A_SpecificationsAdd, &TForm1::A_SpecificationsAddExecute},
      {A_SpecificationsDelete, &TForm1::A_SpecificationsDeleteExecute},
      {A_FunctionsAdd, &TForm1::A_FunctionsAddExecute},
      {A_FunctionsDelete, &TForm1::A_FunctionsDeleteExecute},
      {A_PuzzleSolve, &TForm1::A_PuzzleSolveExecute},
      {A_PuzzleLoad, &TForm1::A_PuzzleLoadExecute},
      {A_PuzzleSave, &TForm1::A_PuzzleSaveExecute}};
  // The handler pointer is captured by value, because the local array is gone by the time an
  // action is triggered.
  for (const auto& [action, handler] : handlers) {
    connect(action, &QAction::triggered, this,
            [this, handler] { ShowErrors([this, handler] { (this->*handler)(); }); });
  }
  connect(ToolButton5, &QToolButton::clicked, this,
          [this] { ShowErrors([this] { ToolButton5Click(); }); });
  connect(ToolButton8, &QToolButton::clicked, this,
          [this] { ShowErrors([this] { ToolButton8Click(); }); });
  SetUpConditionList();
}

void TForm1::ShowMessage(const QString& Text) {
  QMessageBox::information(this, QApplication::applicationDisplayName(), Text);
}

// The letter column starts from width 0, so that it ends up as wide as the letters ApplyPuzzle
// fills in and keeps no earlier width. ApplyPuzzle leaves the combination label alone, hence the
// separate update.
void TForm1::InitPuzzle() {
  E_Specifications->setColumnWidth(LetterColumn, 0);
  ApplyPuzzle(InitialPuzzle());
  UpdateCombinationCount();
}

QString TForm1::AttributeName(int Row) const {
  return E_Specifications->Cells(NameColumn, Row);
}

// A row made or filled by the program gets the height its letter needs, as a typed one would.
void TForm1::FitAttributeRow(int Row) {
  E_Specifications->setRowHeight(Row, 0);
  E_SpecificationsSetEditText(LetterColumn, Row, E_Specifications->Cells(LetterColumn, Row));
}

// Adds an attribute only when the last one has a name; otherwise it just reopens the last name for
// editing. The grid must hold at least one row.
void TForm1::A_SpecificationsAddExecute() {
  const int rows = E_Specifications->RowCount();
  if (!AttributeName(rows - 1).isEmpty()) {
    E_Specifications->SetRowCount(rows + 1);
    // The new row already exists here. At the limit it is taken away again through
    // A_SpecificationsDeleteExecute, which also refreshes the count.
    if (rows >= MaxAttributes) {
      A_SpecificationsDeleteExecute();
      ShowMessage(QStringLiteral("Maximale Anzahl erreicht!"));
      return;
    }
    // Rows count from 0, so the old row count is the new row's index: with 3 attributes the new
    // one is row 3 and gets AttributeLetter(3).
    E_Specifications->SetCells(LetterColumn, rows, QString(QChar(AttributeLetter(rows))));
    E_Specifications->SetCells(NameColumn, rows, QString());
    FitAttributeRow(rows);
  }
  // A last attribute without a name is named first, before another one is added.
  const int row = E_Specifications->RowCount() - 1;
  // A table cell that was never written has no item, and editItem below needs one.
  if (!E_Specifications->item(row, NameColumn)) {
    E_Specifications->SetCells(NameColumn, row, QString());
  }
  E_Specifications->setCurrentCell(row, NameColumn);
  E_Specifications->setFocus();
  E_Specifications->editItem(E_Specifications->item(row, NameColumn));
  UpdateCombinationCount();
}

// Removes the last attribute, whichever row is current. The name is emptied first for the case of
// a single row: last is 0, max(0, 1) keeps the row, and it remains as a nameless attribute.
void TForm1::A_SpecificationsDeleteExecute() {
  const int last = E_Specifications->RowCount() - 1;
  E_Specifications->SetCells(NameColumn, last, QString());
  E_Specifications->SetRowCount(std::max(last, 1));
  UpdateCombinationCount();
}

// Runs after the cell holds Value, for typed text and, through FitAttributeRow, for text set by
// the program.
void TForm1::E_SpecificationsSetEditText(int ACol, int ARow, const QString& Value) {
  const QFontMetrics metrics(E_Specifications->font());
  const int width = metrics.horizontalAdvance(Value);
  const int height = metrics.height();
  // The 4 extra pixels match the delegate, which draws text 2 pixels in. The name column is not
  // widened here, because Panel1Resize gives it the space that is left.
  if (ACol == LetterColumn) {
    E_Specifications->WidenColumn(LetterColumn, width + 4);
  }
  // A row is only ever raised here: with a font height of 16, a row of height 0 becomes 24, while
  // one of 20 stays.
  if (E_Specifications->rowHeight(ARow) < height) {
    E_Specifications->setRowHeight(ARow, height + 8);
  }
  // A solution shown so far was found for the puzzle before this edit.
  ResetSolutionDisplay();
  E_Conditions->viewport()->update();
}

// Keys reach the grid itself only while no editor is open: an open editor has the focus and
// handles Escape itself (it closes, and the text typed so far stays in the cell, which took every
// change).
bool TForm1::E_SpecificationsKeyDown(int Key) {
  if (Key == Qt::Key_Insert) {
    A_SpecificationsAddExecute();
    return true;
  }
  return false;
}

// The name column takes what the letter column leaves: 200 pixels less 24 give 176. When the
// letters need more than the visible width, 0 stands in for a negative result.
void TForm1::Panel1Resize() {
  E_Specifications->setColumnWidth(NameColumn,
                                   std::max(0, E_Specifications->viewport()->width() -
                                                   E_Specifications->columnWidth(LetterColumn)));
}

// The new function starts as a copy of the current one and has no conditions yet. With no current
// row, currentRow is -1 and the first function is copied. The clamp needs at least one row, which
// A_FunctionsDeleteExecute preserves.
void TForm1::A_FunctionsAddExecute() {
  const int rows = E_Functions->RowCount();
  const int source = std::clamp(E_Functions->currentRow(), 0, rows - 1);
  E_Functions->SetRowCount(rows + 1);
  E_Functions->SetCells(TemplateColumn, rows, E_Functions->Cells(TemplateColumn, source));
  E_Functions->SetCells(DescriptionColumn, rows, E_Functions->Cells(DescriptionColumn, source));
  E_Functions->setCurrentCell(rows, DescriptionColumn);
  E_Functions->setFocus();
  E_Functions->editItem(E_Functions->item(rows, DescriptionColumn));
}

// Conditions refer to their function by row: the conditions of the deleted row go with it (the
// user is asked first), those of later rows move up with their functions. The only function stays,
// so that a new condition always has one to come from.
void TForm1::A_FunctionsDeleteExecute() {
  const int rows = E_Functions->RowCount();
  if (rows <= 1) {
    ShowMessage(QStringLiteral("Die einzige Funktion kann nicht gelöscht werden!"));
    return;
  }
  const int row = std::clamp(E_Functions->currentRow(), 0, rows - 1);
  // These pointers lead into the list's items and serve only for counting; they must not be used
  // once the loop below has deleted items.
  std::vector<const TCondition*> conditions;
  for (int i = 0; i < E_Conditions->count(); ++i) {
    conditions.push_back(&ConditionAt(i));
  }
  const int affected = CountConditionsOfFunction(conditions, row);
  if (affected > 0 &&
      QMessageBox::question(this, QApplication::applicationDisplayName(),
                            DeletedConditionsQuestion(affected)) != QMessageBox::Yes) {
    return;
  }
  // Backwards, because taking item i moves the later ones down by one; going forwards would skip
  // the item after each deleted one.
  for (int i = E_Conditions->count() - 1; i >= 0; --i) {
    // True means that the condition belongs to the deleted function. Otherwise its row is
    // adjusted: with row 2 deleted, a condition on row 3 now refers to row 2.
    if (RenumberForDeletedFunction(ConditionAt(i), row)) {
      // takeItem gives up the list's ownership, so the item has to be deleted here.
      delete E_Conditions->takeItem(i);
    }
  }
  E_Functions->removeRow(row);
  ResetSolutionDisplay();
  E_Conditions->viewport()->update();
}

// Conditions keep their own copy of the function's texts, so each condition on this row is bound
// anew after every keystroke.
void TForm1::E_FunctionsSetEditText(int ACol, int ARow, const QString& Value) {
  E_Functions->WidenColumn(ACol, QFontMetrics(E_Functions->font()).horizontalAdvance(Value) + 4);
  for (int i = 0; i < E_Conditions->count(); ++i) {
    if (ConditionAt(i).FunctionRow == ARow) {
      SetConditionFunction(ARow, i);
    }
  }
}

// Cells filled by the program do not pass through the editor's callback, so their widths are made
// up for here.
void TForm1::AutoSizeFunctionColumns() {
  const QFontMetrics metrics(E_Functions->font());
  for (int row = 0; row < E_Functions->RowCount(); ++row) {
    for (int col = 0; col < E_Functions->columnCount(); ++col) {
      E_Functions->WidenColumn(col, metrics.horizontalAdvance(E_Functions->Cells(col, row)) + 4);
    }
  }
  E_Functions->viewport()->update();
}

// Index must be a valid row, since item() gives null outside the list, and the cast relies on the
// items being TConditionItem.
TCondition& TForm1::ConditionAt(int Index) {
  return static_cast<TConditionItem*>(E_Conditions->item(Index))->Condition;
}

// A negative Index appends a new condition; any other rebinds the existing one. The limit
// therefore concerns only new conditions, and editing a function still works with a full list.
void TForm1::SetConditionFunction(int FunctionRow, int Index) {
  TConditionItem* item = nullptr;
  if (Index < 0) {
    if (E_Conditions->count() >= MaxConditions) {
      ShowMessage(QStringLiteral("Es können keine weiteren Bedingungen eingegeben werden!"));
      return;
    }
    item = new TConditionItem();
    E_Conditions->addItem(item);
  } else {
    item = static_cast<TConditionItem*>(E_Conditions->item(Index));
  }
  RebindCondition(item->Condition, FunctionRow,
                  ToLatin1(E_Functions->Cells(TemplateColumn, FunctionRow)),
                  ToLatin1(E_Functions->Cells(DescriptionColumn, FunctionRow)));
  ResetSolutionDisplay();
  E_Conditions->viewport()->update();
}

void TForm1::BindAttribute(TCondition& Condition, int VariableIndex, int Row) {
  // The leading :: reaches the free function; without it the name would mean this method.
  if (::BindAttribute(Condition, VariableIndex, Row)) {
    E_Conditions->viewport()->update();
  }
}

// clear() deletes the items, so references obtained from ConditionAt end here.
void TForm1::ClearConditions() {
  E_Conditions->clear();
}

void TForm1::UpdateCombinationCount() {
  L_Kombinationen->setText(
      LocaleWholeNumber(CombinationCount(static_cast<std::size_t>(E_Specifications->RowCount()))));
  ResetSolutionDisplay();
}

void TForm1::ResetSolutionDisplay() {
  L_Loesungen->setText(QString());
  E_Loesungsterm->setText(QString());
}

// The result is a copy, so a solve that runs while the window handles events is not touched by
// edits made meanwhile.
TPuzzle TForm1::PuzzleSnapshot() const {
  TPuzzle puzzle;
  for (int row = 0; row < E_Specifications->RowCount(); ++row) {
    puzzle.Attributes.push_back({ToLatin1(E_Specifications->Cells(LetterColumn, row)),
                                 ToLatin1(E_Specifications->Cells(NameColumn, row))});
  }
  for (int row = 0; row < E_Functions->RowCount(); ++row) {
    puzzle.Functions.push_back({ToLatin1(E_Functions->Cells(TemplateColumn, row)),
                                ToLatin1(E_Functions->Cells(DescriptionColumn, row))});
  }
  for (int i = 0; i < E_Conditions->count(); ++i) {
    const auto* item = static_cast<const TConditionItem*>(E_Conditions->item(i));
    puzzle.Conditions.push_back({item->Condition, item->checkState() == Qt::Checked});
  }
  return puzzle;
}

// The old conditions go first, so that none refers by row to functions that are being replaced.
// The new ones are taken over as stored, without rebinding: their row numbers fit because
// attributes and functions are filled in the puzzle's own order.
void TForm1::ApplyPuzzle(const TPuzzle& Puzzle) {
  ClearConditions();
  E_Specifications->SetRowCount(static_cast<int>(Puzzle.Attributes.size()));
  for (int row = 0; row < E_Specifications->RowCount(); ++row) {
    const TPuzzleAttribute& attribute = Puzzle.Attributes[static_cast<std::size_t>(row)];
    E_Specifications->SetCells(LetterColumn, row, FromLatin1(attribute.Letter));
    E_Specifications->SetCells(NameColumn, row, FromLatin1(attribute.Name));
    FitAttributeRow(row);
    E_SpecificationsSetEditText(NameColumn, row, FromLatin1(attribute.Name));
  }
  E_Functions->SetRowCount(static_cast<int>(Puzzle.Functions.size()));
  for (int row = 0; row < E_Functions->RowCount(); ++row) {
    const TPuzzleFunction& function = Puzzle.Functions[static_cast<std::size_t>(row)];
    E_Functions->SetCells(TemplateColumn, row, FromLatin1(function.Template));
    E_Functions->SetCells(DescriptionColumn, row, FromLatin1(function.Description));
  }
  AutoSizeFunctionColumns();
  for (const TPuzzleCondition& condition : Puzzle.Conditions) {
    auto* item = new TConditionItem();
    item->Condition = condition.Condition;
    item->setCheckState(condition.Checked ? Qt::Checked : Qt::Unchecked);
    E_Conditions->addItem(item);
  }
}
