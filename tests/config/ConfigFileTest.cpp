/*
 * Checks how TConfigFile finds its file, when it writes, and how it splits and joins field lists,
 * with the integer parsing beneath them. The fixture sets a program path in a temporary folder, so
 * a bare name such as "r.ini" lands there, and the tests compare the file's bytes after the calls.
 * Writes normally reach the disk at once; with FlushEachWrite off they wait for UpdateFile. The
 * number tests at namespace level need no file and call StrToIntDef and ParseInteger directly.
 */
#include "tests/config/TestSupport.h"
#include "config/U_ConfigFile.h"
#include "config/U_FileSystem.h"
#include "config/U_FileUtils.h"
#include "config/U_Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A program directory in a temporary folder, with the program file "kreuzform" in it.
class ConfigFileTest : public testing::Test {
protected:
  void SetUp() override { SetAppFileName(Dir.File("kreuzform")); }
  void TearDown() override { ClearAppPaths(); }

  // A file replaced by renaming another over it gets a different inode. Comparing the number
  // before and after therefore shows that no write took place, even where a rewrite would have
  // left the same bytes. If stat fails, the check reports it and the zeroed structure gives 0.
  ino_t Inode(const std::string& FileName) const {
    struct stat fileStat {};
    EXPECT_EQ(stat(FileName.c_str(), &fileStat), 0);
    return fileStat.st_ino;
  }

  TTempDir Dir;
};

TEST_F(ConfigFileTest, NamesResolveBesideTheProgram) {
  // Only a bare name is put beside the program, and an empty one stands for the program's own INI
  // file. A slash or a colon counts as a directory part, so "sub/x.ini" and "C:regeln.ini" stay as
  // they are.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", Dir.File("kreuzform.ini")},
      {"x.ini", Dir.File("x.ini")},
      {Dir.File("sub/full.ini"), Dir.File("sub/full.ini")},
      {"sub/x.ini", "sub/x.ini"},
      {"C:regeln.ini", "C:regeln.ini"}};
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(TConfigFile(name).FileName(), expected) << name;
  EXPECT_EQ(Dir.EntryNames(), "") << "construction touched a file";
}

TEST_F(ConfigFileTest, EmptyNameReadsAndWritesTheProgramsIniFile) {
  TConfigFile config("");
  config.WriteString("S", "k", "v");
  EXPECT_EQ(ReadBytes(Dir.File("kreuzform.ini")), "[S]\nk=v\n");
  // The bare name leads to the same file as the empty one, so a second object finds the entry.
  TConfigFile bare("kreuzform.ini");
  EXPECT_EQ(bare.ReadString("S", "k", ""), "v");
}

TEST_F(ConfigFileTest, MissingKeyGetsItsDefaultWrittenWhenAskedTo) {
  TConfigFile config("r.ini");
  config.WriteDefaults = true;
  EXPECT_EQ(config.ReadString("Zeichen", "StartCross", "["), "[");
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "[Zeichen]\nStartCross=[\n");
  // The default of the first call is now a stored value, so the different default "(" has no
  // effect.
  EXPECT_EQ(config.ReadString("Zeichen", "StartCross", "("), "[");
  config.ReadString("zeichen", "ENDCROSS", "]");
  // The section is found without regard to case; the new key is written as the caller spells it.
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "[Zeichen]\nStartCross=[\nENDCROSS=]\n");
}

TEST_F(ConfigFileTest, KeyInALaterRepeatedSectionCountsAsMissing) {
  WriteBytes(Dir.File("r.ini"), "[S]\n[T]\n[S]\nk=later\n");
  TConfigFile config("r.ini");
  config.WriteDefaults = true;
  // Only the first [S] is searched, so k=later is not found. The default goes to the end of that
  // first section, ahead of [T], and the later entry stays as it was.
  EXPECT_EQ(config.ReadString("S", "k", "d"), "d");
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "[S]\nk=d\n[T]\n[S]\nk=later\n");
}

TEST_F(ConfigFileTest, PresentKeysAreNotRewritten) {
  const std::string content = "[S]\nempty=\n  spaced  =  \nnumber=x\n";
  WriteBytes(Dir.File("r.ini"), content);
  const ino_t before = Inode(Dir.File("r.ini"));
  TConfigFile config("r.ini");
  config.WriteDefaults = true;
  // An empty value still counts as present: the result is "" and not the default, and nothing is
  // written.
  EXPECT_EQ(config.ReadString("S", "empty", "d"), "");
  EXPECT_EQ(config.ReadString("s", "SPACED", "d"), "");
  // The text "x" is no number, so the caller gets 4, but the entry exists and is therefore not
  // overwritten with the default.
  EXPECT_EQ(config.ReadInteger("S", "number", 4), 4);
  std::vector<std::string> lines;
  config.ReadSectionValues("S", lines);
  // ReadSectionValues leaves out the two entries with an empty value.
  EXPECT_EQ(lines, std::vector<std::string>{"number=x"});
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), content);
  EXPECT_EQ(Inode(Dir.File("r.ini")), before);
}

