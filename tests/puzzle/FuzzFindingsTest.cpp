// Inputs that fuzzing found to break a promise of the puzzle files, kept as regression tests.
#include "tests/puzzle/PuzzleTestData.h"
#include "tests/support/TempFiles.h"
#include "puzzle/U_PuzzleFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A list of 999 members, all unbound, used to be written back as " -1" 999 times: longer than
// one value can be, so the reader cut the second list off the saved file. The unbound tail of a
// list is now left out, since missing members read back unbound anyway.
TEST(PuzzleFileFuzzFindings, UnboundTailOfAListIsNotWritten) {
  TTempDir dir;
  const std::string fileName = dir.File("lang.ini");
  WriteBytes(fileName, "[functions]\n0={a}{b};;\n[conditions]\n0=0;999:;2: 1 2;\n"
                       "1=0;4: 3 -1 0;0:;\n");
  const TPuzzleFileContent loaded = LoadPuzzleFile(fileName, InitialPuzzle());
  EXPECT_EQ(loaded.SkippedEntries, 0);
  ASSERT_EQ(loaded.Puzzle.Conditions.size(), 2u);
  EXPECT_EQ(Bindings(loaded.Puzzle.Conditions[0].Condition),
            (std::vector<TBinding>{{'a', true, std::vector<int>(999, -1)}, {'b', true, {1, 2}}}));

  SavePuzzleFile(fileName, loaded.Puzzle);
  const std::string saved = ReadBytes(fileName);
  EXPECT_NE(saved.find("\n0=0;999:;2: 1 2;\n1=0;4: 3 -1 0;0:;\n"), std::string::npos) << saved;
  const TPuzzleFileContent reloaded = LoadPuzzleFile(fileName, InitialPuzzle());
  ASSERT_EQ(reloaded.Puzzle.Conditions.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Bindings(reloaded.Puzzle.Conditions[i].Condition),
              Bindings(loaded.Puzzle.Conditions[i].Condition));
  }
}

// A value near the length limit whose single placeholders have no field: written back, each of
// them takes " -1;", and the whole would no longer fit. Such an entry is skipped when loaded, so
// that every loaded puzzle saves as it loaded.
TEST(PuzzleFileFuzzFindings, BindingsTooLongToWriteBackAreSkipped) {
  std::string functionTemplate = "{a}";
  for (char letter = 'b'; letter <= 'z'; ++letter)
    functionTemplate += letter;
  std::string members;
  while (members.size() < 2030)
    members += " 1";
  const std::string value = "0;" + std::to_string(members.size() / 2) + ":" + members + ";";
  ASSERT_LE(value.size(), 2047u);

  TTempDir dir;
  const std::string fileName = dir.File("voll.ini");
  WriteBytes(fileName, "[functions]\n0=" + functionTemplate + ";;\n[conditions]\n0=" + value +
                           "\n1=0;1: 1;\n");
  const TPuzzleFileContent loaded = LoadPuzzleFile(fileName, InitialPuzzle());
  EXPECT_EQ(loaded.SkippedEntries, 1);
  ASSERT_EQ(loaded.Puzzle.Conditions.size(), 1u);
  EXPECT_EQ(Bindings(loaded.Puzzle.Conditions[0].Condition).front().Values, (std::vector<int>{1}));
}

// The window can bind that much too: a template with many lists, each holding many attributes.
// Saving refuses it with a message instead of writing a file that loads differently.
TEST(PuzzleFileFuzzFindings, SavingBindingsTooLongForOneValueFails) {
  std::vector<int> rows;
  for (int row = 10; row < 60; ++row)
    rows.push_back(row);
  std::vector<std::pair<char, std::vector<int>>> bindings;
  std::string functionTemplate;
  for (char letter = 'a'; letter <= 'p'; ++letter) {
    functionTemplate += std::string("{") + letter + "}";
    bindings.push_back({letter, rows});
  }
  const TPuzzle puzzle = ColourPuzzle({{functionTemplate, "", bindings}});

  TTempDir dir;
  const std::string fileName = dir.File("alt.ini");
  const std::string old = "[specifications]\n0=a;Rot;\n";
  WriteBytes(fileName, old);
  try {
    SavePuzzleFile(fileName, puzzle);
    FAIL() << "the save did not fail";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Bedingung 1 hat zu viele Bindungen für die "
                                         "Rätseldatei (mehr als 2047 Zeichen).");
  }
  EXPECT_EQ(ReadBytes(fileName), old);
  EXPECT_EQ(dir.EntryNames(), "alt.ini ");
}

} // namespace
