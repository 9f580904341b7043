#pragma once
// Inside the engine: the pieces a rule match is made of, and the operations on the sub-terms of a
// space that binding a letter needs. Only the engine and its tests include this; the public face
// is U_Term.h.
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

// Removes from Text every top-level sub-term equal to one of Value's; AllFound tells whether every
// sub-term of Value was present.
void SubtractTerms(const std::string& Value, const std::string& Text, TCrosses Crosses,
                   bool& AllFound, std::string& Rest);

// The top-level sub-terms of B (in B's order, with B's repeats) that equal a sub-term of A.
std::string IntersectTerms(const std::string& A, const std::string& B, TCrosses Crosses);

// Binds the variable named Letter to Text, or tells whether its bound value equals Text.
bool BindVariable(std::vector<TVariable>& Variables, char Letter, std::string_view Text);
