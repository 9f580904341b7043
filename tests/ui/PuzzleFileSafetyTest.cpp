// Saving over a puzzle file through the real window: a save never silently loses what the load
// did not take, a file that cannot be written leads to "Speichern unter...", a name without an
// extension gets ".ini", the dialogs start in the documents folder, a dropped file opens, and the
// leftovers of killed saves go when the window starts, and the open dialog names the files whose
// names it cannot show.
#include "tests/ui/PuzzleTest.h"
#include "tests/support/TempFiles.h"
#include "config/U_FileSystem.h"
#include "puzzle/U_PuzzleFile.h"
#include "tests/ui/UiTest.h"
#include "ui/U_FileNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TQuestion {
  QString Text;
  QMessageBox::StandardButtons Buttons;
};

QByteArray Content(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& FileName, const QByteArray& Bytes) {
  QFile file(FileName);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

// The disk, except that the save of one file finds no permission to write beside it.
class TNoPermissionFor : public TFileSystem {
public:
  explicit TNoPermissionFor(std::string Target) : FTarget(std::move(Target)) {}
  bool CreateTempFile(const std::string& Target, std::string& TempName) override {
    if (Target != FTarget)
      return TFileSystem::CreateTempFile(Target, TempName);
    errno = EACCES;
    return false;
  }

private:
  std::string FTarget;
};

QString HostName() {
  char buffer[256] = {};
  ::gethostname(buffer, sizeof buffer - 1);
  return QString::fromLocal8Bit(buffer);
}

} // namespace

class TPuzzleFileSafetyTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;
  QList<TQuestion> FQuestions;
  QMessageBox::StandardButton FReply = QMessageBox::Cancel;
  QList<TForm1::TFileDialogKind> FDialogs;
  QString FChosen;
  QByteArray FHome;

  TForm1& Form() { return F.Form(); }

  // Loads Bytes from the file Name in the test's folder, closing the load's message boxes.
  QString Load(const QString& Name, const QByteArray& Bytes) {
    const QString file = F.Dir() + "/" + Name;
    Write(file, Bytes);
    TMessageBoxWatcher boxes;
    Form().OpenPuzzleFile(file);
    return file;
  }

  // A home of the test's own with a documents folder.
  QString UseHome() {
    const QString home = F.Dir() + "/home";
    qputenv("HOME", home.toLocal8Bit());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return documents;
  }

  // Drags Data onto the middle of the window and drops it there, as the desktop does.
  bool Drop(QMimeData& Data) {
    const QPoint middle = Form().rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&Form(), &enter);
    if (!enter.isAccepted())
      return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Form(), &drop);
    return true;
  }

