#pragma once
// The puzzle term: every checked condition becomes one cross, and the cross around all of them
// holds exactly when every checked condition holds.
#include "puzzle/U_Puzzle.h"
#include "engine/U_Term.h"

#include <cstddef>
#include <string>
#include <vector>

struct TPuzzleTerm {
  std::string Term;
  // German notes on what a condition says but its user can hardly have meant; each names the
  // condition and is given once.
  std::vector<std::string> Warnings;
};

// Builds the puzzle term of Puzzle with the cross characters "[" and "]". Each checked condition's
// template is read left to right: a block "<1|{x...}>" becomes the exactly-one expansion over the
// attributes bound to x, any other "<...>" block nothing, a placeholder letter the letter of its
// last bound attribute, every other character itself.
// Warns about a block other than "<1|{x}>" and about a list placeholder used outside a block.
// Throws a German error, before anything is built, for a puzzle that cannot mean what it shows:
// an attribute whose letter is not one of a to z and A to Z or is used twice (naming the row); a
// checked condition whose template has a "<" without ">", crosses that do not balance or a ";"
// (which the transformation would read as the start of its substitutions) outside a block
// (naming the condition and its function); a placeholder that reaches the term without an
// attribute (unbound, an empty list, a deleted row). Throws the engine's term-length error as
// soon as the term would grow beyond MaxTermLength, before that much is allocated.
TPuzzleTerm MakePuzzleTerm(const TPuzzle& Puzzle,
                           std::size_t MaxTermLength = TTransformLimits::DefaultMaxTermLength);

// The term of MakePuzzleTerm without its warnings, for the "Term" button and "solve --term".
std::string BuildPuzzleTerm(const TPuzzle& Puzzle);

// Throws the German error about the first attribute row whose letter is not a single a to z or
// A to Z, or repeats the letter of an earlier row. Every attribute row is one yes/no value of a
// solution, so each needs a letter of its own.
void CheckAttributeLetters(const std::vector<TPuzzleAttribute>& Attributes);
