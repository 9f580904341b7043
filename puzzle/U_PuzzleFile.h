#pragma once
// Puzzle files: INI files with the sections "specifications" (letter;name;), "functions"
// (template;description;) and "conditions" (function row; then one binding per placeholder: " 3"
// or " -1" for a single placeholder, "3: 0 1 2" or "0:" for a list), keys 0, 1, ... in order.
#include "puzzle/U_Puzzle.h"

#include <string>
#include <vector>

// More members than a list placeholder can have in any file this program writes: a value holds
// at most 2047 characters and every member takes at least two of them (a blank and a digit).
constexpr int MaxListMembers = 1023;

struct TPuzzleFileContent {
  TPuzzle Puzzle;
  // Condition entries that could not be used: beyond the 1000th condition, a function row that is
  // negative or beyond the loaded functions, a negative member count or one above MaxListMembers,
  // or bindings too many to be written back into one value.
  int SkippedEntries = 0;
  // What the reading found odd but could go on with, in German (UTF-8): numbers too large to be
  // read, which count as no number at all.
  std::vector<std::string> Warnings;
  // What the file holds that this load did not take, one German (UTF-8) item each: lines of the
  // puzzle sections that were not read, keys that name no row, values that were cut. A save over
  // the file writes these sections anew and would lose them.
  std::vector<std::string> NotRead;
};

// What a save over the file that gave Content would lose, in German, naming it: the lines not
// read, the condition entries skipped and the numbers that could not be read. Empty when the
// save would write back everything the file held.
std::string LossOnSaveText(const TPuzzleFileContent& Content);

// Reads the puzzle file FileName as the window shows it afterwards. A section without entries
// keeps the first row of Current (the window's rows) with its name or description emptied, so a
// missing file loads as one such attribute, one such function and no conditions. Every condition
// is made afresh from its function row and comes back checked; the file is not changed.
TPuzzleFileContent LoadPuzzleFile(const std::string& FileName, const TPuzzle& Current);

// Writes Puzzle into FileName in one atomic replacement: the three puzzle sections are replaced,
// other sections of an existing file stay. A condition's bindings are written in the order in
// which its template's letters first appear, the order in which the reader assigns them. Throws
// a German error when the file cannot be written or a condition's bindings do not fit into one
// value (2047 characters); the old file then stays as it was.
void SavePuzzleFile(const std::string& FileName, const TPuzzle& Puzzle);

// The message the window shows after a load that skipped Count > 0 condition entries.
std::string SkippedEntriesMessage(int Count);
