// The canonical ordering step alone, checked against itself.
//
// Input: two bytes, the opening and the closing cross character; the rest is the term, balanced
// or not. C5 is applied again and again. No pass makes the term longer; a pass that changes
// something either shortens the term or only reorders it, and then the next pass changes nothing;
// so a pass without change comes within a bounded number of passes, and its term stays as it is.
// For a balanced term the depth is that of its deepest nesting and the result is balanced again;
// every pass keeps to the bytes of the term it was given.
#include "fuzz/FuzzSupport.h"

#include "engine/U_Term.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct TNesting {
  bool Balanced = true;
  int Deepest = 0;
};

TNesting NestingOf(const std::string& Term, TCrosses Crosses) {
  TNesting nesting;
  if (Crosses.Start == Crosses.End)
    return nesting;
  long level = 0;
  for (char c : Term) {
    if (c == Crosses.Start)
      nesting.Deepest = std::max(nesting.Deepest, static_cast<int>(++level));
    else if (c == Crosses.End && --level < 0)
      nesting.Balanced = false;
  }
  nesting.Balanced = nesting.Balanced && level == 0;
  return nesting;
}

std::bitset<256> BytesOf(const std::string& Text) {
  std::bitset<256> bytes;
  for (char c : Text)
    bytes.set(static_cast<unsigned char>(c));
  return bytes;
}

struct TPass {
  int Changes = 0;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;
};

// One pass with the promises that hold for any single pass.
TPass CheckedPass(std::string& Term, TCrosses Crosses) {
  const std::string before = Term;
  TPass pass;
  pass.Changes = ApplyC5(Term, Crosses, pass.MaxDepth, pass.CountAtMaxDepth);
  Require(pass.Changes >= 0, "C5 counts no negative changes");
  Require(Term.size() <= before.size(), "C5 never makes a term longer");
  Require((BytesOf(Term) & ~BytesOf(before)).none(), "C5 brings in no byte of its own");
  Require((pass.CountAtMaxDepth == 0) == Term.empty(),
          "only an empty result has no sub-term at the greatest depth");
  const TNesting nesting = NestingOf(before, Crosses);
  // Unbalanced text that C5 drops is no change, but it only ever goes at the end.
  Require(pass.Changes > 0 || before.starts_with(Term),
          "a pass without change keeps the term, or a prefix of an unbalanced one");
  Require(pass.Changes > 0 || !nesting.Balanced || Term == before,
          "a pass without change leaves a balanced term as it was");
  if (nesting.Balanced) {
    Require(pass.MaxDepth == nesting.Deepest, "the depth is that of the deepest nesting");
    Require(NestingOf(Term, Crosses).Balanced, "a balanced term stays balanced");
  }
  return pass;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 2)
    return 0;
  const std::string input = InputText(Data, Size);
  const TCrosses crosses{input[0], input[1]};
  std::string term = input.substr(2);
  // Every pass but the last either shortens the term or is followed by the last one.
  const std::size_t maxPasses = term.size() + 2;
  for (std::size_t passes = 1;; ++passes) {
    Require(passes <= maxPasses, "repeated passes come to a pass without change");
    const std::size_t length = term.size();
    const TPass pass = CheckedPass(term, crosses);
    if (pass.Changes == 0)
      break;
    if (term.size() == length) {
      Require(CheckedPass(term, crosses).Changes == 0,
              "a pass that only reorders is followed by one without change");
      break;
    }
  }
  const std::string canonical = term;
  Require(CheckedPass(term, crosses).Changes == 0 && term == canonical,
          "a canonical term stays as it is");
  return 0;
}
