#pragma once
// TForm1: the program's one window, with the term converter ("Formumwandler"), the puzzle
// editor ("Rätsel") and the puzzle solution ("Lösung").
//
// The layout lives in U_EnterTerm.ui; its controls are members of this class under their object
// names (E_Form, StringGrid1, E_Specifications, ...). The handlers are spread over several files:
// U_EnterTerm.cpp sets the window up, U_EnterTermConverter.cpp holds the converter tab and the
// copy command, and the puzzle tabs get files of their own. Handlers are called through
// ShowErrors (U_Application.h): their errors reach the error box without unwinding through Qt.
#include "U_Puzzle.h"
#include "U_QtCanvas.h"
#include "U_Solver.h"
#include "U_Term.h"
#include "ui_U_EnterTerm.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QContextMenuEvent;
class QKeyEvent;
class QShortcut;

class TForm1 : public QWidget, public Ui::Form1 {
  Q_OBJECT

public:
  explicit TForm1(QWidget* Parent = nullptr);

  // Settings from which every drawing record of the converter grid is copied.
  TTermDrawInfo DrawTemplate;
  // One record per row of StringGrid1: record i holds the measurements of row i's term.
  std::vector<TTermDrawInfo> RowDrawInfos;
  // The current puzzle file; empty until one is saved or loaded.
  std::string PuzzleFileName;

  // Converter tab.
  void E_FormChange();
  // A character typed into E_Form, before it is inserted; Key may be changed. '\r' is Enter.
  void E_FormKeyPress(char& Key);
  void RunTransform(const std::string& Term);
  void AddTransformRow(const std::string& Label, const std::string& Term, int MaxDepth,
                       int CountAtMaxDepth);
  bool StringGrid1DrawCell(QPainter& Painter, const QStyleOptionViewItem& Option,
                           const QModelIndex& Index);
  void ResetTransformGrid();
  // Makes the row under MousePos current (none: the menu came from the keyboard and acts on the
  // current row). Returns whether the context menu should open.
  bool StringGrid1ContextPopup(const std::optional<QPoint>& MousePos);
  void Kopieren1Click();

  // Puzzle tabs: attributes and functions (U_EnterTermPuzzleEditing.cpp).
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

  // The puzzle held by the widgets (U_EnterTermPuzzleEditing.cpp).
  // Index < 0 makes a new condition from FunctionRow, otherwise condition Index is rebound to it.
  void SetConditionFunction(int FunctionRow, int Index);
  void BindAttribute(TCondition& Condition, int VariableIndex, int Row);
  void ClearConditions();
  void UpdateCombinationCount();
  void ResetSolutionDisplay();
  TCondition& ConditionAt(int Index);
  // The puzzle as the widgets show it, check marks included.
  TPuzzle PuzzleSnapshot() const;
  // Shows Puzzle in the grids and the list; the conditions are taken as they are.
  void ApplyPuzzle(const TPuzzle& Puzzle);

  // The condition list: drawing and drag and drop (U_EnterTermPuzzleConditions.cpp). The drag
  // handlers get the drag's source widget and a point of the target in its own coordinates.
  void E_ConditionsDrawItem(QPainter& Painter, int Index, const QRect& Rect);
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

  // The puzzle term and solving (U_EnterTermPuzzleSolve.cpp).
  void ToolButton8Click();
  void A_PuzzleSolveExecute();
  void OnTransformStep(const std::string& Label, const std::string& Term, int MaxDepth,
                       int CountAtMaxDepth);
  // Shows the rows of Result with the attributes' names as they are now, its count and its
  // warnings.
  void FillSolutionGrid(const TSolveResult& Result);

  // Puzzle files (U_EnterTermPuzzleFiles.cpp).
  enum class TFileDialogKind { Open, Save };
  // Asks for the puzzle file to open or save, starting in Directory with FileName; returns the
  // chosen file, or an empty string when the user cancels. The file dialogs by default; tests put
  // their own answer here.
  std::function<QString(TFileDialogKind Kind, const QString& Directory, const QString& FileName)>
      ChoosePuzzleFile;
  void A_PuzzleSaveExecute();
  void A_PuzzleLoadExecute();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  // The columns of the attribute grid (E_Specifications) and of the function grid (E_Functions).
  static constexpr int LetterColumn = 0;
  static constexpr int NameColumn = 1;
  static constexpr int TemplateColumn = 0;
  static constexpr int DescriptionColumn = 1;

  // The converter grid's drawing surface: measures in the grid's font at any time, draws while
  // the grid paints a cell.
  TQtCanvas FGridCanvas;
  // Escape while a transformation runs asks it to stop.
  QShortcut* FStopShortcut = nullptr;
  bool FTransformRunning = false;
  bool FStopRequested = false;
  QElapsedTimer FServiceClock;

  class TRunningTransform;

  // A drag waits for the mouse to move far enough from where the left button went down.
  QWidget* FDragSource = nullptr;
  QPoint FDragStart;

  void FormCreate();
  void SetUpFonts();
  void BindToolButtons();
  void SetUpConverter();
  void SetUpPuzzle();
  void SetUpConditionList();
  bool FilterEvent(QObject* Watched, QEvent& Event);
  bool FilterPuzzleEvent(QObject* Watched, QEvent& Event);
  bool FilterDragSource(QWidget* Source, QEvent& Event);
  bool FilterDropTarget(QObject* Watched, QEvent& Event);
  void ShowMessage(const QString& Text);
  QString AttributeName(int Row) const;
  void FitAttributeRow(int Row);
  void ShowSolutionRows(const TSolutionRows& Rows);

  std::string DisplayForm(const std::string& Term) const;
  void ShowTermRow(int Row, const QString& Label, const std::string& Display);
  bool FilterFormKey(QKeyEvent& Event);
  bool FilterGridContextMenu(QContextMenuEvent& Event);
  bool ServiceWindowDuringTransform();
  QImage TermPicture(const std::string& Display);
};
