/*
 * Holds an INI text as a list of lines that keep their exact bytes, so an edit touches only the
 * lines it concerns and joining them gives back the rest unchanged. The constructor cuts the bytes
 * into lines and ParseLine sorts each into section header, entry or neither, with a folded name
 * for comparing. Lookups go through FindBlock and then FindEntry, which build their line positions
 * on first use, even from const methods. An edit that adds or removes lines must call Changed
 * before the next lookup, because those positions no longer fit.
 */
#include "config/U_IniText.h"

#include "config/U_Text.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// A line split into its content and its line break: "\r\n", "\n", "\r" (as some editors end
// their lines) or none for a last line.
std::pair<std::string, std::string> SplitLineBreak(const std::string& Text) {
  std::size_t length = Text.size();
  if (length > 0 && Text[length - 1] == '\n')
    length -= length > 1 && Text[length - 2] == '\r' ? 2 : 1;
  else if (length > 0 && Text[length - 1] == '\r')
    length -= 1;
  return {Text.substr(0, length), Text.substr(length)};
}

// The position after the line break of the line that starts at Start; a "\r" directly followed by
// "\n" is one line break.
std::size_t EndOfLine(const std::string& Bytes, std::size_t Start) {
  std::size_t lineBreak = Start;
  while (lineBreak < Bytes.size() && Bytes[lineBreak] != '\n' && Bytes[lineBreak] != '\r')
    ++lineBreak;
  // The last line may lack a break and then ends with the text. In "a\r\nb" the search from 0
  // stops at 1 and the result is 3, the start of "b".
  if (lineBreak == Bytes.size())
    return Bytes.size();
  if (Bytes[lineBreak] == '\r' && lineBreak + 1 < Bytes.size() && Bytes[lineBreak + 1] == '\n')
    return lineBreak + 2;
  return lineBreak + 1;
}

bool IsBlankLine(const std::string& Text) {
  return TrimBlanks(Text).empty();
}

} // namespace

TIniText::TIniText(const std::string& Bytes) {
  std::size_t start = 0;
  while (start < Bytes.size()) {
    const std::size_t end = EndOfLine(Bytes, start);
    FLines.push_back(ParseLine(Bytes.substr(start, end - start)));
    start = end;
  }
  // Remembers the style found at loading, so that lines added after every line with a break has
  // been erased still use it.
  FLineBreak = LineBreak();
}

// A "[" line counts as a header only if a "]" follows; text after the "]" is ignored. Without one
// it is judged like any other line, so "[a=b" becomes an entry named "[a". Blank lines, lines
// starting with ";" and lines without "=" keep the kind a new TLine has, and their text is still
// written back.
TIniText::TLine TIniText::ParseLine(std::string Text) {
  TLine line;
  const std::string content = SplitLineBreak(Text).first;
  line.Text = std::move(Text);
  const std::size_t first =
      std::find_if_not(content.begin(), content.end(), IsBlank) - content.begin();
  if (first == content.size() || content[first] == ';')
    return line;
  const std::size_t close =
      content[first] == '[' ? content.find(']', first + 1) : std::string::npos;
  if (close != std::string::npos) {
    line.Kind = TLineKind::Section;
    line.Name = TrimBlanks(content.substr(first + 1, close - first - 1));
  } else if (const std::size_t equals = content.find('='); equals != std::string::npos) {
    line.Kind = TLineKind::Entry;
    line.Name = TrimBlanks(content.substr(0, equals));
  } else {
    return line;
  }
  line.FoldedName = FoldLatin1(line.Name);
  return line;
}

std::string TIniText::Bytes() const {
  std::size_t size = 0;
  for (const TLine& line : FLines)
    size += line.Text.size();
  std::string bytes;
  bytes.reserve(size);
  for (const TLine& line : FLines)
    bytes += line.Text;
  return bytes;
}

// Finds the first block of a name, from its header up to the next header of any name. With "[A]"
// at 0, "[B]" at 3 and "[A]" again at 5, A is the block 0 to 3 and B ends at 5; the second A gets
// no block, so its entries are never looked up.
std::optional<TIniText::TBlock> TIniText::FindBlock(const std::string& FoldedSection) const {
  if (!FIndexed) {
    TBlock* open = nullptr;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
      if (FLines[i].Kind != TLineKind::Section)
        continue;
      if (open != nullptr)
        open->End = i;
      const auto [block, isNew] = FBlocks.try_emplace(FLines[i].FoldedName, TBlock{i, i + 1});
      open = isNew ? &block->second : nullptr;
    }
    // The last block has no header after it to close it.
    if (open != nullptr)
      open->End = FLines.size();
    FIndexed = true;
  }
  const auto found = FBlocks.find(FoldedSection);
  if (found == FBlocks.end())
    return std::nullopt;
  return found->second;
}

