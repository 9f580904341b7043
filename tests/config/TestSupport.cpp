#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kf_config_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary directory");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

std::string TTempDir::EntryNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FPath))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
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
  if (!out.flush())
    throw std::runtime_error("cannot write " + FileName);
}

void ExpectError(const std::function<void()>& Action, const std::string& Message) {
  try {
    Action();
    ADD_FAILURE() << "no error, expected: " << Message;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), Message);
  }
}

std::string Printable(const std::string& Text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string printable;
  for (const char c : Text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) {
      printable += c;
    } else {
      printable += "\\x";
      printable += digits[code >> 4];
      printable += digits[code & 0xF];
    }
  }
  return printable;
}
