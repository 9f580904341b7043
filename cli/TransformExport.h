#pragma once
// kreuzform-cli transform --export: the whole derivation of one term written into a file, its
// format named by the file's extension.
#include "CliSupport.h"

#include "export/U_Derivation.h"

#include <string>

// The notation of --notation, the converter's overbars without it. Throws TUsageError for an
// unknown name.
TNotation NotationOption(const TOptions& Options);

// Writes Derivation into the file of --export, with --scale for a PNG, --latex-fragment for LaTeX
// and --notation for all. Throws TUsageError for a wrong call and std::runtime_error when the
// file cannot be written.
void ExportTransform(const TOptions& Options, const TDerivation& Derivation);

struct TDrawnExport {
  TExportFormat Format = TExportFormat::Svg;
  double Scale = 1;
  TNotation Notation = TNotation::Overbar;
  bool Fragment = false;
};

// The formats drawn at the window's measures, the pictures and LaTeX: through Qt, or refused by a
// build without it.
void WriteDrawnDerivation(const std::string& FileName, const TDerivation& Derivation,
                          const TDrawnExport& Export);