// The entries of a block are indexed at its first lookup, under the line number of its header. As
// try_emplace keeps what is there, the first of several equal keys wins.
std::optional<std::size_t> TIniText::FindEntry(const TBlock& Block,
                                               const std::string& FoldedKey) const {
  const auto [entries, isNew] = FEntries.try_emplace(Block.Header);
  if (isNew) {
    for (std::size_t i = Block.Header + 1; i < Block.End; ++i) {
      if (FLines[i].Kind == TLineKind::Entry)
        entries->second.try_emplace(FLines[i].FoldedName, i);
    }
  }
  const auto found = entries->second.find(FoldedKey);
  if (found == entries->second.end())
    return std::nullopt;
  return found->second;
}

std::optional<std::string> TIniText::Value(const std::string& Section,
                                           const std::string& Key) const {
  const auto block = FindBlock(FoldLatin1(TrimBlanks(Section)));
  if (!block)
    return std::nullopt;
  const auto entry = FindEntry(*block, FoldLatin1(TrimBlanks(Key)));
  if (!entry)
    return std::nullopt;
  const std::string content = SplitLineBreak(FLines[*entry].Text).first;
  // An entry line has a "=" by the way it was parsed, so the search cannot fail. Trimming comes
  // before the cut, so leading blanks don't use up the permitted length.
  return TrimBlanks(content.substr(content.find('=') + 1)).substr(0, MaxValueLength);
}

std::vector<std::string> TIniText::KeyNames(const std::string& Section) const {
  std::vector<std::string> names;
  if (const auto block = FindBlock(FoldLatin1(TrimBlanks(Section)))) {
    for (std::size_t i = block->Header + 1; i < block->End; ++i) {
      // A key that occurs twice in the block is listed twice, in the spelling of each line.
      if (FLines[i].Kind == TLineKind::Entry)
        names.push_back(FLines[i].Name);
    }
  }
  return names;
}

std::vector<std::string> TIniText::SectionNames() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const TLine& line : FLines) {
    if (line.Kind == TLineKind::Section && seen.insert(line.FoldedName).second)
      names.push_back(line.Name);
  }
  return names;
}

// Lists the lines of a section that lookups pass over or read only in part, numbered from 1.
// Unlike the lookups it also walks later blocks of the same name and reports their nonblank lines,
// headers included.
std::vector<TIniText::TUnreadLine> TIniText::UnreadLines(const std::string& Section) const {
  const std::string folded = FoldLatin1(TrimBlanks(Section));
  const auto block = FindBlock(folded);
  std::vector<TUnreadLine> unread;
  bool inSection = false;
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    const TLine& line = FLines[i];
    if (line.Kind == TLineKind::Section)
      inSection = line.FoldedName == folded;
    if (!inSection || (block && i == block->Header) || IsBlankLine(line.Text))
      continue;
    const bool firstBlock = block && i > block->Header && i < block->End;
    if (line.Kind == TLineKind::Entry && firstBlock) {
      const std::string content = SplitLineBreak(line.Text).first;
      const std::string value = TrimBlanks(content.substr(content.find('=') + 1));
      // In the first block an entry is reported when a line above it has the same key or when its
      // value is too long. The flag is true only for the second case alone, where Value still
      // returns the beginning. Entries with an empty value are passed over.
      const bool first = FindEntry(*block, line.FoldedName) == i;
      if (!value.empty() && (!first || value.size() > MaxValueLength))
        unread.push_back({i + 1, content, first});
      continue;
    }
    unread.push_back({i + 1, SplitLineBreak(line.Text).first, false});
  }
  return unread;
}

std::string TIniText::LineBreak() const {
  // Added lines follow the style of the file's first line break.
  for (const TLine& line : FLines) {
    const std::string lineBreak = SplitLineBreak(line.Text).second;
    if (!lineBreak.empty())
      return lineBreak;
  }
  return FLineBreak;
}

void TIniText::AppendLine(const std::string& Content) {
  const std::string lineBreak = LineBreak();
  // A last line without a break must get one first, or the new content would be joined to it.
  if (!FLines.empty() && SplitLineBreak(FLines.back().Text).second.empty())
    FLines.back().Text += lineBreak;
  FLines.push_back(ParseLine(Content + lineBreak));
}

