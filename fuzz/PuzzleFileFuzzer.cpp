// Puzzle file bytes through loading, the puzzle term, a small solve, saving and loading again.
//
// Input: the whole puzzle file. Loading never changes the file. Saving the loaded puzzle into the
// same file replaces the three puzzle sections, keeps every other section as it was, and loads
// back as the same puzzle: names and templates as the loader gave them, every condition with its
// function, display text and bindings. A save may only be refused for a cell holding a line break
// (the loader keeps a carriage return inside a line), and then the file stays as it was.
#include "fuzz/FuzzSupport.h"

#include "config/U_ConfigFile.h"
#include "config/U_IniText.h"
#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_PuzzleTerm.h"
#include "puzzle/U_Solver.h"
#include "config/U_Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Longer puzzle terms are only built, not solved, so that every run stays short.
constexpr std::size_t MaxSolvedTermLength = 2000;

bool SameOccurrences(const TConditionVariable& A, const TConditionVariable& B) {
  return std::equal(A.Occurrences.begin(), A.Occurrences.end(), B.Occurrences.begin(),
                    B.Occurrences.end(),
                    [](const TVariableOccurrence& X, const TVariableOccurrence& Y) {
                      return X.Position == Y.Position && X.Left == Y.Left && X.Right == Y.Right;
                    });
}

bool SameCondition(const TPuzzleCondition& A, const TPuzzleCondition& B) {
  const TCondition& a = A.Condition;
  const TCondition& b = B.Condition;
  return A.Checked == B.Checked && a.FunctionRow == b.FunctionRow && a.Text == b.Text &&
         std::equal(a.Variables.begin(), a.Variables.end(), b.Variables.begin(), b.Variables.end(),
                    [](const TConditionVariable& X, const TConditionVariable& Y) {
                      return X.Letter == Y.Letter && X.IsList == Y.IsList && X.Values == Y.Values &&
                             SameOccurrences(X, Y);
                    });
}

bool SamePuzzle(const TPuzzle& A, const TPuzzle& B) {
  return std::equal(A.Attributes.begin(), A.Attributes.end(), B.Attributes.begin(),
                    B.Attributes.end(),
                    [](const TPuzzleAttribute& X, const TPuzzleAttribute& Y) {
                      return X.Letter == Y.Letter && X.Name == Y.Name;
                    }) &&
         std::equal(A.Functions.begin(), A.Functions.end(), B.Functions.begin(), B.Functions.end(),
                    [](const TPuzzleFunction& X, const TPuzzleFunction& Y) {
                      return X.Template == Y.Template && X.Description == Y.Description;
                    }) &&
         std::equal(A.Conditions.begin(), A.Conditions.end(), B.Conditions.begin(),
                    B.Conditions.end(), SameCondition);
}

bool HasLineBreak(const std::string& Text) {
  return Text.find_first_of("\r\n") != std::string::npos;
}

bool HoldsLineBreak(const TPuzzle& Puzzle) {
  return std::any_of(Puzzle.Attributes.begin(), Puzzle.Attributes.end(),
                     [](const TPuzzleAttribute& A) {
                       return HasLineBreak(A.Letter) || HasLineBreak(A.Name);
                     }) ||
         std::any_of(Puzzle.Functions.begin(), Puzzle.Functions.end(),
                     [](const TPuzzleFunction& F) {
                       return HasLineBreak(F.Template) || HasLineBreak(F.Description);
                     });
}

bool IsPuzzleSection(const std::string& Section) {
  const std::string name = FoldLatin1(TrimBlanks(Section));
  return name == "specifications" || name == "functions" || name == "conditions";
}

// Every entry of the sections of FileName that are not the puzzle's, as "section", "key", "value"
// in a row, as the program reads them (a byte order mark skipped, UTF-8 read as such).
std::vector<std::string> OtherEntries(const std::string& FileName) {
  TConfigFile file(FileName);
  const TIniText& text = file.Text();
  std::vector<std::string> entries;
  for (const std::string& section : text.SectionNames()) {
    if (IsPuzzleSection(section))
      continue;
    for (const std::string& key : text.KeyNames(section)) {
      entries.insert(entries.end(), {section, key, text.Value(section, key).value_or("")});
    }
  }
  return entries;
}

// A copy of the shipped rule file, made once: reading it may write its default keys.
const std::string& RuleFile() {
  static const std::string fileName = [] {
    const std::string copy = ScratchFile("kreuzform.ini");
    WriteBytes(copy, ReadBytes(KF_SHIPPED_RULE_FILE));
    return copy;
  }();
  return fileName;
}

void Solve(const TPuzzle& Puzzle) {
  try {
    if (BuildPuzzleTerm(Puzzle).size() > MaxSolvedTermLength)
      return;
    const TSolveResult result = SolvePuzzle(Puzzle, {}, SmallLimits(RuleFile()));
    Require(!SolutionTable(result, Puzzle.Attributes).empty(),
            "every solve gives at least one row");
    Require(result.Rows.size() ==
                (result.Kind == TSolutionKind::Some
                     ? std::min<std::uint64_t>(result.Count, DefaultSolutionRowCap)
                     : 0),
            "every solution is listed up to the cap");
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string input = InputText(Data, Size);
  const std::string fileName = ScratchFile("puzzle.ini");
  WriteBytes(fileName, input);
  TPuzzleFileContent loaded;
  try {
    loaded = LoadPuzzleFile(fileName, InitialPuzzle());
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
    return 0;
  }
  Require(ReadBytes(fileName) == input, "loading leaves the puzzle file as it was");
  Solve(loaded.Puzzle);

  const std::vector<std::string> otherEntries = OtherEntries(fileName);
  try {
    SavePuzzleFile(fileName, loaded.Puzzle);
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
    Require(HoldsLineBreak(loaded.Puzzle), "a loaded puzzle can be saved");
    Require(ReadBytes(fileName) == input, "a refused save leaves the file as it was");
    return 0;
  }
  Require(OtherEntries(fileName) == otherEntries,
          "saving keeps the other sections of the file");
  const TPuzzleFileContent reloaded = LoadPuzzleFile(fileName, InitialPuzzle());
  Require(reloaded.SkippedEntries == 0, "a saved puzzle loads without skipped entries");
  Require(SamePuzzle(loaded.Puzzle, reloaded.Puzzle), "a saved puzzle loads as the same puzzle");
  return 0;
}
