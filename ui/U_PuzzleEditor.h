#pragma once
// TPuzzleEditor: the puzzle tab ("Rätsel"), laid out in U_PuzzleEditor.ui. It owns the puzzle
// being edited, a TPuzzle, and the Qt models through which the attribute grid, the function grid
// and the condition list show and edit it. Building, solving and saving read the puzzle from here.
// Every edit of the puzzle is a step of the document's history, which undo and redo walk. The
// tab's tool bar "Rätsel" (load, save, solve) and its statistics belong to the window's document
// and solution view, which the window connects to them.
#include "puzzle/U_Puzzle.h"
#include "ui/U_PuzzleEditorUndo.h"
#include "ui/U_PuzzleModels.h"
#include "ui/U_SolutionModel.h"
#include "ui_U_PuzzleEditor.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class TGridEditDelegate;
class TStringGrid;
class QMenu;
class QPainter;

// A piece of a condition's line as it is shown: text of its function's description, or a part of
// a placeholder (an attribute's name, a separator, "+" or the blanks of an unbound one), Bound
// when it stands on the placeholder colour. Placeholder counts the placeholders of the line, -1
// for the description's text; Variable is the placeholder's variable.
struct TConditionPiece {
  QString Text;
  bool Bound = false;
  int Variable = -1;
  int Placeholder = -1;
};

class TPuzzleEditor : public QWidget, public Ui::PuzzleEditor {
  Q_OBJECT

public:
  // History is the puzzle document's: the editor records its edits there and shows what undo and
  // redo give back.
  explicit TPuzzleEditor(TPuzzleHistory& History, QWidget* Parent = nullptr);

  const TPuzzle& Puzzle() const { return FPuzzle; }
  // Shows Puzzle, a loaded or a new one, in place of the current one; the conditions are taken as
  // they are. Its history starts afresh.
  void SetPuzzle(const TPuzzle& Puzzle);
  // Takes back the last edit, or makes the last one taken back again; not while a solve runs.
  void Undo();
  void Redo();
  TCondition& ConditionAt(int Index) { return FConditions.Condition(Index); }
  // While a run goes on the puzzle's structure must stay as the solve found it, and neither a
  // solve nor a load may begin.
  void SetLocked(bool Locked);
  bool Locked() const { return FLocked; }

  void InitPuzzle();
  void A_SpecificationsAddExecute();
  void A_SpecificationsDeleteExecute();
  // A changed attribute cell: every change in the editor, and the program's own writes.
  void E_SpecificationsSetEditText(int ACol, int ARow, const QString& Value);
  // Returns whether the key was used here; everything else is left to the grid.
  bool E_SpecificationsKeyDown(int Key);
  void Panel1Resize();
  void A_FunctionsAddExecute();
  void A_FunctionsDeleteExecute();
  void E_FunctionsSetEditText(int ACol, int ARow, const QString& Value);
  void AutoSizeFunctionColumns();

  // Index < 0 makes a new condition from FunctionRow, otherwise condition Index is rebound to it.
  void SetConditionFunction(int FunctionRow, int Index);
  void BindAttribute(int ConditionIndex, int VariableIndex, int Row);
  void ClearConditions();
  void UpdateCombinationCount();
  // The statistics of the running or last solve, in the group box " Statistik ".
  void ShowSolveFigures(const TSolveFigures& Figures);

