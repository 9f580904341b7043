// The converter's export of the whole derivation: every row of the grid with its label, as text
// or drawn as the grid draws it, into a file the user chooses.
#include "U_Application.h"
#include "U_EnterTerm.h"
#include "U_Latin1.h"
#include "U_Utils.h"

#include "export/U_DerivationPicture.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace {

// Lets the user export the converter grid's rows through an entry in the popup menu. The click
// handler settles the file name first and asks for a scale only for PNG, then hands both to
// ExportDerivation. The name decides the format there, which is why a missing extension is added
// beforehand. Text and picture output both take their rows from ConverterRows, which reads the
// grid anew for each export.
constexpr int LabelColumn = 0;
constexpr int TermColumn = 1;

struct TExportFilter {
  const char* Filter;
  const char* Extension;
};

const TExportFilter ExportFilters[] = {{"SVG-Grafik (*.svg)", ".svg"},
                                       {"PDF-Dokument (*.pdf)", ".pdf"},
                                       {"PNG-Bild (*.png)", ".png"},
                                       {"Text (*.txt)", ".txt"}};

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
  // The dialog reports the chosen filter by its text, so the table is searched for that same text:
  // "abc" with "Text (*.txt)" chosen becomes "abc.txt". A name such as "abc.1" already has a
  // suffix and never gets here.
  for (const TExportFilter& filter : ExportFilters)
    if (ChosenFilter == QString::fromUtf8(filter.Filter))
      return FileName + QString::fromLatin1(filter.Extension);
  return FileName;
}

} // namespace

void TForm1::SetUpExport() {
  QAction* exportAction = TU_SG_Popup->addAction(QStringLiteral("Umformung &exportieren..."));
  exportAction->setObjectName(QStringLiteral("Exportieren1"));
  connect(exportAction, &QAction::triggered, this,
          [this] { ShowErrors([this] { Exportieren1Click(); }); });
}

TDerivation TForm1::ConverterRows() const {
  // The grid shows an empty cross with two blanks between its signs, and the exported term has
  // none. If the signs were [ and ], a shown "a[  ]" would be exported as "a[]".
  const std::string shownEmptyCross{DrawTemplate.StartCross, ' ', ' ', DrawTemplate.EndCross};
  const std::string emptyCross{DrawTemplate.StartCross, DrawTemplate.EndCross};
  TDerivation rows;
  for (int row = 0; row < StringGrid1->RowCount(); ++row) {
    const std::string shown = ToLatin1(StringGrid1->Cells(TermColumn, row));
    rows.push_back({ToLatin1(StringGrid1->Cells(LabelColumn, row)),
                    ReplaceText(shown, shownEmptyCross, emptyCross)});
  }
  return rows;
}

void TForm1::ExportDerivation(const std::string& FileName, double Scale) {
  const TExportFormat format = ExportFormatOf(FileName);
  // Text output needs neither font nor scale, so it returns before the picture settings are
  // filled.
  if (format == TExportFormat::Text) {
    ExportDerivationText(FileName, ConverterRows());
    return;
  }
  TPictureSettings settings;
  settings.Font = StringGrid1->font();
  settings.Scale = Scale;
  ExportDerivationPicture(FileName, format, ConverterRows(), settings);
}

void TForm1::Exportieren1Click() {
  QString chosenFilter;
  const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Umformung exportieren"),
                                                      QString(), FilterList(), &chosenFilter);
  if (chosen.isEmpty())
    return;
  const QString fileName = WithExtension(chosen, chosenFilter);
  // Formats other than PNG keep the scale 1. Cancelling the question for the scale ends the export
  // before anything is written.
  double scale = 1;
  if (QFileInfo(fileName).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
    bool accepted = false;
    scale = QInputDialog::getDouble(this, QStringLiteral("PNG-Bild"),
                                    QStringLiteral("Maßstab (Bildpunkte je Punkt des Fensters):"),
                                    1, MinPngScale, MaxPngScale, 2, &accepted);
    if (!accepted)
      return;
  }
  ExportDerivation(QFile::encodeName(fileName).toStdString(), scale);
}
