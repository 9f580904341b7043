#include "config/U_IniFile.h"

#include "config/U_FileSystem.h"
#include "config/U_IniText.h"
#include "config/U_Text.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace {

bool HasLineBreak(const std::string& Text) {
  return Text.find_first_of("\r\n") != std::string::npos;
}

std::string Quoted(const std::string& Name) {
  return "\"" + Latin1ToUtf8(Name) + "\"";
}

void CheckEntry(const std::string& Section, const std::string& Key, const std::string& Value) {
  const std::string section = TrimBlanks(Section);
  if (HasLineBreak(section) || section.find(']') != std::string::npos)
    throw std::runtime_error("Ungültiger Abschnittsname: " + Quoted(Section));
  const std::string key = TrimBlanks(Key);
  if (HasLineBreak(key) || key.find('=') != std::string::npos ||
      (!key.empty() && (key.front() == '[' || key.front() == ';')))
    throw std::runtime_error("Ungültiger Schlüssel: " + Quoted(Key));
  if (HasLineBreak(Value))
    throw std::runtime_error("Zeilenumbruch im Wert von " + Quoted(Key) + " ist nicht erlaubt");
  // A file with a byte of zero is refused when it is read, so it must never be written.
  if ((Section + Key + Value).find('\0') != std::string::npos)
    throw std::runtime_error("Null-Byte im Eintrag " + Quoted(Key) + " ist nicht erlaubt");
}

// The name part of a "key=value" line, folded; a line without "=" has no name.
std::optional<std::string> LineName(const std::string& Line) {
  const std::size_t equals = Line.find('=');
  if (equals == std::string::npos)
    return std::nullopt;
  return FoldLatin1(Line.substr(0, equals));
}

const std::string Utf8ByteOrderMark = "\xEF\xBB\xBF";

std::string InFile(const std::string& FileName) {
  return "Die Datei \"" + FileNameText(FileName) + "\" ";
}

bool StartsWithUtf16ByteOrderMark(const std::string& Bytes) {
  return Bytes.starts_with("\xFF\xFE") || Bytes.starts_with("\xFE\xFF");
}

// The number, counted from 1, of the line holding Text[Position]: LF, CR LF and CR each end one.
std::size_t LineNumberAt(const std::string& Text, std::size_t Position) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < Position; ++i) {
    if (Text[i] == '\n' || (Text[i] == '\r' && (i + 1 == Text.size() || Text[i + 1] != '\n')))
      ++line;
  }
  return line;
}

// Refuses UTF-8 text with a character beyond Latin-1, naming the line and the character: read byte
// by byte it would become two or three characters nobody wrote.
std::string Utf8AsLatin1(const std::string& FileName, const std::string& Utf8) {
  std::string latin1;
  latin1.reserve(Utf8.size());
  std::size_t position = 0;
  char32_t codePoint = 0;
  while (position < Utf8.size()) {
    const std::size_t start = position;
    NextUtf8CodePoint(Utf8, position, codePoint);
    if (codePoint > 0xFF) {
      const std::size_t line = LineNumberAt(Utf8, start);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
      throw std::runtime_error(InFile(FileName) + "enthält in Zeile " + std::to_string(line) +
                               " das Zeichen \"" + Utf8.substr(start, position - start) + "\" (" +
                               code + "), das sich nicht als ein Byte (Latin-1) darstellen lässt");
    }
    latin1 += static_cast<char>(codePoint);
  }
  return latin1;
}

bool HasMultiByteCharacter(const std::string& Text) {
  return std::any_of(Text.begin(), Text.end(),
                     [](char C) { return static_cast<unsigned char>(C) >= 0x80; });
}

} // namespace

TIniFile::TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}

TIniFile::~TIniFile() = default;

const TIniText& TIniFile::CurrentText() {
  if (FPending)
    return *FPending;
  if (!FHolding || !FLoaded)
    FLoaded = std::make_unique<TIniText>(DecodedText(ReadWholeFile(FFileName).value_or("")));
  return *FLoaded;
}

