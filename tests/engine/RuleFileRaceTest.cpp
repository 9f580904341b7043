// Transformations read the rule file while an editor saves it, both atomically (a new file renamed
// over the old one) and in place (the old file cut and written anew). Reading must never write:
// after the editor's last save the file on disk is that save, byte for byte.
#include "tests/support/TempFiles.h"
#include "config/U_FileUtils.h"
#include "engine/U_Term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Saves = 300;
constexpr int Readers = 2;
// Reads that must end after each save before the next one: every save meets readers.
constexpr long ReadsPerSave = 2;

// The editor's content of save Number: rules only, no section "Zeichen" - the case in which reading
// used to write the missing keys back - and of changing length, up to about 25 000 bytes.
std::string SavedText(int Number) {
  std::string text = "; Fassung " + std::to_string(Number) + "\n[Regeln]\nC1=[[a]]=a\n";
  for (int rule = 0; rule < 100 + (Number * 37) % 500; ++rule)
    text += "R" + std::to_string(rule) + "=[[[a]]" + std::string(1 + rule % 9, 'b') + "]=a\n";
  return text;
}

void SaveAtomically(const std::string& FileName, const std::string& Text) {
  const std::string temp = FileName + ".editor";
  WriteBytes(temp, Text);
  if (std::rename(temp.c_str(), FileName.c_str()) != 0)
    throw std::runtime_error("rename failed");
}

void SaveInPlace(const std::string& FileName, const std::string& Text) {
  const int handle = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (handle < 0)
    throw std::runtime_error("open failed");
  std::size_t done = 0;
  while (done < Text.size()) {
    const ssize_t count = ::write(handle, Text.data() + done, Text.size() - done);
    if (count <= 0)
      break;
    done += static_cast<std::size_t>(count);
  }
  ::close(handle);
  if (done != Text.size())
    throw std::runtime_error("write failed");
}

TEST(RuleFileRaceTest, ReadersNeverUndoOrCutASave) {
  TTempDir dir;
  SetAppFileName(dir.File("kreuzform"));
  const std::string ruleFile = dir.File("kreuzform.ini");

  std::atomic<bool> saving = true;
  std::atomic<long> readsDone = 0;
  std::atomic<long> transformed = 0;
  // A file cut mid-rule may hold any pattern; small limits keep such a run short.
  TTransformOptions options;
  options.Limits.MaxCycles = 1000;
  options.Limits.MaxReplacementsPerRule = 1000;
  std::vector<std::thread> readers;
  for (int r = 0; r < Readers; ++r) {
    readers.emplace_back([&] {
      while (saving) {
        try {
          // As the programs do: the rule file beside the program, read by the transformation.
          if (TransformTerm("[[x]]", TCrosses{}, nullptr, options) == "x")
            ++transformed;
        } catch (const std::exception&) {
          // A file cut by an in-place save may read as anything; only writing would be wrong.
        }
        ++readsDone;
      }
    });
  }

  std::string last;
  for (int save = 0; save < Saves; ++save) {
    last = SavedText(save);
    (save % 2 == 0 ? SaveAtomically : SaveInPlace)(ruleFile, last);
    const long target = readsDone + ReadsPerSave;
    while (readsDone < target)
      std::this_thread::yield();
  }
  saving = false;
  for (std::thread& reader : readers)
    reader.join();
  ClearAppPaths();

  const std::string onDisk = ReadBytes(ruleFile);
  // Compared without printing both texts, which are long.
  EXPECT_TRUE(onDisk == last) << "on disk " << onDisk.size() << " bytes, saved last " << last.size()
                              << " bytes, ending in:\n"
                              << onDisk.substr(onDisk.size() -
                                               std::min<std::size_t>(onDisk.size(), 60));
  EXPECT_EQ(dir.EntryNames(), "kreuzform.ini ");
  EXPECT_GT(transformed, 0) << "no reader ever saw a whole rule file";
}

} // namespace
