#pragma once
// TConverter: the term converter tab ("Formumwandler"). It owns the converter's rows (the input row
// and the steps of the last transformation) and the drawing settings; the input edit types terms,
// the grid shows the rows with their terms drawn, and its context menu copies a row's term.
//
// A transformation runs on the worker, which also reads the rule file and checks its rules. The
// window's work on a run does not grow with its number of steps: only the first steps are kept
// (StepKeeping), beyond them the latest, and a row is measured and sized only once it is in view.
#include "engine/RuleCheck.h"
#include "engine/U_Term.h"
#include "export/U_Derivation.h"
#include "export/U_QtCanvas.h"
#include "ui/U_ConverterModel.h"
#include "ui/U_TransformRun.h"

#include <QObject>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QActionGroup;
class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QStyleOptionViewItem;
class TStringGrid;
struct TDerivationSearch;

class TConverter : public QObject {
  Q_OBJECT

public:
  // Input is the edit E_Form, Grid the grid StringGrid1 with its context menu Popup; Run is the
  // window's one worker, shared with the solver.
  TConverter(QLineEdit& Input, TStringGrid& Grid, QMenu& Popup, TTransformRun& Run,
             QObject* Parent = nullptr);
  // The steps taken by hand go without a word: their history's end would otherwise tell a window
  // that is itself going.
  ~TConverter() override { FHandSteps.blockSignals(true); }

