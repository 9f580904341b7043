#pragma once
// The puzzle term: every checked condition becomes one cross, and the cross around all of them
// holds exactly when every checked condition holds.
#include "U_Puzzle.h"

#include <string>

// Builds the puzzle term of Puzzle with the cross characters "[" and "]". Each checked condition's
// template is read left to right: a block "<1|{x...}>" becomes the exactly-one expansion over the
// attributes bound to x, any other "<...>" block nothing, a placeholder letter the letter of its
// last bound attribute, every other character itself (a "<" without a ">" too).
// Throws a German error naming the condition and the placeholder when a placeholder that reaches
// the term has no attribute (unbound, an empty list, a row without attribute in the snapshot).
std::string BuildPuzzleTerm(const TPuzzle& Puzzle);
