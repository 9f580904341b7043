#pragma once
// The cross term engine.
//
// A term is a string of one-byte characters: the opening and the closing cross character (given by
// the caller, "[" and "]" in this program) make a cross, crosses nest, and every other character
// is a variable named by that character. Side by side means "or", a cross means "not".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The two characters that open and close a cross. They travel together, so no call can swap or
// drop one of them.
struct TCrosses {
  char Start = '[';
  char End = ']';
};

// ---------------------------------------------------------------------------------------------
// Limits of a running transformation. A rule set can make a transformation run for ever; these
// bounds and the optional stop check end it with a German error instead. The defaults are far
// above anything a real puzzle needs and live here, in one place.

struct TTransformLimits {
  static constexpr long DefaultMaxCycles = 10'000'000;
  static constexpr long DefaultMaxReplacementsPerRule = 1'000'000;
  // C5 needs up to about 40 bytes per character of a deeply nested term, so 16 MiB keep a run
  // well below a gigabyte while leaving room for the largest puzzle terms (a few MiB).
  static constexpr std::size_t DefaultMaxTermLength = 16u << 20;

  // The characters C5 and the rule scans of one TransformTerm call (or one ApplyRule call) may
  // read and write. A character costs between a few and some tens of nanoseconds, depending on
  // what is done with it, so this ends any run within about a minute on a small machine, while a
  // puzzle that takes a few seconds uses a small part of it.
  static constexpr std::uint64_t DefaultMaxWork = 2'000'000'000;
  // Wall-clock seconds of one TransformTerm call. The other limits count what the engine does,
  // which a person cannot judge; this one says what a person waits for.
  static constexpr double DefaultMaxSeconds = 60;

  long MaxCycles = DefaultMaxCycles;                           // cycles of one TransformTerm call
  long MaxReplacementsPerRule = DefaultMaxReplacementsPerRule; // replacements of one ApplyRule call
  std::size_t MaxTermLength = DefaultMaxTermLength;            // length a term may grow to
  std::uint64_t MaxWork = DefaultMaxWork;                      // characters read and written
  double MaxSeconds = DefaultMaxSeconds;                       // time of one TransformTerm call
};

// Why a transformation ended before nothing changed any more.
enum class TStopReason {
  Stopped,      // the stop check asked for it
  Cycles,       // MaxCycles
  Replacements, // MaxReplacementsPerRule
  TermLength,   // MaxTermLength
  Work,         // MaxWork
  Time,         // MaxSeconds
};

// The error that ends a transformation early: what() is the German message made from the
// reason, so a caller may show it or, like the solver, tell a limit from the user's stop.
class TTransformStopped : public std::runtime_error {
public:
  TTransformStopped(TStopReason Reason, const std::string& Message)
      : std::runtime_error(Message), FReason(Reason) {}
  TStopReason Reason() const { return FReason; }

private:
  TStopReason FReason;
};

struct TTransformOptions {
  // The rule file; empty: kreuzform's rule file beside the program.
  std::string RuleFileName;
  TTransformLimits Limits;
  // Polled once per cycle and inside long C5 passes and rule scans; returning true stops the
  // transformation with the error "Umformung abgebrochen" (TTransformStopped, reason Stopped).
  std::function<bool()> StopRequested;
  // Told, before the first step, each warning (German, UTF-8) about something in the rule file
  // that cannot mean what it seems to; the transformation goes on. Empty when unassigned.
  std::function<void(const std::string& Message)> OnWarning;
};

// ---------------------------------------------------------------------------------------------
// Transformation driver

// One step of a transformation (one cycle of the driver), as the driver reports it.
struct TStepReport {
  // How often the step applied: the changes of C5's pass or the replacements of the rule; 0 for
  // the last step, in which nothing changed any more.
  int Changes = 0;
  // "C5", the rule's name, or "Ende" for the last step.
  std::string Name;
  // The depth figures of the cycle's C5 pass.
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
  // The whole term after the step. It is the driver's own and changes in the next cycle, so a
  // caller that keeps it copies it.
  const std::string& Term;

  // The step as the converter lists it: the name, with "%d * " in front when the step applied
  // more than once ("C5", "3 * C1", "Ende").
  std::string Label() const { return Changes > 1 ? std::to_string(Changes) + " * " + Name : Name; }
};

// Called once per cycle with the step. Empty when unassigned.
using TTransformStepEvent = std::function<void(const TStepReport& Step)>;

// Applies the substitutions behind Term (";name=text"), then cycles C5 and the rules of the rule
// file until nothing changes, reporting every cycle to OnStep. Returns the final term.
// Throws std::runtime_error with a German message when the rule file cannot be read, and
// TTransformStopped when a limit or the stop check ends the run.
std::string TransformTerm(const std::string& Term, TCrosses Crosses,
                          const TTransformStepEvent& OnStep, const TTransformOptions& Options = {});

struct TPatterns;

// The same over a rule set already read (Options.RuleFileName is not looked at): a caller that
// transforms many terms reads the rule file once.
std::string TransformTerm(const std::string& Term, TCrosses Crosses, const TPatterns& Patterns,
                          const TTransformStepEvent& OnStep, const TTransformOptions& Options = {});

