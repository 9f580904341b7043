// The converter's derivations: "Weg finden" searches the steps from the input's form to the
// goal's on the worker and shows them in the grid as rows, which every export then writes as it
// writes a transformation; a derivation file is opened into the grid with every step that does
// not hold marked, and the grid's rows are saved as one.
#include "ui/U_Converter.h"

#include "config/U_FileSystem.h"
#include "config/U_Text.h"
#include "derivation/DerivationCheck.h"
#include "derivation/DerivationSearch.h"
#include "derivation/DerivationText.h"
#include "ui/U_Application.h"
#include "ui/U_Latin1.h"
#include "ui/U_StringGrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr int TermColumn = TConverterModel::TermColumn;

// How often the status line tells how long the search has run.
constexpr int ProgressIntervalMs = 500;

QString SearchProgressText(qint64 Milliseconds) {
  return QStringLiteral("Weg wird gesucht: %1 s (Esc bricht ab)").arg(Milliseconds / 1000);
}

// Written on the worker before it ends, read once the run has finished.
struct TSearchFindings {
  TDerivationSearch Search;
  std::shared_ptr<const TRuleSetCheck> Checks;
};

} // namespace

void TConverter::AttachGoal(QLineEdit& Goal) {
  FGoal = &Goal;
  Goal.setValidator(new TLatin1Validator(&Goal));
  Goal.setPlaceholderText(QStringLiteral("Ziel, etwa a – leer: die unmarkierte Form – Enter "
                                         "findet den Weg"));
  Goal.installEventFilter(this);
}

void TConverter::FindDerivationClicked() {
  if (FRun.Running()) {
    emit StatusMessage(QStringLiteral("Es läuft schon eine Umformung (Esc bricht sie ab)."));
    return;
  }
  const std::string goal = FGoal != nullptr ? ToLatin1(FGoal->text()) : std::string();
  RunDerivationSearch(ToLatin1(FInput.text()), goal);
}

void TConverter::RunDerivationSearch(const std::string& Start, const std::string& Goal) {
  auto findings = std::make_shared<TSearchFindings>();
  FRun.Start(
      [Start, Goal, findings](const TTransformOptions& Options, const TTransformStepEvent&) {
        TPatterns patterns;
        LoadPatterns(patterns, Options.RuleFileName);
        findings->Checks = std::make_shared<const TRuleSetCheck>(patterns);
        findings->Search =
            FindDerivation(Start, Goal, patterns, TDerivationLimits{}, Options.StopRequested);
        return std::string();
      },
      TTransformRun::TBatching::LastStep);
  SetInputsReadOnly(true);
  // The converter's own handlers pass over a run they did not start as a transformation; this
  // search's end takes its handlers with it.
  auto* searchRun = new QObject(this);
  auto* progress = new QTimer(searchRun);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  connect(progress, &QTimer::timeout, searchRun,
          [this, clock] { emit StatusMessage(SearchProgressText(clock->elapsed())); });
  progress->start(ProgressIntervalMs);
  connect(&FRun, &TTransformRun::Finished, searchRun,
          [this, searchRun, findings](const TTransformOutcome& Outcome) {
            // At once: an error box waits in an event loop of its own, in which no next run must
            // reach these handlers.
            FRun.disconnect(searchRun);
            searchRun->deleteLater();
            SetInputsReadOnly(false);
            emit RunningChanged(false);
            if (Outcome.Stopped) {
              emit StatusMessage(QStringLiteral("Suche abgebrochen"));
            } else if (!Outcome.Error.empty()) {
              emit StatusMessage(QString());
              TApplication::ShowError(QString::fromUtf8(Outcome.Error));
            } else {
              SearchFinished(findings->Search, findings->Checks.get());
            }
          });
  emit StatusMessage(SearchProgressText(0));
  emit RunningChanged(true);
}

void TConverter::SearchFinished(const TDerivationSearch& Search, const TRuleSetCheck* Checks) {
  switch (Search.Outcome) {
  case TDerivationOutcome::Different:
    emit StatusMessage(QStringLiteral("verschieden") +
                       QString::fromUtf8(DifferenceText(Search.Comparison, "Start", "Ziel")));
    return;
  case TDerivationOutcome::NotFound:
    emit StatusMessage(QString::fromUtf8(NotFoundText(Search)));
    return;
  case TDerivationOutcome::Found:
    break;
  }
  ShowDerivation(Search.Steps, Checks);
  // The rows "Eingabe" and "Ende" are no steps.
  const long long steps = std::max<long long>(FModel.rowCount() - 2, 0);
  emit StatusMessage(QStringLiteral("Weg gefunden: %1").arg(StepCountText(steps)));
}

void TConverter::ShowDerivation(const TDerivation& Derivation, const TRuleSetCheck* Checks) {
  if (Derivation.empty()) {
    Reset();
    return;
  }
  TConverterRow input = InputRow(Derivation.front().Term);
  input.Label = Derivation.front().Label;
  ResetRows(input);
  std::vector<TConverterRow> rows;
  rows.reserve(Derivation.size() - 1);
  for (std::size_t step = 1; step < Derivation.size(); ++step) {
    rows.push_back(MarkedStep({Derivation[step].Label, Derivation[step].Term}, Checks));
    if (Derivation[step].Label != "Ende") {
      rows.back().Changed =
          ChangedPlace(step == 1 ? ValueTerm(0) : Derivation[step - 1].Term, rows.back().Term);
    }
  }
  FModel.Append(std::move(rows));
  FGrid.setCurrentCell(0, TermColumn);
  FitColumnsToRows();
}

