// An INI file's encoding and line ends as another editor wrote them: read as the Latin-1 text the
// program works on, and kept when the program writes the file, so both sides read the same.
#include "tests/config/TestSupport.h"
#include "config/U_ConfigFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TEncodingCase {
  std::string Name;
  std::string Before;
  // Read before the write: StartCross of [Zeichen].
  std::string Read;
  // The file after writing EndCross = "\xFC" (ü in Latin-1).
  std::string After;
};

void PrintTo(const TEncodingCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class IniEncoding : public testing::TestWithParam<TEncodingCase> {};

TEST_P(IniEncoding, ReadsAsLatin1AndWritesInTheFilesOwnWay) {
  const TEncodingCase& c = GetParam();
  TTempDir dir;
  const std::string fileName = dir.File("r.ini");
  WriteBytes(fileName, c.Before);
  TConfigFile file(fileName);
  EXPECT_EQ(file.ReadString("Zeichen", "StartCross", "?"), c.Read);
  file.WriteString("Zeichen", "EndCross", "\xFC");
  EXPECT_EQ(ReadBytes(fileName), c.After);
  TConfigFile again(fileName);
  EXPECT_EQ(again.ReadString("Zeichen", "StartCross", "?"), c.Read);
  EXPECT_EQ(again.ReadString("Zeichen", "EndCross", "?"), "\xFC");
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniEncoding,
    testing::Values(TEncodingCase{"Latin1", "[Zeichen]\nStartCross=\xE4\n", "\xE4",
                                  "[Zeichen]\nStartCross=\xE4\nEndCross=\xFC\n"},
                    TEncodingCase{"Utf8", "[Zeichen]\nStartCross=\xC3\xA4\n", "\xE4",
                                  "[Zeichen]\nStartCross=\xC3\xA4\nEndCross=\xC3\xBC\n"},
                    TEncodingCase{"Utf8WithMark", "\xEF\xBB\xBF[Zeichen]\r\nStartCross=(\r\n", "(",
                                  "\xEF\xBB\xBF[Zeichen]\r\nStartCross=(\r\nEndCross=\xC3\xBC\r\n"},
                    TEncodingCase{"CrAlone", "; alt\r[Zeichen]\rStartCross=(\r", "(",
                                  "; alt\r[Zeichen]\rStartCross=(\rEndCross=\xFC\r"}),
    [](const testing::TestParamInfo<TEncodingCase>& Info) { return Info.param.Name; });

// Latin-1 that happens to form a UTF-8 character ("Ã¤") would read as "ä" if written byte for
// byte: in UTF-8 it reads back as written.
TEST(IniEncodingTest, Latin1ThatLooksLikeUtf8ReadsBackAsWritten) {
  TTempDir dir;
  const std::string fileName = dir.File("r.ini");
  TConfigFile file(fileName);
  file.WriteString("S", "k", "\xC3\xA4");
  EXPECT_EQ(TConfigFile(fileName).ReadString("S", "k", "?"), "\xC3\xA4");
}

TEST(IniEncodingTest, AByteOfZeroIsNeverWritten) {
  TTempDir dir;
  const std::string fileName = dir.File("r.ini");
  WriteBytes(fileName, "[S]\nk=v\n");
  TConfigFile file(fileName);
  ExpectError([&] { file.WriteString("S", "k", std::string("a\0b", 3)); },
              "Null-Byte im Eintrag \"k\" ist nicht erlaubt");
  EXPECT_EQ(ReadBytes(fileName), "[S]\nk=v\n");
}

} // namespace