// The term a transformation of Term starts from: the text before the first ";", trimmed, with the
// substitutions behind it applied. Throws like TransformTerm when it grows beyond Limits.
std::string SubstitutedTerm(const std::string& Term, const TTransformLimits& Limits = {});

// ---------------------------------------------------------------------------------------------
// Canonical ordering step C5

// Brings Term into canonical order in one pass: sub-terms of every space sorted (deeper first,
// then byte-wise), repeats dropped, and copies of a cross's neighbours removed from inside it.
// Returns the number of changes; MaxDepth and CountAtMaxDepth describe the top-level sub-terms.
int ApplyC5(std::string& Term, TCrosses Crosses, int& MaxDepth, int& CountAtMaxDepth);

// ---------------------------------------------------------------------------------------------
// Rule set file

struct TPattern {
  std::string Name;
  std::string Pattern;
  std::string Replacement;
};

struct TPatterns {
  TCrosses Crosses;
  std::vector<TPattern> Rules;
  // What the reading found odd but could go on with, in German (UTF-8).
  std::vector<std::string> Warnings;
};

// Reads the cross characters (section "Zeichen", "[" and "]" where a key is missing) and the
// rules (section "Regeln", in file order) of the rule file RuleFileName (empty: the one beside the
// program, created with the two cross keys when it does not exist). The file is never changed.
// Throws a German error when the file cannot be read or names one character for both crosses.
void LoadPatterns(TPatterns& Patterns, const std::string& RuleFileName = "");

// ---------------------------------------------------------------------------------------------
// One rule applied wherever it matches

// Applies the rule named RuleName wherever its pattern matches Term; returns the number of
// replacements. Throws a German error naming the rule when Options' replacement limit is reached,
// and the stop error when Options' stop check fires.
int ApplyRule(std::string& Term, TCrosses Crosses, const std::string& RuleName,
              const TPatterns& Patterns, const TTransformOptions& Options = {});

// ---------------------------------------------------------------------------------------------
// Term layout and drawing

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class TBrushStyle { Solid, Clear };

// The drawing surface the engine measures and draws on. Its font, pen colour and brush belong to
// the caller.
class TCanvas {
public:
  virtual ~TCanvas() = default;
  virtual void TextExtent(const std::string& Text, int& Width, int& Height) = 0;
  // Fills Rect with the brush unless the brush style is clear, then writes Text with its top-left
  // corner at (X, Y), clipped to Rect.
  virtual void TextRect(const TRect& Rect, int X, int Y, const std::string& Text) = 0;
  virtual void SetPenWidth(int Width) = 0;
  // A line from (X0, Y0) to (X1, Y1): the start point is drawn, the end point is not.
  virtual void Line(int X0, int Y0, int X1, int Y1) = 0;
  // The outline of Rect with fully rounded ends: a circle when Rect is square, otherwise a
  // rectangle whose shorter sides are half circles. The brush is not used.
  virtual void Oval(const TRect& Rect) = 0;
  virtual TBrushStyle BrushStyle() const = 0;
  // The part of the surface that can show anything; drawing skips what lies outside, so a very
  // long or deep term costs only what is visible.
  virtual TRect VisibleRect() const;
};

// How a cross is drawn: an overbar over its contents with a stroke at its right end down to the
// bottom (the converter's own way), a box around its contents, an oval around them, or the text
// notation, in which a cross is written with "(" and ")".
enum class TNotation { Overbar, Box, Circle, Parens };

constexpr TNotation Notations[] = {TNotation::Overbar, TNotation::Box, TNotation::Circle,
                                   TNotation::Parens};

// "overbar", "box", "circle" or "parens": the name of a notation on the command line and in the
// window's settings.
const char* NotationName(TNotation Notation);
// The notation of that name; false for any other name.
bool NotationNamed(std::string_view Name, TNotation& Notation);

// Term in the parenthesis notation: every opening cross character written "(", every closing one
// ")". Throws std::runtime_error with a German message when Term holds "(" or ")" as a variable,
// as the text could then not be read back.
std::string ParensText(const std::string& Term, TCrosses Crosses);

struct TTermDrawInfo {
  TCanvas* Canvas = nullptr;
  TCrosses Crosses;
  int LineWidth = 1;
  int Gap = 2;
  int Width = 0;
  int Height = 0;
  int MaxDepth = 0;
  int Depth = 0;
  // Set by the caller, like the cross characters.
  TNotation Notation = TNotation::Overbar;
};

// Both follow Info.Notation; each notation has its own measures. Overbars: a closing cross takes
// LineWidth + Gap (a step) and every nesting level a step in height. Boxes and ovals: a cross
// takes its outline and a gap on either side, and reaches a step above and below the outlines
// inside it, so the drawing is as high as the text and two steps per nesting level; an oval is
// at least as wide as it is high, and widened further where its round ends would cut into the
// text. Parentheses: the cross characters are text "(" and ")".
// Depth is the number of opening minus closing cross characters, MaxDepth the greatest value that
// count reaches on the way; for boxes and ovals MaxDepth is the greatest number of crosses open
// at once, a closing character without an open cross closing nothing (it takes a step of room).
// A cross still open at the end of the term is closed there.
void MeasureTerm(const std::string& Term, TTermDrawInfo& Info);
void DrawTerm(const std::string& Term, const TTermDrawInfo& Info, int X, int Y);
