/*
 * Names the application, loads Qt's German texts and turns exceptions from event handling into
 * modal message boxes.
 */
#include "ui/U_Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSet>
#include <QTranslator>

#include <exception>

// The window's own texts are German; Qt's dialogs and buttons ("Save As", "Yes", "Cancel") follow
// through Qt's German translations, wherever the system keeps them.
TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  setApplicationName(QStringLiteral("kreuzform"));
  setOrganizationName(QStringLiteral("kreuzform"));
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translator);
  }
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  // Stays true when the handler throws, since the assignment is then skipped: the failed event
  // counts as handled.
  bool handled = true;
  try {
    ShowErrors([&] { handled = QApplication::notify(Receiver, Event); });
  } catch (...) {
    // ShowErrors catches only std::exception and its descendants; any other thrown type has no
    // message to read, hence the fixed text.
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
    // Recorded before the box opens, because its nested event loop may bring the same message up
    // again.
    shown.insert(Message);
    QMessageBox::warning(activeWindow(), QStringLiteral("Warnung"), Message);
  }
}
