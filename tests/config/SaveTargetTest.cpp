// What a save may replace and how: its temporary file is private until it is complete, only
// regular files are replaced, a file with several names is written in place so that all of them
// change, and a link is not followed to create a file in a stranger's folder open to all.
#include "tests/config/TestSupport.h"
#include "config/U_FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct stat StatOf(const std::string& FileName) {
  struct stat entry {};
  EXPECT_EQ(::lstat(FileName.c_str(), &entry), 0) << FileName;
  return entry;
}

mode_t ModeOf(const std::string& FileName) {
  return StatOf(FileName).st_mode & 07777;
}

// The disk, noting the temporary file's permission bits as each step of the save begins.
class TModeWatcher : public TFileSystem {
public:
  bool CreateTempFile(const std::string& Target, std::string& TempName) override {
    const bool created = TFileSystem::CreateTempFile(Target, TempName);
    FModes.push_back(ModeOf(TempName));
    return created;
  }
  bool WriteAll(const std::string& FileName, const std::string& Bytes) override {
    FModes.push_back(ModeOf(FileName));
    return TFileSystem::WriteAll(FileName, Bytes);
  }
  bool TakeOverAttributes(const std::string& Target, const std::string& TempName) override {
    FModes.push_back(ModeOf(TempName));
    return TFileSystem::TakeOverAttributes(Target, TempName);
  }

  std::vector<mode_t> FModes;
};

mode_t Umask() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

TEST(SaveTargetTest, TheTemporaryFileIsPrivateUntilItIsComplete) {
  TTempDir dir;
  const std::string secret = dir.File("geheim.ini");
  WriteBytes(secret, "alt\n");
  ASSERT_EQ(::chmod(secret.c_str(), 0640), 0);
  const std::string fresh = dir.File("neu.ini");
  TModeWatcher watcher;
  {
    TFileSystemOverride useWatcher(watcher);
    ReplaceFile(secret, "neu\n");
    ReplaceFile(fresh, "neu\n");
  }
  // Created, written and complete, for the existing file and for the new one.
  EXPECT_EQ(watcher.FModes, (std::vector<mode_t>{0600, 0600, 0600, 0600, 0600, 0600}));
  EXPECT_EQ(ModeOf(secret), 0640u);
  EXPECT_EQ(ModeOf(fresh), 0666u & ~Umask());
  EXPECT_EQ(ReadBytes(secret), "neu\n");
  EXPECT_EQ(dir.EntryNames(), "geheim.ini neu.ini ");
}

struct TSpecialCase {
  std::string Name;
  // Makes the node at the path given and returns the reason the save gives.
  std::function<std::string(const std::string&)> Make;
  // Whether the node is still of its kind afterwards.
  std::function<bool(const std::string&)> StillThere;
};

