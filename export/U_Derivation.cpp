#include "export/U_Derivation.h"

#include "config/U_FileSystem.h"
#include "config/U_Text.h"
#include "config/U_Utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr char StartCross = '[';
constexpr char EndCross = ']';

std::string LowerCase(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Text;
}

void AppendDerivationRow(std::string& Text, const TDerivationStep& Row) {
  Text += Latin1ToUtf8(EscapedField(Row.Label));
  Text += '\t';
  Text += Latin1ToUtf8(EscapedField(Row.Term));
  Text += '\n';
}

} // namespace

TDerivation DeriveTerm(const std::string& Input, const TTransformOptions& Options) {
  TDerivation derivation;
  DeriveTerm(Input, Options,
             [&derivation](const TDerivationStep& Row) { derivation.push_back(Row); });
  return derivation;
}

void DeriveTerm(const std::string& Input, const TTransformOptions& Options,
                const std::function<void(const TDerivationStep& Row)>& OnRow) {
  OnRow({"Eingabe", Input});
  TransformTerm(
      Input, StartCross, EndCross,
      [&OnRow](const std::string& Label, const std::string& Term, int, int) {
        OnRow({Label, Term});
      },
      Options);
}

TExportFormat ExportFormatOf(const std::string& FileName) {
  const std::string extension = LowerCase(std::filesystem::path(FileName).extension().string());
  if (extension == ".svg")
    return TExportFormat::Svg;
  if (extension == ".pdf")
    return TExportFormat::Pdf;
  if (extension == ".png")
    return TExportFormat::Png;
  if (extension == ".txt")
    return TExportFormat::Text;
  throw std::runtime_error("Das Exportformat von \"" + FileName +
                           "\" ist unbekannt: der Name muss auf .svg, .pdf, .png oder .txt enden");
}

std::string ShownTerm(const std::string& Term) {
  const std::string shown =
      ReplaceText(Term, {StartCross, EndCross}, {StartCross, ' ', ' ', EndCross});
  return shown.empty() ? " " : shown;
}

std::string DerivationText(const TDerivation& Derivation) {
  std::string text;
  for (const TDerivationStep& step : Derivation)
    AppendDerivationRow(text, step);
  return text;
}

void ExportDerivationText(const std::string& FileName, const TDerivation& Derivation) {
  ReplaceFile(FileName, DerivationText(Derivation));
}

void ExportTermText(const std::string& FileName, const std::string& Input,
                    const TTransformOptions& Options) {
  std::string text;
  DeriveTerm(Input, Options,
             [&text](const TDerivationStep& Row) { AppendDerivationRow(text, Row); });
  ReplaceFile(FileName, text);
}
