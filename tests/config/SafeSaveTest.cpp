// A save keeps what the file was: a symbolic link stays a link, the owner, group and permission
// bits stay, and the temporary files of killed saves go with the next save into their folder.
// Creating a missing file never replaces one that appeared meanwhile.
#include "tests/config/TestSupport.h"
#include "config/U_FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TLinkCase {
  std::string Name;
  // Links to make, in order: the link's name in the folder and what it points to ({DIR}/ becomes
  // the folder). The first one is the name saved to.
  std::vector<std::pair<std::string, std::string>> Links;
  // The file that must receive the bytes, and whether it exists before the save.
  std::string Target;
  bool TargetExists;
};

void PrintTo(const TLinkCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class SaveThroughLink : public testing::TestWithParam<TLinkCase> {
protected:
  std::string InDir(std::string Text) const {
    if (Text.starts_with("{DIR}/"))
      Text.replace(0, 6, FDir.Path());
    return Text;
  }

  TTempDir FDir;
};

TEST_P(SaveThroughLink, TheLinkStaysAndItsTargetIsWritten) {
  const TLinkCase& c = GetParam();
  fs::create_directory(FDir.File("echt"));
  if (c.TargetExists)
    WriteBytes(FDir.File(c.Target), "alt\n");
  for (const auto& [link, pointsTo] : c.Links)
    fs::create_symlink(InDir(pointsTo), FDir.File(link));

  ReplaceFile(FDir.File(c.Links.front().first), "neu\n");

  for (const auto& [link, pointsTo] : c.Links) {
    ASSERT_TRUE(fs::is_symlink(FDir.File(link))) << link;
    EXPECT_EQ(fs::read_symlink(FDir.File(link)).string(), InDir(pointsTo));
  }
  EXPECT_EQ(ReadBytes(FDir.File(c.Target)), "neu\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(FDir.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), c.Links.size() + 2) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Links, SaveThroughLink,
    testing::Values(
        TLinkCase{"Relative", {{"r.ini", "echt/regeln.ini"}}, "echt/regeln.ini", true},
        TLinkCase{"Absolute", {{"r.ini", "{DIR}/echt/r.ini"}}, "echt/r.ini", true},
        TLinkCase{"Dangling", {{"r.ini", "echt/neu.ini"}}, "echt/neu.ini", false},
        TLinkCase{"RelativeToTheLinksFolder", {{"echt/r.ini", "../ziel.ini"}}, "ziel.ini", false},
        TLinkCase{"Chain", {{"a.ini", "b.ini"}, {"b.ini", "echt/c.ini"}}, "echt/c.ini", true}),
    [](const testing::TestParamInfo<TLinkCase>& Info) { return Info.param.Name; });

TEST(SafeSaveTest, LinksInACircleAreAnErrorAndStayLinks) {
  TTempDir dir;
  fs::create_symlink("b.ini", dir.File("a.ini"));
  fs::create_symlink("a.ini", dir.File("b.ini"));
  ExpectError([&] { ReplaceFile(dir.File("a.ini"), "x"); },
              "nach " + dir.File("a.ini") +
                  " kann nicht geschrieben werden: zu viele symbolische Verknüpfungen");
  EXPECT_TRUE(fs::is_symlink(dir.File("a.ini")));
  EXPECT_EQ(dir.EntryNames(), "a.ini b.ini ");
}

struct stat StatOf(const std::string& FileName) {
  struct stat fileStat {};
  EXPECT_EQ(::stat(FileName.c_str(), &fileStat), 0) << FileName;
  return fileStat;
}

// The superuser saves a user's file: it stays the user's, with the user's group and bits. Anyone
// else can give a file only a group of their own, which a save keeps as well.
TEST(SafeSaveTest, OwnerGroupAndModeAreKept) {
  TTempDir dir;
  const std::string fileName = dir.File("r.ini");
  WriteBytes(fileName, "alt\n");
  const bool root = ::geteuid() == 0;
  std::vector<gid_t> groups(64);
  const int groupCount = ::getgroups(static_cast<int>(groups.size()), groups.data());
  const uid_t owner = root ? 65534 : ::geteuid();
  gid_t group = root ? 65534 : ::getegid();
  for (int i = 0; !root && i < groupCount; ++i) {
    if (groups[static_cast<std::size_t>(i)] != ::getegid())
      group = groups[static_cast<std::size_t>(i)];
  }
  ASSERT_EQ(::chown(fileName.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(fileName.c_str(), 0641), 0);

  ReplaceFile(fileName, "neu\n");

  const struct stat saved = StatOf(fileName);
  EXPECT_EQ(ReadBytes(fileName), "neu\n");
  EXPECT_EQ(saved.st_mode & 07777, 0641u);
  EXPECT_EQ(saved.st_uid, owner);
  EXPECT_EQ(saved.st_gid, group);
}

// Makes a temporary file for Target as a save does, in a child process that then ends without
// renaming it, as a save killed at that moment would. Returns the leftover's name.
std::string LeftoverOfAKilledSave(const std::string& Target) {
  int pipeEnds[2];
  EXPECT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    std::string tempName;
    TFileSystem disk;
    if (disk.CreateTempFile(Target, tempName) && disk.WriteAll(tempName, "halb"))
      (void)!::write(pipeEnds[1], tempName.data(), tempName.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string name;
  char buffer[4096];
  for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    name.append(buffer, static_cast<std::size_t>(count));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return name;
}

// A name of the same shape whose host part is another machine's: its save may still run there.
std::string OnAnotherHost(const std::string& TempName) {
  const std::size_t host = TempName.rfind(TempNameMarker) + std::string(TempNameMarker).size();
  return TempName.substr(0, host) + "anderer-rechner" + TempName.substr(TempName.find('~', host));
}

TEST(SafeSaveTest, LeftoversOfKilledSavesGoWithTheNextSave) {
  TTempDir dir;
  const std::string killed = LeftoverOfAKilledSave(dir.File("p.ini"));
  ASSERT_TRUE(fs::exists(killed)) << killed;
  const std::string killedName = fs::path(killed).filename().string();
  const std::string remote = OnAnotherHost(killed);
  WriteBytes(remote, "entfernt");
  // A save of this very process that is still running.
  std::string running;
  ASSERT_TRUE(FileSystem().CreateTempFile(dir.File("q.ini"), running));
  // Names a user may have given files, close to ours but not ours.
  const std::string base = killedName.substr(0, killedName.rfind('~'));
  const std::vector<std::string> userFiles = {base + "~x", base + "~", "notiz.~123-4",
                                              killedName + ".bak"};
  for (const std::string& name : userFiles)
    WriteBytes(dir.File(name), "benutzer");
  const std::string linkName = base + "~77";
  fs::create_symlink("nirgends", dir.File(linkName));

  ReplaceFile(dir.File("anderes.ini"), "x");

  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(remote));
  EXPECT_TRUE(fs::exists(running));
  for (const std::string& name : userFiles)
    EXPECT_EQ(ReadBytes(dir.File(name)), "benutzer") << name;
  EXPECT_TRUE(fs::is_symlink(dir.File(linkName)));
}

class TFailingCreate : public TFileSystem {
public:
  explicit TFailingCreate(int Error) : FError(Error) {}
  bool CreateTempFile(const std::string&, std::string&) override {
    errno = FError;
    return false;
  }

private:
  int FError;
};

// Another program saves the file between our look and our link.
class TSaveInBetween : public TFileSystem {
public:
  bool LinkNew(const std::string& From, const std::string& To) override {
    WriteBytes(To, "gespeichert\n");
    return TFileSystem::LinkNew(From, To);
  }
};

TEST(CreateNewFileTest, CreatesOnlyWhereNothingIs) {
  TTempDir dir;
  EXPECT_TRUE(CreateNewFile(dir.File("neu.ini"), "[Zeichen]\n"));
  EXPECT_EQ(ReadBytes(dir.File("neu.ini")), "[Zeichen]\n");
  EXPECT_FALSE(CreateNewFile(dir.File("neu.ini"), "anders\n"));
  EXPECT_EQ(ReadBytes(dir.File("neu.ini")), "[Zeichen]\n");
  fs::create_symlink("fehlt/ziel.ini", dir.File("link.ini"));
  EXPECT_FALSE(CreateNewFile(dir.File("link.ini"), "anders\n"));
  EXPECT_TRUE(fs::is_symlink(dir.File("link.ini")));
  EXPECT_EQ(dir.EntryNames(), "link.ini neu.ini ");
}

TEST(CreateNewFileTest, AFileSavedMeanwhileIsKept) {
  TTempDir dir;
  TSaveInBetween saving;
  TFileSystemOverride useSaving(saving);
  EXPECT_FALSE(CreateNewFile(dir.File("r.ini"), "[Zeichen]\n"));
  EXPECT_EQ(ReadBytes(dir.File("r.ini")), "gespeichert\n");
  EXPECT_EQ(dir.EntryNames(), "r.ini ");
}

TEST(CreateNewFileTest, AFolderThatCannotBeWrittenIsNoError) {
  TTempDir dir;
  TFailingCreate readOnly(EACCES);
  TFileSystemOverride useReadOnly(readOnly);
  EXPECT_FALSE(CreateNewFile(dir.File("r.ini"), "[Zeichen]\n"));
  EXPECT_EQ(dir.EntryNames(), "");
  EXPECT_FALSE(CreateNewFile(dir.File("fehlt/r.ini"), "[Zeichen]\n"));
}

} // namespace