  // The condition list: drawing and drag and drop. The drag handlers get the drag's source widget
  // and a point of the target in its own coordinates.
  void E_ConditionsDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected);
  // Condition Index as its line shows it, piece by piece, as one text, and its width in pixels.
  std::vector<TConditionPiece> ConditionPieces(int Index);
  QString ConditionText(int Index);
  int ConditionWidth(int Index);
  bool HitTestConditionVariable(int X, int Y, int& VariableIndex, int& ItemIndex);
  // A left press on a drag source (a point of its viewport); returns whether a drag may begin.
  bool E_SpecificationsMouseDown(const QPoint& Pos);
  bool E_FunctionsMouseDown(const QPoint& Pos);
  bool E_ConditionsMouseDown(const QPoint& Pos);
  void E_FunctionsDblClick();
  bool E_ConditionsDragOver(const QObject* Source, const QPoint& Pos);
  void E_ConditionsDragDrop(const QObject* Source, const QPoint& Pos);
  bool ToolButton6DragOver(const QObject* Source);
  void ToolButton6DragDrop(const QObject* Source);
  void ToolButton5Click();
  // Deletes condition Index: a click on "Löschen", the Del key, a drop on "Löschen", the menu.
  void DeleteCondition(int Index);

  // The context menus of the attribute grid, the function grid and the condition list, for the
  // row or item Index: what the tool bars and the drags do, also from the keyboard.
  std::unique_ptr<QMenu> SpecificationsMenu(int Row);
  std::unique_ptr<QMenu> FunctionsMenu(int Row);
  std::unique_ptr<QMenu> ConditionsMenu(int Index);

  // The puzzle tab's mouse, key, resize and drag events; returns whether Event was taken.
  bool FilterEvent(QObject* Watched, QEvent& Event);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

signals:
  // The puzzle changed: by the user, by a handler, or as a whole.
  void Edited();
  // Asks the user Question, to be answered "Ja" or "Nein" with "Nein" as the answer of Enter; the
  // window asks in its dialogs, which tests answer.
  void ConfirmClearConditions(const QString& Question, bool& Confirmed);
  // A word for the status line: why an action did not do what was asked.
  void StatusMessage(const QString& Text);

private:
  TPuzzle FPuzzle;
  TAttributeModel FAttributes;
  TFunctionModel FFunctions;
  TConditionModel FConditions;
  TPuzzleHistory& FHistory;
  bool FLocked = false;
  // An edit made of several changes of the models is one step: the outermost Edit records it.
  int FEditDepth = 0;
  bool FEditChanged = false;
  // While a puzzle is shown as a whole (loaded, new, undone), its changes are no edits.
  bool FReplacing = false;
  // Whether the status line shows a word of the editor's.
  bool FStatusShown = false;
  // A drag waits for the mouse to move far enough from where the left button went down.
  QWidget* FDragSource = nullptr;
  // The grids' visible areas as they were when their events were first watched. The filter
  // compares with these instead of asking the grids, which may already be half destroyed when
  // the window closes and their areas still send events.
  const QWidget* FSpecificationsArea = nullptr;
  const QWidget* FFunctionsArea = nullptr;
  const QWidget* FConditionsArea = nullptr;
  QPoint FDragStart;
  // The condition pressed on when a drag of the condition list began; the one a drop deletes.
  int FDraggedCondition = -1;
  // The placeholder a dragged attribute would be dropped on, drawn highlighted.
  int FHighlightItem = -1;
  int FHighlightVariable = -1;

  // Runs Do as one step of the history called Text (MergeKey: see TPuzzleHistory::Record).
  void Edit(const QString& Text, const std::function<void()>& Do, int MergeKey = -1);
  // A model of the puzzle changed: outside an Edit this is a step of its own.
  void PuzzleChanged(const QString& Text, int MergeKey = -1);
  void RecordStep(const QString& Text, int MergeKey);
  using TCellHandler = void (TPuzzleEditor::*)(int ACol, int ARow, const QString& Value);
  TGridEditDelegate& CellEditor(TStringGrid& Grid, const QString& Text, int GridKey,
                                TCellHandler Handler);
  void ConnectHistory();
  void ShowPuzzle(const TPuzzle& Puzzle);
  void RestorePuzzle(const TPuzzle& Puzzle);
  void BindToolButtons();
  void FitToolButtonCaptions();
  void ConnectActions();
  void SetUpContextMenus();
  void SetUpAccessibleNames();
  void ShowContextMenu(QAbstractItemView* View, const QPoint& Pos);
  QString PlaceholderCaption(int Index, int Variable);
  QString FunctionCaption(int Row) const;
  void SetUpConditionList();
  void ShowMessage(const QString& Text);
  QString AttributeName(int Row) const;
  void FitAttributeRow(int Row);
  bool FilterDragSource(QWidget* Source, QEvent& Event);
  bool FilterDropTarget(QObject* Watched, QEvent& Event);
  void SetDropHighlight(QObject* Target, int Item, int Variable);
};