void TIniText::InsertLine(std::size_t Position, const std::string& Content) {
  // Only the last line can lack its line break, and a line inserted before it needs none added.
  if (Position == FLines.size())
    AppendLine(Content);
  else
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(Position),
                  ParseLine(Content + LineBreak()));
}

// Both indexes hold line numbers, and FEntries is even keyed by them, so they are dropped together
// and rebuilt by the next lookup.
void TIniText::Changed() {
  FIndexed = false;
  FBlocks.clear();
  FEntries.clear();
}

// Returns false when the text stays as it was, which lets the caller skip writing the file. It
// edits the same first block and first entry that Value reads.
bool TIniText::SetValue(const std::string& Section, const std::string& Key,
                        const std::string& Value) {
  const std::string sectionName = TrimBlanks(Section);
  const std::string keyName = TrimBlanks(Key);
  const auto block = FindBlock(FoldLatin1(sectionName));
  if (!block) {
    // A blank line sets the new section off, unless the text is empty or already ends with one.
    if (!FLines.empty() && !IsBlankLine(FLines.back().Text))
      AppendLine("");
    AppendLine("[" + sectionName + "]");
    AppendLine(keyName + "=" + Value);
    Changed();
    return true;
  }
  if (const auto entry = FindEntry(*block, FoldLatin1(keyName))) {
    // The key keeps its spelling and the blanks around "=", so only the value changes. A value
    // that brings blanks of its own replaces the old ones, or every write of it would add more.
    TLine& line = FLines[*entry];
    const auto [content, lineBreak] = SplitLineBreak(line.Text);
    // With "Key = old", the value "new" gives "Key = new", keeping the blank. The value " new"
    // starts right after the "=" and gives the same line.
    const bool keepBlanks = !Value.empty() && Value.front() != ' ' && Value.front() != '\t';
    std::size_t valueStart = content.find('=') + 1;
    while (keepBlanks && valueStart < content.size() &&
           (content[valueStart] == ' ' || content[valueStart] == '\t'))
      ++valueStart;
    std::string text = content.substr(0, valueStart) + Value + lineBreak;
    if (text == line.Text)
      return false;
    // The line keeps its place and its name, so the indexes still fit and Changed is not needed.
    line.Text = std::move(text);
    return true;
  }
  // The new entry goes below the last entry, ahead of blank lines or comments that close the
  // block. With the header at 0, entries at 1 and 2 and a blank line at 3, it is inserted at 3; a
  // block without entries gets it right below the header.
  std::size_t position = block->Header + 1;
  for (std::size_t i = block->Header + 1; i < block->End; ++i) {
    if (FLines[i].Kind == TLineKind::Entry)
      position = i + 1;
  }
  InsertLine(position, keyName + "=" + Value);
  Changed();
  return true;
}

// Takes out every block of that name, not just the indexed one, or a later block would come into
// effect once the first is gone. Comments above the next header belong to the erased block and go
// too; lines before the first header stay.
bool TIniText::EraseSection(const std::string& Section) {
  const std::string folded = FoldLatin1(TrimBlanks(Section));
  std::vector<TLine> kept;
  kept.reserve(FLines.size());
  bool erasing = false;
  for (TLine& line : FLines) {
    if (line.Kind == TLineKind::Section)
      erasing = line.FoldedName == folded;
    if (!erasing)
      kept.push_back(std::move(line));
  }
  const bool changed = kept.size() != FLines.size();
  // The lines were moved into kept, so it must be put back even when nothing was erased.
  FLines = std::move(kept);
  if (changed)
    Changed();
  return changed;
}

bool TIniText::DeleteKey(const std::string& Section, const std::string& Key) {
  const auto block = FindBlock(FoldLatin1(TrimBlanks(Section)));
  if (!block)
    return false;
  const std::string folded = FoldLatin1(TrimBlanks(Key));
  const auto first = FLines.begin() + static_cast<std::ptrdiff_t>(block->Header + 1);
  const auto last = FLines.begin() + static_cast<std::ptrdiff_t>(block->End);
  // Removes the repeated entries as well, since otherwise the next one would become the value.
  // Only the first block is searched, and the order of the remaining lines is kept.
  const auto removed = std::remove_if(first, last, [&](const TLine& line) {
    return line.Kind == TLineKind::Entry && line.FoldedName == folded;
  });
  if (removed == last)
    return false;
  FLines.erase(removed, last);
  Changed();
  return true;
}
