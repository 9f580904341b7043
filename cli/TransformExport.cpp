#include "cli/TransformExport.h"

#include "config/U_FileSystem.h"

#include <charconv>
#include <stdexcept>

namespace {

double ScaleOption(const TOptions& Options, TExportFormat Format) {
  if (!Options.Flag("--scale"))
    return 1;
  if (Format != TExportFormat::Png)
    throw TUsageError("--scale gilt nur für ein PNG-Bild");
  const std::string text = Options.Value("--scale");
  double scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (error != std::errc() || end != text.data() + text.size() || !(scale >= MinPngScale) ||
      !(scale <= MaxPngScale))
    throw TUsageError("--scale braucht eine Zahl von 0.25 bis 8, nicht \"" + text + "\"");
  return scale;
}

} // namespace

TNotation NotationOption(const TOptions& Options) {
  TNotation notation = TNotation::Overbar;
  const std::string name = Options.Value("--notation", NotationName(notation));
  if (!NotationNamed(name, notation))
    throw TUsageError("--notation braucht overbar, box, circle oder parens, nicht \"" + name +
                      "\"");
  return notation;
}

void ExportTransform(const std::vector<std::string>& Arguments, const TOptions& Options,
                     const std::string& Input, const TTransformOptions& TransformOptions) {
  const std::string fileName = Options.Value("--export");
  TExportFormat format;
  try {
    format = ExportFormatOf(fileName);
  } catch (const std::runtime_error& Error) {
    throw TUsageError(Error.what());
  }
  const double scale = ScaleOption(Options, format);
  const TNotation notation = NotationOption(Options);
  const bool fragment = Options.Flag("--latex-fragment");
  if (fragment && format != TExportFormat::Latex)
    throw TUsageError("--latex-fragment gilt nur für eine LaTeX-Datei (.tex)");
  // As the window does for the folders it saves into, at its start: a killed export of an earlier
  // run must not stay beside the file for good when this one fails, too.
  RemoveSaveLeftoversBeside(fileName);
  if (format == TExportFormat::Text)
    ExportTermText(fileName, Input, TransformOptions, notation);
  else
    WriteDerivationPicture(
        {Arguments, fileName, format, Input, TransformOptions, scale, notation, fragment});
}
