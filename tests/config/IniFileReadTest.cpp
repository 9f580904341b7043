/*
 * Checks what TIniFile reads from a file: single values, numbers, the keys of a section and the
 * names of the sections. Each test writes exact bytes into a temporary folder and reads them
 * through a TIniFile, which opens the file anew for its reads, so changes made in between are
 * seen. A missing file acts like an empty one, while a directory under that name or a file that is
 * too large raises an error.
 */
#include "tests/config/TestSupport.h"
#include "config/U_IniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TReadCase {
  std::string Name;
  std::string Content;
  std::string Section;
  std::string Key;
  std::string Expected;
};

void PrintTo(const TReadCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class IniReadStringTest : public testing::TestWithParam<TReadCase> {};

TEST_P(IniReadStringTest, ReadsTheFirstEntryOfTheFirstSection) {
  const TReadCase& c = GetParam();
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), c.Content);
  TIniFile ini(dir.File("t.ini"));
  // "DEFAULT" is not a value in any of the files, so it shows that nothing was found. An empty
  // result means an entry without a value.
  EXPECT_EQ(ini.ReadString(c.Section, c.Key, "DEFAULT"), c.Expected);
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), c.Content) << "reading changed the file";
}

// Well beyond the 2047 bytes at which a value is cut. The same text also serves as a key, which is
// not cut.
const std::string LongValue(5000, 'v');

// Names are compared without regard to case, Latin-1 letters included, and without the blanks
// around them. Only the first section of a name counts, even if the key stands only in a later
// one, and in it the first entry. The first "=" ends the key, so C1=[[a]]=a has the value [[a]]=a.
// A line with "[" but no "]" is no section: [k=v is an entry with the key "[k". A value of 2047
// bytes is kept whole, a longer one is cut to that length.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadStringTest,
    testing::Values(
        TReadCase{"plain", "[S]\nk=v\n", "S", "k", "v"},
        TReadCase{"case of names", "[Zeichen]\nStartCross=(\n", "zEICHEN", "startcross", "("},
        TReadCase{"latin1 case", "[\xC4rger]\n\xD6l=1\n", "\xE4RGER", "\xF6L", "1"},
        TReadCase{"blanks around names", "  [  S  ]  \n  k  =  v w  \n", " S", "k ", "v w"},
        TReadCase{"tabs around value", "[S]\nk=\t v \t\n", "S", "k", "v"},
        TReadCase{"value holds =", "[Regeln]\nC1=[[a]]=a\n", "Regeln", "C1", "[[a]]=a"},
        TReadCase{"empty value", "[S]\nk=\n", "S", "k", ""},
        TReadCase{"missing key", "[S]\nk=v\n", "S", "x", "DEFAULT"},
        TReadCase{"missing section", "[S]\nk=v\n", "T", "k", "DEFAULT"},
        TReadCase{"empty file", "", "S", "k", "DEFAULT"},
        TReadCase{"key of another section", "[S]\n[T]\nk=v\n", "S", "k", "DEFAULT"},
        TReadCase{"entry before any section", "k=v\n[S]\n", "S", "k", "DEFAULT"},
        TReadCase{"comment line", "[S]\n;k=c\n  ; k=d\nk=v\n", "S", "k", "v"},
        TReadCase{"commented out only", "[S]\n;k=c\n", "S", "k", "DEFAULT"},
        TReadCase{"line without =", "[S]\nk\nk v\nk=v\n", "S", "k", "v"},
        TReadCase{"blank lines", "\n\n[S]\n\n\nk=v\n\n", "S", "k", "v"},
        TReadCase{"CR LF", "[S]\r\na=1\r\nk=v\r\n", "S", "k", "v"},
        TReadCase{"no final newline", "[S]\nk=v", "S", "k", "v"},
        TReadCase{"CR LF no final newline", "[S]\r\nk=v", "S", "k", "v"},
        TReadCase{"repeated key", "[S]\nk=first\nK=second\n", "S", "k", "first"},
        TReadCase{"repeated section", "[S]\nk=first\n[s]\nk=second\nx=later\n", "S", "k", "first"},
        TReadCase{"key only in repeated section", "[S]\n[s]\nx=later\n", "S", "x", "DEFAULT"},
        TReadCase{"text after section", "[S] ; rules\nk=v\n", "S", "k", "v"},
        TReadCase{"bracket without close", "[S]\n[k=v\n", "S", "[k", "v"},
        TReadCase{"empty section name", "[]\nk=v\n", "", "k", "v"},
        TReadCase{"empty key", "[S]\n=v\n", "S", "", "v"},
        TReadCase{"long value cut", "[S]\nk=" + LongValue + "\n", "S", "k", std::string(2047, 'v')},
        TReadCase{"value of 2047", "[S]\nk=" + std::string(2047, 'w') + "\n", "S", "k",
                  std::string(2047, 'w')},
        TReadCase{"long key", "[S]\n" + LongValue + "=x\n", "S", LongValue, "x"},
        TReadCase{"latin1 value", "[S]\nk=\xE4\xF6\xFC\xDF\n", "S", "k", "\xE4\xF6\xFC\xDF"}));

