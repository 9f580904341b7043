#pragma once
// The steps of a derivation as the converter lists them: the first row "Eingabe" with the input,
// then each step's label and the term after it, "Ende" repeating the last term. The labels are
// the driver's ("C5", "3 * C5", a rule's name, "2 * C1"), and a rule applied backward at one
// place carries the mark " rückwärts" behind its name.
#include "engine/RulePlaces.h"
#include "export/U_Derivation.h"

#include <cstddef>
#include <string>
#include <vector>

// The converter's cross characters, in which derivations are written.
constexpr TCrosses DerivationCrosses{};

// Latin-1, as labels are stored: " rückwärts".
inline constexpr char BackwardMark[] = " r\xFC"
                                       "ckw\xE4rts";

// The label of one application of the rule named RuleName at one place.
std::string RuleStepLabel(const std::string& RuleName, TRuleDirection Direction);

// A step's label read back: "N * " in front gives Count (1 without it), the mark behind the name
// the backward direction.
struct TStepLabel {
  int Count = 1;
  bool Counted = false;
  std::string Name;
  TRuleDirection Direction = TRuleDirection::Forward;
};

TStepLabel ParseStepLabel(const std::string& Label);

// The C5 passes that bring Term into canonical order, one row each ("C5", "N * C5"), appended to
// Steps; Term becomes the canonical form.
void AppendCanonicalSteps(std::string& Term, TDerivation& Steps);

// Every rule of Patterns read forward and backward, each name once, in file order: a later rule of
// the same name is never applied, as the driver never reaches it either.
std::vector<TRuleReading> RuleReadings(const TPatterns& Patterns);

// A part of a term: from Position on, Length characters. Length 0 is the empty place at Position.
struct TTermSpan {
  std::size_t Position = 0;
  std::size_t Length = 0;
  bool operator==(const TTermSpan&) const = default;
};

// A step that can be taken by hand: the rule read one way and the place where it applies.
struct TStepChoice {
  const TRuleReading* Reading = nullptr;
  TRulePlace Place;
};

// The steps that apply at the sub-term At of Term (a letter or a cross, or an empty space with
// Length 0): every place of Readings that covers At within the space At stands in, and every
// empty place right before it, where a rule read backward puts a new form. In the order of
// Readings, each reading's places from left to right.
std::vector<TStepChoice> StepChoicesAt(const std::string& Term,
                                       const std::vector<TRuleReading>& Readings, TTermSpan At);

// The rows a step taken by hand adds: the rule's own, labelled as the checker reads it, then the
// C5 passes that bring its result into canonical order, as a found derivation has them.
TDerivation HandStepRows(const std::string& Term, const TStepChoice& Choice,
                         const std::vector<TLetterValue>& NewLetters = {});

// Where After differs from Before, widened to whole sub-terms of one space of After; where the
// step only took something out, the cross it was taken from. Empty (Length 0) when the two are
// the same or what changed was a whole outermost space that is gone.
TTermSpan ChangedPlace(const std::string& Before, const std::string& After);
