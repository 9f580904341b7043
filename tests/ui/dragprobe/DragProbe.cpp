// kf_drag_probe DIR: the real window with a small puzzle on its puzzle tab, for the drag test on a
// virtual X screen. It prints where on the screen the drag sources and targets are, then a line
// "Bedingungen: ..." whenever the conditions change and "Zwischenablage: ..." whenever the
// clipboard's text does (a TAB shown as "|"), so that the test can drag and copy with real mouse
// and key events and read what they did. DIR is the program directory (its rule file lies there).
#include "ui/U_Application.h"
#include "ui/U_EnterTerm.h"
#include "config/U_FileUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

void PrintPoint(const char* What, const QWidget* Widget, QPoint Point) {
  const QPoint global = Widget->mapToGlobal(Point);
  std::printf("%s: %d %d\n", What, global.x(), global.y());
}

// Each condition as its function row and the attributes bound to its placeholders.
std::string Conditions(TForm1& Form) {
  std::string text;
  for (int i = 0; i < Form.PuzzleEditor().E_Conditions->count(); ++i) {
    const TCondition& condition = Form.ConditionAt(i);
    text += (i > 0 ? " |" : "") + std::string(" ") + std::to_string(condition.FunctionRow);
    for (const TConditionVariable& variable : condition.Variables) {
      text += std::string(" ") + variable.Letter + "=";
      for (std::size_t k = 0; k < variable.Values.size(); ++k) {
        text += (k > 0 ? "," : "") + std::to_string(variable.Values[k]);
      }
    }
  }
  return text;
}

void PrintPlaces(TForm1& Form) {
  TStringGrid& attributes = *Form.PuzzleEditor().E_Specifications;
  PrintPoint("Merkmal b", attributes.viewport(), attributes.CellRect(1, 0).center());
  TStringGrid& functions = *Form.PuzzleEditor().E_Functions;
  PrintPoint("Funktion", functions.viewport(), functions.CellRect(0, 1).center());
  TConditionList& list = *Form.PuzzleEditor().E_Conditions;
  const QRect item = list.visualRect(list.model()->index(0, 0));
  const TPlaceholderExtent& placeholder = list.Extents(0).at(0);
  PrintPoint("Platzhalter", list.viewport(),
             {(placeholder.Left + placeholder.Right) / 2, item.center().y()});
  PrintPoint("Unter den Bedingungen", list.viewport(), {item.left() + 40, item.bottom() + 40});
  PrintPoint("Name c", attributes.viewport(), attributes.CellRect(2, 1).center());
  // The second condition, right below the "Löschen" button, and the button itself: a drag from
  // there straight up passes over the first condition.
  QToolButton& remove = *Form.PuzzleEditor().ToolButton6;
  const QPoint below = list.viewport()->mapFromGlobal(remove.mapToGlobal(remove.rect().center()));
  PrintPoint("Bedingung 2", list.viewport(), {below.x(), item.bottom() + 1 + item.height() / 2});
  PrintPoint("Löschen", &remove, remove.rect().center());
  QTabBar& tabs = *Form.PageControl1->tabBar();
  PrintPoint("Reiter Rätsel", &tabs, tabs.tabRect(1).center());
  PrintPoint("Reiter Lösung", &tabs, tabs.tabRect(2).center());
  std::fflush(stdout);
}

} // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "Aufruf: kf_drag_probe VERZEICHNIS\n");
    return 2;
  }
  SetAppFileName(std::string(Argv[1]) + "/kreuzform");
  TApplication application(Argc, Argv);
  TForm1 form;
  form.show();
  form.PageControl1->setCurrentWidget(&form.PuzzleEditor());
  const char* names[] = {"Rot", "Blau", "Gelb"};
  form.PuzzleEditor().E_Specifications->SetRowCount(3);
  for (int row = 0; row < 3; ++row) {
    form.PuzzleEditor().E_Specifications->SetCells(0, row, QString(QChar(AttributeLetter(row))));
    form.PuzzleEditor().E_Specifications->SetCells(1, row, names[row]);
  }
  form.UpdateCombinationCount();
  form.SetConditionFunction(0, -1);
  QTimer::singleShot(1000, &form, [&form] { PrintPlaces(form); });
  std::string shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &form, [&form, &shown] {
    const std::string now = Conditions(form);
    if (now != shown) {
      shown = now;
      std::printf("Bedingungen:%s\n", now.c_str());
      std::fflush(stdout);
    }
  });
  QString copied = QGuiApplication::clipboard()->text();
  QObject::connect(&poll, &QTimer::timeout, &form, [&copied] {
    const QString now = QGuiApplication::clipboard()->text();
    if (now != copied) {
      copied = now;
      QString line = now;
      line.replace('\t', '|').replace('\n', QStringLiteral(" / "));
      std::printf("Zwischenablage: %s\n", line.toUtf8().constData());
      std::fflush(stdout);
    }
  });
  // Once solved and shown, where the table is.
  bool solutionShown = false;
  QObject::connect(&poll, &QTimer::timeout, &form, [&form, &solutionShown] {
    if (!solutionShown && !form.PuzzleEditor().L_Loesungen->text().isEmpty() &&
        form.PageControl1->currentWidget() == &form.SolutionView()) {
      solutionShown = true;
      PrintPoint("Lösung", form.SolutionView().E_Loesung->viewport(),
                 form.SolutionView().E_Loesung->CellRect(0, 0).center());
      std::fflush(stdout);
    }
  });
  poll.start(100);
  return application.exec();
}
