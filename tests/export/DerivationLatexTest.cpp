// A derivation as LaTeX, without compiling it: the escaping of what LaTeX treats specially, the
// TikZ drawing at the grid's measures, the document and the fragment with its package, and the
// bounds. Compiling with pdflatex is checked by the export tests with Qt.
#include "export/U_DerivationLatex.h"

#include "tests/export/FixedCanvas.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// The search resumes one character after the start of the last hit, so overlapping occurrences
// would count as well.
std::size_t Count(const std::string& Text, const std::string& Part) {
  std::size_t count = 0;
  for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
    ++count;
  return count;
}

// Text holds Latin-1 bytes as a term or label does; Latex is the expected output, with accented
// letters in UTF-8.
struct TEscapeCase {
  std::string Text;
  std::string Latex;
};

TEST(LatexEscaping, LabelsKeepTheirTextAndEscapeWhatLatexReads) {
  // The case "{\}" shows that escaping must be done in one pass: the braces that \textbackslash{}
  // brings along must not be escaped again. A byte without a glyph is spelled out as a backslash
  // (\char92), an x and two hex digits.
  const TEscapeCase cases[] = {
      {"2 * C5", "2 * C5"},
      {"a_b#1", "a\\_b\\#1"},
      {"100% & $x$", "100\\% \\& \\$x\\$"},
      {"{\\}", "\\{\\textbackslash{}\\}"},
      {"~^<>|", "\\textasciitilde{}\\textasciicircum{}\\textless{}\\textgreater{}\\textbar{}"},
      {"\"", "\\texttt{\\char34}"},
      {"\xc4rger", "\xc3\x84rger"},                                  // Latin-1 "Ä" as UTF-8
      {"\x01\xd7", "\\texttt{\\char92 x01}\\texttt{\\char92 xD7}"}}; // no standard font has them
  for (const TEscapeCase& c : cases)
    EXPECT_EQ(LatexText(c.Text), c.Latex) << c.Text;
}

// A variable is escaped differently from a label: "#" becomes a typewriter character given by its
// code here, but "\#" in a label.
TEST(LatexEscaping, VariablesAreMathItalicLettersOrThemselves) {
  const TEscapeCase cases[] = {{"a", "$a$"},
                               {"Z", "$Z$"},
                               {"7", "$7$"},
                               {"+", "$+$"},
                               {"#", "\\texttt{\\char35}"},
                               {"\\", "\\texttt{\\char92}"},
                               {"{", "\\texttt{\\char123}"},
                               {" ", "\\texttt{\\char32}"},
                               {"\xe4", "\\textit{\xc3\xa4}"},
                               {"\xfe", "\\texttt{\\char92 xFE}"}};
  // LatexVariable takes a single character, so each Text above is one byte long and only that byte
  // is passed.
  for (const TEscapeCase& c : cases)
    EXPECT_EQ(LatexVariable(c.Text[0]), c.Latex) << c.Text;
}

// The lines run along the middle of the pixels the window colours, a character stands in the
// middle of its slot, and the picture is as large as the form measures.
TEST(LatexDrawing, FormIsDrawnAtTheGridsMeasures) {
  TFixedCanvas measure;
  // The numbers expected below follow from the sizes of the fixed canvas, so they do not depend on
  // an installed font.
  const std::string latex = DerivationLatex({{"Eingabe", "[a]"}}, measure, {});
  // "a": slot 8 wide, text 13 high under one step of 3: the form measures 11 by 16.
  const std::string picture = "\\begin{tikzpicture}[kfform]\n"
                              "\\useasboundingbox(0,0)rectangle(11,16);\n"
                              "\\pgfsetlinewidth{0.75pt}\n"
                              "\\node[kfchar] at (3,9.5) {$a$};\n"
                              "\\draw(0,0.5)--(8,0.5);\n"
                              "\\draw(8.5,0)--(8.5,16);\n"
                              "\\end{tikzpicture}";
  // Only this step is compared, wrapper and label included, so the text around it can change
  // without failing the test. In the picture, the bar at 0.5 and the stroke at 8.5 are the middles
  // of pixel row 0 and pixel column 8, and the character's height 9.5 is the step of 3 plus half
  // of 13.
  EXPECT_NE(latex.find("\\kfstep{Eingabe}{" + picture + "}"), std::string::npos) << latex;
}

TEST(LatexDrawing, EveryNotationDrawsItsOwnWay) {
  TFixedCanvas measure;
  // Two nested crosses, so each count below is twice what one cross needs.
  const TDerivation derivation{{"Eingabe", "[[a]b]"}};
  const auto latexOf = [&](TNotation Notation) {
    return DerivationLatex(derivation, measure, {Notation, false});
  };
  EXPECT_EQ(Count(latexOf(TNotation::Overbar), "\\draw("), 4u); // two bars, two strokes
  EXPECT_EQ(Count(latexOf(TNotation::Box), "\\draw("), 8u);     // two boxes of four sides
  // Ovals carry an option after \draw, so the pattern "\draw(" used above would miss them.
  EXPECT_EQ(Count(latexOf(TNotation::Circle), "\\draw[rounded corners="), 2u);
  const std::string parens = latexOf(TNotation::Parens);
  // Searched without a bracket behind it, so that neither plain lines nor ovals slip through:
  // parentheses are set as characters, one pair per cross.
  EXPECT_EQ(Count(parens, "\\draw"), 0u);
  EXPECT_EQ(Count(parens, "{$($}"), 2u);
  EXPECT_EQ(Count(parens, "{$)$}"), 2u);
}

