// Rule file bytes through LoadPatterns and one transformation.
//
// Input: the whole rule file. Loading it must leave the file byte for byte as it was, and a second
// load must read the same rule set. Then one term made of the rules' own patterns is transformed
// under small limits.
#include "fuzz/FuzzSupport.h"

#include "engine/U_Term.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

bool SameRules(const TPatterns& A, const TPatterns& B) {
  if (A.Crosses.Start != B.Crosses.Start || A.Crosses.End != B.Crosses.End ||
      A.Rules.size() != B.Rules.size())
    return false;
  for (std::size_t i = 0; i < A.Rules.size(); ++i) {
    if (A.Rules[i].Name != B.Rules[i].Name || A.Rules[i].Pattern != B.Rules[i].Pattern ||
        A.Rules[i].Replacement != B.Rules[i].Replacement)
      return false;
  }
  return true;
}

// The patterns of the first rules side by side, in the engine's cross characters: a term on which
// those rules have something to match.
std::string TermOfPatterns(const TPatterns& Patterns) {
  std::string term = "[[x]y][[y]x]";
  for (std::size_t i = 0; i < Patterns.Rules.size() && i < 4; ++i) {
    for (char c : Patterns.Rules[i].Pattern)
      term += c == Patterns.Crosses.Start ? '[' : c == Patterns.Crosses.End ? ']' : c;
  }
  return term;
}

// Loads the rule set; the file must be left as it was.
bool LoadChecked(const std::string& FileName, TPatterns& Patterns) {
  const std::string before = ReadBytes(FileName);
  try {
    LoadPatterns(Patterns, FileName);
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
    return false;
  }
  Require(ReadBytes(FileName) == before, "loading the rule file never writes it");
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string ruleFile = ScratchFile("kreuzform.ini");
  WriteBytes(ruleFile, InputText(Data, Size));
  TPatterns patterns;
  if (!LoadChecked(ruleFile, patterns))
    return 0;
  TPatterns again;
  Require(LoadChecked(ruleFile, again) && SameRules(patterns, again),
          "loading the rule file again reads the same rule set");
  try {
    TransformTerm(TermOfPatterns(patterns), TCrosses{}, nullptr, SmallLimits(ruleFile));
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
  }
  return 0;
}