TEST(IniReadTest, MissingFileGivesDefault) {
  TTempDir dir;
  TIniFile ini(dir.File("missing.ini"));
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
  EXPECT_TRUE(ini.ReadSection("S").empty());
  EXPECT_TRUE(ini.ReadSections().empty());
  // Reading a missing file must not create it.
  EXPECT_EQ(dir.EntryNames(), "");
}

TEST(IniReadTest, FileBelowARegularFileCountsAsMissing) {
  TTempDir dir;
  WriteBytes(dir.File("plain"), "x");
  // The path leads through a regular file, so the system reports a different error than for a
  // missing name; both have to give the default.
  TIniFile ini(dir.File("plain/t.ini"));
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
}

TEST(IniReadTest, DirectoryInPlaceOfTheFileIsAnError) {
  TTempDir dir;
  std::filesystem::create_directory(dir.File("t.ini"));
  TIniFile ini(dir.File("t.ini"));
  ExpectError([&] { ini.ReadString("S", "k", "d"); },
              dir.File("t.ini") + " kann nicht gelesen werden: der Name gehört einem Verzeichnis");
}

TEST(IniReadTest, HugeFileIsRefusedUnread) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\nk=v\n");
  // One byte more than 64 MiB, that is 67108865. The file is only stretched, so the test needs no
  // such amount of data, and the entry at its start would be found if the file were read.
  std::filesystem::resize_file(dir.File("t.ini"), (std::uintmax_t{64} << 20) + 1);
  TIniFile ini(dir.File("t.ini"));
  ExpectError([&] { ini.ReadString("S", "k", "d"); }, dir.File("t.ini") + " ist zu groß");
}

TEST(IniReadTest, EveryReadSeesTheFileAsItIsNow) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\nk=1\n");
  TIniFile ini(dir.File("t.ini"));
  EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
  // The same object stays in use while the file changes and then vanishes, so a value kept from an
  // earlier read would show.
  WriteBytes(dir.File("t.ini"), "[S]\nk=2\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "2");
  std::filesystem::remove(dir.File("t.ini"));
  EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
}

TEST(IniReadTest, ReadIntegerConvertsOrFallsBack) {
  TTempDir dir;
  // The value of a loses its blanks before conversion, $1F is hexadecimal for 31, and both the
  // text x and the empty value fall back to the caller's default.
  WriteBytes(dir.File("t.ini"), "[S]\na= 42 \nb=$1F\nc=x\nd=\ne=-7\n");
  TIniFile ini(dir.File("t.ini"));
  EXPECT_EQ(ini.ReadInteger("S", "a", 0), 42);
  EXPECT_EQ(ini.ReadInteger("S", "b", 0), 31);
  EXPECT_EQ(ini.ReadInteger("S", "c", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "d", 6), 6);
  EXPECT_EQ(ini.ReadInteger("S", "e", 0), -7);
  EXPECT_EQ(ini.ReadInteger("S", "missing", 9), 9);
}

TEST(IniReadSectionTest, KeyNamesInFileOrderWithRepeats) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"),
             "[A]\n b =1\n;c=2\nd\nB=3\n[Other]\nx=1\n[a]\ny=2\n\n[Last]\r\nz=\r\n");
  TIniFile ini(dir.File("t.ini"));
  // The key b appears twice, each time as it is spelled in the file. The comment, the line d
  // without "=" and the y of the second [a] are left out.
  EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"b", "B"}));
  // A key with an empty value is still listed.
  EXPECT_EQ(ini.ReadSection("LAST"), (std::vector<std::string>{"z"}));
  EXPECT_TRUE(ini.ReadSection("none").empty());
  // The repeated [a] adds no second name; the spelling of the first one stands.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "Other", "Last"}));
}

// The profile functions showed only the names that fit into 16384 bytes; every rule and every
// puzzle row beyond them would be lost without a word, so all are seen.
TEST(IniReadSectionTest, NamesBeyondTheOldBufferAreSeen) {
  TTempDir dir;
  std::string content = "[S]\n";
  // Each name has 9 bytes, so 3000 of them come to 27000 bytes, well over 16384. The numbers start
  // at 100000 to keep the names equally long.
  for (int i = 0; i < 3000; ++i)
    content += "key" + std::to_string(100000 + i) + "=1\n";
  content += "after=1\n[T]\nx=1\n";
  WriteBytes(dir.File("t.ini"), content);
  TIniFile ini(dir.File("t.ini"));
  const std::vector<std::string> names = ini.ReadSection("S");
  // This check has to stop the test, because the next ones use index 2999.
  ASSERT_EQ(names.size(), 3001u);
  EXPECT_EQ(names.front(), "key100000");
  EXPECT_EQ(names[2999], "key102999");
  EXPECT_EQ(names.back(), "after");
  std::vector<std::string> lines;
  ini.ReadSectionValues("S", lines);
  EXPECT_EQ(lines.size(), 3001u);
}

} // namespace
