// Nothing is lost when a write fails. Saving a puzzle replaces its file in one piece; with any step
// of that replacement failing, the old file stays byte for byte, no temporary file is left beside
// it, and the German error names the file. A solve only reads the rule file.
#include "tests/puzzle/PuzzleTestData.h"
#include "tests/support/TempFiles.h"
#include "config/U_FileSystem.h"
#include "puzzle/U_PuzzleFile.h"
#include "puzzle/U_Solver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class TFailingStep { CreateTemp, CreateTempHalfway, WriteDiskFull, Rename };

void PrintTo(TFailingStep Step, std::ostream* Out) {
  switch (Step) {
  case TFailingStep::CreateTemp:
    *Out << "CreateTemp";
    break;
  case TFailingStep::CreateTempHalfway:
    *Out << "CreateTempHalfway";
    break;
  case TFailingStep::WriteDiskFull:
    *Out << "WriteDiskFull";
    break;
  case TFailingStep::Rename:
    *Out << "Rename";
    break;
  }
}

// The disk, except for one failing step of the atomic replacement.
class TFailingFileSystem : public TFileSystem {
public:
  explicit TFailingFileSystem(TFailingStep Step) : FStep(Step) {}

  bool CreateTempFile(const std::string& Target, std::string& TempName) override {
    if (FStep == TFailingStep::CreateTemp)
      return false;
    const bool created = TFileSystem::CreateTempFile(Target, TempName);
    // Created, but then its permission bits could not be set: the file exists and must go.
    return created && FStep != TFailingStep::CreateTempHalfway;
  }
  // As on a full disk: the first half of the bytes gets written, then the write fails.
  bool WriteAll(const std::string& FileName, const std::string& Bytes) override {
    if (FStep != TFailingStep::WriteDiskFull)
      return TFileSystem::WriteAll(FileName, Bytes);
    TFileSystem::WriteAll(FileName, Bytes.substr(0, Bytes.size() / 2));
    return false;
  }
  bool Rename(const std::string& From, const std::string& To) override {
    return FStep != TFailingStep::Rename && TFileSystem::Rename(From, To);
  }

private:
  TFailingStep FStep;
};

std::string WriteError(const std::string& FileName) {
  return "nach " + FileName + " kann nicht geschrieben werden";
}

class FailedWriteTest : public testing::TestWithParam<TFailingStep> {
protected:
  // Runs Action with the failing file system and expects the write error for FileName.
  template <class TAction> void ExpectWriteError(const std::string& FileName, TAction Action) {
    TFailingFileSystem failing(GetParam());
    TFileSystemOverride useFailing(failing);
    try {
      Action();
      FAIL() << "the write did not fail";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), WriteError(FileName));
    }
  }

  TTempDir FDir;
};

// A puzzle file as a user keeps it: the program's sections with CR LF line breaks and a section
// of the user's own.
const std::string OldPuzzleFile = "; Farben\r\n[specifications]\r\n0=a;Rot;\r\n1=b;Blau;\r\n"
                                  "[functions]\r\n0=<1|{a}>;nur 1 aus {a};\r\n[conditions]\r\n"
                                  "0=0;2: 0 1;\r\n[notizen]\r\nstand=alt\r\n";

TEST_P(FailedWriteTest, SavingAPuzzleKeepsTheOldFile) {
  const std::string fileName = FDir.File("raetsel.ini");
  WriteBytes(fileName, OldPuzzleFile);
  ExpectWriteError(fileName, [&] { SavePuzzleFile(fileName, ExamplePuzzle()); });
  EXPECT_EQ(ReadBytes(fileName), OldPuzzleFile);
  EXPECT_EQ(FDir.EntryNames(), "raetsel.ini ");

  const TPuzzle old = LoadPuzzleFile(fileName, InitialPuzzle()).Puzzle;
  ASSERT_EQ(old.Attributes.size(), 2u);
  EXPECT_EQ(old.Attributes[1].Name, "Blau");
  ASSERT_EQ(old.Conditions.size(), 1u);
  EXPECT_EQ(old.Conditions[0].Condition.Variables.at(0).Values, (std::vector<int>{0, 1}));
}

TEST_P(FailedWriteTest, SavingANewPuzzleLeavesNoFile) {
  const std::string fileName = FDir.File("neu.ini");
  ExpectWriteError(fileName, [&] { SavePuzzleFile(fileName, ExamplePuzzle()); });
  EXPECT_EQ(FDir.EntryNames(), "");
}

// The rule file lacks its cross characters: the solve takes the defaults and only reads the file,
// so a disk that fails every write changes nothing for it.
TEST_P(FailedWriteTest, SolvingOnlyReadsTheRuleFile) {
  const TPuzzle puzzle = ColourPuzzle({{"<1|{a}>", "nur 1 aus {a}", {{'a', {0, 1, 2}}}}});
  const std::string ruleFile = FDir.File("kreuzform.ini");
  const std::string rules = "; meine Regeln\n[Regeln]\nC1=[[a]]=a\nC3=[]a=[]\n";
  WriteBytes(ruleFile, rules);
  TTransformOptions options;
  options.RuleFileName = ruleFile;
  int steps = 0;
  TSolveEvents events;
  events.OnStep = [&steps](const TStepReport&) { ++steps; };

  TFailingFileSystem failing(GetParam());
  TFileSystemOverride useFailing(failing);
  SolvePuzzle(puzzle, events, options);
  EXPECT_GT(steps, 0);
  EXPECT_EQ(ReadBytes(ruleFile), rules);
  EXPECT_EQ(FDir.EntryNames(), "kreuzform.ini ");
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWriteTest,
                         testing::Values(TFailingStep::CreateTemp, TFailingStep::CreateTempHalfway,
                                         TFailingStep::WriteDiskFull, TFailingStep::Rename),
                         [](const testing::TestParamInfo<TFailingStep>& Info) {
                           std::ostringstream name;
                           PrintTo(Info.param, &name);
                           return name.str();
                         });

} // namespace
