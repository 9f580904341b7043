// The puzzle document on its own, without a window: what its signals tell about the file name and
// the unsaved changes, a refused file, and the question before changes would be lost.
#include "puzzle/U_Puzzle.h"
#include "tests/ui/UiTest.h"
#include "ui/U_PuzzleDocument.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers as the test says and remembers what was asked.
class TAnsweringDialogs : public TDocumentDialogs {
public:
  QString FileAnswer;
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  QStringList Asked;

  QString ChooseFile(TFileDialogKind, const QString&, const QString&) override {
    return FileAnswer;
  }
  QMessageBox::StandardButton Ask(const QString& Text, QMessageBox::StandardButtons,
                                  QMessageBox::StandardButton) override {
    Asked << Text;
    return Answer;
  }
  QMessageBox::StandardButton Warn(const QString& Text, const TCaptionedButtons&) override {
    Asked << Text;
    return Answer;
  }
  void Tell(const QString& Text) override { Asked << Text; }
};

TPuzzle PuzzleNamed(const std::string& Name) {
  TPuzzle puzzle = InitialPuzzle();
  puzzle.Attributes.front().Name = Name;
  return puzzle;
}

} // namespace

class TPuzzleDocumentTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir FDir;
  TAnsweringDialogs FDialogs;
  TPuzzle FPuzzle;
  std::unique_ptr<TPuzzleDocument> FDocument;

  TPuzzleDocument& Document() { return *FDocument; }

private slots:
  void init() {
    FDialogs = {};
    FPuzzle = PuzzleNamed("Rot");
    FDocument =
        std::make_unique<TPuzzleDocument>(FDialogs, [this]() -> const TPuzzle& { return FPuzzle; });
    Document().History().Reset(FPuzzle);
  }
  void cleanup() { FDocument.reset(); }

  // "mein" is saved as "mein.ini"; the name is told once, and so is the state saved.
  void SavingAsTellsTheNameAndTheSavedState() {
    Document().PuzzleEdited();
    QVERIFY(Document().Modified());
    QSignalSpy names(&Document(), &TPuzzleDocument::FileNameChanged);
    QSignalSpy modified(&Document(), &TPuzzleDocument::ModifiedChanged);
    FDialogs.FileAnswer = FDir.filePath("mein");
    QVERIFY(Document().SaveAs());
    const QString saved = FDir.filePath("mein.ini");
    QCOMPARE(names.count(), 1);
    QCOMPARE(names.at(0).at(0).toString(), saved);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0).toBool(), false);
    QCOMPARE(Document().Title(), QString("mein.ini"));
    QCOMPARE(Document().RecentFiles().value(0), saved);
    QVERIFY(QFile::exists(saved));
    // Saving again to the same file tells no new name.
    Document().PuzzleEdited();
    QVERIFY(Document().Save());
    QCOMPARE(names.count(), 1);
    QVERIFY(FDialogs.Asked.isEmpty());
  }

  // The loaded puzzle is handed over as the file holds it, not as the editor held it before.
  void OpeningHandsTheFilesPuzzleOver() {
    FDialogs.FileAnswer = FDir.filePath("gelb.ini");
    FPuzzle = PuzzleNamed("Gelb");
    QVERIFY(Document().SaveAs());
    FPuzzle = PuzzleNamed("Blau");
    QSignalSpy loaded(&Document(), &TPuzzleDocument::PuzzleLoaded);
    QSignalSpy changed(&Document(), &TPuzzleDocument::Changed);
    Document().Open(FDir.filePath("gelb.ini"));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.at(0).at(0).value<TPuzzle>().Attributes.front().Name, std::string("Gelb"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!Document().Modified());
  }

  // A file that holds no puzzle changes nothing: no name, no state, no puzzle handed over.
  void ARefusedFileTellsNothing() {
    QFile other(FDir.filePath("bild.png"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("\x89PNG\r\n\x1a\n");
    other.close();
    Document().PuzzleEdited();
    QSignalSpy names(&Document(), &TPuzzleDocument::FileNameChanged);
    QSignalSpy modified(&Document(), &TPuzzleDocument::ModifiedChanged);
    QSignalSpy loaded(&Document(), &TPuzzleDocument::PuzzleLoaded);
    QVERIFY_THROWS_EXCEPTION(std::exception, Document().Open(other.fileName()));
    QCOMPARE(names.count() + modified.count() + loaded.count(), 0);
    QVERIFY(Document().FileName().empty());
    QVERIFY(Document().Modified());
  }

  // Undoing every edit since the save leaves nothing unsaved.
  void UndoingBackToTheSavedPuzzleIsNoChange() {
    Document().SetModified(false);
    FPuzzle = PuzzleNamed("Weiss");
    Document().History().Record(FPuzzle, "Merkmal umbenennen");
    Document().PuzzleEdited();
    QVERIFY(Document().Modified());
    QSignalSpy modified(&Document(), &TPuzzleDocument::ModifiedChanged);
    Document().History().Undo();
    QCOMPARE(modified.count(), 1);
    QVERIFY(!Document().Modified());
  }

  void ChangesGoOnlyWhenTheUserSaysSo_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("Abbrechen") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("Verwerfen") << int(QMessageBox::Discard) << true << true;
  }

  void ChangesGoOnlyWhenTheUserSaysSo() {
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, renewed);
    Document().PuzzleEdited();
    FDialogs.Answer = static_cast<QMessageBox::StandardButton>(answer);
    QCOMPARE(Document().MaySaveChanges(), goesOn);
    QSignalSpy renewals(&Document(), &TPuzzleDocument::PuzzleRenewed);
    Document().New();
    QCOMPARE(renewals.count() == 1, renewed);
    QCOMPARE(Document().Modified(), !renewed);
    QCOMPARE(FDialogs.Asked.size(), 2);
  }
};

KF_UI_TEST(TPuzzleDocumentTest);
#include "PuzzleDocumentTest.moc"
