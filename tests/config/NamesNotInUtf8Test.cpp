// The listing of names that the window's toolkit cannot show: every entry whose name is not
// UTF-8, and no other.
#include "tests/support/TempFiles.h"
#include "config/U_FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(NamesNotInUtf8Test, ListsExactlyTheNamesThatAreNoUtf8) {
  TTempDir dir;
  // "Rätsel.ini" in Latin-1 and in UTF-8, a cut UTF-8 sequence, plain ASCII, and a folder in
  // Latin-1, which hides the puzzles inside it as well.
  const std::string latin1 = "R\xe4tsel.ini";
  const std::string cut = "ab\xc3.ini";
  const std::string latin1Folder = "Entw\xfcrfe";
  for (const std::string& name :
       {latin1, std::string("R\xc3\xa4tsel.ini"), cut, std::string("plain.ini")})
    WriteBytes(dir.File(name), "[specifications]\n0=a;A;\n");
  std::filesystem::create_directory(dir.File(latin1Folder));

  EXPECT_EQ(NamesNotInUtf8(dir.Path()), (std::vector<std::string>{latin1Folder, latin1, cut}));
}

TEST(NamesNotInUtf8Test, AFolderThatCannotBeReadListsNothing) {
  TTempDir dir;
  EXPECT_TRUE(NamesNotInUtf8(dir.File("fehlt")).empty());
  WriteBytes(dir.File("datei"), "");
  EXPECT_TRUE(NamesNotInUtf8(dir.File("datei")).empty());
}

} // namespace
