/*
 * Checks how ReadSectionValues merges a section's entries into a list of key=value lines that may
 * already hold some. A table gives the list before and after the call. Two further tests use a
 * subclass with its own ReadString and a section of 100000 keys.
 */
#include "tests/config/TestSupport.h"
#include "config/U_IniFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TValuesCase {
  std::string Name;
  std::string Content;
  std::vector<std::string> LinesBefore;
  std::vector<std::string> LinesAfter;
};

void PrintTo(const TValuesCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class ReadSectionValuesTest : public testing::TestWithParam<TValuesCase> {};

TEST_P(ReadSectionValuesTest, AddsReplacesAndRemovesLines) {
  const TValuesCase& c = GetParam();
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), c.Content);
  TIniFile ini(dir.File("t.ini"));
  // A copy, because the call edits the list in place and the case is const.
  std::vector<std::string> lines = c.LinesBefore;
  ini.ReadSectionValues("S", lines);
  EXPECT_EQ(lines, c.LinesAfter);
}

// Each key's value is looked up by name, which finds the first match. With k=1 and K=2, k adds
// "k=1", then K finds 1 again and rewrites that line as "K=1". For the same reason A=x after an
// empty a= adds nothing. An empty value removes the line of that name, and a line without an
// equals sign has no name to match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSectionValuesTest,
    testing::Values(
        TValuesCase{"plain", "[S]\na=1\nb = 2\n[T]\nc=3\n", {}, {"a=1", "b=2"}},
        TValuesCase{"not cleared", "[S]\na=1\n", {"x=0"}, {"x=0", "a=1"}},
        TValuesCase{"empty value adds nothing", "[S]\na=\nb=2\n", {}, {"b=2"}},
        TValuesCase{"empty value removes", "[S]\na=\n", {"A=old", "y=1"}, {"y=1"}},
        TValuesCase{"value replaces", "[S]\na=new\n", {"y=1", "A=old"}, {"y=1", "a=new"}},
        TValuesCase{
            "first of two lines replaced", "[S]\na=new\n", {"a=1", "a=2"}, {"a=new", "a=2"}},
        TValuesCase{"remove then add", "[S]\na=\nA=x\n", {"a=old"}, {}},
        TValuesCase{"repeated key", "[S]\nk=1\nK=2\n", {}, {"K=1"}},
        TValuesCase{"line without name", "[S]\na=1\n", {"a"}, {"a", "a=1"}},
        TValuesCase{"missing section", "[T]\na=1\n", {"x=0"}, {"x=0"}},
        TValuesCase{"latin1 names", "[S]\n\xC4=1\n", {"\xE4=0"}, {"\xC4=1"}}));

// Uses its own ReadString, which ReadSectionValues must reach.
class TMarkingIniFile : public TIniFile {
public:
  using TIniFile::TIniFile;
  std::string ReadString(const std::string& Section, const std::string& Key,
                         const std::string& Default) override {
    const std::string value = TIniFile::ReadString(Section, Key, Default);
    // The empty result must act like an empty value in the file, whereas b, empty in the file,
    // becomes "<>" and is therefore added.
    return Key == "hidden" ? "" : "<" + value + ">";
  }
};

TEST(ReadSectionValuesOverrideTest, GoesThroughTheReplacedReadString) {
  TTempDir dir;
  WriteBytes(dir.File("t.ini"), "[S]\na=1\nhidden=2\nb=\n");
  TMarkingIniFile ini(dir.File("t.ini"));
  // Present from the start, so that its removal shows the replaced method was asked.
  std::vector<std::string> lines = {"hidden=old"};
  ini.ReadSectionValues("S", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a=<1>", "b=<>"}));
}

TEST(ReadSectionValuesBigFileTest, HundredThousandKeysReadInOnePass) {
  TTempDir dir;
  std::string content = "[Other]\nx=1\n[S]\n";
  for (int i = 0; i < 100000; ++i)
    content += "k" + std::to_string(i) + "=" + std::to_string(i * 3) + "\n";
  WriteBytes(dir.File("t.ini"), content);
  TIniFile ini(dir.File("t.ini"));
  std::vector<std::string> lines;
  ini.ReadSectionValues("S", lines);
  ASSERT_EQ(lines.size(), ini.ReadSection("S").size());
  EXPECT_EQ(lines.front(), "k0=0");
  // The last line follows from the count: 100000 lines end with k99999=299997.
  EXPECT_EQ(lines.back(),
            "k" + std::to_string(lines.size() - 1) + "=" + std::to_string((lines.size() - 1) * 3));
  EXPECT_EQ(ini.ReadString("S", "k99999", ""), "299997");
  EXPECT_EQ(ini.ReadString("Other", "x", ""), "1");
}

} // namespace
