#include "ui/U_PuzzleDocument.h"

#include "config/U_FileSystem.h"
#include "config/U_FileUtils.h"
#include "puzzle/U_PuzzleFile.h"
#include "ui/U_FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <set>

namespace {

constexpr int MaxRecentFiles = 8;
const QString RecentFilesKey = QStringLiteral("Dateien/Zuletzt");
const QString PuzzleSuffix = QStringLiteral("ini");

// Where a puzzle file is looked for when there is no current one: the user's documents, never
// the program's folder, which an installed program may not write into.
QString DocumentsDir() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A puzzle saved as "mein" is "mein.ini", as the dialog itself would name it.
QString WithPuzzleSuffix(const QString& FileName) {
  return QFileInfo(FileName).suffix().isEmpty() ? FileName + '.' + PuzzleSuffix : FileName;
}

} // namespace

TPuzzleDocument::TPuzzleDocument(TDocumentDialogs& Dialogs, std::function<const TPuzzle&()> Puzzle,
                                 QObject* Parent)
    : QObject(Parent), FDialogs(Dialogs), FPuzzle(std::move(Puzzle)) {
  // Undoing back to the puzzle as saved or loaded is no change any more.
  connect(&FHistory.Stack(), &QUndoStack::cleanChanged, this, [this](bool Clean) {
    if (Clean) {
      SetModified(false);
    }
  });
}

QString TPuzzleDocument::Title() const {
  return FFileName.empty() ? QStringLiteral("Unbenannt")
                           : QFileInfo(FromFileName(FFileName)).fileName();
}

void TPuzzleDocument::SetFileName(const std::string& FileName) {
  if (FileName != FFileName) {
    FFileName = FileName;
    emit FileNameChanged(FromFileName(FFileName));
  }
}

// The puzzle as saved or loaded is the history's clean state.
void TPuzzleDocument::SetModified(bool Modified) {
  if (!Modified) {
    FHistory.Stack().setClean();
  }
  if (Modified != FModified) {
    FModified = Modified;
    emit ModifiedChanged(FModified);
  }
}

void TPuzzleDocument::PuzzleEdited() {
  SetModified(true);
  emit Changed();
}

// Asks through the dialogs, starting in the current file's directory (else the documents folder)
// with its name. Returns the chosen file, or an empty string when the user cancels.
QString TPuzzleDocument::ChooseFile(TFileDialogKind Kind) {
  const QString current = FromFileName(FFileName);
  const QString directory = current.contains('/') ? QFileInfo(current).path() : DocumentsDir();
  return FDialogs.ChooseFile(Kind, directory, current);
}

bool TPuzzleDocument::SaveAs() {
  const QString chosen = ChooseFile(TFileDialogKind::Save);
  if (chosen.isEmpty()) {
    return false;
  }
  const QString fileName = WithPuzzleSuffix(chosen);
  const std::string loadedFileName = FFileName;
  // A chosen file becomes the current one before it is touched.
  SetFileName(ToFileName(fileName));
  if (FFileName != loadedFileName) {
    FLossOnSave.clear();
  }
  const bool saved = SaveToCurrentFile();
  if (saved) {
    RememberRecentFile(fileName);
  }
  return saved;
}

bool TPuzzleDocument::Save() {
  return FFileName.empty() ? SaveAs() : SaveToCurrentFile();
}

// "Speichern unter..." is offered where saving over the current file would lose what its load
// could not take, and where the file cannot be written (an installed example, a folder of
// someone else's).
bool TPuzzleDocument::SaveToCurrentFile() {
  const QString name = QFileInfo(FromFileName(FFileName)).fileName();
  const QString saveAsCaption = QStringLiteral("Speichern unter...");
  if (!FLossOnSave.empty()) {
    const QMessageBox::StandardButton answer = FDialogs.Warn(
        QStringLiteral("Beim Laden von \"%1\" wurde nicht alles gelesen. Speichern über diese "
                       "Datei würde verlieren:\n\n%2\nTrotzdem speichern?")
            .arg(name, QString::fromUtf8(FLossOnSave)),
        {{QMessageBox::Save, QStringLiteral("Trotzdem speichern")},
         {QMessageBox::SaveAll, saveAsCaption},
         {QMessageBox::Cancel, QString()}});
    if (answer != QMessageBox::Save) {
      return answer == QMessageBox::SaveAll && SaveAs();
    }
  }
  try {
    SavePuzzleFile(FFileName, FPuzzle());
  } catch (const TUnwritableFile& error) {
    const QMessageBox::StandardButton answer = FDialogs.Warn(
        QString::fromUtf8(error.what()) +
            QStringLiteral(".\n\nSoll das Rätsel unter einem anderen Namen gespeichert werden?"),
        {{QMessageBox::SaveAll, saveAsCaption}, {QMessageBox::Cancel, QString()}});
    return answer == QMessageBox::SaveAll && SaveAs();
  }
  FLossOnSave.clear();
  SetModified(false);
  return true;
}

