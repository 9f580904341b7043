#pragma once
// TIniText: the text of an INI file, parsed into lines, with the lookups and minimal edits of
// TIniFile. Every edit changes only the lines it must, so comments, blank lines, the order of the
// entries and the line-break style of the file survive byte for byte. LF, CR LF and CR alone each
// end a line, in any mix, as the editors that write them mean it.
//
// A line whose first non-blank character is "[" and that holds a "]" starts a section named by
// the text in between; a line whose first non-blank character is ";" is a comment; any other line
// holding a "=" is an entry of the section above it, its key the text before the first "=".
// Lines before the first section and lines of any other kind are kept but never read.
//
// A file may name a section twice. Reading and writing then see only the first section of that
// name, as if the later ones were not there; erasing a section removes every section of that name
// so that none of its entries can come back into view.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TIniText {
public:
  // Values longer than this are cut when they are read.
  static constexpr std::size_t MaxValueLength = 2047;

  TIniText() = default;
  explicit TIniText(const std::string& Bytes);

  std::string Bytes() const;

  // The value of the first entry of Key in Section (trimmed and cut), or nothing when the section
  // or the key is missing.
  std::optional<std::string> Value(const std::string& Section, const std::string& Key) const;
  // The keys of all entries of Section in file order, repeated keys included.
  std::vector<std::string> KeyNames(const std::string& Section) const;
  // The names of all sections in file order, each name once.
  std::vector<std::string> SectionNames() const;

  // A line of the file that reading a section does not take whole, numbered from 1, with its
  // content; Cut tells an entry whose value is longer than MaxValueLength from a line not read.
  struct TUnreadLine {
    std::size_t Number = 0;
    std::string Content;
    bool Cut = false;
  };
  // The lines of the sections named Section that reading them leaves out, so that writing the
  // section anew would lose them: lines that are no entry (comments too), entries of a key that
  // came before, every line of a later section of the same name, and values that are cut. Blank
  // lines and entries with empty values hold nothing and are not listed.
  std::vector<TUnreadLine> UnreadLines(const std::string& Section) const;

  // Each edit returns whether the text changed.
  bool SetValue(const std::string& Section, const std::string& Key, const std::string& Value);
  bool EraseSection(const std::string& Section);
  bool DeleteKey(const std::string& Section, const std::string& Key);

private:
  enum class TLineKind { Other, Section, Entry };

  struct TLine {
    std::string Text; // the line as in the file, with its line break
    TLineKind Kind = TLineKind::Other;
    std::string Name;       // section name or key, trimmed, as written
    std::string FoldedName; // Name folded for comparisons without case
  };

  // A section of the file: its header line and the line after its last line.
  struct TBlock {
    std::size_t Header = 0;
    std::size_t End = 0;
  };

  static TLine ParseLine(std::string Text);
  std::string LineBreak() const;
  void AppendLine(const std::string& Content);
  void InsertLine(std::size_t Position, const std::string& Content);
  void Changed();

  std::optional<TBlock> FindBlock(const std::string& FoldedSection) const;
  std::optional<std::size_t> FindEntry(const TBlock& Block, const std::string& FoldedKey) const;

  std::vector<TLine> FLines;
  // The line break of the text as it was read: lines added after all others were erased still
  // follow the file's style.
  std::string FLineBreak = "\n";

  // Lookup tables, built on demand and dropped by every edit, so that reading many keys of a big
  // file costs no more than reading it once.
  mutable bool FIndexed = false;
  mutable std::unordered_map<std::string, TBlock> FBlocks;
  mutable std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> FEntries;
};
