#pragma once
// TApplication: the Qt application with the program's default error box.
//
// Handlers report a failure by throwing an exception with a German message; the error box shows
// it and the program goes on. Every event passes through notify, which catches what a handler
// lets through, so that no exception crosses Qt's event loop. The window's own handlers are
// called through ShowErrors, which catches right where Qt calls in: Qt's widget code is built
// without exception support and would skip its clean-up if an exception unwound through it.
#include "config/U_Text.h"

#include <QApplication>

#include <exception>
#include <new>

class TApplication : public QApplication {
  Q_OBJECT

public:
  TApplication(int& Argc, char** Argv);

  bool notify(QObject* Receiver, QEvent* Event) override;

  // The error box: Message (UTF-8) in a critical message box over the active window.
  static void ShowError(const QString& Message);
  // A warning box, the first time Message comes up in this run: a rule file's oddity is reported
  // at the first transformation, not at every one.
  static void ShowWarningOnce(const QString& Message);
};

// Runs Handler; an exception it throws is shown in the error box. Returns whether it succeeded.
template <typename THandler> bool ShowErrors(THandler&& Handler) {
  try {
    Handler();
    return true;
  } catch (const std::bad_alloc&) {
    TApplication::ShowError(QString::fromUtf8(OutOfMemoryText));
  } catch (const std::exception& Error) {
    TApplication::ShowError(QString::fromUtf8(Error.what()));
  }
  return false;
}
