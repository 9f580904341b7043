#pragma once
// A whole derivation as LaTeX: every row a label and its form drawn with TikZ at the converter's
// measures, a row never split across pages. Either a document of its own for pdflatex, or a
// fragment to \input into a paper, whose macros come in a small package file written beside it.
// The package also gives \kfcross{...} for marks in running text.
#include "export/U_Derivation.h"

#include <string>

// The name of the package a fragment needs, without ".sty".
inline constexpr char LatexPackageName[] = "kreuzform";

// A single form is drawn in one TikZ picture, which pdflatex has to hold in its memory at once:
// a term longer than this is refused (pdflatex needs some seconds for one of this length, and
// runs out of memory at about twice as much). A derivation whose terms take more in all than the
// second bound is refused too, as pdflatex would work on it for several minutes.
constexpr std::size_t MaxLatexTermLength = 10'000;
constexpr std::size_t MaxLatexDerivationLength = 1'000'000;

// Transforms Input like DeriveTerm, refusing with the German error of DerivationLatex as soon as
// the rows grow beyond the bounds above, so that a derivation too large is not made to its end.
TDerivation DeriveTermForLatex(const std::string& Input, const TTransformOptions& Options);

struct TLatexSettings {
  TNotation Notation = TNotation::Overbar;
  // A fragment with the package beside it, instead of a document.
  bool Fragment = false;
};

// The character C, a variable of a form, as LaTeX writes it: a letter in math italic, a digit or
// an operator in math, any other character so that it shows as itself.
std::string LatexVariable(char C);
// Text (Latin-1) as LaTeX text, every character LaTeX treats specially escaped.
std::string LatexText(const std::string& Text);

// The package file's text.
std::string LatexPackage();

// The document or fragment. Measure measures the characters of the forms in the converter's
// font. Throws std::runtime_error with a German message for a derivation too large for LaTeX and,
// with parentheses, for a term holding "(" or ")" as a variable.
std::string DerivationLatex(const TDerivation& Derivation, TCanvas& Measure,
                            const TLatexSettings& Settings);

// Writes DerivationLatex into FileName, for a fragment first the package file
// (LatexPackageName + ".sty") into the same folder. Each file is replaced as a whole or left as
// it was.
void ExportDerivationLatex(const std::string& FileName, const TDerivation& Derivation,
                           TCanvas& Measure, const TLatexSettings& Settings);
