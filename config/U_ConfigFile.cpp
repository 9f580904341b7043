#include "U_ConfigFile.h"

#include "U_FileUtils.h"
#include "U_Text.h"
#include "U_Utils.h"

#include <cstdint>
#include <stdexcept>

namespace {

int DigitValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  const char folded = FoldLatin1(C);
  if (folded >= 'a' && folded <= 'f')
    return folded - 'a' + 10;
  return -1;
}

std::string ConfigFileName(const std::string& FileName) {
  return ExpandAppPath(FileName.empty() ? AppFileWithExt(".ini") : FileName);
}

} // namespace

int StrToIntDef(const std::string& Text, int Default) {
  std::size_t i = 0;
  const bool negative = i < Text.size() && Text[i] == '-';
  if (i < Text.size() && (Text[i] == '-' || Text[i] == '+'))
    ++i;
  int base = 10;
  if (i < Text.size() && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == Text.size())
    return Default;
  // One more than the largest int, so that the smallest int can be negated into range.
  constexpr std::int64_t limit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (; i < Text.size(); ++i) {
    const int digit = DigitValue(Text[i]);
    if (digit < 0 || digit >= base)
      return Default;
    value = value * base + digit;
    if (value > limit)
      return Default;
  }
  if (negative)
    value = -value;
  return value < limit ? static_cast<int>(value) : Default;
}

TConfigFile::TConfigFile(const std::string& FileName) : TIniFile(ConfigFileName(FileName)) {}

std::string TConfigFile::ReadString(const std::string& Section, const std::string& Key,
                                    const std::string& Default) {
  if (const auto value = FindString(Section, Key))
    return *value;
  // The missing key is written, so the user finds every setting the program reads in the file.
  if (WriteDefaults)
    WriteString(Section, Key, Default);
  return Default;
}

void TConfigFile::WriteString(const std::string& Section, const std::string& Key,
                              const std::string& Value) {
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
  if (Value.find_first_of(forbidden) != std::string::npos)
    throw std::runtime_error("Unzulässige Zeichen: " + Latin1ToUtf8(forbidden));
  List += Value;
  List += separator;
}

std::string TConfigFile::JoinFields(const std::vector<std::string>& Fields,
                                    const std::string& FieldSeparator) const {
  return ::JoinFields(Fields, SeparatorOr(FieldSeparator));
}
