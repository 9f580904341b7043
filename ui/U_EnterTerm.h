#pragma once
// TForm1: the program's one window, with the term converter ("Formumwandler"), the puzzle
// editor ("Rätsel") and the puzzle solution ("Lösung").
//
// The layout lives in U_EnterTerm.ui; its controls are members of this class under their object
// names (E_Form, StringGrid1, E_Specifications, ...). Each tab is a class of its own that owns its
// data: TConverter the converter's rows, TPuzzleEditor the puzzle, TSolutionView the solutions.
// The window holds them, the menus and the puzzle file, and keeps the handler names as thin
// forwarders to the tab that does the work. Transformations and solves run on the one worker
// FRun, off the window's thread.
#include "puzzle/U_Puzzle.h"
#include "puzzle/U_Solver.h"
#include "ui/U_Converter.h"
#include "ui/U_FileNames.h"
#include "ui/U_PuzzleEditor.h"
#include "ui/U_SolutionView.h"
#include "ui/U_TransformRun.h"
#include "ui_U_EnterTerm.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDragEnterEvent;
class QLabel;
class QMenuBar;
class QDropEvent;
class QMenu;
class QPushButton;
class QStatusBar;

class TForm1 : public QWidget, public Ui::Form1 {
  Q_OBJECT

public:
  explicit TForm1(QWidget* Parent = nullptr);
  ~TForm1() override;

  TConverter& Converter() { return *FConverter; }
  TPuzzleEditor& PuzzleEditor() { return *FPuzzleEditor; }
  TSolutionView& SolutionView() { return *FSolution; }

  // The current puzzle file; empty until one is saved or loaded.
  std::string PuzzleFileName;

  // Whether a transformation or a solve is running on the worker.
  bool Running() const { return FRun.Running(); }
  // Asks the running transformation or solve to stop.
  void StopRun();
  // The text of the status line.
  QString StatusText() const;

  // Converter tab.
  void E_FormChange() { FConverter->InputChanged(); }
  void E_FormKeyPress(char& Key) { FConverter->KeyPress(Key); }
  void RunTransform(const std::string& Term) { FConverter->RunTransform(Term); }
  void ResetTransformGrid() { FConverter->Reset(); }
  bool StringGrid1ContextPopup(const std::optional<QPoint>& MousePos) {
    return FConverter->ContextPopup(MousePos);
  }
  void Kopieren1Click() { FConverter->CopyCurrentRow(); }

  // Puzzle tab: attributes, functions and conditions.
  void InitPuzzle() { FPuzzleEditor->InitPuzzle(); }
  void A_SpecificationsAddExecute() { FPuzzleEditor->A_SpecificationsAddExecute(); }
  void A_SpecificationsDeleteExecute() { FPuzzleEditor->A_SpecificationsDeleteExecute(); }
  bool E_SpecificationsKeyDown(int Key) { return FPuzzleEditor->E_SpecificationsKeyDown(Key); }
  void Panel1Resize() { FPuzzleEditor->Panel1Resize(); }
  void A_FunctionsAddExecute() { FPuzzleEditor->A_FunctionsAddExecute(); }
  void A_FunctionsDeleteExecute() { FPuzzleEditor->A_FunctionsDeleteExecute(); }
  void SetConditionFunction(int FunctionRow, int Index) {
    FPuzzleEditor->SetConditionFunction(FunctionRow, Index);
  }
  void BindAttribute(int ConditionIndex, int VariableIndex, int Row) {
    FPuzzleEditor->BindAttribute(ConditionIndex, VariableIndex, Row);
  }
  void ClearConditions() { FPuzzleEditor->ClearConditions(); }
  void UpdateCombinationCount() { FPuzzleEditor->UpdateCombinationCount(); }
  TCondition& ConditionAt(int Index) { return FPuzzleEditor->ConditionAt(Index); }
  const TPuzzle& Puzzle() const { return FPuzzleEditor->Puzzle(); }
  bool HitTestConditionVariable(int X, int Y, int& VariableIndex, int& ItemIndex) {
    return FPuzzleEditor->HitTestConditionVariable(X, Y, VariableIndex, ItemIndex);
  }
  bool E_SpecificationsMouseDown(const QPoint& Pos) {
    return FPuzzleEditor->E_SpecificationsMouseDown(Pos);
  }
  bool E_FunctionsMouseDown(const QPoint& Pos) { return FPuzzleEditor->E_FunctionsMouseDown(Pos); }
  bool E_ConditionsMouseDown(const QPoint& Pos) {
    return FPuzzleEditor->E_ConditionsMouseDown(Pos);
  }
  void E_FunctionsDblClick() { FPuzzleEditor->E_FunctionsDblClick(); }
  bool E_ConditionsDragOver(const QObject* Source, const QPoint& Pos) {
    return FPuzzleEditor->E_ConditionsDragOver(Source, Pos);
  }
  void E_ConditionsDragDrop(const QObject* Source, const QPoint& Pos) {
    FPuzzleEditor->E_ConditionsDragDrop(Source, Pos);
  }
  bool ToolButton6DragOver(const QObject* Source) {
    return FPuzzleEditor->ToolButton6DragOver(Source);
  }
  void ToolButton6DragDrop(const QObject* Source) { FPuzzleEditor->ToolButton6DragDrop(Source); }
  void ToolButton5Click() { FPuzzleEditor->ToolButton5Click(); }

