#pragma once
// Inside the engine: the pieces a rule match is made of. Only the engine and its tests include
// this; the public face is U_Term.h.
#include "engine/U_Term.h"

#include <string>
#include <string_view>
#include <vector>

// One part of a pattern while a match is tried: its free letters, its follow text, what is left of
// its text once bound letters took their sub-terms out, and the variable of each letter.
struct TPatternPart {
  std::string Letters;
  std::string Follow;
  std::string Matched;
  std::vector<int> VariableIndex;
};

// One distinct letter of a pattern while a match is tried: its value once bound, and the number of
// the part of each of its occurrences.
struct TVariable {
  char Name = 0;
  std::string Value;
  bool Bound = false;
  std::vector<int> Occurrences;
};

// Binds the variable named Letter to Text, or tells whether its bound value equals Text.
bool BindVariable(std::vector<TVariable>& Variables, char Letter, std::string_view Text);
