/*
 * Turns the --export options of transform and derive into one TPictureExport and starts the
 * writing that fits its format. Both commands go through ExportCall, which checks every option
 * against the file's format before any transformation or search runs. Text files are then written
 * directly, while the other formats go to WriteDerivationPicture with the work still to be done
 * stored in the call.
 */
#include "cli/TransformExport.h"

#include "config/U_FileSystem.h"

#include <charconv>
#include <stdexcept>

namespace {

// A scale given for any other format is refused, not ignored, even when it is 1.
double ScaleOption(const TOptions& Options, TExportFormat Format) {
  if (!Options.Flag("--scale"))
    return 1;
  if (Format != TExportFormat::Png)
    throw TUsageError("--scale gilt nur für ein PNG-Bild");
  const std::string text = Options.Value("--scale");
  double scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  // The whole text must be a number, so "2x" is refused, and the negated comparisons also refuse
  // "nan".
  if (error != std::errc() || end != text.data() + text.size() || !(scale >= MinPngScale) ||
      !(scale <= MaxPngScale))
    throw TUsageError("--scale braucht eine Zahl von 0.25 bis 8, nicht \"" + text + "\"");
  return scale;
}

} // namespace

TNotation NotationOption(const TOptions& Options) {
  TNotation notation = TNotation::Overbar;
  // The default goes through the same lookup as a typed name, so an option not given ends as
  // Overbar.
  const std::string name = Options.Value("--notation", NotationName(notation));
  if (!NotationNamed(name, notation))
    throw TUsageError("--notation braucht overbar, box, circle oder parens, nicht \"" + name +
                      "\"");
  return notation;
}

namespace {

// The file of --export and how it is to be written, with every option checked against its format.
TPictureExport ExportCall(const std::string& Command, const std::vector<std::string>& Arguments,
                          const TOptions& Options) {
  TPictureExport call;
  call.Command = Command;
  call.Arguments = Arguments;
  call.FileName = Options.Value("--export");
  try {
    // The format follows from the file name alone; a name that gives none is a mistake in the
    // call, so the error is passed on as a usage error.
    call.Format = ExportFormatOf(call.FileName);
  } catch (const std::runtime_error& Error) {
    throw TUsageError(Error.what());
  }
  call.Scale = ScaleOption(Options, call.Format);
  call.Notation = NotationOption(Options);
  call.LatexFragment = Options.Flag("--latex-fragment");
  if (call.LatexFragment && call.Format != TExportFormat::Latex)
    throw TUsageError("--latex-fragment gilt nur für eine LaTeX-Datei (.tex)");
  // As the window does for the folders it saves into, at its start: a killed export of an earlier
  // run must not stay beside the file for good when this one fails, too.
  RemoveSaveLeftoversBeside(call.FileName);
  return call;
}

} // namespace

void ExportTransform(const std::vector<std::string>& Arguments, const TOptions& Options,
                     const std::string& Input, const TTransformOptions& TransformOptions) {
  TPictureExport call = ExportCall("transform", Arguments, Options);
  if (call.Format == TExportFormat::Text) {
    // Scale and LatexFragment are not passed on, since ExportCall has already refused both for a
    // text file.
    ExportTermText(call.FileName, Input, TransformOptions, call.Notation);
    return;
  }
  call.Input = Input;
  call.TransformOptions = TransformOptions;
  WriteDerivationPicture(call);
}

void ExportFoundDerivation(const std::vector<std::string>& Arguments, const TOptions& Options,
                           const std::function<TDerivation()>& Derive) {
  TPictureExport call = ExportCall("derive", Arguments, Options);
  if (call.Format == TExportFormat::Text) {
    // Derive() runs before ExportDerivationText is entered, so a search without a result throws
    // before anything is written to the file.
    ExportDerivationText(call.FileName, Derive(), call.Notation);
    return;
  }
  // Only stored here, not run. The function refers to the options of RunDerive, which are still
  // alive because the picture is written before this call returns.
  call.Derive = Derive;
  WriteDerivationPicture(call);
}