namespace {

// The Latin-1 text of a derivation file, which is written in UTF-8.
std::string Latin1FileText(const std::string& Utf8, const std::string& FileName) {
  std::string latin1;
  latin1.reserve(Utf8.size());
  std::size_t position = 0;
  while (position < Utf8.size()) {
    char32_t codePoint = 0;
    if (!NextUtf8CodePoint(Utf8, position, codePoint)) {
      throw std::runtime_error(FileName + " ist kein UTF-8-Text");
    }
    if (codePoint > 0xFF) {
      throw std::runtime_error(FileName + " enthält ein Zeichen außerhalb von Latin-1");
    }
    latin1 += static_cast<char>(codePoint);
  }
  return latin1;
}

// Every step of Derivation that does not hold, with why: each is checked against the term before
// it as written, so that one broken step does not hide those after it.
std::vector<std::pair<std::size_t, std::string>> BrokenSteps(const TDerivation& Derivation,
                                                             const TPatterns& Patterns) {
  std::vector<std::pair<std::size_t, std::string>> broken;
  std::size_t offset = 0;
  TDerivation rest = Derivation;
  for (;;) {
    const TDerivationCheck check = CheckDerivation(rest, Patterns);
    if (check.Valid) {
      return broken;
    }
    broken.emplace_back(offset + check.FailedStep, check.Reason);
    // The first row stands for itself; after a broken step the check goes on from its term.
    const std::size_t next = std::max<std::size_t>(check.FailedStep, 1);
    if (next >= rest.size()) {
      return broken;
    }
    offset += next;
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(next));
    rest.front().Label = "Eingabe";
  }
}

QString DerivationFileDialog(QWidget& Parent, bool Save) {
  const QString filter = QStringLiteral("Herleitung (*.txt);;Alle Dateien (*)");
  return Save ? QFileDialog::getSaveFileName(&Parent, QStringLiteral("Herleitung speichern"),
                                             QString(), filter)
              : QFileDialog::getOpenFileName(&Parent, QStringLiteral("Herleitung öffnen"),
                                             QString(), filter);
}

} // namespace

void TConverter::OpenDerivationClicked() {
  if (FRun.Running()) {
    emit StatusMessage(QStringLiteral("Es läuft schon eine Umformung (Esc bricht sie ab)."));
    return;
  }
  const QString chosen =
      ChooseDerivationFile ? ChooseDerivationFile(false) : DerivationFileDialog(FGrid, false);
  if (!chosen.isEmpty()) {
    OpenDerivation(QFile::encodeName(chosen).toStdString());
  }
}

void TConverter::SaveDerivationClicked() {
  if (FRun.Running()) {
    emit StatusMessage(QStringLiteral("Es läuft schon eine Umformung (Esc bricht sie ab)."));
    return;
  }
  const QString chosen =
      ChooseDerivationFile ? ChooseDerivationFile(true) : DerivationFileDialog(FGrid, true);
  if (!chosen.isEmpty()) {
    SaveDerivation(QFile::encodeName(WithTextExtension(chosen)).toStdString());
  }
}

QString TConverter::WithTextExtension(const QString& FileName) {
  return QFileInfo(FileName).suffix().isEmpty() ? FileName + QStringLiteral(".txt") : FileName;
}

void TConverter::OpenDerivation(const std::string& FileName) {
  const std::optional<std::string> bytes = ReadWholeFile(FileName);
  if (!bytes) {
    throw std::runtime_error(FileName + " gibt es nicht");
  }
  const TWrittenDerivation written = ReadDerivationText(Latin1FileText(*bytes, FileName));
  if (written.Steps.empty()) {
    throw std::runtime_error(FileName + " enthält keine Herleitung");
  }
  TPatterns patterns;
  LoadPatterns(patterns, FRun.RuleFileName);
  const TRuleSetCheck checks(patterns);
  // The input shows the derivation's start, so that Enter transforms it and "Weg finden" leads it
  // elsewhere; its change empties the grid, which the derivation then fills.
  FInput.setText(FromLatin1(written.Steps.front().Term));
  ShowDerivation(written.Steps, &checks);
  const auto broken = BrokenSteps(written.Steps, patterns);
  for (const auto& [step, reason] : broken) {
    const long line = step < written.Lines.size() ? written.Lines[step] : 1;
    FModel.SetMark(static_cast<int>(step), TRowMark::Warning,
                   "Zeile " + std::to_string(line) + ": " + reason);
  }
  SizeShownRows();
  const QString name = QFile::decodeName(FileName.c_str());
  emit StatusMessage(
      broken.empty()
          ? QStringLiteral("Herleitung gültig: %1 (%2)")
                .arg(StepCountText(CheckDerivation(written.Steps, patterns).StepCount), name)
          : QStringLiteral("Herleitung geöffnet, %1 von %2 Zeilen halten nicht (%3)")
                .arg(broken.size())
                .arg(written.Steps.size())
                .arg(name));
}

void TConverter::SaveDerivation(const std::string& FileName) {
  if (FModel.LeftOut() > 0) {
    throw std::runtime_error("Die Umformung ist nicht ganz aufgelistet und lässt sich nicht als "
                             "Herleitung speichern");
  }
  TDerivation steps = Derivation();
  // The input row before anything was typed has no label: it is the empty input.
  if (steps.front().Label.empty()) {
    steps.front().Label = "Eingabe";
  }
  ReplaceFile(FileName, Latin1ToUtf8(DerivationFileText(steps)));
  emit StatusMessage(
      QStringLiteral("Herleitung gespeichert: %1").arg(QFile::decodeName(FileName.c_str())));
}