  // The puzzle term and solving.
  void ToolButton8Click();
  void A_PuzzleSolveExecute();
  void FillSolutionGrid(const TSolveResult& Result) { FSolution->FillSolutionGrid(Result); }
  void ResetSolutionDisplay() { FSolution->ResetSolutionDisplay(); }

  // Puzzle files (U_EnterTermPuzzleFiles.cpp).
  enum class TFileDialogKind { Open, Save };
  // Asks for the puzzle file to open or save, starting in Directory with FileName; returns the
  // chosen file, or an empty string when the user cancels. The file dialogs by default; tests put
  // their own answer here.
  std::function<QString(TFileDialogKind Kind, const QString& Directory, const QString& FileName)>
      ChoosePuzzleFile;
  void A_PuzzleSaveExecute();
  void A_PuzzleLoadExecute();
  // Saves to the current puzzle file, or asks for one; returns whether the puzzle was saved.
  bool SavePuzzle();
  bool SavePuzzleAs();
  void OpenPuzzleFile(const QString& FileName);
  void NewPuzzle();

  // Whether the puzzle holds changes not saved yet; the title shows them with "*".
  bool Modified() const { return FModified; }
  void SetModified(bool Modified);
  // Before unsaved work would go: asks whether to save it. False when the user cancels.
  bool MaySaveChanges();
  // Asks the user Text with Buttons and returns the answer; a message box by default, tests put
  // their own answer here.
  std::function<QMessageBox::StandardButton(const QString& Text,
                                            QMessageBox::StandardButtons Buttons)>
      Ask;
  // Default is the button that Enter presses.
  QMessageBox::StandardButton AskUser(const QString& Text, QMessageBox::StandardButtons Buttons,
                                      QMessageBox::StandardButton Default = QMessageBox::NoButton);

  // "Rückgängig" and "Wiederherstellen" of the menu "Bearbeiten" act on the tab in front: on the
  // puzzle tab the puzzle's edits, on the converter tab the steps taken by hand.
  void UndoClick();
  void RedoClick();
  QAction* UndoAction() const { return FUndoAction; }
  QAction* RedoAction() const { return FRedoAction; }

  // Where the shipped example puzzles lie (beside the program, or where they are installed);
  // empty when there are none.
  QString ExamplesDir() const;
  // The recently opened or saved puzzle files, newest first.
  QStringList RecentFiles() const;
  // Shows the short help page.
  void ShowHelp();

  // The menu "Regeln": the rule file that the converter, "Lösen" and "Weg finden" read, empty for
  // the one beside the program. The choice is remembered for the next start and named in the
  // status line. ChooseRuleFile asks for a file of one's own (a file dialog by default; tests put
  // their own answer here; empty: cancelled).
  void SetRuleFile(const QString& FileName);
  QString RuleFile() const { return FromFileName(FRun.RuleFileName); }
  std::function<QString()> ChooseRuleFile;
  // A shipped rule set (kreuzform.ini, algebra.ini) beside the program or where it is installed;
  // empty when there is none.
  QString ShippedRuleFile(const QString& Name) const;

protected:
  void closeEvent(QCloseEvent* Event) override;
  // A puzzle file dropped onto the window opens, as "Laden..." would open it.
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  TTransformRun FRun;
  TConverter* FConverter = nullptr;
  TPuzzleEditor* FPuzzleEditor = nullptr;
  TSolutionView* FSolution = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QPushButton* FStopButton = nullptr;
  QMenu* FExamplesMenu = nullptr;
  QMenu* FRecentMenu = nullptr;
  QLabel* FRuleFileLabel = nullptr;
  QAction* FUndoAction = nullptr;
  QAction* FRedoAction = nullptr;
  bool FModified = false;
  // What the load of the current puzzle file could not take, which a save over it would lose;
  // empty when there was nothing.
  std::string FLossOnSave;

  void FormCreate();
  void SetUpFonts();
  void BindToolButtons();
  void SetUpStatusLine();
  void ConnectTabs();
  void RunningChanged(bool Running);
  void ShowStatus(const QString& Text);
  void SetUpMenuBar();
  void FillExamplesMenu();
  void FillRecentMenu();
  void SetUpRulesMenu(QMenuBar& Bar);
  void SetUpUndo(QMenu* Edit);
  void UpdateUndoActions();
  QUndoStack* ShownHistory() const;
  void ShowAbout();
  void RememberRecentFile(const QString& FileName);
  void SetPuzzleFileName(const std::string& FileName);
  void UpdateTitle();
  void FitToolButtonCaptions();
  QString PuzzleFileDisplayName() const;
  // Saves to PuzzleFileName, asking first where that would lose something or cannot be done;
  // returns whether the puzzle was saved, there or under a name the user chose instead.
  bool SaveToCurrentFile();
  QMessageBox::StandardButton
  AskWithCaptions(const QString& Text,
                  const std::vector<std::pair<QMessageBox::StandardButton, QString>>& Buttons);
  void RemoveLeftoversOfKilledSaves() const;
};
