// The picture formats and LaTeX of transform --export, drawn as the window draws its grid.
#include "TransformExport.h"

#include "export/U_DerivationLatex.h"
#include "export/U_DerivationPicture.h"
#include "export/U_QtCanvas.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's remarks about the offscreen platform and the session (no XDG_RUNTIME_DIR and the like)
// mean nothing to a user of the command line; only what went wrong is shown.
void ReportQtFailures(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtCriticalMsg || Type == QtFatalMsg)
    fprintf(stderr, "kreuzform-cli: %s\n", qPrintable(Message));
}

} // namespace

void WriteDrawnDerivation(const std::string& FileName, const TDerivation& Derivation,
                          const TDrawnExport& Export) {
  // Fonts need a QGuiApplication; the offscreen platform needs no screen.
  char program[] = "kreuzform-cli";
  char platformOption[] = "-platform";
  char platform[] = "offscreen";
  char* arguments[] = {program, platformOption, platform, nullptr};
  int count = 3;
  qInstallMessageHandler(ReportQtFailures);
  const QGuiApplication application(count, arguments);
  if (Export.Format == TExportFormat::Latex) {
    TQtCanvas measure(ConverterFont());
    ExportDerivationLatex(FileName, Derivation, measure, {Export.Notation, Export.Fragment});
    return;
  }
  TPictureSettings settings;
  settings.Scale = Export.Scale;
  settings.Notation = Export.Notation;
  ExportDerivationPicture(FileName, Export.Format, Derivation, settings);
}
