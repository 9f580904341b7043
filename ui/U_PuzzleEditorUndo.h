#pragma once
// TPuzzleHistory: undo and redo of a puzzle's edits. Each step keeps the whole puzzle as it was
// after the edit; the step before it holds the puzzle it started from, so a step costs one copy of
// a puzzle (a few hundred kilobytes at the most, with a thousand conditions) and restoring needs no
// knowledge of what the edit was. It belongs to whoever owns the puzzle being edited: it only keeps
// the states and asks its owner to show one again.
#include "puzzle/U_Puzzle.h"

#include <QObject>
#include <QUndoStack>

#include <memory>

class TPuzzleHistory : public QObject {
  Q_OBJECT

public:
  // How many steps back an edit can be undone.
  static constexpr int StepLimit = 100;

  explicit TPuzzleHistory(QObject* Parent = nullptr);
  ~TPuzzleHistory() override;

  QUndoStack& Stack() { return FStack; }

  // Starts afresh from Puzzle, a loaded or a new one: nothing to undo or redo.
  void Reset(const TPuzzle& Puzzle);
  // Puzzle is the state after an edit called Text. Edits with the same MergeKey (not -1) in a row
  // are one step, such as the keystrokes typed into one cell.
  void Record(const TPuzzle& Puzzle, const QString& Text, int MergeKey = -1);

  void Undo() { FStack.undo(); }
  void Redo() { FStack.redo(); }
  // True while a step is being undone or redone: the changes this makes are not new edits.
  bool Restoring() const { return FRestoring; }

signals:
  // The owner shows Puzzle in place of the current one.
  void Restore(const TPuzzle& Puzzle);

private:
  friend class TPuzzleEditCommand;
  QUndoStack FStack;
  std::shared_ptr<const TPuzzle> FCurrent;
  bool FRestoring = false;

  void Apply(const std::shared_ptr<const TPuzzle>& Puzzle);
};
