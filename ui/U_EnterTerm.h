#pragma once
// TForm1: the program's one window, with the term converter ("Formumwandler"), the puzzle
// editor ("Rätsel") and the puzzle solution ("Lösung").
//
// The layout lives in U_EnterTerm.ui; its controls are members of this class under their object
// names (E_Form, StringGrid1, E_Specifications, ...). The handlers are spread over several files:
// U_EnterTerm.cpp sets the window up, U_EnterTermConverter.cpp holds the converter tab and the
// copy command, and the puzzle tabs get files of their own.
#include "U_QtCanvas.h"
#include "U_Term.h"
#include "ui_U_EnterTerm.h"

#include <QElapsedTimer>
#include <QWidget>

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

  // Puzzle tabs.
  void InitPuzzle();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  // The converter grid's drawing surface: measures in the grid's font at any time, draws while
  // the grid paints a cell.
  TQtCanvas FGridCanvas;
  // Escape while a transformation runs asks it to stop.
  QShortcut* FStopShortcut = nullptr;
  bool FTransformRunning = false;
  bool FStopRequested = false;
  QElapsedTimer FServiceClock;

  class TRunningTransform;

  void FormCreate();
  void SetUpFonts();
  void BindToolButtons();
  void SetUpConverter();

  std::string DisplayForm(const std::string& Term) const;
  void ShowTermRow(int Row, const QString& Label, const std::string& Display);
  bool FilterFormKey(QKeyEvent& Event);
  bool FilterGridContextMenu(QContextMenuEvent& Event);
  bool ServiceWindowDuringTransform();
  QImage TermPicture(const std::string& Display);
};
