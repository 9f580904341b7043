#pragma once
// TConfigFile: the INI file through which the rule file and the puzzle files are read and
// written. On top of TIniFile it fixes where the file lies, writes missing defaults back when a
// caller asks for it, flushes every single write, and packs several fields into one value (each
// field followed by a separator: "a;rot;;").
#include "config/U_IniFile.h"

#include <string>
#include <vector>

class TConfigFile : public TIniFile {
public:
  // An empty FileName is the program's own name with ".ini"; a bare name lies in the program
  // directory. The file is not touched here.
  explicit TConfigFile(const std::string& FileName);

  // Separator of the field operations when a call passes an empty one.
  std::string Separator = "|";
  // While true, reading a key that the section lacks writes the default into the file. Off after
  // construction: writing back replaces the whole file, which would undo a save that another
  // program made since this object read it, and reading must work on a file the user may not write.
  bool WriteDefaults = false;
  // While true, every WriteString is on disk when it returns. A caller that must replace a file in
  // one piece (saving a puzzle) clears it and calls UpdateFile once at the end.
  bool FlushEachWrite = true;

  std::string ReadString(const std::string& Section, const std::string& Key,
                         const std::string& Default) override;
  void WriteString(const std::string& Section, const std::string& Key,
                   const std::string& Value) override;
  int ReadInteger(const std::string& Section, const std::string& Key, int Default) override;
  // Flushed like WriteString.
  void EraseSection(const std::string& Section) override;
  void DeleteKey(const std::string& Section, const std::string& Key) override;

  std::string NextField(std::string& List, const std::string& FieldSeparator = "") const;
  int NextIntField(std::string& List, int Default, const std::string& FieldSeparator = "") const;
  // Appends Value and the separator; refuses a value holding a separator character or '"' with
  // the error "Unzulässige Zeichen: " followed by the forbidden characters.
  void AppendField(std::string& List, const std::string& Value,
                   const std::string& FieldSeparator = "") const;
  std::string JoinFields(const std::vector<std::string>& Fields,
                         const std::string& FieldSeparator = "") const;

private:
  void FlushIfWanted();
  const std::string& SeparatorOr(const std::string& FieldSeparator) const;
};
