#include "ui/U_PuzzleEditorUndo.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

#include <utility>

// One edit: the puzzle before and after it.
class TPuzzleEditCommand : public QUndoCommand {
public:
  TPuzzleEditCommand(TPuzzleHistory& History, std::shared_ptr<const TPuzzle> Before,
                     std::shared_ptr<const TPuzzle> After, const QString& Text, int MergeKey)
      : QUndoCommand(Text), FHistory(History), FBefore(std::move(Before)), FAfter(std::move(After)),
        FMergeKey(MergeKey) {}

  int id() const override { return FMergeKey; }

  bool mergeWith(const QUndoCommand* Other) override {
    FAfter = static_cast<const TPuzzleEditCommand*>(Other)->FAfter;
    return true;
  }

  void undo() override { FHistory.Apply(FBefore); }

  // The stack redoes a command as it is pushed; the edit has been made by then.
  void redo() override {
    if (FPushed) {
      FHistory.Apply(FAfter);
    }
    FPushed = true;
  }

private:
  TPuzzleHistory& FHistory;
  std::shared_ptr<const TPuzzle> FBefore;
  std::shared_ptr<const TPuzzle> FAfter;
  int FMergeKey;
  bool FPushed = false;
};

TPuzzleHistory::TPuzzleHistory(QObject* Parent)
    : QObject(Parent), FCurrent(std::make_shared<const TPuzzle>()) {
  FStack.setUndoLimit(StepLimit);
}

// The stack empties itself as it goes and says so; whoever listened may be gone already.
TPuzzleHistory::~TPuzzleHistory() {
  FStack.blockSignals(true);
}

void TPuzzleHistory::Reset(const TPuzzle& Puzzle) {
  FStack.clear();
  FCurrent = std::make_shared<const TPuzzle>(Puzzle);
}

void TPuzzleHistory::Record(const TPuzzle& Puzzle, const QString& Text, int MergeKey) {
  auto after = std::make_shared<const TPuzzle>(Puzzle);
  FStack.push(new TPuzzleEditCommand(*this, FCurrent, after, Text, MergeKey));
  FCurrent = std::move(after);
}

void TPuzzleHistory::Apply(const std::shared_ptr<const TPuzzle>& Puzzle) {
  const QScopedValueRollback restoring(FRestoring, true);
  FCurrent = Puzzle;
  emit Restore(*Puzzle);
}