// Reading alone never writes: neither a missing file nor a file lacking the keys is touched.
TEST_F(ConfigFileTest, ReadingWritesNothingUnlessAskedTo) {
  TConfigFile config("r.ini");
  EXPECT_EQ(config.ReadString("S", "k", "d"), "d");
  EXPECT_EQ(config.ReadInteger("S", "n", 3), 3);
  EXPECT_FALSE(std::filesystem::exists(Dir.File("r.ini")));
  WriteBytes(Dir.File("r.ini"), "[S]\nother=1\n");
  const ino_t before = Inode(Dir.File("r.ini"));
  // A new object reads the file that has just appeared, so the result can't come from anything the
  // first object may have kept.
  EXPECT_EQ(TConfigFile("r.ini").ReadString("S", "k", "d"), "d");
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "[S]\nother=1\n");
  EXPECT_EQ(Inode(Dir.File("r.ini")), before);
}

TEST_F(ConfigFileTest, ReadIntegerWritesTheDecimalDefault) {
  TConfigFile config("r.ini");
  config.WriteDefaults = true;
  EXPECT_EQ(config.ReadInteger("S", "n", -15), -15);
  // The -15 written by the first call is read back, and the default 99 is ignored.
  EXPECT_EQ(config.ReadInteger("S", "n", 99), -15);
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "[S]\nn=-15\n");
}

TEST_F(ConfigFileTest, EveryWriteIsOnDiskAtOnce) {
  TConfigFile writer("r.ini");
  // Two objects share one file and take turns. Each has to see what the other wrote, so neither
  // may answer from an older state or write one back over the other's entries.
  TConfigFile reader("r.ini");
  writer.WriteString("S", "a", "1");
  EXPECT_EQ(reader.ReadString("S", "a", "d"), "1");
  reader.WriteString("S", "b", "2");
  EXPECT_EQ(writer.ReadString("S", "b", "d"), "2");
  writer.WriteInteger("S", "c", 3);
  EXPECT_EQ(reader.ReadInteger("S", "c", 0), 3);
  writer.DeleteKey("S", "a");
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "[S]\nb=2\nc=3\n");
  writer.EraseSection("S");
  // Erasing the only section leaves an empty file; the file itself is not removed.
  EXPECT_EQ(ReadBytes(Dir.File("r.ini")), "");
}

// The disk, counting the replacements of files.
class TCountingFileSystem : public TFileSystem {
public:
  bool Rename(const std::string& From, const std::string& To) override {
    // Counted before the call, so a rename that fails is counted too.
    ++Renames;
    return TFileSystem::Rename(From, To);
  }
  int Renames = 0;
};

TEST_F(ConfigFileTest, WithoutFlushEachWriteOneUpdateReplacesTheFileOnce) {
  WriteBytes(Dir.File("p.ini"), "[specifications]\n0=a;alt;\n1=b;weg;\n[functions]\n0=x;\n");
  TCountingFileSystem counting;
  TFileSystemOverride useCounting(counting);
  TConfigFile config("p.ini");
  // From here on the changes collect in the object, and the file keeps its old content until
  // UpdateFile.
  config.FlushEachWrite = false;
  config.WriteDefaults = true;
  config.EraseSection("specifications");
  config.WriteString("specifications", "0", "a;rot;");
  config.WriteString("functions", "0", "<1|{a}>;nur 1 aus {a};");
  config.WriteString("conditions", "0", "0;1;");
  // Reads have to see the pending changes: the old entry 1=b;weg; went with the erased section, so
  // the default comes back. As WriteDefaults is on, 1=none joins the pending changes too.
  EXPECT_EQ(config.ReadString("specifications", "1", "none"), "none");
  EXPECT_EQ(counting.Renames, 0);
  EXPECT_EQ(ReadBytes(Dir.File("p.ini")),
            "[specifications]\n0=a;alt;\n1=b;weg;\n[functions]\n0=x;\n");
  config.UpdateFile();
  EXPECT_EQ(counting.Renames, 1);
  // The erased section is new when it is written again, so it moves behind [functions], where key
  // 0 was changed in place. [conditions] follows as the last new section, and a blank line
  // separates each new section from what stands before it.
  EXPECT_EQ(ReadBytes(Dir.File("p.ini")),
            "[functions]\n0=<1|{a}>;nur 1 aus {a};\n\n[specifications]\n0=a;rot;\n1=none\n\n"
            "[conditions]\n0=0;1;\n");
}

