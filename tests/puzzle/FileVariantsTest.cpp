// A puzzle file and a rule file as other editors write them - every line ending, a byte order
// mark, UTF-8, UTF-16, bytes of zero, names in UTF-8 and Latin-1 - read through the core: each
// reads as its original with LF line ends or is refused with a message naming the file, and the
// puzzle solves to the original's answer.
#include "tests/support/FileVariants.h"
#include "tests/support/TempFiles.h"
#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_Solver.h"
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

std::string Described(const TPuzzle& Puzzle) {
  std::ostringstream text;
  for (const TPuzzleAttribute& attribute : Puzzle.Attributes)
    text << attribute.Letter << '=' << attribute.Name << '\n';
  for (const TPuzzleFunction& function : Puzzle.Functions)
    text << function.Template << '|' << function.Description << '\n';
  for (const TPuzzleCondition& condition : Puzzle.Conditions) {
    text << condition.Condition.FunctionRow;
    for (const TConditionVariable& variable : condition.Condition.Variables) {
      text << ' ' << variable.Letter << ':';
      for (const int row : variable.Values)
        text << row << ',';
    }
    text << '\n';
  }
  return text.str();
}

std::string Described(const TPatterns& Patterns) {
  std::ostringstream text;
  text << Patterns.Crosses.Start << Patterns.Crosses.End << '\n';
  for (const TPattern& rule : Patterns.Rules)
    text << rule.Name << '|' << rule.Pattern << '|' << rule.Replacement << '\n';
  for (const std::string& warning : Patterns.Warnings)
    text << "Warnung: " << warning << '\n';
  return text.str();
}

std::string Answer(const TPuzzle& Puzzle) {
  const TSolveResult result = SolvePuzzle(Puzzle, {}, {});
  std::ostringstream text;
  text << static_cast<int>(result.Kind) << ' ' << result.Count << ':';
  for (const std::vector<int>& row : result.Rows) {
    for (const int attribute : row)
      text << ' ' << attribute;
    text << ';';
  }
  return text.str();
}

class FileVariantRead : public testing::TestWithParam<TFileVariant> {
protected:
  std::string Written(const std::string& Original) const {
    const std::string fileName = FDir.File(GetParam().FileName);
    WriteBytes(fileName, GetParam().Bytes(Original));
    return fileName;
  }

  // Runs Read and expects the refusal of the table, naming the file as a person reads it.
  template <class TRead> void ExpectRefused(const TRead& Read) const {
    try {
      Read();
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(GetParam().Refusal), std::string::npos) << message;
      EXPECT_NE(message.find(FDir.Path() + GetParam().ShownName), std::string::npos) << message;
    }
  }

  TTempDir FDir;
};

TEST_P(FileVariantRead, AsAPuzzle) {
  TTempDir originalDir;
  WriteBytes(originalDir.File("original.ini"), OriginalPuzzle);
  const TPuzzleFileContent original = LoadPuzzleFile(originalDir.File("original.ini"), {});
  const std::string fileName = Written(OriginalPuzzle);
  if (!GetParam().Refusal.empty()) {
    ExpectRefused([&] { LoadPuzzleFile(fileName, {}); });
    return;
  }
  const TPuzzleFileContent read = LoadPuzzleFile(fileName, {});
  EXPECT_EQ(Described(read.Puzzle), Described(original.Puzzle));
  EXPECT_TRUE(read.NotRead.empty()) << read.NotRead.front();
  EXPECT_EQ(Answer(read.Puzzle), Answer(original.Puzzle));
}

// A save over the file keeps its encoding, its byte order mark and its line ends, so the puzzle
// saved unchanged gives the same bytes; only a mix of line ends becomes the file's first kind.
// A file that cannot be read is not saved over either: its content is not known.
TEST_P(FileVariantRead, AsAPuzzleSavedBack) {
  const std::string fileName = Written(OriginalPuzzle);
  const std::string before = ReadBytes(fileName);
  if (!GetParam().Refusal.empty()) {
    ExpectRefused([&] { SavePuzzleFile(fileName, InitialPuzzle()); });
    EXPECT_EQ(ReadBytes(fileName), before);
    return;
  }
  const TPuzzleFileContent read = LoadPuzzleFile(fileName, {});
  SavePuzzleFile(fileName, read.Puzzle);
  EXPECT_EQ(Described(LoadPuzzleFile(fileName, {}).Puzzle), Described(read.Puzzle));
  if (GetParam().Name != "Mixed") {
    EXPECT_EQ(ReadBytes(fileName), before);
  }
}

TEST_P(FileVariantRead, AsARuleFile) {
  TTempDir originalDir;
  WriteBytes(originalDir.File("original.ini"), OriginalRules);
  TPatterns original;
  LoadPatterns(original, originalDir.File("original.ini"));
  ASSERT_EQ(original.Rules.size(), 3u);
  const std::string fileName = Written(OriginalRules);
  TPatterns read;
  if (!GetParam().Refusal.empty()) {
    ExpectRefused([&] { LoadPatterns(read, fileName); });
    return;
  }
  LoadPatterns(read, fileName);
  EXPECT_EQ(Described(read), Described(original));
}

INSTANTIATE_TEST_SUITE_P(Files, FileVariantRead, testing::ValuesIn(FileVariants()),
                         [](const testing::TestParamInfo<TFileVariant>& Info) {
                           return FileVariantName(Info.param);
                         });

} // namespace
