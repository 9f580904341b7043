#pragma once
// Temporary directories, whole-file helpers and error checks for the config tests.
#include <filesystem>
#include <functional>
#include <string>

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
  // Names of all entries, to show that no temporary file was left behind.
  std::string EntryNames() const;

private:
  std::filesystem::path FPath;
};

std::string ReadBytes(const std::string& FileName);
void WriteBytes(const std::string& FileName, const std::string& Bytes);

// Runs Action and expects it to throw std::runtime_error with exactly Message.
void ExpectError(const std::function<void()>& Action, const std::string& Message);

// Text with every byte outside printable ASCII written as \xHH, for names of test cases.
std::string Printable(const std::string& Text);
