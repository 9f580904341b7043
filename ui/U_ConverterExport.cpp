// The converter's export of the whole derivation: every row with its label, as text or drawn as
// the grid draws it, into a file the user chooses. It runs on the window's worker, as a
// transformation does: the status line shows how far it has got, Esc and the stop button end it
// with nothing written, and a picture too large is refused before it is drawn.
#include "ui/U_Converter.h"

#include "export/U_DerivationLatex.h"
#include "export/U_DerivationPicture.h"
#include "ui/U_Application.h"
#include "ui/U_StringGrid.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

#include <stdexcept>

namespace {

// A fragment to \input into a paper, with the package it needs beside it.
constexpr char LatexFragmentFilter[] = "LaTeX-Ausschnitt mit Paket kreuzform.sty (*.tex)";

// Filter is the entry as the file dialog shows and returns it; Extension carries its dot, so it
// can be appended to a name as it is.
struct TExportFilter {
  const char* Filter;
  const char* Extension;
};

const TExportFilter ExportFilters[] = {
    {"SVG-Grafik (*.svg)", ".svg"},     {"PDF-Dokument (*.pdf)", ".pdf"},
    {"PNG-Bild (*.png)", ".png"},       {"Text (*.txt)", ".txt"},
    {"LaTeX-Dokument (*.tex)", ".tex"}, {LatexFragmentFilter, ".tex"}};

// Joins the entries with ";;", the separator Qt's file dialogs expect between filters.
QString FilterList() {
  QStringList filters;
  for (const TExportFilter& filter : ExportFilters)
    filters << QString::fromUtf8(filter.Filter);
  return filters.join(QStringLiteral(";;"));
}

// A name typed without an extension gets the one of the chosen filter.
QString WithExtension(const QString& FileName, const QString& ChosenFilter) {
  // Any existing suffix wins over the filter: "plan.svg" stays as it is even with the PDF filter
  // chosen, while "plan" with the PNG filter becomes "plan.png".
  if (!QFileInfo(FileName).suffix().isEmpty())
    return FileName;
  for (const TExportFilter& filter : ExportFilters)
    if (ChosenFilter == QString::fromUtf8(filter.Filter))
      return FileName + QString::fromLatin1(filter.Extension);
  return FileName;
}

QString ProgressText(int Percent) {
  return QStringLiteral("Export läuft: %1 % (Esc bricht ab)").arg(Percent);
}

// Writes Derivation on the worker in the notation of Settings; the progress goes to the window
// as the label of a step.
TTransformRun::TWork ExportWork(const std::string& FileName, TExportFormat Format,
                                TDerivation Derivation, TPictureSettings Settings,
                                bool LatexFragment) {
  return [=](const TTransformOptions& Options, const TTransformStepEvent& OnStep) {
    if (Format == TExportFormat::Text) {
      ExportDerivationText(FileName, Derivation, Settings.Notation);
      return std::string();
    }
    if (Format == TExportFormat::Latex) {
      TQtCanvas measure(Settings.Font);
      ExportDerivationLatex(FileName, Derivation, measure, {Settings.Notation, LatexFragment});
      return std::string();
    }
    TPictureSettings settings = Settings;
    settings.StopRequested = Options.StopRequested;
    settings.OnProgress = [&OnStep](int Percent) {
      const std::string noTerm;
      OnStep({0, ProgressText(Percent).toStdString(), 0, 0, noTerm});
    };
    ExportDerivationPicture(FileName, Format, Derivation, settings);
    return std::string();
  };
}

} // namespace

// Takes the terms as the model stores them, not in their display form, so an empty cross comes
// without the two spaces added for drawing.
TDerivation TConverter::Derivation() const {
  TDerivation rows;
  for (int row = 0; row < FModel.rowCount(); ++row)
    rows.push_back({FModel.Row(row).Label, FModel.Row(row).Term});
  return rows;
}

void TConverter::ExportDerivation(const std::string& FileName, double Scale, bool LatexFragment) {
  const TExportFormat format = ExportFormatOf(FileName);
  if (FRun.Running())
    throw std::runtime_error("Es läuft schon eine Umformung (Esc bricht sie ab)");
  TPictureSettings settings;
  settings.Font = FGrid.font();
  settings.Scale = Scale;
  settings.Notation = Notation();
  FRun.Start(ExportWork(FileName, format, Derivation(), settings, LatexFragment),
             TTransformRun::TBatching::LastStep);
  // The converter's and the solver's own handlers pass over the signals of a run they did not
  // start; this export's end takes the handlers of its progress with it.
  auto* exportRun = new QObject(this);
  connect(&FRun, &TTransformRun::StepsArrived, exportRun,
          [this](const std::vector<TTransformStep>& Steps) {
            emit StatusMessage(QString::fromStdString(Steps.back().Label));
          });
  connect(
      &FRun, &TTransformRun::Finished, exportRun,
      [this, exportRun, FileName](const TTransformOutcome& Outcome) {
        // At once: the error box below waits in an event loop of its own, in which no next run
        // must reach these handlers.
        FRun.disconnect(exportRun);
        exportRun->deleteLater();
        emit RunningChanged(false);
        if (Outcome.Stopped) {
          emit StatusMessage(QStringLiteral("Export abgebrochen"));
        } else if (!Outcome.Error.empty()) {
          emit StatusMessage(QString());
          TApplication::ShowError(QString::fromUtf8(Outcome.Error));
        } else {
          emit StatusMessage(
              QStringLiteral("Umformung exportiert: %1").arg(QFile::decodeName(FileName.c_str())));
        }
      });
  emit StatusMessage(ProgressText(0));
  emit RunningChanged(true);
}

void TConverter::ExportClicked() {
  // Asked before the dialog, so that no file name is chosen in vain.
  if (FRun.Running()) {
    emit StatusMessage(QStringLiteral("Es läuft schon eine Umformung (Esc bricht sie ab)."));
    return;
  }
  QString chosenFilter;
  const QString chosen = QFileDialog::getSaveFileName(
      &FGrid, QStringLiteral("Umformung exportieren"), QString(), FilterList(), &chosenFilter);
  if (chosen.isEmpty())
    return;
  const QString fileName = WithExtension(chosen, chosenFilter);
  double scale = 1;
  if (QFileInfo(fileName).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
    bool accepted = false;
    scale = QInputDialog::getDouble(&FGrid, QStringLiteral("PNG-Bild"),
                                    QStringLiteral("Maßstab (Bildpunkte je Punkt des Fensters):"),
                                    1, MinPngScale, MaxPngScale, 2, &accepted);
    if (!accepted)
      return;
  }
  ExportDerivation(QFile::encodeName(fileName).toStdString(), scale,
                   chosenFilter == QString::fromUtf8(LatexFragmentFilter));
}
