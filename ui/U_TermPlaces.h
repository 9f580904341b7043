#pragma once
// Where the parts of a drawn term lie in its drawing, found from the engine's measures: a part
// takes, from where the one before it ends, the width the engine measures for it alone, and a
// cross's contents start behind the room its outline takes on the left. A click on the drawing is
// mapped to the part under it, and the part a step changed is marked from these rectangles.
#include "derivation/DerivationSteps.h"
#include "engine/U_Term.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

// A part of the term drawn: a letter, a cross, or an empty space (Length 0; the space inside an
// empty cross or the empty term, which the converter shows as spaces) with the rectangle it takes,
// relative to the drawing's top-left corner.
struct TDrawnPart {
  TTermSpan Span;
  // The crosses around it.
  int Level = 0;
  QRect Rect;
};

// Every letter, cross and empty space of Term as the converter draws it with Info (measured on
// its display form), each cross before what it holds. None for a term whose crosses do not
// balance.
std::vector<TDrawnPart> DrawnParts(const std::string& Term, const TTermDrawInfo& Info);

// The innermost part of Term at Point in its drawing; none where the drawing shows no part.
std::optional<TDrawnPart> PartAt(const std::string& Term, const TTermDrawInfo& Info, QPoint Point);

// The rectangle the parts of Term within Span take; empty when none lies within it.
QRect SpanRect(const std::string& Term, const TTermDrawInfo& Info, TTermSpan Span);
