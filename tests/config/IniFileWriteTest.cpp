/*
 * Pins down, byte for byte, what TIniFile's editing methods do to a file on disk. The table-driven
 * suites hold an edit as a function, run it on an object opened on a temporary file, and compare
 * the bytes after UpdateFile, the call that makes pending edits durable. One table expects changed
 * text, one expects an untouched file, and one expects the write itself to fail. The single tests
 * cover a missing file, two objects on one file, edits that were never saved, permission bits and
 * symbolic links.
 */
#include "tests/config/TestSupport.h"
#include "config/U_IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <sys/stat.h>

namespace {

struct TEditCase {
  std::string Name;
  std::string Before;
  // A function rather than a section, key and value, so that one test body can run a single edit
  // or a sequence of them.
  std::function<void(TIniFile&)> Edit;
  // The whole expected file. IniNoChangeTest compares with Before instead, so its cases leave this
  // empty.
  std::string After;
};

// googletest finds this through the argument's namespace and shows the case's name in place of a
// raw dump of the struct.
void PrintTo(const TEditCase& C, std::ostream* Out) {
  *Out << C.Name;
}

std::function<void(TIniFile&)> Write(const std::string& Section, const std::string& Key,
                                     const std::string& Value) {
  // Captures by copy: the strings made for the table's arguments are gone by the time a test runs
  // the edit.
  return [=](TIniFile& ini) { ini.WriteString(Section, Key, Value); };
}

std::function<void(TIniFile&)> Erase(const std::string& Section) {
  return [=](TIniFile& ini) { ini.EraseSection(Section); };
}

std::function<void(TIniFile&)> Delete(const std::string& Section, const std::string& Key) {
  return [=](TIniFile& ini) { ini.DeleteKey(Section, Key); };
}

class IniEditTest : public testing::TestWithParam<TEditCase> {};

TEST_P(IniEditTest, ChangesOnlyWhatItMust) {
  const TEditCase& c = GetParam();
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), c.Before);
  TIniFile ini(dir.File("t.ini"));
  c.Edit(ini);
  // The edit may change only the object's memory so far.
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), c.Before) << "written before UpdateFile";
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), c.After);
}

// CR LF throughout, so lines added to it must end the same way. The values hold brackets and a
// second equals sign, which must not be taken for a heading or cut off.
const std::string RuleFile = "; rules\r\n[Zeichen]\r\nStartCross=[\r\n\r\n[Regeln]\r\n"
                             "; C1 first\r\nC1=[[a]]=a\r\n";

