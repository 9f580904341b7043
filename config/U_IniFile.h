#pragma once
// TIniFile: an INI profile file with the reading and writing rules the program relies on.
//
// Reading goes to the file on every call (two objects on the same file see each other's
// writes): the first line of a key wins, section and key names are compared without regard to
// case and without surrounding blanks, values are trimmed and cut to 2047 characters.
// Writing changes the file's text in memory; UpdateFile replaces the file atomically (a temporary
// file beside it, then a rename), so a crash never leaves half a file behind.
//
// The file's text is Latin-1, one byte a character. A file that another editor wrote in UTF-8 -
// with a byte order mark, or holding characters of more than one byte, which Latin-1 umlauts never
// form - is read as the same Latin-1 text and written back in UTF-8 with its mark, so its
// umlauts stay what they were on both sides. UTF-16, bytes of zero and UTF-8 characters beyond
// Latin-1 are refused with a German message naming the file.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TIniText;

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
  // with UpdateFile, which fails with "nach <file> kann nicht geschrieben werden: <reason>". A
  // section name holding "]", a key holding "=" or beginning with "[" or ";", and line breaks in
  // any of them could not be read back and are refused.
  virtual void WriteString(const std::string& Section, const std::string& Key,
                           const std::string& Value);
  virtual int ReadInteger(const std::string& Section, const std::string& Key, int Default);
  virtual void WriteInteger(const std::string& Section, const std::string& Key, int Value);

  // Key names of the section in file order, all of them.
  virtual std::vector<std::string> ReadSection(const std::string& Section);
  virtual std::vector<std::string> ReadSections();
  // Adds "key=value" lines to Lines (not cleared first) by way of ReadString; see the rules there.
  virtual void ReadSectionValues(const std::string& Section, std::vector<std::string>& Lines);
  // Removes every section of that name with all its lines.
  virtual void EraseSection(const std::string& Section);
  // Removes every entry of Key from the section.
  virtual void DeleteKey(const std::string& Section, const std::string& Key);
  // Makes all writes so far durable in the file, in one atomic replacement. Writes that were
  // never made durable are dropped with the object.
  virtual void UpdateFile();

  // The text of the file as it is read now, with this object's pending writes.
  const TIniText& Text();

protected:
  // The value of the key, or nothing when the file, the section or the key is missing.
  std::optional<std::string> FindString(const std::string& Section, const std::string& Key);

private:
  const TIniText& CurrentText();
  // Applies Change, which reports whether it changed the text, to the pending text.
  void Edit(const std::function<bool(TIniText&)>& Change);

  // The file's bytes as Latin-1 text; notes how to write them back.
  std::string DecodedText(std::string Bytes);
  std::string EncodedText(const TIniText& Text) const;

  std::string FFileName;
  // How the file last read was written: with a UTF-8 byte order mark, and in UTF-8.
  bool FByteOrderMark = false;
  bool FUtf8 = false;
  // The text with this object's writes that have not reached the file yet.
  std::unique_ptr<TIniText> FPending;
  // The file as last read.
  std::unique_ptr<TIniText> FLoaded;
  // While set, reads use FLoaded instead of reading the file again.
  bool FHolding = false;
};
