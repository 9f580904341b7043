/*
 * Resolves the name first, so a missing file throws before LoadPuzzleFile runs; skipped entries
 * only cause a message, not a failure.
 */
#include "cli/PuzzleArgument.h"

#include "cli/CliSupport.h"
#include "puzzle/U_PuzzleFile.h"

#include <iostream>

TPuzzle LoadPuzzleArgument(const std::string& FileArgument) {
  const TPuzzleFileContent content =
      LoadPuzzleFile(ExistingFileArgument(FileArgument), InitialPuzzle());
  if (content.SkippedEntries > 0) {
    std::cerr << "kreuzform-cli: " << SkippedEntriesMessage(content.SkippedEntries) << '\n';
  }
  return content.Puzzle;
}
