#pragma once
// kreuzform-cli transform --export: the whole derivation of one term written into a file, its
// format named by the file's extension.
#include "cli/CliSupport.h"

#include "export/U_Derivation.h"

#include <string>
#include <vector>

// The notation of --notation, the converter's overbars without it. Throws TUsageError for an
// unknown name.
TNotation NotationOption(const TOptions& Options);

// One call of transform --export for a picture or LaTeX, both drawn at the window's measures.
struct TPictureExport {
  std::vector<std::string> Arguments; // of the transform command, as given
  std::string FileName;
  TExportFormat Format;
  std::string Input; // Latin-1
  TTransformOptions TransformOptions;
  double Scale;
  TNotation Notation = TNotation::Overbar;
  bool LatexFragment = false;
};

// Writes the derivation of Input (Latin-1) into the file of --export, with --scale for a PNG,
// --latex-fragment for LaTeX and --notation for all; Arguments are the transform command's.
// Throws TUsageError for a wrong call and std::runtime_error when the file cannot be written.
void ExportTransform(const std::vector<std::string>& Arguments, const TOptions& Options,
                     const std::string& Input, const TTransformOptions& TransformOptions);

// The picture formats and LaTeX. kreuzform-cli loads no Qt: it hands the whole call to the
// picture program kreuzform-picture, which draws it (TransformExportPicture.cpp). A build without
// Qt refuses.
void WriteDerivationPicture(const TPictureExport& Export);
