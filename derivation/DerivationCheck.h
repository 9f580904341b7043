#pragma once
// Whether a written derivation holds: every step's term comes from the one before by what its
// label names.
//   "Eingabe"            the input, read as the converter reads it (substitutions behind ";")
//   "C5", "N * C5"       one C5 pass with 1 or N changes
//   a rule's name        that rule applied once at one place; with " rückwärts" behind the name,
//                        read backward (the letters it puts in may be any sub-terms)
//   "N * name"           the driver's application of the rule: every match, left to right, N of
//                        them
//   "Ende"               the last term once more
#include "export/U_Derivation.h"

#include "engine/U_Term.h"

#include <cstddef>
#include <string>

struct TDerivationCheck {
  bool Valid = true;
  // The first step that does not hold and why (German, UTF-8), when not Valid.
  std::size_t FailedStep = 0;
  std::string Reason;
  // The steps after the input, "Ende" not counted.
  int StepCount = 0;
};

TDerivationCheck CheckDerivation(const TDerivation& Derivation, const TPatterns& Patterns);
