#pragma once
// kreuzform-cli transform --export: the whole derivation of one term written into a file, its
// format named by the file's extension.
#include "CliSupport.h"

#include "export/U_Derivation.h"

#include <string>

// Writes the derivation of Input (Latin-1) into the file of --export, with --scale for a PNG.
// Throws TUsageError for a wrong call and std::runtime_error when the file cannot be written.
void ExportTransform(const TOptions& Options, const std::string& Input,
                     const TTransformOptions& TransformOptions);

// The picture formats: drawn through Qt, or refused by a build without it.
void WriteDerivationPicture(const std::string& FileName, TExportFormat Format,
                            const std::string& Input, const TTransformOptions& TransformOptions,
                            double Scale);
