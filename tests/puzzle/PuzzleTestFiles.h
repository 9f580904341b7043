#pragma once
// A temporary directory for puzzle and rule files, and whole-file reading and writing.
#include <filesystem>
#include <string>

// A fresh directory under the system's temporary directory, removed with its contents at the end.
class TScratchDir {
public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  // The names of all entries, sorted, each followed by a blank.
  std::string EntryNames() const;

private:
  std::filesystem::path FPath;
};

std::string ReadBytes(const std::string& FileName);
void WriteBytes(const std::string& FileName, const std::string& Bytes);
