// Inputs that fuzzing found to break a promise of the INI files, kept as regression tests.
#include "tests/config/TestSupport.h"
#include "config/U_ConfigFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TRewriteCase {
  std::string Name;
  std::string Before;
  std::string Value;
  std::string After;
};

void PrintTo(const TRewriteCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class RewriteSameValueTest : public testing::TestWithParam<TRewriteCase> {};

// A value with blanks of its own used to be put behind the blanks after "=", so every write of
// the same value made the line longer.
TEST_P(RewriteSameValueTest, SecondWriteChangesNothing) {
  const TRewriteCase& c = GetParam();
  TTempDir dir;
  const std::string fileName = dir.File("t.ini");
  WriteBytes(fileName, c.Before);
  TConfigFile(fileName).WriteString("a", "k", c.Value);
  EXPECT_EQ(ReadBytes(fileName), c.After);
  TConfigFile(fileName).WriteString("a", "k", c.Value);
  EXPECT_EQ(ReadBytes(fileName), c.After);
  EXPECT_EQ(TConfigFile(fileName).ReadString("a", "k", "?"), "new value");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteSameValueTest,
    testing::Values(TRewriteCase{"leading blanks", "[a]\r\nK = old\r\n", "  new value  ",
                                 "[a]\r\nK =  new value  \r\n"},
                    TRewriteCase{"leading tab", "[a]\nk=\t old\n", "\tnew value",
                                 "[a]\nk=\tnew value\n"},
                    TRewriteCase{"plain value keeps the blanks", "[a]\nk =  old\n", "new value",
                                 "[a]\nk =  new value\n"}),
    [](const testing::TestParamInfo<TRewriteCase>& Info) {
      std::string name = Info.param.Name;
      for (char& c : name) {
        if (c == ' ')
          c = '_';
      }
      return name;
    });

} // namespace
