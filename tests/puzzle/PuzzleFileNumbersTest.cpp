// Numbers in a puzzle file too large for an integer are not taken for the default without a word:
// one warning counts them and names the first, a function row or member count out of range makes
// its condition unusable, and an attribute row out of range stays unbound.
#include "tests/puzzle/PuzzleTestData.h"
#include "tests/support/TempFiles.h"
#include "puzzle/U_PuzzleFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string Header = "[specifications]\n0=a;Rot;\n1=b;" + Gruen +
                           ";\n[functions]\n0=<1|{a}>;nur 1 aus {a};\n1=[x][y];;\n[conditions]\n";

struct TNumberCase {
  std::string Name;
  std::string Conditions;
  // The bindings of every loaded condition.
  std::vector<std::vector<TBinding>> Loaded;
  int Skipped;
  // Count, first number and its entry of the warning; no warning when Count is 0.
  int Count;
  std::string First;
  int Entry;
};

void PrintTo(const TNumberCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

std::string Warning(const TNumberCase& Case) {
  return "Rätseldatei: " + std::to_string(Case.Count) +
         " Zahl(en) außerhalb des gültigen Bereichs, zuerst \"" + Case.First + "\" im Eintrag " +
         std::to_string(Case.Entry) +
         " des Abschnitts \"conditions\". Eine solche Funktion oder Anzahl macht die Bedingung "
         "unbrauchbar, ein solches Merkmal bleibt ungebunden.";
}

class PuzzleFileNumbers : public testing::TestWithParam<TNumberCase> {};

TEST_P(PuzzleFileNumbers, OutOfRangeIsReported) {
  const TNumberCase& c = GetParam();
  TTempDir dir;
  WriteBytes(dir.File("p.ini"), Header + c.Conditions);
  const TPuzzleFileContent content = LoadPuzzleFile(dir.File("p.ini"), InitialPuzzle());
  std::vector<std::vector<TBinding>> loaded;
  for (const auto& condition : content.Puzzle.Conditions)
    loaded.push_back(Bindings(condition.Condition));
  EXPECT_EQ(loaded, c.Loaded);
  EXPECT_EQ(content.SkippedEntries, c.Skipped);
  const std::vector<std::string> expected =
      c.Count > 0 ? std::vector<std::string>{Warning(c)} : std::vector<std::string>{};
  EXPECT_EQ(content.Warnings, expected);
}

TBinding ListA(std::vector<int> Rows) {
  return {'a', true, std::move(Rows)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PuzzleFileNumbers,
    testing::Values(
        // Read as 0, the row would have named the first function.
        TNumberCase{
            "FunctionRow", "0=99999999999999999999; 0;\n", {}, 1, 1, "99999999999999999999", 0},
        // Read as 0, the count would have emptied the list.
        TNumberCase{"MemberCount", "0=0;4294967296: 0 1;\n", {}, 1, 1, "4294967296", 0},
        TNumberCase{"Member",
                    "0=0;2: 0 99999999999999999999;\n",
                    {{ListA({0, -1})}},
                    0,
                    1,
                    "99999999999999999999",
                    0},
        TNumberCase{"SingleBinding",
                    "0=1; -2147483649; 1;\n",
                    {{{'x', false, {-1}}, {'y', false, {1}}}},
                    0,
                    1,
                    "-2147483649",
                    0},
        TNumberCase{"CountedInOneWarning",
                    "0=0;1: 1;\n1=1; $100000000; 2147483648;\n",
                    {{ListA({1})}, {{'x', false, {-1}}, {'y', false, {-1}}}},
                    0,
                    2,
                    "$100000000",
                    1},
        // Text that is no number reads as the default, as it always did, and is no warning.
        TNumberCase{"NoNumbers",
                    "0=x;\n1=1; y; 1;\n",
                    {{ListA({})}, {{'x', false, {-1}}, {'y', false, {1}}}},
                    0,
                    0,
                    "",
                    0}),
    [](const testing::TestParamInfo<TNumberCase>& Info) { return Info.param.Name; });

} // namespace
