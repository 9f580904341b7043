#pragma once
// Which variable of a logic question each character of a term stands for. The decision diagram
// and the counting search number their variables 0, 1, ...; a caller says which characters are
// those variables (the attribute letters of a puzzle, or every character of two terms compared).
#include <array>
#include <string>

struct TTermVariables {
  // The variable of each byte, or NoVariable: such a character stands for a space that nothing
  // can mark, so it is unmarked.
  static constexpr int NoVariable = -1;
  std::array<int, 256> OfByte;
  int Count = 0;

  TTermVariables() { OfByte.fill(NoVariable); }

  // Variable k is the k-th character of Characters.
  static TTermVariables Of(const std::string& Characters) {
    TTermVariables variables;
    for (const char c : Characters) {
      variables.OfByte[static_cast<unsigned char>(c)] = variables.Count++;
    }
    return variables;
  }
};
