#pragma once
// Pieces shared by the tests of the puzzle tabs: filling the grids directly, making conditions,
// and answering the question boxes the window asks.
#include "ui/U_EnterTerm.h"

#include <QContextMenuEvent>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <utility>

// Attribute rows with the letters a, b, ... and these names.
void SetAttributes(TForm1& Form, const QStringList& Names);
// Function rows of template and description.
void SetFunctions(TForm1& Form, const QList<std::pair<QString, QString>>& Functions);
// A new condition of FunctionRow with Bindings[v] bound to placeholder v in order; returns its
// list position.
int AddCondition(TForm1& Form, int FunctionRow, const QList<QList<int>>& Bindings = {});

// The check mark of condition Index in the list, and setting it as a click would.
Qt::CheckState ConditionCheck(TForm1& Form, int Index);
void SetConditionCheck(TForm1& Form, int Index, Qt::CheckState State);

// The whole puzzle as one line: attributes, functions, and each condition with its function row,
// check mark and bindings, so that two puzzles can be compared at once.
QString PuzzleText(const TPuzzle& Puzzle);

// Opens the context menu of View at the viewport point At as the platform would (a right click,
// or the menu key with the point at the current row); returns the menu shown, or null.
QMenu* OpenContextMenu(QAbstractItemView& View, const QPoint& At,
                       QContextMenuEvent::Reason Reason = QContextMenuEvent::Mouse);
// The action reached from Menu through the captions of Path, submenus first; null if none.
QAction* MenuPath(QMenu* Menu, const QStringList& Path);

// Presses Answer in every message box that opens while it lives, remembering what they said.
class TMessageBoxAnswer : public QObject {
public:
  explicit TMessageBoxAnswer(QMessageBox::StandardButton Answer);

  QStringList Texts;

private:
  QTimer FTimer;
};
