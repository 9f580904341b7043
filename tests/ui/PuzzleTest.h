#pragma once
// Pieces shared by the tests of the puzzle tabs: filling the grids directly, making conditions,
// and answering the question boxes the window asks.
#include "U_EnterTerm.h"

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

// Presses Answer in every message box that opens while it lives, remembering what they said.
class TMessageBoxAnswer : public QObject {
public:
  explicit TMessageBoxAnswer(QMessageBox::StandardButton Answer);

  QStringList Texts;

private:
  QTimer FTimer;
};
