// The default error box: errors thrown by handlers end up in one critical message box each, and
// the program goes on.
#include "ui/U_Application.h"
#include "tests/ui/UiTest.h"

#include <QEvent>
#include <QTest>

#include <new>
#include <stdexcept>

namespace {

// An object whose handler for the user event fails, as a handler does that cannot continue.
class TFailingObject : public QObject {
public:
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::User) {
      throw std::runtime_error("Ereignis kann nicht verarbeitet werden: äöü");
    }
    return QObject::event(Event);
  }
};

} // namespace

class TApplicationTest : public QObject {
  Q_OBJECT

private slots:
  void AnErrorLeftToTheEventLoopIsShown() {
    TMessageBoxWatcher boxes;
    TFailingObject failing;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    QCOMPARE(boxes.Texts,
             QStringList{QString::fromUtf8("Ereignis kann nicht verarbeitet werden: äöü")});
    QCOMPARE(boxes.Titles, QStringList{"Fehler"});
    QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
  }

  void ShowErrorsShowsAndReports() {
    TMessageBoxWatcher boxes;
    QVERIFY(ShowErrors([] {}));
    QVERIFY(boxes.Texts.isEmpty());
    QVERIFY(!ShowErrors([] { throw std::runtime_error("Datei fehlt"); }));
    QCOMPARE(boxes.Texts, QStringList{"Datei fehlt"});
  }

  // Not the library's "std::bad_alloc", but what the command-line program says as well.
  void OutOfMemoryIsSaidInGerman() {
    TMessageBoxWatcher boxes;
    QVERIFY(!ShowErrors([] { throw std::bad_alloc(); }));
    QCOMPARE(boxes.Texts, QStringList{"Nicht genug Speicher"});
    QCOMPARE(boxes.Icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
  }
};

KF_UI_TEST(TApplicationTest);

#include "ApplicationTest.moc"
