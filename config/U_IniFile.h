#pragma once
// TIniFile: an INI profile file with the reading and writing rules the program relies on.
//
// Reading goes to the file on every call (two objects on the same file see each other's
// writes): the first line of a key wins, section and key names are compared without regard to
// case and without surrounding blanks, values are trimmed and cut to 2047 characters.
// Writing changes the file's text in memory; UpdateFile replaces the file atomically (a temporary
// file beside it, then a rename), so a crash never leaves half a file behind.
#include <string>
#include <vector>

class TIniFile {
public:
  explicit TIniFile(std::string FileName);
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }

  virtual std::string ReadString(const std::string& Section, const std::string& Key,
                                 const std::string& Default);
  // Sets the key's value, adding key, section and file as needed. The change reaches the disk
  // with UpdateFile. Fails with "nach <file> kann nicht geschrieben werden".
  virtual void WriteString(const std::string& Section, const std::string& Key,
                           const std::string& Value);
  virtual int ReadInteger(const std::string& Section, const std::string& Key, int Default);
  virtual void WriteInteger(const std::string& Section, const std::string& Key, int Value);

  // Key names of the section in file order (names with one terminator each fit into 16384 bytes).
  virtual std::vector<std::string> ReadSection(const std::string& Section);
  virtual std::vector<std::string> ReadSections();
  // Adds "key=value" lines to Lines (not cleared first) by way of ReadString; see the rules there.
  virtual void ReadSectionValues(const std::string& Section, std::vector<std::string>& Lines);
  virtual void EraseSection(const std::string& Section);
  virtual void DeleteKey(const std::string& Section, const std::string& Key);
  // Makes all writes so far durable in the file, in one atomic replacement.
  virtual void UpdateFile();

private:
  std::string FFileName;
};
