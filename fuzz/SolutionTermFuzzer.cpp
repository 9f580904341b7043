// CompleteSolutions on arbitrary terms, over the attributes a to z and A to Z.
//
// Input: the term. Either it is refused with a German error (an unbalanced term, a diagram beyond
// its node limit), or the listed solutions are as many as the count allows up to the cap, each a
// strictly ascending list of rows, each one under which the term is marked, and they come in the
// promised order, true before false row by row, so none is listed twice.
#include "fuzz/FuzzSupport.h"

#include "engine/TermValue.h"
#include "puzzle/U_SolutionSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t RowCap = 64;
// A small diagram keeps every run short; real puzzles need a few hundred nodes.
constexpr std::size_t FuzzMaxNodes = 1u << 16;

const std::vector<TPuzzleAttribute>& LetterAttributes() {
  static const std::vector<TPuzzleAttribute> attributes = [] {
    std::vector<TPuzzleAttribute> rows;
    for (int row = 0; row < MaxAttributes; ++row) {
      const std::string letter(1, AttributeLetter(row));
      rows.push_back({letter, "Merkmal " + letter});
    }
    return rows;
  }();
  return attributes;
}

// The row's values, true first: comparing two of them as vectors puts the listed order first.
std::vector<bool> FalseFlags(const std::vector<int>& TrueRows) {
  std::vector<bool> flags(static_cast<std::size_t>(MaxAttributes), true);
  for (int row : TrueRows) {
    flags[static_cast<std::size_t>(row)] = false;
  }
  return flags;
}

bool Marks(const std::string& Term, const std::vector<int>& TrueRows) {
  TTermAssignment assignment;
  for (int row : TrueRows) {
    assignment.push_back({AttributeLetter(row), true});
  }
  std::sort(
      assignment.begin(), assignment.end(), [](const TVariableValue& A, const TVariableValue& B) {
        return static_cast<unsigned char>(A.Variable) < static_cast<unsigned char>(B.Variable);
      });
  return EvaluateTerm(Term, TCrosses{}, assignment);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string term = InputText(Data, Size);
  TSolutionSet solutions;
  try {
    solutions = CompleteSolutions(term, LetterAttributes(), RowCap, {}, FuzzMaxNodes);
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
    return 0;
  }
  Require(solutions.Rows.size() == std::min<std::uint64_t>(solutions.Count, RowCap),
          "as many rows as the count allows up to the cap");
  for (std::size_t i = 0; i < solutions.Rows.size(); ++i) {
    const std::vector<int>& row = solutions.Rows[i];
    Require(std::adjacent_find(row.begin(), row.end(), std::greater_equal<>()) == row.end(),
            "the true rows of a solution ascend");
    Require(Marks(term, row), "every listed solution marks the term");
    Require(i == 0 || FalseFlags(solutions.Rows[i - 1]) < FalseFlags(row),
            "solutions come true before false, row by row, each once");
  }
  return 0;
}
