#pragma once
// TPuzzleDocument: the puzzle as a file. It owns the file's name, whether the puzzle holds changes
// not saved yet, loading and saving (safely over an old file), the recently used files and the
// history of the puzzle's edits, which undo and redo walk. The puzzle itself belongs to the editor
// that shows it: the document reads it to save it and hands a loaded one over. Whatever it has to
// ask the user goes through TDocumentDialogs, which the window answers with its dialogs.
#include "puzzle/U_Puzzle.h"
#include "ui/U_PuzzleEditorUndo.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TDocumentDialogs {
public:
  enum class TFileDialogKind { Open, Save };
  using TCaptionedButtons = std::vector<std::pair<QMessageBox::StandardButton, QString>>;

  virtual ~TDocumentDialogs() = default;
  // The file to open or save, starting in Directory with FileName; empty when the user cancels.
  virtual QString ChooseFile(TFileDialogKind Kind, const QString& Directory,
                             const QString& FileName) = 0;
  // A question with Buttons; Default is the answer that Enter gives.
  virtual QMessageBox::StandardButton Ask(const QString& Text, QMessageBox::StandardButtons Buttons,
                                          QMessageBox::StandardButton Default) = 0;
  // A warning that something would be lost, with buttons of their own captions (an empty caption
  // keeps the standard one).
  virtual QMessageBox::StandardButton Warn(const QString& Text,
                                           const TCaptionedButtons& Buttons) = 0;
  // Something the user should know about the file just read.
  virtual void Tell(const QString& Text) = 0;
};

class TPuzzleDocument : public QObject {
  Q_OBJECT

public:
  using TFileDialogKind = TDocumentDialogs::TFileDialogKind;

  // Puzzle gives the puzzle as the editor holds it at the moment.
  TPuzzleDocument(TDocumentDialogs& Dialogs, std::function<const TPuzzle&()> Puzzle,
                  QObject* Parent = nullptr);

  // The current puzzle file; empty until one is saved or loaded.
  const std::string& FileName() const { return FFileName; }
  // The file's name without its folder, "Unbenannt" while there is none.
  QString Title() const;
  // Whether the puzzle holds changes not saved yet.
  bool Modified() const { return FModified; }
  void SetModified(bool Modified);
  TPuzzleHistory& History() { return FHistory; }

  // Every edit of the puzzle, whoever made it.
  void PuzzleEdited();

  // "Speichern": to the current file, or to one asked for; returns whether the puzzle was saved.
  bool Save();
  // "Speichern unter...": to a file asked for; a name without an extension gets ".ini".
  bool SaveAs();
  // "Laden...": asks whether to save changes first, then for the file, and opens it.
  void Load();
  // Opens FileName without asking about the changes; a refused file leaves everything as it was.
  void Open(const QString& FileName);
  // Opens FileName once the user has said what becomes of the changes.
  void OpenAfterAsking(const QString& FileName);
  // A new puzzle without a file, once the user has said what becomes of the changes.
  void New();
  // Before unsaved work would go: asks whether to save it. False when the user cancels.
  bool MaySaveChanges();

  // The recently opened or saved puzzle files, newest first.
  QStringList RecentFiles() const;
  // Where the shipped example puzzles lie (beside the program, or where they are installed);
  // empty when there are none.
  static QString ExamplesDir();
  // A save killed between writing its temporary file and renaming it leaves that file behind; the
  // folders puzzles are saved into lose them at the program's start, not only at the next save.
  void RemoveLeftoversOfKilledSaves() const;

signals:
  // The puzzle changed: by an edit, a load or a new puzzle.
  void Changed();
  void FileNameChanged(const QString& FileName);
  void ModifiedChanged(bool Modified);
  // A puzzle read from a file is to be shown in place of the current one.
  void PuzzleLoaded(const TPuzzle& Puzzle);
  // The initial puzzle is to be shown in place of the current one.
  void PuzzleRenewed();
  // A word for the status line about what was loaded or begun.
  void StatusMessage(const QString& Text);

private:
  TDocumentDialogs& FDialogs;
  std::function<const TPuzzle&()> FPuzzle;
  TPuzzleHistory FHistory;
  std::string FFileName;
  bool FModified = false;
  // What the load of the current puzzle file could not take, which a save over it would lose;
  // empty when there was nothing.
  std::string FLossOnSave;

  void SetFileName(const std::string& FileName);
  QString ChooseFile(TFileDialogKind Kind);
  // Saves to the current file, asking first where that would lose something or cannot be done;
  // returns whether the puzzle was saved, there or under a name the user chose instead.
  bool SaveToCurrentFile();
  void RememberRecentFile(const QString& FileName);
};
