#pragma once
// A whole derivation as the converter lists it - the input row "Eingabe", then every step of the
// transformation - and the parts of its export that need no Qt: the choice of the format by the
// file's extension and the text form.
#include "engine/U_Term.h"

#include <functional>
#include <string>
#include <vector>

struct TDerivationStep {
  std::string Label;
  std::string Term; // as written: an empty cross is the two cross characters
};

using TDerivation = std::vector<TDerivationStep>;

// Transforms Input with the converter's cross characters and Options; the first row is the input.
TDerivation DeriveTerm(const std::string& Input, const TTransformOptions& Options);

// The same, each row handed to OnRow as soon as it is made instead of being kept; what OnRow
// throws ends the transformation.
void DeriveTerm(const std::string& Input, const TTransformOptions& Options,
                const std::function<void(const TDerivationStep& Row)>& OnRow);

enum class TExportFormat { Svg, Pdf, Png, Text, Latex };

// The extension of FileName with its dot, in lower case: ".svg".
std::string LowerCaseExtension(const std::string& FileName);

// The format named by the extension of FileName (".svg", ".pdf", ".png", ".txt", ".tex", in any
// case); any other name is refused with a German message that lists them.
TExportFormat ExportFormatOf(const std::string& FileName);

// Term as the converter shows it: every empty cross with two spaces inside, so that it gets an
// overbar, and a single space for the empty term.
std::string ShownTerm(const std::string& Term);

// PNG pictures are drawn at this many pixels per pixel of the grid, within these bounds.
constexpr double MinPngScale = 0.25;
constexpr double MaxPngScale = 8;

// One row a line, its label, a tab and its term, as UTF-8 text; with Parens the terms in the
// parenthesis notation (refused for a term holding "(" or ")" as a variable, see ParensText). A
// TAB, CR, LF or backslash in them is escaped as EscapedField writes it, so that the text reads
// back exactly.
std::string DerivationText(const TDerivation& Derivation, TNotation Notation = TNotation::Overbar);

// Writes the text form into FileName, which is replaced as a whole or left as it was.
void ExportDerivationText(const std::string& FileName, const TDerivation& Derivation,
                          TNotation Notation = TNotation::Overbar);

// Transforms Input with Options and writes the text form of its derivation like
// ExportDerivationText, each row written into the text as soon as it is made, so that the rows
// are not held a second time.
void ExportTermText(const std::string& FileName, const std::string& Input,
                    const TTransformOptions& Options, TNotation Notation = TNotation::Overbar);