void TPuzzleDocument::Load() {
  if (!MaySaveChanges()) {
    return;
  }
  const QString chosen = ChooseFile(TFileDialogKind::Open);
  if (!chosen.isEmpty()) {
    Open(chosen);
  }
}

void TPuzzleDocument::OpenAfterAsking(const QString& FileName) {
  if (MaySaveChanges()) {
    Open(FileName);
  }
}

void TPuzzleDocument::Open(const QString& FileName) {
  // A refused file leaves the current puzzle, and its file stays the one to save to.
  const TPuzzleFileContent content = LoadPuzzleFile(ToFileName(FileName), FPuzzle());
  SetFileName(ToFileName(FileName));
  emit PuzzleLoaded(content.Puzzle);
  FLossOnSave = LossOnSaveText(content);
  SetModified(false);
  emit Changed();
  RememberRecentFile(FileName);
  // The status line spoke of the last run, which belonged to the puzzle shown before.
  const QString loaded = QStringLiteral("Rätsel geladen: %1").arg(QFileInfo(FileName).fileName());
  emit StatusMessage(content.NotRead.empty()
                         ? loaded
                         : loaded + QStringLiteral(" (%1 Stelle(n) der Datei nicht gelesen)")
                                        .arg(content.NotRead.size()));
  if (content.SkippedEntries > 0) {
    FDialogs.Tell(QString::fromUtf8(SkippedEntriesMessage(content.SkippedEntries)));
  }
  for (const std::string& warning : content.Warnings) {
    FDialogs.Tell(QString::fromUtf8(warning));
  }
}

void TPuzzleDocument::New() {
  if (!MaySaveChanges()) {
    return;
  }
  SetFileName({});
  FLossOnSave.clear();
  emit PuzzleRenewed();
  SetModified(false);
  emit Changed();
  emit StatusMessage(QStringLiteral("Neues Rätsel"));
}

bool TPuzzleDocument::MaySaveChanges() {
  if (!FModified) {
    return true;
  }
  const QMessageBox::StandardButton answer = FDialogs.Ask(
      QStringLiteral("Das Rätsel wurde geändert. Sollen die Änderungen gespeichert werden?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);
  if (answer == QMessageBox::Save) {
    return Save();
  }
  return answer == QMessageBox::Discard;
}

QStringList TPuzzleDocument::RecentFiles() const {
  return QSettings().value(RecentFilesKey).toStringList();
}

void TPuzzleDocument::RememberRecentFile(const QString& FileName) {
  QStringList files = RecentFiles();
  const QString path = QFileInfo(FileName).absoluteFilePath();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > MaxRecentFiles) {
    files.removeLast();
  }
  QSettings().setValue(RecentFilesKey, files);
}

QString TPuzzleDocument::ExamplesDir() {
  const QString programDir = FromFileName(AppDir());
  for (const QString& candidate : {programDir + QStringLiteral("examples"),
                                   programDir + QStringLiteral("../share/kreuzform/examples")}) {
    if (QFileInfo(candidate).isDir()) {
      return QDir::cleanPath(candidate);
    }
  }
  return {};
}

void TPuzzleDocument::RemoveLeftoversOfKilledSaves() const {
  std::set<QString> folders = {FromFileName(AppDir()), DocumentsDir()};
  for (const QString& file : RecentFiles()) {
    folders.insert(QFileInfo(file).absolutePath());
  }
  for (const QString& folder : folders) {
    RemoveSaveLeftovers(ToFileName(folder));
  }
}
