// Reading puzzle files and rule files: the largest puzzle a file can bring (52 attributes, 1000
// conditions) and a rule file of 2000 rules, each with LF, CR LF and CR alone as line ends and in
// UTF-8 with a byte order mark, so that reading every line ending and encoding shows what it
// costs.
#include "tests/support/TempFiles.h"
#include "puzzle/U_PuzzleFile.h"
#include "engine/U_Term.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LargePuzzle() {
  std::string text = "[specifications]\n";
  for (int row = 0; row < 52; ++row)
    text += std::to_string(row) + "=" + static_cast<char>(row < 26 ? 'a' + row : 'A' + row - 26) +
            ";Merkmal \xFC" + std::to_string(row) + ";\n";
  text += "\n[functions]\n0=<1|{a}>;nur 1 aus {a};\n1=[x][y];;\n\n[conditions]\n";
  for (int row = 0; row < 1000; ++row)
    text += std::to_string(row) + (row % 2 == 0 ? "=0;3: 0 1 2;\n" : "=1; 0; 1;\n");
  return text;
}

std::string LargeRuleFile() {
  std::string text = "; Regeln\n[Zeichen]\nStartCross=[\nEndCross=]\n\n[Regeln]\n";
  for (int rule = 0; rule < 2000; ++rule)
    text += "; Regel " + std::to_string(rule) + "\nR" + std::to_string(rule) + "=[[a" +
            std::to_string(rule % 10) + "]]=a\n";
  return text;
}

enum TStyle { Lf, CrLf, Cr, Utf8WithMark };

std::string Styled(const std::string& Text, int Style) {
  std::string bytes = Style == Utf8WithMark ? "\xEF\xBB\xBF" : "";
  for (const char c : Text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\n' && Style == CrLf)
      bytes += "\r\n";
    else if (c == '\n' && Style == Cr)
      bytes += '\r';
    else if (code >= 0x80 && Style == Utf8WithMark)
      bytes += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    else
      bytes += c;
  }
  return bytes;
}

void BM_LoadLargePuzzleFile(benchmark::State& State) {
  TTempDir dir;
  WriteBytes(dir.File("p.ini"), Styled(LargePuzzle(), static_cast<int>(State.range(0))));
  for (auto _ : State) {
    const TPuzzleFileContent content = LoadPuzzleFile(dir.File("p.ini"), InitialPuzzle());
    benchmark::DoNotOptimize(content.Puzzle.Conditions.size());
  }
}
BENCHMARK(BM_LoadLargePuzzleFile)->DenseRange(Lf, Utf8WithMark)->Unit(benchmark::kMillisecond);

void BM_LoadLargeRuleFile(benchmark::State& State) {
  TTempDir dir;
  WriteBytes(dir.File("r.ini"), Styled(LargeRuleFile(), static_cast<int>(State.range(0))));
  for (auto _ : State) {
    TPatterns patterns;
    LoadPatterns(patterns, dir.File("r.ini"));
    benchmark::DoNotOptimize(patterns.Rules.size());
  }
}
BENCHMARK(BM_LoadLargeRuleFile)->DenseRange(Lf, Utf8WithMark)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
