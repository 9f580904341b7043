#include "ui/U_TermPlaces.h"

#include "engine/TermValue.h"

#include <stdexcept>

namespace {

int MeasuredWidth(const std::string& Text, const TTermDrawInfo& Info) {
  TTermDrawInfo measured = Info;
  MeasureTerm(Text, measured);
  return measured.Width;
}

int MeasuredLevels(const std::string& Text, const TTermDrawInfo& Info) {
  TTermDrawInfo measured = Info;
  MeasureTerm(Text, measured);
  return measured.MaxDepth;
}

// The term as the converter draws it, with the place of each of its characters in the term; the
// spaces put into an empty cross, or standing for the empty term, have none.
struct TDisplayed {
  std::string Text;
  std::vector<std::optional<std::size_t>> Origin;
};

TDisplayed Displayed(const std::string& Term, const TTermDrawInfo& Info) {
  if (Term.empty()) {
    return {std::string(1, ' '), {std::nullopt}};
  }
  TDisplayed shown;
  for (std::size_t position = 0; position < Term.size(); ++position) {
    shown.Text += Term[position];
    shown.Origin.emplace_back(position);
    if (Term[position] == Info.Crosses.Start && position + 1 < Term.size() &&
        Term[position + 1] == Info.Crosses.End) {
      shown.Text += "  ";
      shown.Origin.insert(shown.Origin.end(), 2, std::nullopt);
    }
  }
  return shown;
}

// Lays out the parts space by space, left to right, as DrawTerm places them.
class TPartLayout {
public:
  TPartLayout(const TDisplayed& Shown, const TTermDrawInfo& Info)
      : FShown(Shown), FInfo(Info), FStep(Info.LineWidth + Info.Gap) {
    const bool parens = Info.Notation == TNotation::Parens;
    FTextTop = parens ? 0 : FStep * Info.MaxDepth;
    FTextBottom = Info.Notation == TNotation::Overbar || parens
                      ? Info.Height
                      : Info.Height - FStep * Info.MaxDepth;
  }

  std::vector<TDrawnPart> Lay() {
    Space(0, FShown.Text.size(), 0, 0);
    return std::move(FParts);
  }

private:
  const TDisplayed& FShown;
  const TTermDrawInfo& FInfo;
  int FStep;
  int FTextTop = 0;
  int FTextBottom = 0;
  std::vector<TDrawnPart> FParts;

  const std::string& Text() const { return FShown.Text; }

  // The crosses balance, which DrawnParts made sure of.
  std::size_t ClosingOf(std::size_t Open) const {
    std::size_t position = Open;
    for (long level = 1; level > 0;) {
      ++position;
      level += Text()[position] == FInfo.Crosses.Start ? 1
               : Text()[position] == FInfo.Crosses.End ? -1
                                                       : 0;
    }
    return position;
  }

  // The room a cross's outline takes left of its contents: none for an overbar, the opening
  // parenthesis, or the left one of the pads around the contents, which for an oval are a gap
  // wider on the right.
  int LeftPad(const std::string& Cross, const std::string& Contents) const {
    switch (FInfo.Notation) {
    case TNotation::Overbar:
      return 0;
    case TNotation::Parens:
      return MeasuredWidth(std::string(1, FInfo.Crosses.Start), FInfo);
    case TNotation::Box:
      return (MeasuredWidth(Cross, FInfo) - MeasuredWidth(Contents, FInfo)) / 2;
    case TNotation::Circle:
      return (MeasuredWidth(Cross, FInfo) - MeasuredWidth(Contents, FInfo) - FInfo.Gap) / 2;
    }
    return 0;
  }

  // From where a cross of Levels levels, inside Open crosses, reaches to where it ends.
  std::pair<int, int> CrossRows(int Open, int Levels) const {
    switch (FInfo.Notation) {
    case TNotation::Overbar:
      return {FStep * Open, FInfo.Height};
    case TNotation::Parens:
      return {0, FInfo.Height};
    case TNotation::Box:
    case TNotation::Circle:
      break;
    }
    return {FTextTop - FStep * Levels, FTextBottom + FStep * Levels};
  }

  void Add(TTermSpan Span, int Level, int Left, int Width, std::pair<int, int> Rows) {
    FParts.push_back({Span, Level, QRect(Left, Rows.first, Width, Rows.second - Rows.first)});
  }

  void Space(std::size_t Begin, std::size_t End, int Left, int Open) {
    int x = Left;
    for (std::size_t position = Begin; position < End;) {
      const char c = Text()[position];
      if (c == FInfo.Crosses.Start) {
        const std::size_t closing = ClosingOf(position);
        const std::string cross = Text().substr(position, closing + 1 - position);
        const std::string contents = cross.substr(1, cross.size() - 2);
        const int width = MeasuredWidth(cross, FInfo);
        const std::size_t origin = *FShown.Origin[position];
        Add({origin, *FShown.Origin[closing] + 1 - origin}, Open, x, width,
            CrossRows(Open, MeasuredLevels(cross, FInfo)));
        Space(position + 1, closing, x + LeftPad(cross, contents), Open + 1);
        x += width;
        position = closing + 1;
      } else if (!FShown.Origin[position]) {
        // The spaces that show an empty space: one part, the place inside the cross or the
        // empty term.
        std::size_t end = position;
        while (end < End && !FShown.Origin[end]) {
          ++end;
        }
        const std::string spaces = Text().substr(position, end - position);
        const std::size_t place = position > 0 ? *FShown.Origin[position - 1] + 1 : 0;
        const int width = MeasuredWidth(spaces, FInfo);
        Add({place, 0}, Open, x, width, {FTextTop, FTextBottom});
        x += width;
        position = end;
      } else {
        const int width = MeasuredWidth(std::string(1, c), FInfo);
        Add({*FShown.Origin[position], 1}, Open, x, width, {FTextTop, FTextBottom});
        x += width;
        ++position;
      }
    }
  }
};

} // namespace

std::vector<TDrawnPart> DrawnParts(const std::string& Term, const TTermDrawInfo& Info) {
  try {
    CheckBalanced(Term, Info.Crosses);
  } catch (const std::runtime_error&) {
    return {};
  }
  const TDisplayed shown = Displayed(Term, Info);
  return TPartLayout(shown, Info).Lay();
}

std::optional<TDrawnPart> PartAt(const std::string& Term, const TTermDrawInfo& Info, QPoint Point) {
  std::optional<TDrawnPart> innermost;
  for (const TDrawnPart& part : DrawnParts(Term, Info)) {
    if (part.Rect.contains(Point) && (!innermost || part.Level >= innermost->Level)) {
      innermost = part;
    }
  }
  return innermost;
}

QRect SpanRect(const std::string& Term, const TTermDrawInfo& Info, TTermSpan Span) {
  QRect united;
  for (const TDrawnPart& part : DrawnParts(Term, Info)) {
    if (part.Span.Position >= Span.Position &&
        part.Span.Position + part.Span.Length <= Span.Position + Span.Length) {
      united = united.united(part.Rect);
    }
  }
  return united;
}
