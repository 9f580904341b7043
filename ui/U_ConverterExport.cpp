// The converter's export of the whole derivation: every row with its label, as text or drawn as
// the grid draws it, into a file the user chooses.
#include "ui/U_Converter.h"

#include "export/U_DerivationLatex.h"
#include "export/U_DerivationPicture.h"
#include "ui/U_StringGrid.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace {

// A fragment to \input into a paper, with the package it needs beside it.
constexpr char LatexFragmentFilter[] = "LaTeX-Ausschnitt mit Paket kreuzform.sty (*.tex)";

struct TExportFilter {
  const char* Filter;
  const char* Extension;
};

const TExportFilter ExportFilters[] = {
    {"SVG-Grafik (*.svg)", ".svg"},     {"PDF-Dokument (*.pdf)", ".pdf"},
    {"PNG-Bild (*.png)", ".png"},       {"Text (*.txt)", ".txt"},
    {"LaTeX-Dokument (*.tex)", ".tex"}, {LatexFragmentFilter, ".tex"}};

QString FilterList() {
  QStringList filters;
  for (const TExportFilter& filter : ExportFilters)
    filters << QString::fromUtf8(filter.Filter);
  return filters.join(QStringLiteral(";;"));
}

// A name typed without an extension gets the one of the chosen filter.
QString WithExtension(const QString& FileName, const QString& ChosenFilter) {
  if (!QFileInfo(FileName).suffix().isEmpty())
    return FileName;
  for (const TExportFilter& filter : ExportFilters)
    if (ChosenFilter == QString::fromUtf8(filter.Filter))
      return FileName + QString::fromLatin1(filter.Extension);
  return FileName;
}

} // namespace

TDerivation TConverter::Derivation() const {
  TDerivation rows;
  for (int row = 0; row < FModel.rowCount(); ++row)
    rows.push_back({FModel.Row(row).Label, FModel.Row(row).Term});
  return rows;
}

void TConverter::ExportDerivation(const std::string& FileName, double Scale, bool LatexFragment) {
  const TExportFormat format = ExportFormatOf(FileName);
  if (format == TExportFormat::Text) {
    ExportDerivationText(FileName, Derivation(), Notation());
    return;
  }
  if (format == TExportFormat::Latex) {
    TQtCanvas measure(FGrid.font());
    ExportDerivationLatex(FileName, Derivation(), measure, {Notation(), LatexFragment});
    return;
  }
  TPictureSettings settings;
  settings.Font = FGrid.font();
  settings.Scale = Scale;
  settings.Notation = Notation();
  ExportDerivationPicture(FileName, format, Derivation(), settings);
}

void TConverter::ExportClicked() {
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