private slots:
  void init() {
    FHome = qgetenv("HOME");
    F.Start();
    FQuestions.clear();
    FDialogs.clear();
    FReply = QMessageBox::Cancel;
    FChosen.clear();
    Form().Ask = [this](const QString& Text, QMessageBox::StandardButtons Buttons) {
      FQuestions << TQuestion{Text, Buttons};
      return FReply;
    };
    Form().ChoosePuzzleFile = [this](TForm1::TFileDialogKind Kind, const QString&, const QString&) {
      FDialogs << Kind;
      return FChosen;
    };
  }
  void cleanup() {
    F.Stop();
    qputenv("HOME", FHome);
  }

  void ASaveOverAFileWhoseLoadLeftSomethingOutAsksFirst_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    const QByteArray function = "[functions]\n0=[x];;\n";
    QTest::newRow("line without =")
        << QByteArray("[specifications]\n0=a;Rot;\nM\xFCll ohne Gleichheitszeichen\n") + function
        << QString::fromUtf8("Zeile 3: \"Müll ohne Gleichheitszeichen\"");
    QTest::newRow("comment") << QByteArray("[specifications]\n; Farben\n0=a;Rot;\n") + function
                             << QString::fromUtf8("Zeile 2: \"; Farben\"");
    QTest::newRow("key naming no row")
        << QByteArray("[specifications]\n0=a;Rot;\nzwei=b;Gr\xFCn;\n") + function
        << QString::fromUtf8("Schlüssel \"zwei\" im Abschnitt \"specifications\"");
    QTest::newRow("section again")
        << QByteArray("[specifications]\n0=a;Rot;\n") + function + "[specifications]\n0=b;Blau;\n"
        << QString::fromUtf8("Zeile 5: \"[specifications]\"");
    QTest::newRow("repeated key") << QByteArray("[specifications]\n0=a;Rot;\n0=b;Blau;\n") +
                                         function
                                  << QString::fromUtf8("Zeile 3: \"0=b;Blau;\"");
    QTest::newRow("value cut") << "[specifications]\n0=a;" + QByteArray(2100, 'n') + ";\n" +
                                      function
                               << QString::fromUtf8(
                                      "Zeile 2 (Wert nach 2047 Zeichen abgeschnitten)");
    QTest::newRow("condition skipped")
        << QByteArray("[specifications]\n0=a;Rot;\n") + function + "[conditions]\n0=7; 0;\n"
        << QString::fromUtf8(SkippedEntriesMessage(1));
    QTest::newRow("number out of range")
        << QByteArray("[specifications]\n0=a;Rot;\n") + function +
               "[conditions]\n0=0; 99999999999;\n"
        << QString::fromUtf8("Zahl(en) außerhalb des gültigen Bereichs");
  }

  void ASaveOverAFileWhoseLoadLeftSomethingOutAsksFirst() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    const QString file = Load("raetsel.ini", bytes);
    FReply = QMessageBox::Cancel;
    QVERIFY(!Form().SavePuzzle());
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY2(FQuestions[0].Text.contains(named), qPrintable(FQuestions[0].Text));
    QVERIFY(FQuestions[0].Text.contains("raetsel.ini"));
    QCOMPARE(FQuestions[0].Buttons, QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel);
    QCOMPARE(Content(file), bytes);
    QVERIFY(FDialogs.isEmpty());
  }

  // The load itself says that not all was read, before anybody thinks of saving.
  void TheStatusLineTellsThatNotAllWasRead() {
    Load("raetsel.ini", "[specifications]\n; Farben\n0=a;Rot;\n");
    QCOMPARE(
        Form().StatusText(),
        QString::fromUtf8("Rätsel geladen: raetsel.ini (1 Stelle(n) der Datei nicht gelesen)"));
    Load("ganz.ini", "[specifications]\n0=a;Rot;\n");
    QCOMPARE(Form().StatusText(), QString::fromUtf8("Rätsel geladen: ganz.ini"));
  }

  // "Speichern unter..." writes another file and leaves the loaded one; that new file lost nothing.
  void SavingUnderAnotherNameKeepsTheLoadedFile() {
    const QByteArray bytes = "[specifications]\n; Farben\n0=a;Rot;\n";
    const QString file = Load("raetsel.ini", bytes);
    FReply = QMessageBox::SaveAll;
    FChosen = F.Dir() + "/kopie.ini";
    QVERIFY(Form().SavePuzzle());
    QCOMPARE(FDialogs, QList<TForm1::TFileDialogKind>{TForm1::TFileDialogKind::Save});
    QCOMPARE(Content(file), bytes);
    QVERIFY(Content(FChosen).contains("0=a;Rot;"));
    QCOMPARE(Form().PuzzleFileName(), FChosen.toStdString());
    FQuestions.clear();
    QVERIFY(Form().SavePuzzle());
    QVERIFY(FQuestions.isEmpty());
  }

  // Told what goes, the user may save all the same; after that the file holds all there is.
  void SavingAllTheSameAsksOnlyOnce() {
    const QString file = Load("raetsel.ini", "[specifications]\n; Farben\n0=a;Rot;\n");
    FReply = QMessageBox::Save;
    QVERIFY(Form().SavePuzzle());
    QVERIFY(!Content(file).contains("Farben"));
    QVERIFY(Content(file).contains("0=a;Rot;"));
    QVERIFY(!Form().Modified());
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY(Form().SavePuzzle());
    QCOMPARE(FQuestions.size(), 1);
  }

  // Unsaved changes asked about before a new puzzle go the same way: the loss is asked first.
  void SavingBeforeANewPuzzleAsksAboutTheLoss() {
    const QByteArray bytes = "[specifications]\n; Farben\n0=a;Rot;\n";
    const QString file = Load("raetsel.ini", bytes);
    SetAttributes(Form(), {"Gelb"});
    QList<QMessageBox::StandardButtons> asked;
    Form().Ask = [&](const QString&, QMessageBox::StandardButtons Buttons) {
      asked << Buttons;
      return Buttons.testFlag(QMessageBox::Discard) ? QMessageBox::Save : QMessageBox::Cancel;
    };
    Form().NewPuzzle();
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[1].testFlag(QMessageBox::SaveAll));
    QCOMPARE(Content(file), bytes);
    QCOMPARE(Form().PuzzleFileName(), file.toStdString());
  }

  void AFileThatLoadedWholeIsSavedWithoutAQuestion() {
    const QString file =
        Load("raetsel.ini", "[specifications]\r0=a;Rot;\r\r[functions]\r0=[x];;\r");
    SetAttributes(Form(), {"Gelb"});
    QVERIFY(Form().SavePuzzle());
    QVERIFY(FQuestions.isEmpty());
    QCOMPARE(Content(file), QByteArray("[specifications]\r0=a;Gelb;\r\r[functions]\r0=[x];;\r"));
  }

  // An installed example or a folder of someone else's: "Speichern" offers another name instead of
  // failing.
  void AFileThatCannotBeWrittenOffersSaveAs() {
    const QString file = Load("beispiel.ini", "[specifications]\n0=a;Rot;\n");
    const QByteArray bytes = Content(file);
    SetAttributes(Form(), {"Gelb"});
    TNoPermissionFor noPermission(file.toStdString());
    TFileSystemOverride useNoPermission(noPermission);
    FReply = QMessageBox::Cancel;
    QVERIFY(!Form().SavePuzzle());
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY2(FQuestions[0].Text.contains("keine Berechtigung"), qPrintable(FQuestions[0].Text));
    QCOMPARE(FQuestions[0].Buttons, QMessageBox::SaveAll | QMessageBox::Cancel);
    QVERIFY(Form().Modified());
    FReply = QMessageBox::SaveAll;
    FChosen = F.Dir() + "/meins.ini";
    QVERIFY(Form().SavePuzzle());
    QVERIFY(Content(FChosen).contains("0=a;Gelb;"));
    QCOMPARE(Content(file), bytes);
    QVERIFY(!Form().Modified());
  }

  void ANameWithoutExtensionGetsIni() {
    FChosen = F.Dir() + "/mein";
    QVERIFY(Form().SavePuzzleAs());
    QCOMPARE(Form().PuzzleFileName(), (F.Dir() + "/mein.ini").toStdString());
    QVERIFY(QFile::exists(F.Dir() + "/mein.ini"));
    QVERIFY(!QFile::exists(F.Dir() + "/mein"));
  }

  void TheDialogsStartInTheDocumentsFolder() {
    const QString documents = UseHome();
    QString directory;
    Form().ChoosePuzzleFile = [&](TForm1::TFileDialogKind, const QString& Directory,
                                  const QString&) {
      directory = Directory;
      return QString();
    };
    Form().A_PuzzleLoadExecute();
    QCOMPARE(directory, documents);
    directory.clear();
    Form().A_PuzzleSaveExecute();
    QCOMPARE(directory, documents);
  }

  void ADroppedPuzzleFileOpensAfterTheQuestion() {
    const QString file = F.Dir() + "/fallen.ini";
    Write(file, "[specifications]\n0=a;Fallen;\n");
    SetAttributes(Form(), {"Ungespeichert"});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    FReply = QMessageBox::Cancel;
    QVERIFY(Drop(data));
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY(FQuestions[0].Buttons.testFlag(QMessageBox::Discard));
    QCOMPARE(Form().Puzzle().Attributes.front().Name, std::string("Ungespeichert"));

    FReply = QMessageBox::Discard;
    QVERIFY(Drop(data));
    QCOMPARE(FQuestions.size(), 2);
    QCOMPARE(Form().Puzzle().Attributes.front().Name, std::string("Fallen"));
    QCOMPARE(Form().PuzzleFileName(), file.toStdString());
  }

  void DroppedTextOrAFolderIsNotTaken() {
    QMimeData text;
    text.setText("[[a]]");
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(F.Dir())});
    QVERIFY(!Drop(text));
    QVERIFY(!Drop(folder));
    QVERIFY(FQuestions.isEmpty());
  }

  // Qt's dialog lists no name that is not UTF-8; its own notice names such a file as Latin-1
  // reads it, says what to do, and goes in a folder without one.
  void TheOpenDialogNamesTheFilesItCannotShow() {
    const QString documents = UseHome();
    const std::string folder = ToFileName(documents);
    const std::string latin1Name = folder + "/R\xe4tsel.ini";
    for (const std::string& name : {latin1Name, folder + "/normal.ini"}) {
      std::ofstream(name) << "[specifications]\n0=a;Rot;\n";
    }
    // The test folder's removal goes through Qt, which cannot see the name either.
    const auto removeLatin1Name = qScopeGuard([&] { ::unlink(latin1Name.c_str()); });
    QVERIFY(QDir().mkpath(documents + "/leer"));
    Form().ChoosePuzzleFile = nullptr;
    QString shown;
    QString shownAfterwards = "nicht geprüft";
    QTimer inspector;
    inspector.setSingleShot(true);
    connect(&inspector, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return;
      }
      auto* notice = dialog->findChild<QLabel*>("hiddenNamesNotice");
      if (notice != nullptr && notice->isVisible()) {
        shown = notice->text();
      }
      // As the user goes there: the folder's name typed and Enter.
      if (auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit")) {
        nameEdit->setText(documents + "/leer");
        QTest::keyClick(nameEdit, Qt::Key_Return);
      }
      if (notice != nullptr) {
        shownAfterwards = notice->isVisible() ? notice->text() : QString();
      }
      dialog->reject();
    });
    inspector.start(500);
    Form().A_PuzzleLoadExecute();
    QCOMPARE(shown, QString::fromUtf8("Hier nicht angezeigt, weil ihr Name nicht in UTF-8 "
                                      "geschrieben ist: \"Rätsel.ini\". Zum Öffnen umbenennen, "
                                      "z. B. mit convmv -f latin1 -t utf8 --notest NAME."));
    QCOMPARE(shownAfterwards, QString());
    QCOMPARE(Form().PuzzleFileName(), std::string());
  }

  void LeftoversOfKilledSavesGoWhenTheWindowStarts() {
    const QString documents = UseHome();
    const QString leftover =
        documents + QString("/r.ini.~kf~%1~%2~1").arg(HostName()).arg(EndedProcess());
    const QString own = documents + "/notiz.txt";
    Write(leftover, "halb");
    Write(own, "benutzer");
    TForm1 another;
    QVERIFY(!QFile::exists(leftover));
    QCOMPARE(Content(own), QByteArray("benutzer"));
  }
};

KF_UI_TEST(TPuzzleFileSafetyTest);

#include "PuzzleFileSafetyTest.moc"
