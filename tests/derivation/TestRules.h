#pragma once
// A small rule set of the calculus for the derivation tests: the two initials and a few of their
// consequences, each a rule that keeps the value, and commutation, which the driver would apply at
// one place for ever.
#include "engine/U_Term.h"

inline TPatterns TestRules() {
  TPatterns patterns;
  patterns.Rules = {
      {"C1", "[[a]]", "a"},         {"J1", "[[a]a]", ""}, {"J2", "[[ac][bc]]", "[[a][b]]c"},
      {"C2", "[ab]b", "[a]b"},      {"C3", "[]a", "[]"},  {"C4", "[[a]b]a", "a"},
      {"K", "[[a][b]]", "[[b][a]]"}};
  return patterns;
}

// Only the two initials of the calculus, position and transposition, from which every other
// consequence is drawn.
inline TPatterns InitialRules() {
  TPatterns patterns;
  patterns.Rules = {{"J1", "[[a]a]", ""}, {"J2", "[[ac][bc]]", "[[a][b]]c"}};
  return patterns;
}