TEST(LatexDrawing, ParenthesisAsVariableIsRefusedWithParens) {
  TFixedCanvas measure;
  // With Parens a cross is itself written as parentheses, so a variable "(" could not be told from
  // one. The same term passes with Box, which shows that the notation decides and not the
  // character.
  EXPECT_THROW(DerivationLatex({{"Eingabe", "[(]"}}, measure, {TNotation::Parens, false}),
               std::runtime_error);
  EXPECT_NO_THROW(DerivationLatex({{"Eingabe", "[(]"}}, measure, {TNotation::Box, false}));
}

TEST(LatexDocument, DocumentStandsAloneAndFragmentNeedsThePackage) {
  TFixedCanvas measure;
  const TDerivation derivation{{"Eingabe", "[a]"}, {"Ende", "[a]"}};
  const std::string document = DerivationLatex(derivation, measure, {});
  // rfind with position 0 can match only at the very start, so this checks that the document
  // begins with a comment line.
  EXPECT_EQ(document.rfind("% ", 0), 0u);
  EXPECT_NE(document.find("\\documentclass{article}"), std::string::npos);
  EXPECT_NE(document.find("\\newcommand*\\kfcross"), std::string::npos);
  EXPECT_NE(document.find("\\end{document}\n"), std::string::npos);
  EXPECT_EQ(Count(document, "\\kfstep{"), 2u);

  const std::string fragment = DerivationLatex(derivation, measure, {TNotation::Overbar, true});
  // The fragment must not bring a preamble or macros of its own, since it is read inside another
  // document; \kfcross is then defined by the package, as checked at the end.
  EXPECT_EQ(fragment.find("\\documentclass"), std::string::npos);
  EXPECT_EQ(fragment.find("\\newcommand"), std::string::npos);
  EXPECT_NE(fragment.find("\\usepackage{kreuzform}"), std::string::npos);
  EXPECT_EQ(Count(fragment, "\\kfstep{"), 2u);
  EXPECT_NE(LatexPackage().find("\\ProvidesPackage{kreuzform}"), std::string::npos);
  EXPECT_NE(LatexPackage().find("\\newcommand*\\kfcross"), std::string::npos);
}

TEST(LatexDocument, FragmentIsWrittenWithThePackageBesideIt) {
  TTempDir dir;
  TFixedCanvas measure;
  const std::string file = dir.File("umformung.tex");
  ExportDerivationLatex(file, {{"Eingabe", "a"}}, measure, {TNotation::Overbar, true});
  // The whole folder is compared, each name followed by a blank, so a leftover temporary file
  // would fail the test too.
  EXPECT_EQ(dir.EntryNames(), "kreuzform.sty umformung.tex ");
  EXPECT_EQ(ReadBytes(dir.File("kreuzform.sty")), LatexPackage());
  EXPECT_NE(ReadBytes(file).find("\\kfstep{Eingabe}"), std::string::npos);

  const std::string document = dir.File("ganz.tex");
  ExportDerivationLatex(document, {{"Eingabe", "a"}}, measure, {});
  // A complete document adds just its own file, as it holds its macros itself; the package listed
  // here comes from the first export.
  EXPECT_EQ(dir.EntryNames(), "ganz.tex kreuzform.sty umformung.tex ");
}

TEST(LatexDocument, TooLargeDerivationIsRefusedAndNothingIsWritten) {
  TTempDir dir;
  TFixedCanvas measure;
  const std::string file = dir.File("u.tex");
  // One character over the limit for a single term. The export asks for a fragment, so the empty
  // folder at the end also shows that no package was written before the refusal.
  const TDerivation tooLong{{"Eingabe", std::string(MaxLatexTermLength + 1, 'a')}};
  EXPECT_THROW(ExportDerivationLatex(file, tooLong, measure, {TNotation::Overbar, true}),
               std::runtime_error);
  TDerivation tooMany;
  // Here each term is just within its own limit and only the sum is too large. The loop adds a
  // term while the total so far is still within the bound, so it ends above it: with bounds of 10
  // and 4 it would add three terms, 12 characters.
  for (std::size_t total = 0; total <= MaxLatexDerivationLength; total += MaxLatexTermLength)
    tooMany.push_back({"C5", std::string(MaxLatexTermLength, 'a')});
  EXPECT_THROW(ExportDerivationLatex(file, tooMany, measure, {}), std::runtime_error);
  EXPECT_EQ(dir.EntryNames(), "");
}

} // namespace
