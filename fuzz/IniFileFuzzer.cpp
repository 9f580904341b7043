// INI files: arbitrary bytes parsed, one key written, read back; every other key reads as before.
//
// Input: one line "Section|Key|Value" naming the write; the rest is the file. A write that the
// INI class refuses (a name or value it could not read back) must leave the file as it was.
// The lines of the file also go through the field-list encoding and the number reading.
#include "fuzz/FuzzSupport.h"

#include "config/U_ConfigFile.h"
#include "config/U_IniText.h"
#include "config/U_Text.h"
#include "config/U_Utils.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TEntry {
  std::string Section;
  std::string Key;
  std::string Value;
};

std::vector<TEntry> EntriesOf(const TIniText& Text) {
  std::vector<TEntry> entries;
  for (const std::string& section : Text.SectionNames()) {
    for (const std::string& key : Text.KeyNames(section))
      entries.push_back({section, key, Text.Value(section, key).value_or("")});
  }
  return entries;
}

// Names are compared trimmed and folded, so that CheckWrite also skips the written key where the
// file spells it differently.
bool SameName(const std::string& A, const std::string& B) {
  return FoldLatin1(TrimBlanks(A)) == FoldLatin1(TrimBlanks(B));
}

// The next part of Line up to "|", which is taken off.
std::string TakePart(std::string& Line) {
  const std::size_t bar = Line.find('|');
  // Without a bar, substr takes the whole line and Line becomes empty. From "S|K|a|b" two calls
  // take "S" and "K" and leave "a|b", so a value may itself hold bars.
  const std::string part = Line.substr(0, bar);
  Line = bar == std::string::npos ? "" : Line.substr(bar + 1);
  return part;
}

void CheckWrite(const std::string& FileName, const std::string& Section, const std::string& Key,
                const std::string& Value) {
  const std::string before = ReadBytes(FileName);
  TIniText beforeText;
  try {
    beforeText = TConfigFile(FileName).Text();
    TConfigFile(FileName).WriteString(Section, Key, Value);
  } catch (const std::runtime_error& error) {
    RequireShowableError(error);
    Require(ReadBytes(FileName) == before, "a refused write leaves the file as it was");
    return;
  }
  const std::string after = ReadBytes(FileName);
  TConfigFile reader(FileName);
  Require(reader.ReadString(Section, Key, " ") == TrimBlanks(Value).substr(0, 2047),
          "a written value reads back, trimmed and cut like every value");
  Require(ReadBytes(FileName) == after, "reading a present key writes nothing");

  // Compared as read: a file in UTF-8, or one that a write made so, holds other bytes for the
  // same text.
  const TIniText& text = reader.Text();
  for (const TEntry& entry : EntriesOf(beforeText)) {
    if (SameName(entry.Section, Section) && SameName(entry.Key, Key))
      continue;
    Require(text.Value(entry.Section, entry.Key) == entry.Value, "every other key reads as before");
  }
  TConfigFile(FileName).WriteString(Section, Key, Value);
  Require(ReadBytes(FileName) == after, "writing the same value again changes nothing");
}

void CheckFieldList(const std::vector<std::string>& Fields) {
  TConfigFile fields("/nonexistent/fields.ini");
  fields.Separator = ";";
  std::string list;
  std::vector<std::string> accepted;
  for (const std::string& field : Fields) {
    // AppendField changes list in place; this copy lets the handler prove that a refusal left it
    // untouched.
    const std::string listBefore = list;
    try {
      fields.AppendField(list, field);
      accepted.push_back(field);
    } catch (const std::runtime_error& error) {
      RequireShowableError(error);
      // This holds in one direction only: a refused field must contain one of the two characters,
      // but a field containing one may still be accepted.
      Require(field.find_first_of(";\"") != std::string::npos && list == listBefore,
              "only a field with a separator or a double quote is refused, the list unchanged");
    }
  }
  // Must come before the reading loop, because NextField takes each field off list.
  Require(list == fields.JoinFields(accepted), "appending field by field builds the joined list");
  for (const std::string& field : accepted)
    Require(fields.NextField(list) == TrimBlanks(field), "a field reads back trimmed");
  Require(list.empty() && fields.NextField(list).empty(), "a list read to its end gives empties");
}

void CheckNumbers(const std::vector<std::string>& Lines) {
  for (const std::string& line : Lines) {
    int value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // Only lines that from_chars reads to the end count. "-5" and "007" pass, while "+5", "12a",
    // an empty line and a number beyond int are skipped.
    if (error != std::errc() || end != line.data() + line.size())
      continue;
    // The fallback always differs from the expected value (8 when that is 7, otherwise 7), so
    // returning the fallback cannot pass as a correct reading.
    Require(StrToIntDef(line, value == 7 ? 8 : 7) == value, "a decimal number reads as such");
    Require(StrToIntDef(std::to_string(value), value == 7 ? 8 : 7) == value,
            "a number as the program writes it reads back");
  }
}

// A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b". MaxLines bounds the work
// of the checks that follow.
std::vector<std::string> LinesOf(const std::string& Text, std::size_t MaxLines) {
  std::vector<std::string> lines;
  std::string rest = Text;
  while (!rest.empty() && lines.size() < MaxLines) {
    auto [line, after] = SplitFirstLine(rest);
    lines.push_back(line);
    rest = after;
  }
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  auto [write, file] = SplitFirstLine(InputText(Data, Size));
  const std::string section = TakePart(write);
  const std::string key = TakePart(write);
  const std::string fileName = ScratchFile("profile.ini");
  WriteBytes(fileName, file);
  // After two parts are taken off, write holds just the value. The lines below come from the input
  // text, not from the file that this call may have rewritten.
  CheckWrite(fileName, section, key, write);
  const std::vector<std::string> lines = LinesOf(file, 16);
  CheckFieldList(lines);
  CheckNumbers(lines);
  return 0;
}
