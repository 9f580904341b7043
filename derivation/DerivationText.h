#pragma once
// The text form of a derivation: one step a line, its label, a TAB and its term. A TAB, CR, LF
// or backslash inside a label or term is written "\t", "\r", "\n" or "\\", so that every line
// keeps its two columns and reads back exactly. The texts here are Latin-1, as terms are stored;
// whoever writes them to a terminal or file converts them.
#include "export/U_Derivation.h"

#include <string>
#include <vector>

// Every step a line, label TAB term, each line ended by LF.
std::string DerivationFileText(const TDerivation& Derivation);

// A derivation read from its text form, with the line of the text each step stands on (from 1).
struct TWrittenDerivation {
  TDerivation Steps;
  std::vector<long> Lines;
};

// Reads the text form; empty lines are skipped, a CR ending a line is taken as part of its line
// break, and columns after the term (the depth figures "transform" adds) are passed over. Throws
// std::runtime_error ("Zeile N: ...") for a line without a TAB or with a backslash that starts
// none of the four escapes.
TWrittenDerivation ReadDerivationText(const std::string& Text);
