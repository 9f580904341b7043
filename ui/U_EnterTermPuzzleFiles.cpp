// Saving and loading puzzles: the file is asked for, remembered as the current puzzle file, and
// written from or read into the puzzle editor.
#include "config/U_FileSystem.h"
#include "config/U_FileUtils.h"
#include "config/U_Text.h"
#include "puzzle/U_PuzzleFile.h"
#include "ui/U_Application.h"
#include "ui/U_EnterTerm.h"
#include "ui/U_FileNames.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace {

const QString PuzzleFilter = QStringLiteral("Rätsel (*.ini);;Alle Dateien (*)");

const QString PuzzleSuffix = QStringLiteral("ini");

// Qt leaves names that are not UTF-8 out of the dialog's listing, and no name typed into it can
// reach them either; the user is told which files are there and what makes them openable.
QString HiddenNamesNotice(const QString& Folder) {
  constexpr std::size_t NamedFiles = 5;
  const std::vector<std::string> hidden = NamesNotInUtf8(ToFileName(Folder));
  if (hidden.empty()) {
    return {};
  }
  QStringList names;
  for (std::size_t i = 0; i < hidden.size() && i < NamedFiles; ++i) {
    names << QStringLiteral("\"%1\"").arg(QString::fromUtf8(FileNameText(hidden[i])));
  }
  if (hidden.size() > NamedFiles) {
    names << QStringLiteral("und %1 weitere").arg(hidden.size() - NamedFiles);
  }
  return QStringLiteral("Hier nicht angezeigt, weil ihr Name nicht in UTF-8 geschrieben ist: %1. "
                        "Zum Öffnen umbenennen, z. B. mit convmv -f latin1 -t utf8 --notest NAME.")
      .arg(names.join(QStringLiteral(", ")));
}

// Below the file list of Qt's own dialog, kept up to date as the user changes folders. A dialog
// of the desktop shows such names itself.
void AddHiddenNamesNotice(QFileDialog& Dialog) {
  auto* layout = qobject_cast<QGridLayout*>(Dialog.layout());
  // Its folder model follows every change of folder, typed, clicked or set; the dialog's own
  // signal comes for clicks alone.
  auto* listing = Dialog.findChild<QFileSystemModel*>();
  if (layout == nullptr || listing == nullptr) {
    return;
  }
  auto* notice = new QLabel(&Dialog);
  notice->setObjectName(QStringLiteral("hiddenNamesNotice"));
  notice->setWordWrap(true);
  notice->setTextFormat(Qt::PlainText);
  layout->addWidget(notice, layout->rowCount(), 0, 1, layout->columnCount());
  const auto show = [notice](const QString& Folder) {
    const QString text = HiddenNamesNotice(Folder);
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
  };
  QObject::connect(listing, &QFileSystemModel::rootPathChanged, notice, show);
  show(Dialog.directory().absolutePath());
}

// The dialogs ask themselves before a file is overwritten, in Qt's German words; a name typed
// without an extension gets ".ini" before that question is asked.
QString AskForPuzzleFile(QWidget* Parent, TForm1::TFileDialogKind Kind, const QString& Directory,
                         const QString& FileName) {
  const bool saving = Kind == TForm1::TFileDialogKind::Save;
  QFileDialog dialog(Parent,
                     saving ? QStringLiteral("Rätsel speichern") : QStringLiteral("Rätsel öffnen"),
                     Directory, PuzzleFilter);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(PuzzleSuffix);
  if (!FileName.isEmpty()) {
    dialog.selectFile(QFileInfo(FileName).fileName());
  }
  AddHiddenNamesNotice(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().constFirst();
}

// Where a puzzle file is looked for when there is no current one: the user's documents, never
// the program's folder, which an installed program may not write into.
QString DocumentsDir() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Asks through ChoosePuzzleFile, starting in the current file's directory (else the documents
// folder) with its name. Returns the chosen file, or an empty string when the user cancels.
QString ChooseFile(TForm1& Form, TForm1::TFileDialogKind Kind) {
  const QString current = FromFileName(Form.PuzzleFileName);
  const QString directory = current.contains('/') ? QFileInfo(current).path() : DocumentsDir();
  return Form.ChoosePuzzleFile ? Form.ChoosePuzzleFile(Kind, directory, current)
                               : AskForPuzzleFile(&Form, Kind, directory, current);
}

// A puzzle saved as "mein" is "mein.ini", as the dialog itself would name it.
QString WithPuzzleSuffix(const QString& FileName) {
  return QFileInfo(FileName).suffix().isEmpty() ? FileName + '.' + PuzzleSuffix : FileName;
}

// A local file among the dropped URLs that could be a puzzle, or nothing.
QString DroppedPuzzleFile(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls() || Data->urls().size() != 1) {
    return {};
  }
  const QUrl url = Data->urls().constFirst();
  return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile() : QString();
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
  const QString fileName = WithPuzzleSuffix(chosen);
  const std::string loadedFileName = PuzzleFileName;
  // A chosen file becomes the current one before it is touched.
  SetPuzzleFileName(ToFileName(fileName));
  if (PuzzleFileName != loadedFileName) {
    FLossOnSave.clear();
  }
  const bool saved = SaveToCurrentFile();
  if (saved) {
    RememberRecentFile(fileName);
  }
  return saved;
}

