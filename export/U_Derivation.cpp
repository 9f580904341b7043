/*
 * Runs a term through the transformation driver and turns each reported step into a row, which is
 * either collected or written out as tab-separated UTF-8 text. Both the collecting DeriveTerm and
 * ExportTermText sit on the callback form of DeriveTerm, so they see the same rows in the same
 * order. File names are mapped to export formats by their extension alone.
 */
#include "export/U_Derivation.h"

#include "config/U_FileSystem.h"
#include "config/U_Text.h"
#include "config/U_Utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr TCrosses Crosses{};

// With Parens, ParensText throws for a term that uses "(" or ")" as a variable, which leaves Text
// holding a label without its term.
void AppendDerivationRow(std::string& Text, const TDerivationStep& Row, TNotation Notation) {
  Text += Latin1ToUtf8(EscapedField(Row.Label));
  Text += '\t';
  Text += Latin1ToUtf8(
      EscapedField(Notation == TNotation::Parens ? ParensText(Row.Term, Crosses) : Row.Term));
  Text += '\n';
}

} // namespace

// Only the part from the last dot counts: "a.b.SVG" gives ".svg", while "plan" and a bare ".svg"
// give an empty string.
std::string LowerCaseExtension(const std::string& FileName) {
  std::string extension = std::filesystem::path(FileName).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return extension;
}

TDerivation DeriveTerm(const std::string& Input, const TTransformOptions& Options) {
  TDerivation derivation;
  DeriveTerm(Input, Options,
             [&derivation](const TDerivationStep& Row) { derivation.push_back(Row); });
  return derivation;
}

void DeriveTerm(const std::string& Input, const TTransformOptions& Options,
                const std::function<void(const TDerivationStep& Row)>& OnRow) {
  // The raw input, substitutions included, goes out before the driver runs, so OnRow gets this row
  // even when TransformTerm throws.
  OnRow({"Eingabe", Input});
  TransformTerm(
      Input, Crosses,
      [&OnRow](const TStepReport& Step) {
        OnRow({Step.Label(), Step.Term});
      },
      Options);
}

TExportFormat ExportFormatOf(const std::string& FileName) {
  const std::string extension = LowerCaseExtension(FileName);
  if (extension == ".svg")
    return TExportFormat::Svg;
  if (extension == ".pdf")
    return TExportFormat::Pdf;
  if (extension == ".png")
    return TExportFormat::Png;
  if (extension == ".txt")
    return TExportFormat::Text;
  if (extension == ".tex")
    return TExportFormat::Latex;
  throw std::runtime_error("Das Exportformat von \"" + FileName +
                           "\" ist unbekannt: der Name muss auf .svg, .pdf, .png, .txt oder .tex "
                           "enden");
}

std::string ShownTerm(const std::string& Term) {
  // Widens only a cross with nothing in it: "[[]a]" becomes "[[  ]a]".
  const std::string shown =
      ReplaceText(Term, {Crosses.Start, Crosses.End}, {Crosses.Start, ' ', ' ', Crosses.End});
  return shown.empty() ? " " : shown;
}

std::string DerivationText(const TDerivation& Derivation, TNotation Notation) {
  std::string text;
  for (const TDerivationStep& step : Derivation)
    AppendDerivationRow(text, step, Notation);
  return text;
}

void ExportDerivationText(const std::string& FileName, const TDerivation& Derivation,
                          TNotation Notation) {
  ReplaceFile(FileName, DerivationText(Derivation, Notation));
}

void ExportTermText(const std::string& FileName, const std::string& Input,
                    const TTransformOptions& Options, TNotation Notation) {
  std::string text;
  DeriveTerm(Input, Options,
             [&](const TDerivationStep& Row) { AppendDerivationRow(text, Row, Notation); });
  // Reached only once the derivation has ended normally; an error or a stop leaves FileName
  // untouched.
  ReplaceFile(FileName, text);
}
