// Saving and loading puzzles: the file is asked for, remembered as the current puzzle file, and
// written from or read into the puzzle editor.
#include "config/U_FileUtils.h"
#include "puzzle/U_PuzzleFile.h"
#include "ui/U_EnterTerm.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace {

// File names are the system's bytes, not Latin-1 text like the puzzle.
QString FromFileName(const std::string& Name) {
  return QFile::decodeName(QByteArray::fromStdString(Name));
}

std::string ToFileName(const QString& Name) {
  return QFile::encodeName(Name).toStdString();
}

QString AskForPuzzleFile(QWidget* Parent, TForm1::TFileDialogKind Kind, const QString& Directory,
                         const QString& FileName) {
  const QString start = QFileInfo(QDir(Directory), QFileInfo(FileName).fileName()).filePath();
  if (Kind == TForm1::TFileDialogKind::Save) {
    return QFileDialog::getSaveFileName(Parent, QString(), start, QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  }
  return QFileDialog::getOpenFileName(Parent, QString(), start);
}

// Asks through ChoosePuzzleFile, starting in the current file's directory (else the program's)
// with its name. A chosen file becomes the current one before it is touched; cancelling changes
// nothing.
bool ChooseFile(TForm1& Form, TForm1::TFileDialogKind Kind) {
  const QString current = FromFileName(Form.PuzzleFileName);
  const QString directory =
      current.contains('/') ? QFileInfo(current).path() : FromFileName(AppDir());
  const QString chosen = Form.ChoosePuzzleFile ? Form.ChoosePuzzleFile(Kind, directory, current)
                                               : AskForPuzzleFile(&Form, Kind, directory, current);
  if (chosen.isEmpty()) {
    return false;
  }
  Form.PuzzleFileName = ToFileName(chosen);
  return true;
}

} // namespace

void TForm1::A_PuzzleSaveExecute() {
  if (ChooseFile(*this, TFileDialogKind::Save)) {
    SavePuzzleFile(PuzzleFileName, Puzzle());
  }
}

void TForm1::A_PuzzleLoadExecute() {
  const std::string currentFileName = PuzzleFileName;
  if (!ChooseFile(*this, TFileDialogKind::Open)) {
    return;
  }
  TPuzzleFileContent content;
  try {
    content = LoadPuzzleFile(PuzzleFileName, Puzzle());
  } catch (const std::exception&) {
    // A refused file leaves the current puzzle, and its file stays the one to save to.
    PuzzleFileName = currentFileName;
    throw;
  }
  FPuzzleEditor->SetPuzzle(content.Puzzle);
  FSolution->ResetStatistics();
  if (content.SkippedEntries > 0) {
    QMessageBox::information(this, QApplication::applicationDisplayName(),
                             QString::fromUtf8(SkippedEntriesMessage(content.SkippedEntries)));
  }
  for (const std::string& warning : content.Warnings) {
    QMessageBox::information(this, QApplication::applicationDisplayName(),
                             QString::fromUtf8(warning));
  }
}