bool TForm1::SavePuzzle() {
  if (PuzzleFileName.empty()) {
    return SavePuzzleAs();
  }
  return SaveToCurrentFile();
}

// "Speichern unter..." is offered where saving over the current file would lose what its load
// could not take, and where the file cannot be written (an installed example, a folder of
// someone else's).
bool TForm1::SaveToCurrentFile() {
  const QString name = QFileInfo(FromFileName(PuzzleFileName)).fileName();
  const QString saveAsCaption = QStringLiteral("Speichern unter...");
  if (!FLossOnSave.empty()) {
    const QMessageBox::StandardButton answer = AskWithCaptions(
        QStringLiteral("Beim Laden von \"%1\" wurde nicht alles gelesen. Speichern über diese "
                       "Datei würde verlieren:\n\n%2\nTrotzdem speichern?")
            .arg(name, QString::fromUtf8(FLossOnSave)),
        {{QMessageBox::Save, QStringLiteral("Trotzdem speichern")},
         {QMessageBox::SaveAll, saveAsCaption},
         {QMessageBox::Cancel, QString()}});
    if (answer != QMessageBox::Save) {
      return answer == QMessageBox::SaveAll && SavePuzzleAs();
    }
  }
  try {
    SavePuzzleFile(PuzzleFileName, Puzzle());
  } catch (const TUnwritableFile& error) {
    const QMessageBox::StandardButton answer = AskWithCaptions(
        QString::fromUtf8(error.what()) +
            QStringLiteral(".\n\nSoll das Rätsel unter einem anderen Namen gespeichert werden?"),
        {{QMessageBox::SaveAll, saveAsCaption}, {QMessageBox::Cancel, QString()}});
    return answer == QMessageBox::SaveAll && SavePuzzleAs();
  }
  FLossOnSave.clear();
  SetModified(false);
  return true;
}

QMessageBox::StandardButton TForm1::AskWithCaptions(
    const QString& Text,
    const std::vector<std::pair<QMessageBox::StandardButton, QString>>& Buttons) {
  QMessageBox::StandardButtons buttons;
  for (const auto& [button, caption] : Buttons) {
    buttons |= button;
  }
  if (Ask) {
    return Ask(Text, buttons);
  }
  QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Text, buttons,
                  this);
  for (const auto& [button, caption] : Buttons) {
    if (!caption.isEmpty()) {
      box.button(button)->setText(caption);
    }
  }
  // Enter must not be the answer that loses something.
  if (buttons.testFlag(QMessageBox::SaveAll)) {
    box.setDefaultButton(QMessageBox::SaveAll);
  }
  box.exec();
  return box.standardButton(box.clickedButton());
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
  FLossOnSave = LossOnSaveText(content);
  // Nothing of the puzzle shown before stays: its solutions and the figures of its solve.
  FSolution->ResetStatistics();
  SetModified(false);
  RememberRecentFile(FileName);
  // The status line spoke of the last run, which belonged to the puzzle shown before.
  const QString loaded = QStringLiteral("Rätsel geladen: %1").arg(QFileInfo(FileName).fileName());
  ShowStatus(content.NotRead.empty()
                 ? loaded
                 : loaded + QStringLiteral(" (%1 Stelle(n) der Datei nicht gelesen)")
                                .arg(content.NotRead.size()));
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
  FLossOnSave.clear();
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

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
  if (!DroppedPuzzleFile(Event->mimeData()).isEmpty()) {
    Event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* Event) {
  const QString fileName = DroppedPuzzleFile(Event->mimeData());
  if (fileName.isEmpty()) {
    return;
  }
  Event->acceptProposedAction();
  ShowErrors([&] {
    if (MaySaveChanges()) {
      OpenPuzzleFile(fileName);
    }
  });
}

// A save killed between writing its temporary file and renaming it leaves that file behind; the
// folders this program saves into lose them at its start, not only at the next save there.
void TForm1::RemoveLeftoversOfKilledSaves() const {
  std::set<QString> folders = {FromFileName(AppDir()), DocumentsDir()};
  for (const QString& file : RecentFiles()) {
    folders.insert(QFileInfo(file).absolutePath());
  }
  for (const QString& folder : folders) {
    RemoveSaveLeftovers(ToFileName(folder));
  }
}
