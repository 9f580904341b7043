#pragma once
// The puzzle file named on the command line, as the commands that work on puzzles load it.
#include "puzzle/U_Puzzle.h"

#include <string>

// Loads the existing puzzle file FileArgument (relative to the working directory). Entries the
// reader had to skip are reported on stderr, as the window reports them in a message box, and
// the run goes on with the rest.
TPuzzle LoadPuzzleArgument(const std::string& FileArgument);
