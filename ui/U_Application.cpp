#include "U_Application.h"

#include <QMessageBox>
#include <QSet>

#include <exception>

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  bool handled = true;
  try {
    ShowErrors([&] { handled = QApplication::notify(Receiver, Event); });
  } catch (...) {
    ShowError(QStringLiteral("Unbekannter Fehler"));
  }
  return handled;
}

void TApplication::ShowError(const QString& Message) {
  QMessageBox::critical(activeWindow(), QStringLiteral("Fehler"), Message);
}

void TApplication::ShowWarningOnce(const QString& Message) {
  static QSet<QString> shown;
  if (!shown.contains(Message)) {
    shown.insert(Message);
    QMessageBox::warning(activeWindow(), QStringLiteral("Warnung"), Message);
  }
}
