#include "cli/PuzzleArgument.h"

#include "cli/CliSupport.h"
#include "config/U_Text.h"
#include "puzzle/U_PuzzleFile.h"

#include <iostream>

namespace {

// What the window's status line counts after a load, named here: the run answers for the puzzle
// without these places, which the user may have meant to be part of it. A long list is cut, as
// the window's question before a save cuts it.
void ReportNotRead(const std::string& FileName, const std::vector<std::string>& NotRead) {
  constexpr std::size_t NamedPlaces = 8;
  const std::string file = FileNameText(FileName);
  for (std::size_t i = 0; i < NotRead.size() && i < NamedPlaces; ++i) {
    ReportWarning(file + " nicht gelesen: " + NotRead[i]);
  }
  if (NotRead.size() > NamedPlaces) {
    ReportWarning(file + ": " + std::to_string(NotRead.size() - NamedPlaces) +
                  " weitere Stelle(n) nicht gelesen");
  }
}

} // namespace

TPuzzle LoadPuzzleArgument(const std::string& FileArgument) {
  const std::string fileName = ExistingFileArgument(FileArgument);
  const TPuzzleFileContent content = LoadPuzzleFile(fileName, InitialPuzzle());
  ReportNotRead(fileName, content.NotRead);
  if (content.SkippedEntries > 0) {
    std::cerr << "kreuzform-cli: " << SkippedEntriesMessage(content.SkippedEntries) << '\n';
  }
  for (const std::string& warning : content.Warnings) {
    ReportWarning(warning);
  }
  return content.Puzzle;
}
