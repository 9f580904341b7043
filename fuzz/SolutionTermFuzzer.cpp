// ReduceSolutionTerm and ReadSolutionRows on arbitrary terms.
//
// Input: the term. The reduction only reorders the top-level crosses (with the text in front of
// each) and drops text after the last one, so it never lengthens a term or brings in a byte; a
// term that does not begin with exactly two opening crosses comes back unchanged. Reading the
// rows either gives at least one row, each cell an attribute's name, or stops with the German
// error about the character that does not fit.
#include "FuzzSupport.h"

#include "U_Solver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The attributes a to z and A to Z, each named after its letter.
TNamesByLetter LetterNames() {
  std::vector<TPuzzleAttribute> attributes;
  for (int row = 0; row < MaxAttributes; ++row) {
    const std::string letter(1, AttributeLetter(row));
    attributes.push_back({letter, "Merkmal " + letter});
  }
  return NamesByLetter(attributes);
}

std::array<std::size_t, 256> ByteCounts(const std::string& Text) {
  std::array<std::size_t, 256> counts{};
  for (char c : Text)
    ++counts[static_cast<unsigned char>(c)];
  return counts;
}

// Solution crosses and the letters in their member crosses, counted by depth alone.
struct TShape {
  std::size_t Crosses = 0;
  std::size_t Members = 0;
};

TShape ShapeOf(const std::string& Term) {
  TShape shape;
  int depth = 0;
  for (char c : Term) {
    if (c == '[')
      shape.Crosses += depth++ == 0 ? 1 : 0;
    else if (c == ']')
      --depth;
    else
      shape.Members += depth == 2 ? 1 : 0;
  }
  return shape;
}

void CheckRows(const std::string& Term, const TNamesByLetter& Names) {
  TSolutionRows rows;
  try {
    ReadSolutionRows(Term, Names, rows);
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
    Require(std::string(error.what()).starts_with("Ungültiges Zeichen \""),
            "a term that does not fit stops with the error about its character");
    return;
  }
  if (Term.empty() || Term == "[]") {
    Require(rows == TSolutionRows{{Term.empty() ? "Falsch" : "Wahr"}},
            "the trivial terms read as \"Falsch\" and \"Wahr\"");
    return;
  }
  const TShape shape = ShapeOf(Term);
  std::size_t cells = 0;
  for (const TSolutionRow& row : rows)
    cells += row.size();
  Require(rows.size() == shape.Crosses, "one row per solution cross");
  Require(cells == shape.Members, "one cell per letter in a member cross");
  SolutionCount(Term, rows.size(), MaxAttributes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const TNamesByLetter names = LetterNames();
  const std::string term = InputText(Data, Size);
  const std::string reduced = ReduceSolutionTerm(term);
  if (!term.starts_with("[[") || term.starts_with("[[[")) {
    Require(reduced == term, "a term not beginning with exactly two crosses stays as it is");
  } else {
    const auto before = ByteCounts(term);
    const auto after = ByteCounts(reduced);
    Require(std::equal(after.begin(), after.end(), before.begin(),
                       [](std::size_t A, std::size_t B) { return A <= B; }),
            "the reduction only reorders and drops text");
  }
  CheckRows(term, names);
  CheckRows(reduced, names);
  return 0;
}
