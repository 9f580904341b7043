/*
 * Layers default write-back, flushing and field packing over the INI base class. Integer reads go
 * through ReadString, which may pass a missing key's default on to WriteString. Each change
 * reaches the base class first and then FlushIfWanted, which decides whether UpdateFile runs.
 */
#include "config/U_ConfigFile.h"

#include "config/U_FileUtils.h"
#include "config/U_Text.h"
#include "config/U_Utils.h"

#include <stdexcept>

namespace {

std::string ConfigFileName(const std::string& FileName) {
  return ExpandAppPath(FileName.empty() ? AppIniFile() : FileName);
}

} // namespace

TConfigFile::TConfigFile(const std::string& FileName) : TIniFile(ConfigFileName(FileName)) {}

std::string TConfigFile::ReadString(const std::string& Section, const std::string& Key,
                                    const std::string& Default) {
  // A value that is found is returned even when empty; Default stands in only for a missing one.
  if (const auto value = FindString(Section, Key))
    return *value;
  if (WriteDefaults)
    WriteString(Section, Key, Default);
  return Default;
}

void TConfigFile::WriteString(const std::string& Section, const std::string& Key,
                              const std::string& Value) {
  // The qualified name is needed: unqualified, this override would call itself without end.
  TIniFile::WriteString(Section, Key, Value);
  FlushIfWanted();
}

int TConfigFile::ReadInteger(const std::string& Section, const std::string& Key, int Default) {
  return StrToIntDef(ReadString(Section, Key, std::to_string(Default)), Default);
}

void TConfigFile::EraseSection(const std::string& Section) {
  TIniFile::EraseSection(Section);
  FlushIfWanted();
}

void TConfigFile::DeleteKey(const std::string& Section, const std::string& Key) {
  TIniFile::DeleteKey(Section, Key);
  FlushIfWanted();
}

void TConfigFile::FlushIfWanted() {
  if (FlushEachWrite)
    UpdateFile();
}

const std::string& TConfigFile::SeparatorOr(const std::string& FieldSeparator) const {
  // The result refers to the argument or to the member, so it must not outlive either.
  return FieldSeparator.empty() ? Separator : FieldSeparator;
}

std::string TConfigFile::NextField(std::string& List, const std::string& FieldSeparator) const {
  return SplitFirstField(List, SeparatorOr(FieldSeparator));
}

int TConfigFile::NextIntField(std::string& List, int Default,
                              const std::string& FieldSeparator) const {
  return StrToIntDef(NextField(List, FieldSeparator), Default);
}

void TConfigFile::AppendField(std::string& List, const std::string& Value,
                              const std::string& FieldSeparator) const {
  const std::string& separator = SeparatorOr(FieldSeparator);
  const std::string forbidden = separator + "\"";
  // Each character of the separator is forbidden by itself: with "; " a lone space is refused.
  // Checking before appending leaves List unchanged on a throw.
  if (Value.find_first_of(forbidden) != std::string::npos)
    throw std::runtime_error("Unzulässige Zeichen: " + Latin1ToUtf8(forbidden));
  List += Value;
  List += separator;
}

std::string TConfigFile::JoinFields(const std::vector<std::string>& Fields,
                                    const std::string& FieldSeparator) const {
  // Without the leading colons the member would be found and recurse.
  return ::JoinFields(Fields, SeparatorOr(FieldSeparator));
}