void PrintTo(const TSpecialCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class SpecialTarget : public testing::TestWithParam<TSpecialCase> {};

TEST_P(SpecialTarget, IsRefusedAndStays) {
  TTempDir dir;
  const std::string node = dir.File("ziel.ini");
  const std::string reason = GetParam().Make(node);
  const std::string before = dir.EntryNames();
  ExpectError([&] { ReplaceFile(node, "neu\n"); },
              "nach " + node + " kann nicht geschrieben werden: " + reason);
  EXPECT_TRUE(GetParam().StillThere(node));
  EXPECT_EQ(dir.EntryNames(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, SpecialTarget,
    testing::Values(
        TSpecialCase{"Fifo",
                     [](const std::string& Path) {
                       EXPECT_EQ(::mkfifo(Path.c_str(), 0600), 0);
                       return std::string(
                           "der Name gehört einer benannten Pipe, nicht einer Datei");
                     },
                     [](const std::string& Path) { return fs::is_fifo(Path); }},
        // A node of its own for the superuser, who could replace /dev/null itself; anybody else
        // may aim a link at it, which they cannot replace.
        TSpecialCase{"Device",
                     [](const std::string& Path) {
                       if (::geteuid() == 0)
                         EXPECT_EQ(::mknod(Path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
                       else
                         fs::create_symlink("/dev/null", Path);
                       return std::string("der Name gehört einem Gerät, nicht einer Datei");
                     },
                     [](const std::string& Path) {
                       return fs::is_character_file(Path) && fs::is_character_file("/dev/null");
                     }},
        TSpecialCase{
            "Socket",
            [](const std::string& Path) {
              const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
              sockaddr_un address{};
              address.sun_family = AF_UNIX;
              Path.copy(address.sun_path, sizeof address.sun_path - 1);
              EXPECT_EQ(::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
              ::close(handle);
              return std::string("der Name gehört einem Socket, nicht einer Datei");
            },
            [](const std::string& Path) { return fs::is_socket(Path); }},
        TSpecialCase{"Directory",
                     [](const std::string& Path) {
                       fs::create_directory(Path);
                       return std::string("der Name gehört einem Verzeichnis");
                     },
                     [](const std::string& Path) { return fs::is_directory(Path); }}),
    [](const testing::TestParamInfo<TSpecialCase>& Info) { return Info.param.Name; });

// The disk, except that writing the file itself in place stops half-way on a full disk.
class TFullWhenInPlace : public TFileSystem {
public:
  explicit TFullWhenInPlace(std::string Target) : FTarget(std::move(Target)) {}
  bool WriteAll(const std::string& FileName, const std::string& Bytes) override {
    if (FileName != FTarget)
      return TFileSystem::WriteAll(FileName, Bytes);
    TFileSystem::WriteAll(FileName, Bytes.substr(0, Bytes.size() / 2));
    errno = ENOSPC;
    return false;
  }

private:
  std::string FTarget;
};

TEST(SaveTargetTest, AFileWithSeveralNamesChangesUnderAllOfThem) {
  TTempDir dir;
  fs::create_directory(dir.File("andere"));
  const std::string file = dir.File("r.ini");
  WriteBytes(file, "alt\n");
  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  fs::create_hard_link(file, dir.File("andere/r.ini"));
  const ino_t inode = StatOf(file).st_ino;

  ReplaceFile(file, "ganz neu\n");

  EXPECT_EQ(ReadBytes(file), "ganz neu\n");
  EXPECT_EQ(ReadBytes(dir.File("andere/r.ini")), "ganz neu\n");
  EXPECT_EQ(fs::hard_link_count(file), 2u);
  EXPECT_EQ(StatOf(file).st_ino, inode);
  EXPECT_EQ(ModeOf(file), 0604u);
  // The copy of the old content goes once the new one is written.
  EXPECT_EQ(dir.EntryNames(), "andere r.ini ");
}

TEST(SaveTargetTest, AFailedWriteInPlacePutsTheOldContentBack) {
  TTempDir dir;
  const std::string file = dir.File("r.ini");
  const std::string old = "[Zeichen]\nStartCross=[\nEndCross=]\n";
  WriteBytes(file, old);
  fs::create_hard_link(file, dir.File("zweiter.ini"));
  TFullWhenInPlace full(file);
  TFileSystemOverride useFull(full);
  ExpectError([&] { ReplaceFile(file, std::string(1000, 'x')); },
              "nach " + file +
                  " kann nicht geschrieben werden: kein Platz mehr auf dem Datenträger");
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_EQ(ReadBytes(dir.File("zweiter.ini")), old);
  EXPECT_EQ(dir.EntryNames(), "r.ini zweiter.ini ");
}

// A folder that everybody may write into and that belongs to someone else: /tmp for a user, a
// folder given away for the superuser.
std::string StrangersPublicFolder(const TTempDir& Dir) {
  if (::geteuid() != 0)
    return fs::temp_directory_path().string();
  const std::string folder = Dir.File("offen");
  fs::create_directory(folder);
  EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(::chmod(folder.c_str(), 01777), 0);
  return folder;
}

TEST(SaveTargetTest, ALinkIntoAStrangersPublicFolderCreatesNothing) {
  TTempDir dir;
  const std::string target =
      StrangersPublicFolder(dir) + "/kf-nicht-da-" + std::to_string(::getpid()) + ".ini";
  const std::string link = dir.File("r.ini");
  fs::create_symlink(target, link);
  ExpectError([&] { ReplaceFile(link, "neu\n"); },
              "nach " + link +
                  " kann nicht geschrieben werden: die Verknüpfung führt zur nicht vorhandenen "
                  "Datei " +
                  target + " in einem fremden Ordner, in den auch andere schreiben dürfen");
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_TRUE(fs::is_symlink(link));
}

// The kernel's rule for links in a sticky folder that everybody may write into: followed for the
// link's owner or the folder's, not for a stranger's link, which may lead anywhere the user may
// write. Only the superuser can lay a stranger's link; anybody can check that their own is taken.
TEST(SaveTargetTest, ALinkInAStickyPublicFolderIsFollowedOnlyForItsOwners) {
  TTempDir dir;
  const std::string folder = dir.File("offen");
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  WriteBytes(dir.File("ziel.ini"), "alt\n");
  const std::string own = folder + "/eigen.ini";
  fs::create_symlink(dir.File("ziel.ini"), own);
  ReplaceFile(own, "eigen\n");
  EXPECT_EQ(ReadBytes(dir.File("ziel.ini")), "eigen\n");
  if (::geteuid() != 0)
    return;
  ASSERT_EQ(::chown(folder.c_str(), 65533, 65533), 0);
  const std::string strangers = folder + "/fremd.ini";
  fs::create_symlink(dir.File("ziel.ini"), strangers);
  ASSERT_EQ(::lchown(strangers.c_str(), 65534, 65534), 0);
  ExpectError([&] { ReplaceFile(strangers, "fremd\n"); },
              "nach " + strangers + " kann nicht geschrieben werden: die Verknüpfung " + strangers +
                  " gehört einem anderen Benutzer und liegt in einem Ordner, in den alle "
                  "schreiben dürfen");
  EXPECT_EQ(ReadBytes(dir.File("ziel.ini")), "eigen\n");
}

} // namespace
