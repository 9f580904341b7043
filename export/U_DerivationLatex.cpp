#include "export/U_DerivationLatex.h"

#include "config/U_FileSystem.h"
#include "config/U_Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// The pictures are laid out in pixels of the converter's grid, at 96 pixels per inch: a pixel is
// 0.75 points, the unit of the style kfform too.
std::string Points(double Pixels) {
  char text[32];
  std::snprintf(text, sizeof text, "%gpt", Pixels * 0.75);
  return text;
}

// The macros of a derivation, the same in the package and in a document of its own.
constexpr char Macros[] =
    R"(% \kfcross{...}: the mark in running text, an overbar over its contents with a stroke at its
% right end down to their bottom; marks nest, as in \kfcross{\kfcross{a}b}.
\newcommand*\kfcross[1]{\ensuremath{\mathpalette\kf@cross{#1}}}
\newcommand*\kf@cross[2]{%
  \setbox\z@\hbox{$\m@th#1\overline{#2\mkern2mu}$}%
  \dimen@\ht\z@\advance\dimen@-\fontdimen8\textfont3
  \copy\z@\kern-\fontdimen8\textfont3
  \vrule\@height\dimen@\@depth\dp\z@\@width\fontdimen8\textfont3}
% The rows of a derivation: a label, then the form drawn, made smaller when it is wider than
% the line; a page breaks only between two rows.
\newlength\kflabelwidth
\newsavebox\kf@form
\newenvironment{kfderivation}[1]
  {\par\settowidth\kflabelwidth{#1}\addtolength\kflabelwidth{1em}%
   \setlength\parindent{0pt}\setlength\parskip{1ex plus 1pt}}
  {\par}
\newcommand\kfstep[2]{%
  \sbox\kf@form{#2}%
  \dimen@\linewidth\advance\dimen@-\kflabelwidth
  \makebox[\kflabelwidth][l]{#1}%
  \ifdim\wd\kf@form>\dimen@\resizebox{\dimen@}{!}{\usebox\kf@form}\else\usebox\kf@form\fi
  \par}
\tikzset{kfform/.style={x=0.75pt,y=-0.75pt,
  baseline={([yshift=-.5ex]current bounding box.center)}},
  kfchar/.style={inner sep=0pt,anchor=mid,font=\large}}
)";

// Latin-1 letters that pdflatex sets from its standard fonts (accents composed): all from "À" on,
// except "Ð", "×", "Þ", "ð", "÷" and "þ".
bool ComposableLetter(unsigned char C) {
  return C >= 0xC0 && C != 0xD0 && C != 0xD7 && C != 0xDE && C != 0xF0 && C != 0xF7 && C != 0xFE;
}

bool AsciiLetterOrDigit(unsigned char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
}

std::string Hex(unsigned char C) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", C);
  return hex;
}

// A character shown by its code, "\x1F", in typewriter letters: one that no standard font holds.
std::string ByCode(unsigned char C) {
  return "\\texttt{\\char92 x" + Hex(C) + "}";
}

// Any printable ASCII character as itself, from the typewriter font, which holds them all.
std::string Typewriter(unsigned char C) {
  return "\\texttt{\\char" + std::to_string(C) + "}";
}

// TeX and TikZ take no number or length beyond 16383.99; a form larger than this many pixels is
// drawn smaller, as it would have to be made smaller to fit on a page anyway.
constexpr double MaxPicturePixels = 16000;

// A coordinate to two places, without trailing zeros: "12", "12.5".
std::string Number(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", Value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.')
    number.pop_back();
  return number == "-0" ? "0" : number;
}

// Draws a form as TikZ commands, measured in the converter's font: a line along the middle of
// the pixels the window would colour, each character centred in its slot; every measure times
// the picture's scale.
class TTikzCanvas : public TCanvas {
public:
  TTikzCanvas(TCanvas& Measure, std::string& Out) : FMeasure(Measure), FOut(Out) {}

  void SetScale(double Scale) { FScale = Scale; }

  void TextExtent(const std::string& Text, int& Width, int& Height) override {
    FMeasure.TextExtent(Text, Width, Height);
  }

  void TextRect(const TRect&, int X, int Y, const std::string& Text) override {
    if (Text == " ") {
      return;
    }
    int width = 0;
    int height = 0;
    FMeasure.TextExtent(Text, width, height);
    FOut += "\\node[kfchar" + std::string(FScale < 1 ? ",scale=" + Number(FScale) : "") + "] at " +
            Point(X + width / 2.0, Y + height / 2.0) + " {";
    for (char c : Text)
      FOut += LatexVariable(c);
    FOut += "};\n";
  }

  void SetPenWidth(int Width) override {
    FOut += "\\pgfsetlinewidth{" + Points(Width * FScale) + "}\n";
  }

  void Line(int X0, int Y0, int X1, int Y1) override {
    // The end point is left out: a line covers the pixels from its start up to its end.
    const double dx = Y0 == Y1 ? 0 : 0.5;
    const double dy = Y0 == Y1 ? 0.5 : 0;
    FOut += "\\draw" + Point(X0 + dx, Y0 + dy) + "--" + Point(X1 + dx, Y1 + dy) + ";\n";
  }

  void Oval(const TRect& Rect) override {
    const double width = Rect.Right - Rect.Left - 1;
    const double height = Rect.Bottom - Rect.Top - 1;
    FOut += "\\draw[rounded corners=" + Points(std::min(width, height) / 2 * FScale) + "]" +
            Point(Rect.Left + 0.5, Rect.Top + 0.5) + "rectangle" +
            Point(Rect.Right - 0.5, Rect.Bottom - 0.5) + ";\n";
  }

  // The page is white already.
  TBrushStyle BrushStyle() const override { return TBrushStyle::Clear; }

  std::string Point(double X, double Y) const {
    return "(" + Number(X * FScale) + "," + Number(Y * FScale) + ")";
  }

private:
  TCanvas& FMeasure;
  std::string& FOut;
  double FScale = 1;
};

std::string FormPicture(const std::string& Term, TCanvas& Measure, TNotation Notation) {
  std::string picture = "\\begin{tikzpicture}[kfform]\n";
  TTikzCanvas canvas(Measure, picture);
  TTermDrawInfo info;
  info.Canvas = &canvas;
  info.Notation = Notation;
  const std::string shown = ShownTerm(Term);
  MeasureTerm(shown, info);
  canvas.SetScale(std::min(1.0, MaxPicturePixels / std::max({info.Width, info.Height, 1})));
  // The form's room, also where it shows nothing but blanks.
  picture += "\\useasboundingbox(0,0)rectangle" + canvas.Point(info.Width, info.Height) + ";\n";
  DrawTerm(shown, info, 0, 0);
  return picture + "\\end{tikzpicture}";
}

// Adds Step to the characters counted in Total, refusing it when it or all of them take more
// than LaTeX is given.
void CountForLatex(const TDerivationStep& Step, std::size_t& Total) {
  if (Step.Term.size() > MaxLatexTermLength)
    throw std::runtime_error("Ein Term der Umformung ist mit " + std::to_string(Step.Term.size()) +
                             " Zeichen zu lang für LaTeX (höchstens " +
                             std::to_string(MaxLatexTermLength) + ")");
  Total += Step.Term.size();
  if (Total > MaxLatexDerivationLength)
    throw std::runtime_error("Die Umformung ist mit mehr als " +
                             std::to_string(MaxLatexDerivationLength) +
                             " Zeichen in ihren Termen zu groß für LaTeX");
}

void CheckSize(const TDerivation& Derivation) {
  std::size_t total = 0;
  for (const TDerivationStep& step : Derivation)
    CountForLatex(step, total);
}

// The label that takes the most room, which sets the width of the label column.
const std::string& WidestLabel(const TDerivation& Derivation, TCanvas& Measure) {
  static const std::string none;
  const std::string* widest = &none;
  int widestWidth = -1;
  for (const TDerivationStep& step : Derivation) {
    int width = 0;
    int height = 0;
    Measure.TextExtent(step.Label, width, height);
    if (width > widestWidth) {
      widest = &step.Label;
      widestWidth = width;
    }
  }
  return *widest;
}

std::string Rows(const TDerivation& Derivation, TCanvas& Measure, TNotation Notation) {
  std::string rows = "\\begin{kfderivation}{" + LatexText(WidestLabel(Derivation, Measure)) + "}\n";
  for (const TDerivationStep& step : Derivation) {
    if (Notation == TNotation::Parens)
      ParensText(step.Term, TCrosses{}); // refuses a form whose text could not be read back
    rows += "\\kfstep{" + LatexText(step.Label) + "}{" + FormPicture(step.Term, Measure, Notation) +
            "}\n";
  }
  return rows + "\\end{kfderivation}\n";
}

} // namespace

TDerivation DeriveTermForLatex(const std::string& Input, const TTransformOptions& Options) {
  TDerivation derivation;
  std::size_t total = 0;
  DeriveTerm(Input, Options, [&](const TDerivationStep& Row) {
    CountForLatex(Row, total);
    derivation.push_back(Row);
  });
  return derivation;
}

std::string LatexVariable(char C) {
  const auto c = static_cast<unsigned char>(C);
  if (AsciiLetterOrDigit(c) || std::string_view("+-=<>|/*()[],.;:!?").find(C) != std::string::npos)
    return std::string("$") + C + "$";
  if (c == ' ')
    return Typewriter(c); // a blank written as a variable shows as the visible blank
  if (c > ' ' && c < 0x7F)
    return Typewriter(c);
  if (ComposableLetter(c))
    return "\\textit{" + Latin1ToUtf8(std::string(1, C)) + "}";
  return ByCode(c);
}

std::string LatexText(const std::string& Text) {
  std::string latex;
  for (char C : Text) {
    const auto c = static_cast<unsigned char>(C);
    switch (C) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '_':
    case '{':
    case '}':
      latex += std::string("\\") + C;
      break;
    case '\\':
      latex += "\\textbackslash{}";
      break;
    case '~':
      latex += "\\textasciitilde{}";
      break;
    case '^':
      latex += "\\textasciicircum{}";
      break;
    case '<':
      latex += "\\textless{}";
      break;
    case '>':
      latex += "\\textgreater{}";
      break;
    case '|':
      latex += "\\textbar{}";
      break;
    case '"':
      latex += Typewriter(c);
      break;
    default:
      if ((c >= ' ' && c < 0x7F) || ComposableLetter(c))
        latex += Latin1ToUtf8(std::string(1, C));
      else
        latex += ByCode(c);
    }
  }
  return latex;
}

std::string LatexPackage() {
  return std::string("\\NeedsTeXFormat{LaTeX2e}\n\\ProvidesPackage{") + LatexPackageName +
         "}[2027/01/02 Formen der Kreuznotation, von kreuzform]\n"
         "\\RequirePackage{tikz}\n\\RequirePackage{graphicx}\n" +
         Macros;
}

std::string DerivationLatex(const TDerivation& Derivation, TCanvas& Measure,
                            const TLatexSettings& Settings) {
  CheckSize(Derivation);
  const std::string rows = Rows(Derivation, Measure, Settings.Notation);
  if (Settings.Fragment)
    return std::string("% Eine Umformung, geschrieben von kreuzform. In der Präambel des "
                       "Dokuments: \\usepackage{") +
           LatexPackageName + "}\n" + rows;
  return std::string("% Eine Umformung, geschrieben von kreuzform; pdflatex setzt sie.\n"
                     "\\documentclass{article}\n"
                     "\\usepackage[a4paper,margin=2cm]{geometry}\n"
                     "\\usepackage{tikz}\n\\usepackage{graphicx}\n"
                     "\\makeatletter\n") +
         Macros + "\\makeatother\n\\pagestyle{empty}\n\\begin{document}\n" + rows +
         "\\end{document}\n";
}

void ExportDerivationLatex(const std::string& FileName, const TDerivation& Derivation,
                           TCanvas& Measure, const TLatexSettings& Settings) {
  const std::string latex = DerivationLatex(Derivation, Measure, Settings);
  if (Settings.Fragment) {
    const std::filesystem::path package =
        std::filesystem::path(FileName).parent_path() / (std::string(LatexPackageName) + ".sty");
    ReplaceFile(package.string(), LatexPackage());
  }
  ReplaceFile(FileName, latex);
}
