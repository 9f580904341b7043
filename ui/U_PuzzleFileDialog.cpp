#include "ui/U_PuzzleFileDialog.h"

#include "config/U_FileSystem.h"
#include "config/U_Text.h"
#include "ui/U_FileNames.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>

#include <string>
#include <vector>

namespace {

const QString PuzzleFilter = QStringLiteral("Rätsel (*.ini);;Alle Dateien (*)");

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

} // namespace

// The dialogs ask themselves before a file is overwritten, in Qt's German words; a name typed
// without an extension gets ".ini" before that question is asked.
QString AskForPuzzleFile(QWidget* Parent, TDocumentDialogs::TFileDialogKind Kind,
                         const QString& Directory, const QString& FileName) {
  const bool saving = Kind == TDocumentDialogs::TFileDialogKind::Save;
  QFileDialog dialog(Parent,
                     saving ? QStringLiteral("Rätsel speichern") : QStringLiteral("Rätsel öffnen"),
                     Directory, PuzzleFilter);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("ini"));
  if (!FileName.isEmpty()) {
    dialog.selectFile(QFileInfo(FileName).fileName());
  }
  AddHiddenNamesNotice(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().constFirst();
}