// Names match without regard to case, and the file's own spelling stays. A write changes the first
// match only, while Erase and Delete take out every match: erasing S removes both [S] and [s]. A
// new key follows the section's last entry, ahead of closing notes and blank lines, or comes right
// under the heading if there is no entry. A new section is set off by one blank line, which is not
// doubled if the file already ends with one. A new value also replaces the comment behind the old
// one: "k = old ; x" becomes "k = new".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditTest,
    testing::Values(
        TEditCase{"new value", RuleFile, Write("zeichen", "startcross", "("),
                  "; rules\r\n[Zeichen]\r\nStartCross=(\r\n\r\n[Regeln]\r\n; C1 first\r\n"
                  "C1=[[a]]=a\r\n"},
        TEditCase{"key added in CR LF file", RuleFile, Write("Zeichen", "EndCross", "]"),
                  "; rules\r\n[Zeichen]\r\nStartCross=[\r\nEndCross=]\r\n\r\n[Regeln]\r\n"
                  "; C1 first\r\nC1=[[a]]=a\r\n"},
        TEditCase{"section added", RuleFile, Write("Neu", "k", "v"),
                  RuleFile + "\r\n[Neu]\r\nk=v\r\n"},
        TEditCase{"blanks around = kept", "[S]\n  k = old ; x\n", Write("S", "k", "new"),
                  "[S]\n  k = new\n"},
        TEditCase{"empty value", "[S]\nk = old\n", Write("S", "k", ""), "[S]\nk =\n"},
        TEditCase{"only first of repeated key", "[S]\nk=1\nK=2\n", Write("S", "k", "3"),
                  "[S]\nk=3\nK=2\n"},
        TEditCase{"first of repeated section", "[S]\na=1\n[T]\n[s]\nb=2\n", Write("s", "b", "3"),
                  "[S]\na=1\nb=3\n[T]\n[s]\nb=2\n"},
        TEditCase{"after last entry", "[S]\na=1\n; note\n\n[T]\n", Write("S", "b", "2"),
                  "[S]\na=1\nb=2\n; note\n\n[T]\n"},
        TEditCase{"into empty section", "[S]\n; note\n[T]\n", Write("S", "b", "2"),
                  "[S]\nb=2\n; note\n[T]\n"},
        TEditCase{"no final newline", "[S]\na=1", Write("S", "b", "2"), "[S]\na=1\nb=2\n"},
        TEditCase{"no final newline, new value", "[S]\na=1", Write("S", "a", "2"), "[S]\na=2"},
        TEditCase{"section after no final newline", "[S]\na=1", Write("T", "b", "2"),
                  "[S]\na=1\n\n[T]\nb=2\n"},
        TEditCase{"section after blank line", "[S]\na=1\n\n", Write("T", "b", "2"),
                  "[S]\na=1\n\n[T]\nb=2\n"},
        TEditCase{"empty file", "", Write(" S ", " k ", "v"), "[S]\nk=v\n"},
        TEditCase{"odd lines kept", "junk\n[S]\nno equals\n=\n", Write("S", "k", "v"),
                  "junk\n[S]\nno equals\n=\nk=v\n"},
        TEditCase{"long line kept", "[S]\nlong=" + std::string(5000, 'x') + "\nk=1\n",
                  Write("S", "k", "2"), "[S]\nlong=" + std::string(5000, 'x') + "\nk=2\n"},
        TEditCase{"two writes", "[S]\n",
                  [](TIniFile& ini) {
                    ini.WriteString("S", "a", "1");
                    ini.WriteString("S", "b", "2");
                    // Changes the pending a=1 where it stands, so a=3 stays ahead of b=2 and no
                    // second a appears.
                    ini.WriteString("S", "a", "3");
                  },
                  "[S]\na=3\nb=2\n"},
        TEditCase{"erase section", "[S]\na=1\n; c\n\n[T]\nb=2\n[s]\nc=3\n[U]\n", Erase("S"),
                  "[T]\nb=2\n[U]\n"},
        TEditCase{"erase last section", "[T]\nb=2\n[S]\na=1", Erase("S"), "[T]\nb=2\n"},
        TEditCase{"erase then write", "[S]\na=1\n[T]\nb=2\n",
                  [](TIniFile& ini) {
                    ini.EraseSection("S");
                    // The old section is already gone from the pending text, so S is made anew at
                    // the end, behind T.
                    ini.WriteString("S", "c", "3");
                  },
                  "[T]\nb=2\n\n[S]\nc=3\n"},
        TEditCase{"delete key", "[S]\na=1\nb=2\nA=3\n[T]\na=4\n", Delete("s", "a"),
                  "[S]\nb=2\n[T]\na=4\n"},
        TEditCase{"delete last line", "[S]\nb=2\na=1", Delete("S", "a"), "[S]\nb=2\n"}));

class IniNoChangeTest : public testing::TestWithParam<TEditCase> {};

TEST_P(IniNoChangeTest, LeavesTheFileAlone) {
  const TEditCase& c = GetParam();
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), c.Before);
  struct stat before {};
  // Equal bytes would not reveal a save that renames a new file over the old one, but the inode
  // number would change.
  ASSERT_EQ(stat(dir.File("t.ini").c_str(), &before), 0);
  TIniFile ini(dir.File("t.ini"));
  c.Edit(ini);
  ini.UpdateFile();
  struct stat after {};
  ASSERT_EQ(stat(dir.File("t.ini").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), c.Before);
}

// In the first case K finds k and the value without its blanks is already v, so not even the
// spacing around the equals sign may change.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniNoChangeTest,
    testing::Values(TEditCase{"same value", "[S]\nk = v\n", Write("S", "K", "v"), ""},
                    TEditCase{"erase missing", "[S]\nk=v\n", Erase("T"), ""},
                    TEditCase{"delete missing", "[S]\nk=v\n", Delete("S", "x"), ""},
                    TEditCase{"delete in missing section", "[S]\nk=v\n", Delete("T", "k"), ""}));

TEST(IniWriteTest, MissingFileIsCreatedOnlyByAWrite) {
  TTempDir dir;
  TIniFile ini(dir.File("t.ini"));
  ini.EraseSection("S");
  ini.DeleteKey("S", "k");
  // Removing something from a file that does not exist leaves nothing to save, so no empty file
  // may appear.
  ini.UpdateFile();
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.ini")));
  ini.WriteInteger("S", "n", -12);
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), "[S]\nn=-12\n");
}

