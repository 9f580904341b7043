#pragma once
// TApplication: the Qt application with the program's default error box.
//
// Handlers report a failure by throwing an exception with a German message. Every event passes
// through notify, so that is the one place where such an exception is caught and shown in a
// critical message box; none crosses Qt's event loop, and the program goes on.
#include <QApplication>

class TApplication : public QApplication {
  Q_OBJECT

public:
  TApplication(int& Argc, char** Argv);

  bool notify(QObject* Receiver, QEvent* Event) override;

private:
  // The error box: Message (UTF-8) in a critical message box over the active window.
  static void ShowError(const QString& Message);
};
