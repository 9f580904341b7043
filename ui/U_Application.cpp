#include "U_Application.h"

#include <QMessageBox>

#include <exception>

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& Error) {
    ShowError(QString::fromUtf8(Error.what()));
  } catch (...) {
    ShowError(QStringLiteral("Unbekannter Fehler"));
  }
  return true;
}

void TApplication::ShowError(const QString& Message) {
  QMessageBox::critical(activeWindow(), QStringLiteral("Fehler"), Message);
}
