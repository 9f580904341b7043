/*
 * Fills the window's grids, makes conditions, and handles the menus and message boxes that tests
 * run into. Attributes and functions are written straight into the grid cells, while conditions go
 * through the form's own methods and refer to those rows by number, so the grids have to be filled
 * first. Menus and boxes are found through QApplication as the currently active popup or modal
 * widget, so nothing here needs a pointer from the code that opened them.
 */
#include "tests/ui/PuzzleTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>

void SetAttributes(TForm1& Form, const QStringList& Names) {
  // The row count comes first so that every cell written below exists and rows of a longer earlier
  // list are gone.
  Form.PuzzleEditor().E_Specifications->SetRowCount(static_cast<int>(Names.size()));
  for (int row = 0; row < Names.size(); ++row) {
    Form.PuzzleEditor().E_Specifications->SetCells(0, row, QString(QChar(AttributeLetter(row))));
    Form.PuzzleEditor().E_Specifications->SetCells(1, row, Names[row]);
  }
}

void SetFunctions(TForm1& Form, const QList<std::pair<QString, QString>>& Functions) {
  Form.PuzzleEditor().E_Functions->SetRowCount(static_cast<int>(Functions.size()));
  for (int row = 0; row < Functions.size(); ++row) {
    Form.PuzzleEditor().E_Functions->SetCells(0, row, Functions[row].first);
    Form.PuzzleEditor().E_Functions->SetCells(1, row, Functions[row].second);
  }
}

// Position -1 asks for a new condition, which is then taken to be the last in the list. An empty
// inner list leaves its placeholder unbound: {{1}, {}} binds only the first of two.
int AddCondition(TForm1& Form, int FunctionRow, const QList<QList<int>>& Bindings) {
  Form.SetConditionFunction(FunctionRow, -1);
  const int index = Form.PuzzleEditor().E_Conditions->count() - 1;
  for (int v = 0; v < Bindings.size(); ++v) {
    for (int row : Bindings[v]) {
      Form.BindAttribute(index, v, row);
    }
  }
  return index;
}

Qt::CheckState ConditionCheck(TForm1& Form, int Index) {
  return Form.PuzzleEditor()
      .E_Conditions->model()
      ->index(Index, 0)
      .data(Qt::CheckStateRole)
      .value<Qt::CheckState>();
}

// Going through the model with the check state role is how Qt's item views toggle a check box, so
// whatever listens to the model hears of it.
void SetConditionCheck(TForm1& Form, int Index, Qt::CheckState State) {
  Form.PuzzleEditor().E_Conditions->model()->setData(
      Form.PuzzleEditor().E_Conditions->model()->index(Index, 0), State, Qt::CheckStateRole);
}

// A modal box blocks the code that opened it, but its event loop still runs timers; polling can
// therefore answer boxes from within, one after another.
TMessageBoxAnswer::TMessageBoxAnswer(QMessageBox::StandardButton Answer) {
  connect(&FTimer, &QTimer::timeout, this, [this, Answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->isVisible()) {
      // The text is taken before the click, which closes the box.
      Texts << box->text();
      QAbstractButton* button = box->button(Answer);
      if (button) {
        button->click();
      } else {
        // A box without the wanted button is closed anyway, or the test would hang in it.
        box->done(0);
      }
    }
  });
  FTimer.start(20);
}

// One attribute and one function without description, bound once, give "a=Rot | [x]~ | 0+", the
// condition's text, then " x=0,".
QString PuzzleText(const TPuzzle& Puzzle) {
  QStringList parts;
  for (const TPuzzleAttribute& attribute : Puzzle.Attributes) {
    parts << FromLatin1(attribute.Letter + "=" + attribute.Name);
  }
  parts << "|";
  for (const TPuzzleFunction& function : Puzzle.Functions) {
    parts << FromLatin1(function.Template + "~" + function.Description);
  }
  parts << "|";
  for (const TPuzzleCondition& condition : Puzzle.Conditions) {
    QString text = QString::number(condition.Condition.FunctionRow) +
                   (condition.Checked ? "+" : "-") + FromLatin1(condition.Condition.Text);
    for (const TConditionVariable& variable : condition.Condition.Variables) {
      text += QString(" %1=").arg(QChar::fromLatin1(variable.Letter));
      for (int value : variable.Values) {
        text += QString::number(value) + ",";
      }
    }
    parts << text;
  }
  return parts.join(' ');
}

QMenu* OpenContextMenu(QAbstractItemView& View, const QPoint& At,
                       QContextMenuEvent::Reason Reason) {
  QContextMenuEvent event(Reason, At, View.viewport()->mapToGlobal(At));
  // sendEvent returns only when the event is handled, so the menu is already open on the next
  // line.
  QApplication::sendEvent(View.viewport(), &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* MenuPath(QMenu* Menu, const QStringList& Path) {
  for (int i = 0; Menu && i < Path.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* action : Menu->actions()) {
      if (action->text() == Path[i]) {
        found = action;
      }
    }
    // The last caption returns its action, or null if missing; an earlier one must lead to a
    // submenu, otherwise Menu becomes null and the loop ends.
    if (!found || i + 1 == Path.size()) {
      return found;
    }
    Menu = found->menu();
  }
  return nullptr;
}
