// Steps by hand: a right click on a part of the last row's drawing lists the steps of the rules in
// use that apply there; the one chosen is added as rows, one undo step, which "Rückgängig" takes
// back as a whole.
#include "ui/U_Converter.h"

#include "ui/U_Application.h"
#include "ui/U_Latin1.h"
#include "ui/U_NewLettersDialog.h"
#include "ui/U_StringGrid.h"
#include "ui/U_TermPlaces.h"

#include <QAction>
#include <QMenu>
#include <QUndoCommand>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr int TermColumn = TConverterModel::TermColumn;

// A matched text longer than this is shown cut in the menu.
constexpr std::size_t ShownMatchLength = 40;

// An action's caption shows "&" only when it is doubled.
QString MenuText(const std::string& Latin1) {
  return FromLatin1(Latin1).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ChoiceCaption(const std::string& Term, const TStepChoice& Choice) {
  const std::string label = RuleStepLabel(Choice.Reading->Name(), Choice.Place.Direction);
  if (Choice.Place.Length == 0) {
    return MenuText(label) + QStringLiteral("   (hier einsetzen)");
  }
  std::string matched = Term.substr(Choice.Place.Position, Choice.Place.Length);
  if (matched.size() > ShownMatchLength) {
    matched = matched.substr(0, ShownMatchLength) + "...";
  }
  return MenuText(label) + QStringLiteral("   an ") + MenuText(matched);
}

// A step taken by hand: the rows it added after the first FirstRow ones, and the row "Ende" it
// took away to put them in its place, given back when it is undone.
class THandStepCommand : public QUndoCommand {
public:
  THandStepCommand(TConverterModel& Model, std::vector<TConverterRow> Rows)
      : FModel(Model), FRows(std::move(Rows)) {
    FFirstRow = FModel.rowCount();
    const TConverterRow& last = FModel.Row(FFirstRow - 1);
    if (FFirstRow > 1 && last.Label == "Ende") {
      FEnd = last;
      --FFirstRow;
    }
    setText(QStringLiteral("Schritt ") + FromLatin1(FRows.front().Label));
  }

  void redo() override {
    FModel.RemoveRowsFrom(FFirstRow);
    FModel.Append(FRows);
  }

  void undo() override {
    FModel.RemoveRowsFrom(FFirstRow);
    if (FEnd) {
      FModel.Append({*FEnd});
    }
  }

private:
  TConverterModel& FModel;
  std::vector<TConverterRow> FRows;
  int FFirstRow = 1;
  std::optional<TConverterRow> FEnd;
};

} // namespace

void TConverter::RemoveOfferedSteps() {
  for (QAction* action : FStepActions) {
    FPopup.removeAction(action);
    action->deleteLater();
  }
  FStepActions.clear();
}

bool TConverter::OfferStepsAt(QPoint ViewportPos) {
  RemoveOfferedSteps();
  const int last = FModel.rowCount() - 1;
  if (FRun.Running() || FModel.HasLatest() || FGrid.RowAt(ViewportPos) != last ||
      FGrid.ColumnAt(ViewportPos) != TermColumn) {
    return false;
  }
  const TConverterRow& row = FModel.Row(last);
  // Substitutions behind the input are drawn as letters of it: its parts are not the term's.
  if (row.Label.empty() || (last == 0 && row.Term.find(';') != std::string::npos)) {
    return false;
  }
  const QRect cell = FGrid.visualRect(FGrid.model()->index(last, TermColumn));
  const std::optional<TDrawnPart> part =
      PartAt(row.Term, FModel.Drawing(last), ViewportPos - cell.topLeft() - QPoint(2, 2));
  if (!part) {
    return false;
  }
  AddStepChoices(row.Term, part->Span);
  return true;
}

void TConverter::AddStepChoices(const std::string& Term, TTermSpan At) {
  QAction* first = FPopup.actions().isEmpty() ? nullptr : FPopup.actions().front();
  const auto add = [&](QAction* Action) {
    FPopup.insertAction(first, Action);
    FStepActions.push_back(Action);
  };
  const auto addNote = [&](const QString& Text) {
    auto* note = new QAction(Text, &FPopup);
    note->setEnabled(false);
    add(note);
  };
  // The actions keep the rules they apply, since the menu outlives this call. A rule file that
  // cannot be read leaves the rest of the menu as it is.
  auto patterns = std::make_shared<TPatterns>();
  std::shared_ptr<const std::vector<TRuleReading>> readings;
  try {
    LoadPatterns(*patterns, FRun.RuleFileName);
    readings = std::make_shared<const std::vector<TRuleReading>>(RuleReadings(*patterns));
  } catch (const std::runtime_error& Fault) {
    addNote(QStringLiteral("Keine Schritte: ") + QString::fromUtf8(Fault.what()));
  }
  const std::vector<TStepChoice> choices =
      readings ? StepChoicesAt(Term, *readings, At) : std::vector<TStepChoice>();
  if (readings && choices.empty()) {
    addNote(QStringLiteral("Keine Regel passt hier"));
  }
  for (const TStepChoice& choice : choices) {
    auto* action = new QAction(ChoiceCaption(Term, choice), &FPopup);
    connect(action, &QAction::triggered, this, [this, Term, choice, readings, patterns] {
      ShowErrors([&] { TakeStep(Term, choice, *patterns); });
    });
    add(action);
  }
  auto* separator = new QAction(&FPopup);
  separator->setSeparator(true);
  add(separator);
}

void TConverter::TakeStep(const std::string& Term, const TStepChoice& Choice,
                          const TPatterns& Patterns) {
  std::vector<TLetterValue> newLetters;
  if (!Choice.Place.Unbound.empty()) {
    const std::string label = RuleStepLabel(Choice.Reading->Name(), Choice.Place.Direction);
    const auto asked = AskNewLetters ? AskNewLetters(label, Choice.Place.Unbound)
                                     : TNewLettersDialog::Ask(label, Choice.Place.Unbound, &FGrid);
    if (!asked) {
      return;
    }
    newLetters = *asked;
  }
  // A step of a rule that changes a term's value is marked as in a found derivation: only the
  // chosen rule is checked, the one the driver would apply by that name.
  TPatterns chosen;
  chosen.Crosses = Patterns.Crosses;
  const auto rule =
      std::find_if(Patterns.Rules.begin(), Patterns.Rules.end(),
                   [&](const TPattern& Rule) { return Rule.Name == Choice.Reading->Name(); });
  if (rule != Patterns.Rules.end()) {
    chosen.Rules.push_back(*rule);
  }
  const TRuleSetCheck check(chosen);
  std::vector<TConverterRow> rows;
  std::string before = Term;
  for (const TDerivationStep& step : HandStepRows(Term, Choice, newLetters)) {
    TConverterRow row = MarkedStep({step.Label, step.Term}, &check);
    row.Changed = ChangedPlace(before, step.Term);
    before = step.Term;
    rows.push_back(std::move(row));
  }
  const QString label = FromLatin1(rows.front().Label);
  FHandSteps.push(new THandStepCommand(FModel, std::move(rows)));
  FGrid.setCurrentCell(FModel.rowCount() - 1, TermColumn);
  emit StatusMessage(QStringLiteral("Schritt von Hand: %1").arg(label));
}
