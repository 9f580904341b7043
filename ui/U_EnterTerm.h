#pragma once
// TForm1: the program's one window, with the term converter ("Formumwandler"), the puzzle
// editor ("Rätsel") and the puzzle solution ("Lösung").
//
// U_EnterTerm.ui lays out the frame, the tab widget PageControl1; the menus and the status line are
// made in code. Each tab is a widget of its own with its layout and its model: TConverterTab
// ("Formumwandler", U_ConverterTab.ui) with the TConverter that owns its rows, TPuzzleEditor
// ("Rätsel", U_PuzzleEditor.ui) that owns the puzzle, TSolutionView ("Lösung", U_SolutionView.ui)
// that owns the solutions and the figures of a solve. The puzzle document owns the puzzle's file,
// its unsaved state and its history. The window holds them, the menus and
// the status line, and keeps the handler names as one-line forwarders to whoever does the work.
// Transformations and solves run on the one worker FRun, off the window's thread.
#include "puzzle/U_Puzzle.h"
#include "puzzle/U_Solver.h"
#include "ui/U_Converter.h"
#include "ui/U_ConverterTab.h"
#include "ui/U_FileNames.h"
#include "ui/U_PuzzleDocument.h"
#include "ui/U_PuzzleEditor.h"
#include "ui/U_RuleFileMenu.h"
#include "ui/U_SolutionView.h"
#include "ui/U_TransformRun.h"
#include "ui_U_EnterTerm.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QPushButton;
class QStatusBar;

class TForm1 : public QWidget, public Ui::Form1 {
  Q_OBJECT

public:
  explicit TForm1(QWidget* Parent = nullptr);
  ~TForm1() override;

  TConverterTab& ConverterTab() { return *FConverterTab; }
  TConverter& Converter() { return *FConverter; }
  TPuzzleEditor& PuzzleEditor() { return *FPuzzleEditor; }
  TSolutionView& SolutionView() { return *FSolution; }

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

  // Puzzle files: the document does the work, the window answers its questions.
  TPuzzleDocument& Document() { return *FDocument; }
  using TFileDialogKind = TDocumentDialogs::TFileDialogKind;
  // Asks for the puzzle file to open or save, starting in Directory with FileName; returns the
  // chosen file, or an empty string when the user cancels. The file dialogs by default; tests put
  // their own answer here.
  std::function<QString(TFileDialogKind Kind, const QString& Directory, const QString& FileName)>
      ChoosePuzzleFile;
  // Asks the user Text with Buttons and returns the answer; a message box by default, tests put
  // their own answer here.
  std::function<QMessageBox::StandardButton(const QString& Text,
                                            QMessageBox::StandardButtons Buttons)>
      Ask;
  const std::string& PuzzleFileName() const { return FDocument->FileName(); }
  void A_PuzzleSaveExecute() { FDocument->SaveAs(); }
  void A_PuzzleLoadExecute() { FDocument->Load(); }
  bool SavePuzzle() { return FDocument->Save(); }
  bool SavePuzzleAs() { return FDocument->SaveAs(); }
  void OpenPuzzleFile(const QString& FileName) { FDocument->Open(FileName); }
  void NewPuzzle() { FDocument->New(); }
  bool Modified() const { return FDocument->Modified(); }
  bool MaySaveChanges() { return FDocument->MaySaveChanges(); }
  QStringList RecentFiles() const { return FDocument->RecentFiles(); }

  // "Rückgängig" and "Wiederherstellen" of the menu "Bearbeiten" act on the tab in front: on the
  // puzzle tab the puzzle's edits, on the converter tab the steps taken by hand.
  void UndoClick();
  void RedoClick();
  QAction* UndoAction() const { return FUndoAction; }
  QAction* RedoAction() const { return FRedoAction; }

  // Shows the short help page.
  void ShowHelp();

  // The menu "Regeln": the rule file that the converter, "Lösen" and "Weg finden" read, empty for
  // the one beside the program. The choice is remembered for the next start and named in the
  // status line. ChooseRuleFile asks for a file of one's own (a file dialog by default; tests put
  // their own answer here; empty: cancelled).
  void SetRuleFile(const QString& FileName) { FRuleFileMenu->SetRuleFile(FileName); }
  QString RuleFile() const { return FRuleFileMenu->RuleFile(); }
  std::function<QString()> ChooseRuleFile;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  // A puzzle file dropped onto the window opens, as "Laden..." would open it.
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  TTransformRun FRun;
  // What the document asks goes to the window's dialogs, or to the answers of the tests.
  class TDialogs;
  std::unique_ptr<TDialogs> FDialogs;
  TPuzzleDocument* FDocument = nullptr;
  TConverterTab* FConverterTab = nullptr;
  // The converter tab's, which does the work of the converter's handlers.
  TConverter* FConverter = nullptr;
  TPuzzleEditor* FPuzzleEditor = nullptr;
  TSolutionView* FSolution = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QPushButton* FStopButton = nullptr;
  QMenu* FExamplesMenu = nullptr;
  QMenu* FRecentMenu = nullptr;
  TRuleFileMenu* FRuleFileMenu = nullptr;
  QAction* FUndoAction = nullptr;
  QAction* FRedoAction = nullptr;

  void FormCreate();
  void SetUpFonts();
  void SetUpStatusLine();
  void ConnectTabs();
  void ConnectDocument();
  void LockWhileRunning(bool Running);
  void ShowStatus(const QString& Text);
  void SetUpMenuBar();
  void FillExamplesMenu();
  void FillRecentMenu();
  void FillFileMenu(QMenu& Menu, const QStringList& Files, bool ShortNames, const QString& None);
  QString ChooseOwnRuleFile();
  void SetUpUndo(QMenu* Edit);
  void UpdateUndoActions();
  QUndoStack* ShownHistory() const;
  void ShowAbout();
  void UpdateTitle();
  QMessageBox::StandardButton AskUser(const QString& Text, QMessageBox::StandardButtons Buttons,
                                      QMessageBox::StandardButton Default = QMessageBox::NoButton);
};