  // Settings from which every row's drawing record is copied.
  TTermDrawInfo DrawTemplate;
  // How many steps of a run are kept as rows, and how many characters their labels and terms
  // may take: beyond either, the window shows only the latest step. Takes effect at the next run.
  TTransformRun::TStepKeeping StepKeeping{100'000, std::size_t{128} << 20};

  TConverterModel& Model() { return FModel; }

  // The menu "Ansicht" on Bar: how the grid, the copied picture and the exports draw the forms.
  // The choice is remembered for the next start.
  void AddNotationMenu(QMenuBar& Bar);
  // Draws every row in Notation from now on; the rows shown are measured anew.
  void SetNotation(TNotation Notation);
  TNotation Notation() const { return DrawTemplate.Notation; }

  // Shows the input's term as the row "Eingabe"; a changed input discards the steps of the old one.
  void InputChanged();
  // A character typed into the input, before it is inserted; Key may be changed. '\r' is Enter.
  void KeyPress(char& Key);
  // Starts transforming Term on the worker; the steps come in as rows.
  void RunTransform(const std::string& Term);
  bool Running() const { return FRunning; }
  // The steps of a batch as the run hands them over: the first Kept each, then maybe its latest.
  void AddTransformRows(const std::vector<TTransformStep>& Steps, int Count, int Kept);
  // Measures the rows in view and sizes them and the columns to fit them.
  void SizeShownRows();
  bool DrawCell(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index);
  // Only the input row stays, showing nothing.
  void Reset();
  // Makes the row under MousePos current (none: the menu came from the keyboard and acts on the
  // current row). Returns whether the context menu should open.
  bool ContextPopup(const std::optional<QPoint>& MousePos);
  // Puts the current row's term on the clipboard, as text and as a picture.
  void CopyCurrentRow();
  // Shows the value table of the current row's term in a window of its own.
  void ShowValueTable();
  // The export of the whole derivation (U_ConverterExport.cpp): every row with its label, into
  // FileName in the format of its extension (Scale for a PNG, LatexFragment for LaTeX), drawn in
  // the notation of the view; the menu command asks for all of them. The export runs on the
  // worker and ends quietly when stopped; an unknown format is refused at once.
  TDerivation Derivation() const;
  void ExportDerivation(const std::string& FileName, double Scale, bool LatexFragment = false);
  void ExportClicked();

  // Derivations (U_ConverterDerivation.cpp). Goal is the edit E_Goal beside the input: Enter in
  // it searches a derivation from the input's term to its own, an empty goal standing for the
  // unmarked form.
  void AttachGoal(QLineEdit& Goal);
  // "Weg finden": searches on the worker, with the rule file in use, a derivation from the
  // input's term to the goal's. A found one shows in the grid; the status line says how the
  // search went, with an assignment where the two forms differ in value.
  void FindDerivationClicked();
  void RunDerivationSearch(const std::string& Start, const std::string& Goal);
  // "Herleitung öffnen..." and "Herleitung speichern...": the file asked through
  // ChooseDerivationFile (the file dialogs by default; tests put their own answer here; empty:
  // the user cancelled). An opened derivation shows in the grid, every step that does not hold
  // marked with why; the grid's rows are saved in the same text form, safely over an old file.
  std::function<QString(bool Save)> ChooseDerivationFile;
  void OpenDerivationClicked();
  void SaveDerivationClicked();
  void OpenDerivation(const std::string& FileName);
  void SaveDerivation(const std::string& FileName);
  // Shows Derivation in the grid, its first row as the input row; with Checks, a step of a rule
  // that is not gültig is marked as a transformation marks it.
  void ShowDerivation(const TDerivation& Derivation, const TRuleSetCheck* Checks = nullptr);

  // Steps by hand (U_ConverterHandSteps.cpp). A right click on a part of the last row's drawing
  // (a letter, a cross, an empty space) offers, at the top of the grid's context menu, the steps
  // of the rules in use that apply there, forward and backward; the one chosen is added as rows:
  // its own, labelled as the checker reads it, and the C5 passes after it. OfferStepsAt puts
  // those of a point of the grid's viewport into the menu, in place of any offered before, and
  // returns whether the point lies on a part of the last row's drawing.
  bool OfferStepsAt(QPoint ViewportPos);
  // The forms a rule read backward puts in for the letters its place leaves unbound, asked
  // through AskNewLetters (a dialog by default; tests put their own answer here; none: the user
  // cancelled).
  std::function<std::optional<std::vector<TLetterValue>>(const std::string& StepLabel,
                                                         const std::string& Letters)>
      AskNewLetters;
  // The steps taken by hand since the rows were last filled, which "Rückgängig" takes back.
  QUndoStack& HandSteps() { return FHandSteps; }

  // The input's keys and the grid's context menu and copy key; returns whether Event was taken.
  bool FilterEvent(QObject* Watched, QEvent& Event);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

signals:
  // A short note for the status line, such as why Enter did nothing.
  void StatusMessage(const QString& Text);
  void RunningChanged(bool Running);

private:
  QLineEdit& FInput;
  QLineEdit* FGoal = nullptr;
  TStringGrid& FGrid;
  QMenu& FPopup;
  TTransformRun& FRun;
  // The grid's drawing surface: measures in the grid's font at any time, draws while the grid
  // paints a cell.
  TQtCanvas FGridCanvas;
  TConverterModel FModel;
  QActionGroup* FNotationActions = nullptr;
  bool FRunning = false;
  // What the worker of the running transformation found out besides its steps.
  struct TRunFindings;
  std::shared_ptr<TRunFindings> FFindings;
  // The steps the running transformation made, and how many of them are kept as rows.
  long long FStepCount = 0;
  long long FKeptCount = 0;
  // Rows come into view as the grid grows; they are sized once its new size has taken effect.
  QTimer FSizeTimer;
  bool FSizing = false;
  QUndoStack FHandSteps;
  // The steps offered in the context menu, with the separator below them.
  std::vector<QAction*> FStepActions;

  TConverterRow InputRow(const std::string& Term) const;
  // The grid shows only Input; no step taken by hand is left to take back.
  void ResetRows(const TConverterRow& Input);
  void TakeStep(const std::string& Term, const TStepChoice& Choice, const TPatterns& Patterns);
  void AddStepChoices(const std::string& Term, TTermSpan At);
  void RemoveOfferedSteps();
  void Measure(const TConverterRow& Row, TTermDrawInfo& Info);
  bool SizeRow(int Row);
  void FitColumnsToRows();
  bool FilterInputKey(QLineEdit& Edit, QKeyEvent& Event);
  void SetInputsReadOnly(bool ReadOnly);
  static QString WithTextExtension(const QString& FileName);
  void SearchFinished(const TDerivationSearch& Search, const TRuleSetCheck* Checks);
  bool FilterContextMenu(QContextMenuEvent& Event);
  void RunFinished(const TTransformOutcome& Outcome);
  QString EndText(const QString& How) const;
  TConverterRow MarkedStep(const TTransformStep& Step, const TRuleSetCheck* Checks) const;
  void MarkResult();
  bool RefuseLeftOutLine(int Row);
  // The term whose value a row stands for: the input row's with its substitutions applied.
  std::string ValueTerm(int Row) const;
  QImage TermPicture(const std::string& Display);
  // A row's term as copied text: in the parenthesis notation when the view shows it.
  std::string CopiedText(const std::string& Term) const;
};
