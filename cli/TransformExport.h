#pragma once
// kreuzform-cli transform --export and derive --export: the whole derivation of one term, or the
// one found between two forms, written into a file, its format named by the file's extension.
#include "cli/CliSupport.h"

#include "export/U_Derivation.h"

#include <functional>
#include <string>
#include <vector>

// The notation of --notation, the converter's overbars without it. Throws TUsageError for an
// unknown name.
TNotation NotationOption(const TOptions& Options);

// One call of transform --export or derive --export for a picture or LaTeX, both drawn at the
// window's measures.
struct TPictureExport {
  std::string Command;                // "transform" or "derive"
  std::vector<std::string> Arguments; // of that command, as given
  std::string FileName;
  TExportFormat Format;
  std::string Input; // Latin-1
  TTransformOptions TransformOptions;
  double Scale;
  TNotation Notation = TNotation::Overbar;
  bool LatexFragment = false;
  // derive: finds the derivation to draw, where it is drawn; transform transforms Input there.
  std::function<TDerivation()> Derive;
};

// Writes the derivation of Input (Latin-1) into the file of --export, with --scale for a PNG,
// --latex-fragment for LaTeX and --notation for all; Arguments are the transform command's.
// Throws TUsageError for a wrong call and std::runtime_error when the file cannot be written.
void ExportTransform(const std::vector<std::string>& Arguments, const TOptions& Options,
                     const std::string& Input, const TTransformOptions& TransformOptions);

// Writes the derivation that Derive finds into the file of --export, as ExportTransform writes a
// transformation; Arguments are the derive command's. Derive runs once, where the file is
// written: a picture's is drawn by kreuzform-picture, which is handed the whole call.
void ExportFoundDerivation(const std::vector<std::string>& Arguments, const TOptions& Options,
                           const std::function<TDerivation()>& Derive);

// The picture formats and LaTeX. kreuzform-cli loads no Qt: it hands the whole call to the
// picture program kreuzform-picture, which draws it (TransformExportPicture.cpp). A build without
// Qt refuses.
void WriteDerivationPicture(const TPictureExport& Export);
