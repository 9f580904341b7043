#pragma once
// Temporary directories and whole-file reading and writing, shared by the tests and benchmarks
// of every module.
#include <filesystem>
#include <string>
#include <vector>

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  // The directory with a trailing "/".
  std::string Path() const { return FPath.string() + "/"; }
  std::string File(const std::string& Name) const { return Path() + Name; }
  // The names of all entries, sorted, each followed by a blank: shows that no temporary file was
  // left behind.
  std::string EntryNames() const;

private:
  std::filesystem::path FPath;
};

// Both throw std::runtime_error when the file cannot be read or written.
std::string ReadBytes(const std::string& FileName);
void WriteBytes(const std::string& FileName, const std::string& Bytes);

// The names of the entries of Dir, sorted: a table of cases over the files of a folder, such as
// the shipped examples, in the same order on every run.
std::vector<std::string> SortedFileNames(const std::string& Dir);

// The process id of a process that has ended: the writer of a killed save's temporary file, as the
// leftovers of one name it.
int EndedProcess();
