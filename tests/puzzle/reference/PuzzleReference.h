#pragma once
// A reference reading of puzzles and cross terms for the tests, independent of the engine: a term
// is read as logic (side by side "or", a cross "not"), a puzzle condition straight from its
// template with "exactly one of" as a primitive, and both are evaluated under partial
// assignments in three-valued logic, so that a backtracking search can enumerate solutions and
// compare two readings without walking through every one of 2^n assignments.
#include "puzzle/U_Puzzle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TTruth : std::uint8_t { False, True, Unknown };

// Truth values of the one-byte letters; every letter starts unknown.
class TAssignment {
public:
  TAssignment() { FValues.fill(TTruth::Unknown); }
  TTruth operator[](char Letter) const { return FValues[static_cast<unsigned char>(Letter)]; }
  void Set(char Letter, TTruth Value) { FValues[static_cast<unsigned char>(Letter)] = Value; }

private:
  std::array<TTruth, 256> FValues;
};

// One sub-term of a space: a letter, a cross around a space, or "exactly one of" a list of
// letters (which the cross notation can only spell out).
struct TNode {
  enum class TKind : std::uint8_t { Letter, Cross, ExactlyOne };
  TKind Kind = TKind::Letter;
  char Letter = 0;
  std::vector<TNode> Inside;
  std::string Letters;
};
using TSpace = std::vector<TNode>;

// Reads a cross term; throws std::invalid_argument when it is not balanced.
TSpace ParseCrossTerm(const std::string& Term, char StartCross = '[', char EndCross = ']');

// The space as a disjunction of its sub-terms, under Assignment.
TTruth SpaceValue(const TSpace& Space, const TAssignment& Assignment);

// Appends the letters of Space that Letters does not hold yet, in the order they first occur.
void CollectLetters(const TSpace& Space, std::string& Letters);

// A puzzle as a conjunction of its checked conditions, each read from its template.
struct TReferencePuzzle {
  std::vector<TSpace> Conditions;
  // Every letter the conditions mention, in the order of first occurrence.
  std::string Letters;
  // The letters bound in a condition that is nothing but one "exactly one of" block; every
  // solution fixes each of them.
  std::string BlockLetters;

  TTruth Value(const TAssignment& Assignment) const;
};

TReferencePuzzle ReadReferencePuzzle(const TPuzzle& Puzzle);

using TTruthFunction = std::function<TTruth(const TAssignment&)>;

// The sets of true letters of every complete assignment of Letters under which Function is true,
// each sorted, in ascending order.
std::vector<std::string> TrueLetterSets(const TTruthFunction& Function, const std::string& Letters);

// An assignment of Letters (written like "a=1 b=0") under which A and B differ, or nothing when
// they agree on all of them.
std::optional<std::string> FindDifference(const TTruthFunction& A, const TTruthFunction& B,
                                          const std::string& Letters);

// A solution cross read as the conjunction the solution table shows: the letters in its member
// crosses true, the letters standing directly in it false, every other letter free.
struct TSolutionCube {
  std::string TrueLetters;
  std::string FalseLetters;
};

// Reads a term of solution crosses ("" is none, "[]" one without any letter); nothing when the
// term is not of that form (a letter outside a cross, a member cross that is empty or holds more
// than one letter, or a cross nested in a member cross).
std::optional<std::vector<TSolutionCube>> ReadSolutionCubes(const std::string& Term);

// True when one of the cubes holds, false when all fail.
TTruth CubesValue(const std::vector<TSolutionCube>& Cubes, const TAssignment& Assignment);