TEST_F(ConfigFileTest, DirectoryThatIsARegularFileGivesTheWriteError) {
  WriteBytes(Dir.File("plain"), "x");
  const std::string fileName = Dir.File("plain/r.ini");
  const std::string message =
      "nach " + fileName +
      " kann nicht geschrieben werden: ein Teil des Pfades ist kein Verzeichnis";
  TConfigFile config(fileName);
  config.WriteDefaults = true;
  ExpectError([&] { config.WriteString("S", "k", "v"); }, message);
  // Reading alone would take the file as missing and give the default. WriteDefaults makes it try
  // to write that default, and this is what fails.
  ExpectError([&] { config.ReadString("Zeichen", "StartCross", "["); }, message);
  EXPECT_EQ(Dir.EntryNames(), "plain ");
  EXPECT_EQ(ReadBytes(Dir.File("plain")), "x");
}

// Numbers holds one expected result for each call, and Rest is what the calls leave of List. An
// empty Separator stands for the object's own.
struct TFieldCase {
  std::string List;
  std::string Separator;
  int Default;
  std::vector<int> Numbers;
  std::string Rest;
};

void PrintTo(const TFieldCase& C, std::ostream* Out) {
  *Out << Printable(C.List + " / " + C.Separator);
}

class NextIntFieldTest : public testing::TestWithParam<TFieldCase> {};

TEST_P(NextIntFieldTest, ReadsNumbersOrDefault) {
  const TFieldCase& c = GetParam();
  TConfigFile config("r.ini");
  config.Separator = ";";
  // Each call cuts the field it has read off the front of the list, so the loop works on a copy.
  std::string list = c.List;
  for (const int expected : c.Numbers)
    EXPECT_EQ(config.NextIntField(list, c.Default, c.Separator), expected);
  EXPECT_EQ(list, c.Rest);
}

// Fields are trimmed before conversion, so " -4 " gives -4. The list "1:2:" yields 1 and 2, then
// the default for each further call, as nothing is left. In "3:1 2" the separator passed in
// replaces the object's ";". Hexadecimal numbers start with $, 0x or X: $ff is 255 and X1f is 31.
// The limits of a 32-bit int are accepted, and one step beyond them gives the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextIntFieldTest,
    testing::Values(
        TFieldCase{"12;x;", "", -1, {12, -1}, ""}, TFieldCase{"3:1 2", ":", 0, {3}, "1 2"},
        TFieldCase{"1:2:", ":", 0, {1, 2, 0, 0}, ""},
        TFieldCase{" -4 ; +5;$ff;0x10;X1f;", "", 0, {-4, 5, 255, 16, 31}, ""},
        TFieldCase{
            "2147483647;-2147483648;2147483648;-2147483649;", "", 7, {INT_MAX, INT_MIN, 7, 7}, ""},
        TFieldCase{"$7FFFFFFF;-$80000000;$80000000;", "", 7, {INT_MAX, INT_MIN, 7}, ""},
        TFieldCase{";1 2;1x;0x;$;-;+;--1;", "", 9, {9, 9, 9, 9, 9, 9, 9, 9}, ""},
        TFieldCase{"99999999999999999999;$g;", "", 8, {8, 8}, ""}));

TEST(StrToIntDefTest, NumbersAsProfileFilesWriteThem) {
  // The default -3 is a value that no valid text here stands for. Unlike a field in a list, the
  // text is not trimmed, so " 1" fails. The byte \xB2 is a raised 2 in Latin-1 and must not pass
  // as a digit.
  const std::vector<std::pair<std::string, int>> cases = {
      {"0", 0},   {"007", 7}, {"-0", 0}, {"0x1A", 26}, {"0X1a", 26}, {"$FFFF", 65535}, {" 1", -3},
      {"1 ", -3}, {"", -3},   {"x", -3}, {"0x", -3},   {"1.5", -3},  {"\xB2", -3}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StrToIntDef(text, -3), expected) << text;
}

