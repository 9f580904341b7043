// The converter's derivations: "Weg finden" searches the steps from the input's form to the
// goal's on the worker and shows them in the grid as rows, which every export then writes as it
// writes a transformation.
#include "ui/U_Converter.h"

#include "derivation/DerivationSearch.h"
#include "ui/U_Application.h"
#include "ui/U_Latin1.h"
#include "ui/U_StringGrid.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <memory>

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
        LoadPatterns(patterns);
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
  FModel.Reset(InputRow(Derivation.front().Term));
  std::vector<TConverterRow> rows;
  rows.reserve(Derivation.size() - 1);
  for (std::size_t step = 1; step < Derivation.size(); ++step) {
    rows.push_back(MarkedStep({Derivation[step].Label, Derivation[step].Term}, Checks));
  }
  FModel.Append(std::move(rows));
  FGrid.setCurrentCell(0, TermColumn);
  FitColumnsToRows();
}
