// The picture formats and LaTeX of transform --export and derive --export, drawn as the window
// draws its grid: the part of kreuzform-picture that kreuzform-cli lacks.
#include "cli/TransformExport.h"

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

void WriteDerivationPicture(const TPictureExport& Export) {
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
    ExportDerivationLatex(Export.FileName,
                          Export.Derive ? Export.Derive()
                                        : DeriveTermForLatex(Export.Input, Export.TransformOptions),
                          measure, {Export.Notation, Export.LatexFragment});
    return;
  }
  TPictureSettings settings;
  settings.Scale = Export.Scale;
  settings.Notation = Export.Notation;
  if (Export.Derive) {
    ExportDerivationPicture(Export.FileName, Export.Format, Export.Derive(), settings);
  } else {
    ExportTermPicture(Export.FileName, Export.Format, Export.Input, Export.TransformOptions,
                      settings);
  }
}
