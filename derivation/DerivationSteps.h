#pragma once
// The steps of a derivation as the converter lists them: the first row "Eingabe" with the input,
// then each step's label and the term after it, "Ende" repeating the last term. The labels are
// the driver's ("C5", "3 * C5", a rule's name, "2 * C1"), and a rule applied backward at one
// place carries the mark " rückwärts" behind its name.
#include "engine/RulePlaces.h"
#include "export/U_Derivation.h"

#include <string>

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
