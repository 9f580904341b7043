/*
 * Creates and removes scratch directories, lists their entries in a fixed order and moves whole
 * files in and out in binary mode, so that line ends and zero bytes survive.
 */
#include "tests/support/TempFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kreuzform-XXXXXX").string();
  // mkdtemp overwrites the six X in place, so pattern holds the real name only after this call.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary directory");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  // With an error code remove_all reports a failed removal without throwing, which in a destructor
  // would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

std::vector<std::string> SortedFileNames(const std::string& Dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TTempDir::EntryNames() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FPath))
    names.insert(entry.path().filename().string());
  std::string joined;
  for (const std::string& name : names)
    joined += name + " ";
  return joined;
}

std::string ReadBytes(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + FileName);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out << Bytes;
  // Flushing here brings out write errors that the stream's destructor would swallow.
  if (!out.flush())
    throw std::runtime_error("cannot write " + FileName);
}

int EndedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers inherited from the test program.
  if (child == 0)
    ::_exit(0);
  // Waiting reaps the child; until then its id would still belong to a zombie process.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}
