#pragma once
// TConverter: the term converter tab ("Formumwandler"). It owns the converter's rows (the input row
// and the steps of the last transformation) and the drawing settings; the input edit types terms,
// the grid shows the rows with their terms drawn, and its context menu copies a row's term.
#include "engine/RuleCheck.h"
#include "engine/U_Term.h"
#include "export/U_Derivation.h"
#include "ui/U_ConverterModel.h"
#include "export/U_QtCanvas.h"
#include "ui/U_TransformRun.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPainter;
class QStyleOptionViewItem;
class TStringGrid;

class TConverter : public QObject {
  Q_OBJECT

public:
  // Input is the edit E_Form, Grid the grid StringGrid1 with its context menu Popup; Run is the
  // window's one worker, shared with the solver.
  TConverter(QLineEdit& Input, TStringGrid& Grid, QMenu& Popup, TTransformRun& Run,
             QObject* Parent = nullptr);

  // Settings from which every row's drawing record is copied.
  TTermDrawInfo DrawTemplate;

  TConverterModel& Model() { return FModel; }

  // Shows the input's term as the row "Eingabe"; a changed input discards the steps of the old one.
  void InputChanged();
  // A character typed into the input, before it is inserted; Key may be changed. '\r' is Enter.
  void KeyPress(char& Key);
  // Starts transforming Term on the worker; the steps come in as rows.
  void RunTransform(const std::string& Term);
  bool Running() const { return FRunning; }
  void AddTransformRows(const std::vector<TTransformStep>& Steps);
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
  // FileName in the format of its extension (Scale for a PNG); the menu command asks for both.
  // The export runs on the worker and ends quietly when stopped; an unknown format is refused at
  // once.
  TDerivation Derivation() const;
  void ExportDerivation(const std::string& FileName, double Scale);
  void ExportClicked();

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
  TStringGrid& FGrid;
  QMenu& FPopup;
  TTransformRun& FRun;
  TConverterModel FModel;
  // The grid's drawing surface: measures in the grid's font at any time, draws while the grid
  // paints a cell.
  TQtCanvas FGridCanvas;
  bool FRunning = false;
  // The checks of the rules the running transformation applies, and the term it started from.
  TRuleSetCheck FRuleChecks;
  std::string FStartTerm;

  TConverterRow MeasuredRow(const std::string& Label, const std::string& Term);
  void ShowRowSizes(int First, int Last);
  void FitColumnsToRows();
  bool FilterInputKey(QKeyEvent& Event);
  bool FilterContextMenu(QContextMenuEvent& Event);
  void RunFinished(const TTransformOutcome& Outcome);
  TConverterRow MarkedStep(const TTransformStep& Step);
  void MarkResult();
  // The term whose value a row stands for: the input row's with its substitutions applied.
  std::string ValueTerm(int Row) const;
  QImage TermPicture(const std::string& Display);
};
