#pragma once
// One table of the ways other editors write a text file - line endings, byte order marks,
// encodings, bytes of zero - and of file names in UTF-8 and Latin-1, shared by the tests that read
// puzzle files and rule files through the core and through the command-line program.
#include <string>
#include <vector>

struct TFileVariant {
  std::string Name;
  // The file's name, without folder; the bytes of a name in UTF-8 or Latin-1 included.
  std::string FileName;
  // The file's content made from the original's Latin-1 text with LF line ends.
  std::string (*Bytes)(const std::string& Original);
  // Empty when the file reads as its original; else a part of the German refusal.
  std::string Refusal;
  // The file's name as a message shows it (UTF-8).
  std::string ShownName;
};

const std::vector<TFileVariant>& FileVariants();

// The originals the variants are made from. A puzzle as this program writes it, in Latin-1:
// "Grün" with one byte for the umlaut, and a second condition that only a reading of every line
// sees (its answer: Grün, Blau).
extern const std::string OriginalPuzzle;
// A rule file with comments between its rules: read as one line with the rule before, they would
// become part of its replacement.
extern const std::string OriginalRules;

// Test names from the table's Name column.
std::string FileVariantName(const TFileVariant& Variant);