// A number too large for 32 bits is told apart from text that is no number, so that a reader can
// report it instead of taking the default without a word. Long digit strings must not overflow.
TEST(ParseIntegerTest, TellsNumbersOutOfRangeFromNoNumbers) {
  struct TCase {
    std::string Text;
    TIntReading Reading;
    int Value;
  };
  // The whole text is judged: twenty digits alone are out of range, but with an x behind them they
  // are no number, so the scan must not stop at the overflow.
  const std::vector<TCase> cases = {
      {"2147483647", TIntReading::Number, INT_MAX},
      {"-2147483648", TIntReading::Number, INT_MIN},
      {"0x7fffffff", TIntReading::Number, INT_MAX},
      {"2147483648", TIntReading::OutOfRange, 0},
      {"-2147483649", TIntReading::OutOfRange, 0},
      {"$80000000", TIntReading::OutOfRange, 0},
      {"99999999999999999999", TIntReading::OutOfRange, 0},
      {"-999999999999999999999999999999999999999", TIntReading::OutOfRange, 0},
      {"99999999999999999999x", TIntReading::NoNumber, 0},
      {"-", TIntReading::NoNumber, 0},
      {"", TIntReading::NoNumber, 0}};
  for (const TCase& c : cases) {
    int value = 0;
    EXPECT_EQ(ParseInteger(c.Text, value), c.Reading) << c.Text;
    // A reading that fails has to leave 0 here, not the part of a number worked out so far.
    EXPECT_EQ(value, c.Value) << c.Text;
    // StrToIntDef does not tell the two failures apart and gives the default for both.
    EXPECT_EQ(StrToIntDef(c.Text, -3), c.Reading == TIntReading::Number ? c.Value : -3) << c.Text;
  }
}

TEST_F(ConfigFileTest, NextFieldUsesTheObjectsSeparator) {
  TConfigFile config("r.ini");
  EXPECT_EQ(config.Separator, "|");
  std::string list = " a | b|c";
  // The field is trimmed but the remainder is not: " a | b|c" gives "a" and leaves " b|c". With
  // "b" as the separator, the next field is the single blank before it, trimmed to nothing, and
  // "|c" remains.
  EXPECT_EQ(config.NextField(list), "a");
  EXPECT_EQ(list, " b|c");
  EXPECT_EQ(config.NextField(list, "b"), "");
  EXPECT_EQ(list, "|c");
  config.Separator = ";";
  list = "x|y;z;";
  EXPECT_EQ(config.NextField(list), "x|y");
  EXPECT_EQ(config.NextField(list), "z");
  EXPECT_EQ(config.NextField(list), "");
  EXPECT_EQ(list, "");
}

TEST_F(ConfigFileTest, AppendFieldRefusesSeparatorAndQuote) {
  TConfigFile config("r.ini");
  config.Separator = ";";
  std::string list = "a;";
  config.AppendField(list, "rot");
  EXPECT_EQ(list, "a;rot;");
  config.AppendField(list, "");
  EXPECT_EQ(list, "a;rot;;");
  list = "a;";
  ExpectError([&] { config.AppendField(list, "r;t"); }, "Unzulässige Zeichen: ;\"");
  ExpectError([&] { config.AppendField(list, "\"rot\""); }, "Unzulässige Zeichen: ;\"");
  ExpectError([&] { config.AppendField(list, "a|b", "|"); }, "Unzulässige Zeichen: |\"");
  // The separator is taken as a set of characters: "x" does not contain "<x>", yet it is refused
  // because it is one of its characters.
  ExpectError([&] { config.AppendField(list, "x", "<x>"); }, "Unzulässige Zeichen: <x>\"");
  // The byte \xA7 is the Latin-1 paragraph sign; the message shows it in UTF-8.
  ExpectError([&] { config.AppendField(list, "\xA7", "\xA7"); }, "Unzulässige Zeichen: §\"");
  // None of the refused fields has left a trace in the list.
  EXPECT_EQ(list, "a;");
  config.AppendField(list, "a|b");
  EXPECT_EQ(list, "a;a|b;");
}

TEST_F(ConfigFileTest, JoinFieldsChecksNothing) {
  TConfigFile config("r.ini");
  EXPECT_EQ(config.JoinFields({"a", "b"}), "a|b|");
  EXPECT_EQ(config.JoinFields({"a", "b"}, ";"), "a;b;");
  EXPECT_EQ(config.JoinFields({}, ";"), "");
  // The field "r;t" goes in as it is and would come back as two fields, so a caller has to check
  // the fields beforehand or use AppendField.
  EXPECT_EQ(config.JoinFields({"r;t", "\""}, ";"), "r;t;\";");
}

TEST_F(ConfigFileTest, FieldListsSurviveTheFile) {
  TConfigFile config("p.ini");
  config.Separator = ";";
  std::string list;
  for (const char* field : {" a ", "rot", "", "\xC4pfel"})
    config.AppendField(list, field);
  config.WriteString("specifications", "0", list);
  std::string read = TConfigFile("p.ini").ReadString("specifications", "0", "");
  // The blanks around " a " are lost on the way back, as NextField trims. The empty field survives
  // because its separator is still there, so the later fields keep their places.
  EXPECT_EQ(config.NextField(read), "a");
  EXPECT_EQ(config.NextField(read), "rot");
  EXPECT_EQ(config.NextField(read), "");
  EXPECT_EQ(config.NextField(read), "\xC4pfel");
  EXPECT_EQ(read, "");
}

} // namespace