TEST(IniWriteTest, PendingWritesAreSeenByTheirObjectOnly) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\nk=old\n");
  TIniFile writer(dir.File("t.ini"));
  TIniFile reader(dir.File("t.ini"));
  writer.WriteString("S", "k", "new");
  EXPECT_EQ(writer.ReadString("S", "k", ""), "new");
  // The other object still gets what is on disk, as nothing has been saved yet.
  EXPECT_EQ(reader.ReadString("S", "k", ""), "old");
  writer.UpdateFile();
  // The reader was opened before the save and has read the old value once, yet it must not hold on
  // to it.
  EXPECT_EQ(reader.ReadString("S", "k", ""), "new");
  // Without pending writes the writer reads the file again.
  WriteBytes(dir.File("t.ini"), "[S]\nk=outside\n");
  EXPECT_EQ(writer.ReadString("S", "k", ""), "outside");
}

TEST(IniWriteTest, WritesNeverMadeDurableAreDropped) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\nk=old\n");
  {
    // This object ends with the block while its write is still pending, and its destruction must
    // not save it.
    TIniFile ini(dir.File("t.ini"));
    ini.WriteString("S", "k", "new");
  }
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), "[S]\nk=old\n");
}

TEST(IniWriteTest, PermissionBitsSurvive) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\n");
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read | std::filesystem::perms::others_read;
  // Sets the bits to 0644 explicitly, so the expected mode does not depend on the umask.
  std::filesystem::permissions(dir.File("t.ini"), mode);
  TIniFile ini(dir.File("t.ini"));
  ini.WriteString("S", "k", "v");
  ini.UpdateFile();
  EXPECT_EQ(std::filesystem::status(dir.File("t.ini")).permissions(), mode);
  // The folder holds this one name only, so the save left no temporary file behind.
  EXPECT_EQ(dir.EntryNames(), "t.ini ");
}

TEST(IniWriteTest, SymbolicLinkStaysAndItsTargetChanges) {
  TTempDir dir;
  WriteBytes(dir.File("real.ini"), "[S]\nk=1\n");
  std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
  TIniFile ini(dir.File("link.ini"));
  ini.WriteString("S", "k", "2");
  ini.UpdateFile();
  // Renaming a new file onto the link's name would turn it into a regular file and leave real.ini
  // at k=1.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
  EXPECT_EQ(ReadBytes(dir.File("real.ini")), "[S]\nk=2\n");
}

struct TRefusedCase {
  std::string Section;
  std::string Key;
  std::string Value;
  std::string Message;
};

// The cases contain line breaks and a lone Latin-1 byte, so they go through Printable first.
void PrintTo(const TRefusedCase& C, std::ostream* Out) {
  *Out << Printable(C.Section + " / " + C.Key + " / " + C.Value);
}

class IniRefusedWriteTest : public testing::TestWithParam<TRefusedCase> {};

// Written out, a key ";k" would come back as a comment, "[k" as a heading, and a line break would
// split the entry in two.
TEST_P(IniRefusedWriteTest, NamesThatCannotBeReadBackAreRefused) {
  const TRefusedCase& c = GetParam();
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\nk=v\n");
  TIniFile ini(dir.File("t.ini"));
  ExpectError([&] { ini.WriteString(c.Section, c.Key, c.Value); }, c.Message);
  // The refused write must leave nothing pending, so this save changes nothing.
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), "[S]\nk=v\n");
}

// Messages quote the name as it was passed, including the leading blank of " ;k". The key byte C4
// is Ä in Latin-1 and must appear as that letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRefusedWriteTest,
    testing::Values(TRefusedCase{"a]b", "k", "v", "Ungültiger Abschnittsname: \"a]b\""},
                    TRefusedCase{"a\nb", "k", "v", "Ungültiger Abschnittsname: \"a\nb\""},
                    TRefusedCase{"S", "a=b", "v", "Ungültiger Schlüssel: \"a=b\""},
                    TRefusedCase{"S", " ;k", "v", "Ungültiger Schlüssel: \" ;k\""},
                    TRefusedCase{"S", "[k", "v", "Ungültiger Schlüssel: \"[k\""},
                    TRefusedCase{"S", "k\rx", "v", "Ungültiger Schlüssel: \"k\rx\""},
                    TRefusedCase{"S", "\xC4", "a\r\nb",
                                 "Zeilenumbruch im Wert von \"Ä\" ist nicht erlaubt"}));

} // namespace
