#pragma once
// Shared pieces of the window tests: the registry of test classes run by one program, a fresh
// window with its own program directory and rule file, and a watcher that answers message boxes.
#include "ui/U_EnterTerm.h"

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using TUiTestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<TUiTestFactory>& UiTests();
bool RegisterUiTest(TUiTestFactory Factory);

// Adds a Qt Test class to the program's test run.
#define KF_UI_TEST(Class)                                                                          \
  [[maybe_unused]] static const bool Class##Registered =                                           \
      RegisterUiTest([] { return std::make_unique<Class>(); })

// A window whose program directory is a temporary folder holding kreuzform.ini with Rules in
// section "Regeln" ("name=pattern=replacement" each).
class TFormFixture {
public:
  void Start(const QStringList& Rules = {});
  void Stop();

  TForm1& Form() { return *FForm; }
  QString Dir() const { return FDir->path(); }

  // Types Text into E_Form as the user would, key by key.
  void Type(const QString& Text);
  // Presses Enter in E_Form and waits until the transformation it starts has finished.
  void PressEnter();
  // Solves the puzzle as "Lösen..." does and waits until the solve has finished.
  void Solve();
  // Waits until no transformation or solve runs any more; false when one still runs after a
  // minute.
  bool WaitForRun();
  // The labels and the terms of the converter grid, row by row.
  QStringList Column(int Col);

private:
  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TForm1> FForm;
};

// Closes every message box that opens while it lives, remembering what it said.
class TMessageBoxWatcher : public QObject {
public:
  TMessageBoxWatcher();

  QStringList Texts;
  QStringList Titles;
  QList<QMessageBox::Icon> Icons;

private:
  QTimer FTimer;
};

// The font metrics of the converter grid, to compute sizes independently of the program.
QFontMetrics GridMetrics(TForm1& Form);
// Slot widths and heights as the drawing defines them: text width plus 2, a closing cross 3.
int MeasuredWidth(const QFontMetrics& Metrics, const QString& Display);
int MeasuredHeight(const QFontMetrics& Metrics, const QString& Display);