std::string TIniFile::DecodedText(std::string Bytes) {
  if (StartsWithUtf16ByteOrderMark(Bytes))
    throw std::runtime_error(InFile(FFileName) +
                             "ist in UTF-16 geschrieben; lesbar sind nur Latin-1 und UTF-8");
  if (Bytes.find('\0') != std::string::npos)
    throw std::runtime_error(InFile(FFileName) + "enthält Null-Bytes und ist keine Textdatei");
  FByteOrderMark = Bytes.starts_with(Utf8ByteOrderMark);
  if (FByteOrderMark)
    Bytes.erase(0, Utf8ByteOrderMark.size());
  FUtf8 = (FByteOrderMark || HasMultiByteCharacter(Bytes)) && IsValidUtf8(Bytes);
  return FUtf8 ? Utf8AsLatin1(FFileName, Bytes) : Bytes;
}

std::string TIniFile::EncodedText(const TIniText& Text) const {
  // Latin-1 text that happens to form UTF-8 characters would be read as them; written in UTF-8 it
  // reads back as it was.
  std::string bytes = Text.Bytes();
  if (FUtf8 || (HasMultiByteCharacter(bytes) && IsValidUtf8(bytes)))
    bytes = Latin1ToUtf8(bytes);
  return FByteOrderMark ? Utf8ByteOrderMark + bytes : bytes;
}

const TIniText& TIniFile::Text() {
  return CurrentText();
}

void TIniFile::Edit(const std::function<bool(TIniText&)>& Change) {
  if (FPending) {
    Change(*FPending);
    return;
  }
  auto text = std::make_unique<TIniText>(CurrentText());
  if (Change(*text))
    FPending = std::move(text);
}

std::optional<std::string> TIniFile::FindString(const std::string& Section,
                                                const std::string& Key) {
  return CurrentText().Value(Section, Key);
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Key,
                                 const std::string& Default) {
  return FindString(Section, Key).value_or(Default);
}

void TIniFile::WriteString(const std::string& Section, const std::string& Key,
                           const std::string& Value) {
  CheckEntry(Section, Key, Value);
  Edit([&](TIniText& text) { return text.SetValue(Section, Key, Value); });
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Key, int Default) {
  return StrToIntDef(ReadString(Section, Key, ""), Default);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Key, int Value) {
  WriteString(Section, Key, std::to_string(Value));
}

std::vector<std::string> TIniFile::ReadSection(const std::string& Section) {
  // Every name, however many: the file's size is bounded when it is read, and a cut here would drop
  // rules or puzzle rows without a word.
  return CurrentText().KeyNames(Section);
}

std::vector<std::string> TIniFile::ReadSections() {
  return CurrentText().SectionNames();
}

void TIniFile::ReadSectionValues(const std::string& Section, std::vector<std::string>& Lines) {
  // Every key is read by way of ReadString; the file is read once for all of them, so a big
  // section costs one reading of the file, not one per key.
  FLoaded.reset();
  FHolding = true;
  struct TRelease {
    bool& Holding;
    ~TRelease() { Holding = false; }
  } release{FHolding};

  // Positions of the lines by name, earliest first: a name's line is its first one.
  std::unordered_map<std::string, std::vector<std::size_t>> positions;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (const auto name = LineName(Lines[i]))
      positions[*name].push_back(i);
  }
  std::vector<bool> removed(Lines.size(), false);
  for (const std::string& key : ReadSection(Section)) {
    const std::string value = ReadString(Section, key, "");
    std::vector<std::size_t>& same = positions[FoldLatin1(key)];
    if (!value.empty() && same.empty()) {
      same.push_back(Lines.size());
      Lines.push_back(key + "=" + value);
      removed.push_back(false);
    } else if (!value.empty()) {
      Lines[same.front()] = key + "=" + value;
    } else if (!same.empty()) {
      removed[same.front()] = true;
      same.erase(same.begin());
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (removed[i])
      continue;
    if (kept != i)
      Lines[kept] = std::move(Lines[i]);
    ++kept;
  }
  Lines.resize(kept);
}

void TIniFile::EraseSection(const std::string& Section) {
  Edit([&](TIniText& text) { return text.EraseSection(Section); });
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Key) {
  Edit([&](TIniText& text) { return text.DeleteKey(Section, Key); });
}

void TIniFile::UpdateFile() {
  if (!FPending)
    return;
  // Pending writes that fail to reach the file are dropped: the object then reads what the file
  // really holds.
  std::unique_ptr<TIniText> text = std::move(FPending);
  ReplaceFile(FFileName, EncodedText(*text));
  FLoaded = std::move(text);
}
