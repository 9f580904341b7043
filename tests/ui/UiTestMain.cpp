// Runs every registered window test class under one application with the program's error box.
#include "ui/U_Application.h"
#include "config/U_FileUtils.h"
#include "tests/ui/UiTest.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

// The list is a local static, created on first use, because registrations in other source files
// may run before this file's own statics are ready.
std::vector<TUiTestFactory>& UiTests() {
  static std::vector<TUiTestFactory> tests;
  return tests;
}

bool RegisterUiTest(TUiTestFactory Factory) {
  UiTests().push_back(std::move(Factory));
  // The value only gives the macro's static something to be initialized with.
  return true;
}

void TFormFixture::Start(const QStringList& Rules) {
  // The order matters: folder, rule file, program name, then the window, which finds its folder
  // through that name.
  FDir = std::make_unique<QTemporaryDir>();
  QFile ruleFile(FDir->filePath("kreuzform.ini"));
  if (!ruleFile.open(QIODevice::WriteOnly)) {
    qFatal("Regeldatei kann nicht angelegt werden");
  }
  ruleFile.write("[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n");
  for (const QString& rule : Rules) {
    ruleFile.write(rule.toLatin1() + "\n");
  }
  // Closing flushes the rules to disk before the window is made.
  ruleFile.close();
  SetAppFileName(FDir->filePath("kreuzform").toStdString());
  FForm = std::make_unique<TForm1>();
  // Questions before unsaved work goes are answered "go on" unless a test answers itself.
  FForm->Ask = [](const QString&, QMessageBox::StandardButtons Buttons) {
    // Discard wins where it is offered; other questions get Yes.
    return Buttons.testFlag(QMessageBox::Discard) ? QMessageBox::Discard : QMessageBox::Yes;
  };
  FForm->show();
  if (!QTest::qWaitForWindowExposed(FForm.get())) {
    qFatal("Fenster wird nicht gezeigt");
  }
}

void TFormFixture::Stop() {
  // The window goes before the folder, which is deleted from disk with its object.
  FForm.reset();
  FDir.reset();
}

void TFormFixture::Type(const QString& Text) {
  QTest::keyClicks(FForm->ConverterTab().E_Form, Text);
}

void TFormFixture::PressEnter() {
  QTest::keyClick(FForm->ConverterTab().E_Form, Qt::Key_Return);
  WaitForRun();
}

void TFormFixture::Solve() {
  FForm->A_PuzzleSolveExecute();
  WaitForRun();
}

bool TFormFixture::WaitForRun() {
  // Having no window counts as finished. The wait processes events, so timers and results of the
  // run still arrive.
  return QTest::qWaitFor([this] { return !FForm || !FForm->Running(); }, 60000);
}

QStringList TFormFixture::Column(int Col) {
  QStringList cells;
  for (int row = 0; row < FForm->ConverterTab().StringGrid1->RowCount(); ++row) {
    cells << FForm->ConverterTab().StringGrid1->Cells(Col, row);
  }
  return cells;
}

TMessageBoxWatcher::TMessageBoxWatcher() {
  connect(&FTimer, &QTimer::timeout, this, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->isVisible()) {
      Texts << box->text();
      Titles << box->windowTitle();
      Icons << box->icon();
      // Closes the box without pressing any of its buttons.
      box->done(0);
    }
  });
  FTimer.start(20);
}

QFontMetrics GridMetrics(TForm1& Form) {
  return QFontMetrics(Form.ConverterTab().StringGrid1->font());
}

// For "[a]b" this gives the width of a plus 2, then 3 for the closing cross, then the width of b
// plus 2. An opening bracket adds nothing.
int MeasuredWidth(const QFontMetrics& Metrics, const QString& Display) {
  int width = 0;
  for (QChar c : Display) {
    if (c == '[') {
      continue;
    }
    width += c == ']' ? 3 : Metrics.horizontalAdvance(c) + 2;
  }
  return width;
}

// "[[a]b]" nests 2 deep and has text, so its height is one text line plus 6; "[]" has no text and
// gives 3.
int MeasuredHeight(const QFontMetrics& Metrics, const QString& Display) {
  int depth = 0;
  int maxDepth = 0;
  bool hasText = false;
  for (QChar c : Display) {
    if (c == '[') {
      maxDepth = std::max(maxDepth, ++depth);
    } else if (c == ']') {
      --depth;
    } else {
      hasText = true;
    }
  }
  return (hasText ? Metrics.height() : 0) + 3 * maxDepth;
}

int main(int Argc, char** Argv) {
  // Window sizes and recent files go to a settings file of the tests, not the user's: one of this
  // run alone, since test runs of other checkouts on the same machine would otherwise write into
  // the same file while this one reads it.
  QStandardPaths::setTestModeEnabled(true);
  const QTemporaryDir settingsDir;
  if (!settingsDir.isValid()) {
    qFatal("Ordner für die Einstellungen kann nicht angelegt werden");
  }
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  TApplication application(Argc, Argv);
  // Every qExec installs Qt Test's handler of fatal signals again over the one before, and a
  // crash then passes from one to the next without end, printing as it goes. Without the handler
  // a crash ends the process, which CTest reports as a failure.
  QStringList arguments = application.arguments();
  arguments << QStringLiteral("-nocrashhandler");
  int failures = 0;
  for (const TUiTestFactory& factory : UiTests()) {
    const std::unique_ptr<QObject> test = factory();
    failures += QTest::qExec(test.get(), arguments);
  }
  return failures == 0 ? 0 : 1;
}
