// Saving and loading puzzles: the file is asked for, remembered as the current puzzle file, and
// written from or read into the puzzle editor.
#include "config/U_FileUtils.h"
#include "puzzle/U_PuzzleFile.h"
#include "ui/U_EnterTerm.h"
#include "ui/U_FileNames.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace {

const QString PuzzleFilter = QStringLiteral("Rätsel (*.ini);;Alle Dateien (*)");

// The dialogs ask themselves before a file is overwritten, in Qt's German words.
QString AskForPuzzleFile(QWidget* Parent, TForm1::TFileDialogKind Kind, const QString& Directory,
                         const QString& FileName) {
  const QString start = QFileInfo(QDir(Directory), QFileInfo(FileName).fileName()).filePath();
  if (Kind == TForm1::TFileDialogKind::Save) {
    return QFileDialog::getSaveFileName(Parent, QStringLiteral("Rätsel speichern"), start,
                                        PuzzleFilter);
  }
  return QFileDialog::getOpenFileName(Parent, QStringLiteral("Rätsel öffnen"), start, PuzzleFilter);
}

// Asks through ChoosePuzzleFile, starting in the current file's directory (else the program's)
// with its name. Returns the chosen file, or an empty string when the user cancels.
QString ChooseFile(TForm1& Form, TForm1::TFileDialogKind Kind) {
  const QString current = FromFileName(Form.PuzzleFileName);
  const QString directory =
      current.contains('/') ? QFileInfo(current).path() : FromFileName(AppDir());
  return Form.ChoosePuzzleFile ? Form.ChoosePuzzleFile(Kind, directory, current)
                               : AskForPuzzleFile(&Form, Kind, directory, current);
}

} // namespace

void TForm1::A_PuzzleSaveExecute() {
  SavePuzzleAs();
}

bool TForm1::SavePuzzleAs() {
  const QString chosen = ChooseFile(*this, TFileDialogKind::Save);
  if (chosen.isEmpty()) {
    return false;
  }
  // A chosen file becomes the current one before it is touched.
  SetPuzzleFileName(ToFileName(chosen));
  SavePuzzleFile(PuzzleFileName, Puzzle());
  SetModified(false);
  RememberRecentFile(chosen);
  return true;
}

bool TForm1::SavePuzzle() {
  if (PuzzleFileName.empty()) {
    return SavePuzzleAs();
  }
  SavePuzzleFile(PuzzleFileName, Puzzle());
  SetModified(false);
  return true;
}

void TForm1::A_PuzzleLoadExecute() {
  if (!MaySaveChanges()) {
    return;
  }
  const QString chosen = ChooseFile(*this, TFileDialogKind::Open);
  if (!chosen.isEmpty()) {
    OpenPuzzleFile(chosen);
  }
}

void TForm1::OpenPuzzleFile(const QString& FileName) {
  const std::string currentFileName = PuzzleFileName;
  SetPuzzleFileName(ToFileName(FileName));
  TPuzzleFileContent content;
  try {
    content = LoadPuzzleFile(PuzzleFileName, Puzzle());
  } catch (const std::exception&) {
    // A refused file leaves the current puzzle, and its file stays the one to save to.
    SetPuzzleFileName(currentFileName);
    throw;
  }
  FPuzzleEditor->SetPuzzle(content.Puzzle);
  // Nothing of the puzzle shown before stays: its solutions and the figures of its solve.
  FSolution->ResetStatistics();
  SetModified(false);
  RememberRecentFile(FileName);
  // The status line spoke of the last run, which belonged to the puzzle shown before.
  ShowStatus(QStringLiteral("Rätsel geladen: %1").arg(QFileInfo(FileName).fileName()));
  if (content.SkippedEntries > 0) {
    QMessageBox::information(this, QApplication::applicationDisplayName(),
                             QString::fromUtf8(SkippedEntriesMessage(content.SkippedEntries)));
  }
  for (const std::string& warning : content.Warnings) {
    QMessageBox::information(this, QApplication::applicationDisplayName(),
                             QString::fromUtf8(warning));
  }
}

void TForm1::NewPuzzle() {
  if (!MaySaveChanges()) {
    return;
  }
  SetPuzzleFileName({});
  InitPuzzle();
  FSolution->ResetStatistics();
  SetModified(false);
  ShowStatus(QStringLiteral("Neues Rätsel"));
}

bool TForm1::MaySaveChanges() {
  if (!FModified) {
    return true;
  }
  const QMessageBox::StandardButton answer = AskUser(
      QStringLiteral("Das Rätsel wurde geändert. Sollen die Änderungen gespeichert werden?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  if (answer == QMessageBox::Save) {
    return SavePuzzle();
  }
  return answer == QMessageBox::Discard;
}

QString TForm1::PuzzleFileDisplayName() const {
  return FromFileName(PuzzleFileName);
}
