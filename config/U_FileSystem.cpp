#include "config/U_FileSystem.h"

#include "config/U_Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileSystem Disk;
TFileSystem* Current = &Disk;

// Closes a file descriptor at the end of a scope, keeping errno of the failure that ended it.
class TDescriptor {
public:
  explicit TDescriptor(int Handle) : FHandle(Handle) {}
  ~TDescriptor() {
    if (FHandle >= 0) {
      const int error = errno;
      ::close(FHandle);
      errno = error;
    }
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;

  int Handle() const { return FHandle; }
  // Closes now and reports whether the last buffered data reached the file.
  bool Close() { return ::close(std::exchange(FHandle, -1)) == 0; }

private:
  int FHandle;
};

std::string DirectoryOf(const std::string& FileName) {
  const std::string dir = std::filesystem::path(FileName).parent_path().string();
  return dir.empty() ? "." : dir;
}

// The new name is durable only once its directory is; the file is in place either way.
void SyncDirectoryOf(const std::string& FileName) {
  const int error = errno;
  TDescriptor dir(::open(DirectoryOf(FileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Handle() >= 0)
    ::fsync(dir.Handle());
  errno = error;
}

// This machine's name as it appears in temporary names: "~" separates the parts of such a name
// and "/" cannot be part of one.
const std::string& HostName() {
  static const std::string name = [] {
    char buffer[256] = {};
    std::string host = ::gethostname(buffer, sizeof buffer - 1) == 0 ? buffer : "";
    for (char& c : host) {
      if (c == '~' || c == '/')
        c = '_';
    }
    return host;
  }();
  return name;
}

bool AllDigits(const std::string& Text) {
  return !Text.empty() && Text.size() < 10 &&
         Text.find_first_not_of("0123456789") == std::string::npos;
}

// The process id in Name when Name is the temporary file of a save on this machine: the target's
// name, TempNameMarker, the host name, "~", the process id, "~" and a counter.
std::optional<pid_t> WriterOfTempName(const std::string& Name) {
  const std::size_t marker = Name.rfind(TempNameMarker);
  if (marker == std::string::npos || marker == 0)
    return std::nullopt;
  const std::string parts = Name.substr(marker + std::string(TempNameMarker).size());
  const std::size_t afterHost = parts.find('~');
  const std::size_t afterPid =
      afterHost == std::string::npos ? std::string::npos : parts.find('~', afterHost + 1);
  if (afterPid == std::string::npos || parts.substr(0, afterHost) != HostName())
    return std::nullopt;
  const std::string pid = parts.substr(afterHost + 1, afterPid - afterHost - 1);
  if (!AllDigits(pid) || !AllDigits(parts.substr(afterPid + 1)))
    return std::nullopt;
  return static_cast<pid_t>(std::stol(pid));
}

bool ProcessIsGone(pid_t Pid) {
  return Pid > 0 && ::kill(Pid, 0) != 0 && errno == ESRCH;
}

// Gives the new file the owner and group of the file it replaces. Only the superuser may give a
// file away; anyone may give it one of their own groups, so that much is tried on its own.
void KeepOwner(int Handle, const struct stat& Target) {
  const int error = errno;
  if (::fchown(Handle, Target.st_uid, Target.st_gid) != 0 &&
      ::fchown(Handle, static_cast<uid_t>(-1), Target.st_gid) != 0) {
    // The new file keeps the user's own group; its permission bits still follow the old file.
  }
  errno = error;
}

// The permission bits a new file gets: 0666 less the process's umask, read where reading it does
// not change it (which would race with other threads creating files).
mode_t NewFileMode() {
  static const mode_t mode = [] {
    mode_t mask = 022;
    if (const auto status = ReadWholeFile("/proc/self/status")) {
      const std::size_t line = status->find("\nUmask:");
      if (line != std::string::npos)
        mask = static_cast<mode_t>(std::strtoul(status->c_str() + line + 8, nullptr, 8)) & 0777;
    }
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

void RemoveQuietly(const std::string& FileName) {
  if (!FileName.empty()) {
    const int error = errno;
    ::unlink(FileName.c_str());
    errno = error;
  }
}

[[noreturn]] void ThrowUnreadable(const std::string& FileName, const std::string& Reason) {
  throw std::runtime_error(FileNameText(FileName) + " kann nicht gelesen werden: " + Reason);
}

[[noreturn]] void ThrowUnreadable(const std::string& FileName) {
  ThrowUnreadable(FileName, FailureReason(errno));
}

[[noreturn]] void ThrowTooLarge(const std::string& FileName) {
  throw std::runtime_error(FileNameText(FileName) + " ist zu groß");
}

[[noreturn]] void ThrowUnwritable(const std::string& FileName, const std::string& Reason) {
  std::string message = "nach " + FileNameText(FileName) + " kann nicht geschrieben werden";
  if (!Reason.empty())
    message += ": " + Reason;
  throw TUnwritableFile(message);
}

[[noreturn]] void ThrowUnwritable(const std::string& FileName, int Error) {
  ThrowUnwritable(FileName, Error != 0 ? FailureReason(Error) : std::string());
}

// Why a file of this kind cannot be replaced by a save; empty for a regular file. Renaming over a
// pipe or a device would put a plain file in place of what other programs read from or write to.
std::string NotARegularFile(const struct stat& Entry) {
  if (S_ISREG(Entry.st_mode))
    return "";
  if (S_ISDIR(Entry.st_mode))
    return FailureReason(EISDIR);
  if (S_ISFIFO(Entry.st_mode))
    return "der Name gehört einer benannten Pipe, nicht einer Datei";
  if (S_ISSOCK(Entry.st_mode))
    return "der Name gehört einem Socket, nicht einer Datei";
  if (S_ISCHR(Entry.st_mode) || S_ISBLK(Entry.st_mode))
    return "der Name gehört einem Gerät, nicht einer Datei";
  return "der Name gehört keiner gewöhnlichen Datei";
}

bool WritableByOthers(const struct stat& Directory) {
  return (Directory.st_mode & S_IWOTH) != 0;
}

// The kernel follows a link in a sticky folder that everybody may write into only for the link's
// owner or the folder's; the link of a stranger there may lead anywhere the user may write.
bool IsStrangersLinkInPublicFolder(const std::filesystem::path& Link, const struct stat& Entry) {
  struct stat folder {};
  const std::filesystem::path parent = Link.has_parent_path() ? Link.parent_path() : ".";
  return ::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
         WritableByOthers(folder) && Entry.st_uid != ::geteuid() && Entry.st_uid != folder.st_uid;
}

// A link that leads to no file yet would make the save create one where the link says. In a
// folder that others may write into and that is not the user's, anybody could have laid the link
// to make the user's save create a file of their choosing.
bool LeadsIntoStrangersFolder(const std::string& FileName, const std::string& Target) {
  if (Target == FileName)
    return false;
  struct stat folder {};
  return ::stat(DirectoryOf(Target).c_str(), &folder) == 0 && WritableByOthers(folder) &&
         folder.st_uid != ::geteuid();
}

// The file that FileName leads to through symbolic links; it need not exist. Throws when the links
// go round in a circle or one of them may not be followed.
std::string ResolveLinks(const std::string& FileName) {
  std::filesystem::path path = FileName;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat entry {};
    std::error_code error;
    const bool isLink = ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
    const std::filesystem::path link =
        isLink ? std::filesystem::read_symlink(path, error) : std::filesystem::path();
    if (link.empty() || error)
      return path.string();
    if (IsStrangersLinkInPublicFolder(path, entry))
      ThrowUnwritable(FileName, "die Verknüpfung " + FileNameText(path.string()) +
                                    " gehört einem anderen Benutzer und liegt in einem Ordner, "
                                    "in den alle schreiben dürfen");
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  ThrowUnwritable(FileName, ELOOP);
}

// The steps of a save, each run only while the ones before worked. A failing step sets errno; one
// that fails without saying why leaves it 0, so no error of an earlier, harmless call is given as
// the reason. A step that throws counts as failed.
class TSteps {
public:
  template <class TCall> void Run(const TCall& Call) {
    if (!FDone)
      return;
    errno = 0;
    try {
      FDone = Call();
    } catch (const std::exception&) {
      FDone = false;
    }
  }
  bool Done() const { return FDone; }

private:
  bool FDone = true;
};

// The next bytes of Handle into Buffer, read again when a signal broke in: their count, 0 at the
// end, -1 with errno on a failure.
ssize_t ReadSome(int Handle, char* Buffer, std::size_t Size) {
  for (;;) {
    const ssize_t count = ::read(Handle, Buffer, Size);
    if (count >= 0 || errno != EINTR)
      return count;
  }
}

// Writes all Size bytes of Data to Handle; false with errno when that fails.
bool WriteFully(int Handle, const char* Data, std::size_t Size) {
  std::size_t done = 0;
  while (done < Size) {
    const ssize_t count = ::write(Handle, Data + done, Size - done);
    if (count < 0 && errno != EINTR)
      return false;
    if (count > 0)
      done += static_cast<std::size_t>(count);
  }
  return true;
}

// Copies the content of From into the existing file To, replacing To's content, and syncs it.
bool CopyContent(const std::string& From, const std::string& To) {
  TDescriptor source(::open(From.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  TDescriptor copy(::open(To.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
  if (source.Handle() < 0 || copy.Handle() < 0)
    return false;
  char chunk[65536];
  for (ssize_t count; (count = ReadSome(source.Handle(), chunk, sizeof chunk)) != 0;) {
    if (count < 0 || !WriteFully(copy.Handle(), chunk, static_cast<std::size_t>(count)))
      return false;
  }
  return ::fsync(copy.Handle()) == 0 && copy.Close();
}

// A file with more than one name (hard links) is written where it is, so every name gets the new
// content: renaming a new file over one name would leave the others with the old one. A complete
// copy of the old content lies beside it first; a failed write puts it back, and a crash in the
// middle leaves the copy for the user.
void WriteInPlace(const std::string& FileName, const std::string& Target,
                  const std::string& Bytes) {
  std::string backup;
  for (int number = 1; backup.empty() && number < 100; ++number) {
    const std::string name = Target + BackupNameMarker + (number > 1 ? std::to_string(number) : "");
    TDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.Handle() >= 0)
      backup = name;
    else if (errno != EEXIST)
      ThrowUnwritable(FileName, errno);
  }
  if (backup.empty())
    ThrowUnwritable(FileName, EEXIST);
  if (!CopyContent(Target, backup)) {
    const int error = errno;
    RemoveQuietly(backup);
    ThrowUnwritable(FileName, error);
  }
  SyncDirectoryOf(backup);
  TSteps steps;
  steps.Run([&] { return FileSystem().WriteAll(Target, Bytes); });
  if (steps.Done()) {
    RemoveQuietly(backup);
    return;
  }
  const int error = errno;
  if (!CopyContent(backup, Target))
    ThrowUnwritable(FileName,
                    FailureReason(error) + "; der alte Inhalt liegt in " + FileNameText(backup));
  RemoveQuietly(backup);
  ThrowUnwritable(FileName, error);
}

} // namespace

bool TFileSystem::CreateTempFile(const std::string& Target, std::string& TempName) {
  static std::atomic<unsigned long> counter = 0;
  const std::string prefix =
      Target + TempNameMarker + HostName() + "~" + std::to_string(::getpid()) + "~";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + std::to_string(++counter);
    // Private from the first moment: the new content may be what only the target's owner may
    // read, and its permission bits are given only once it is complete.
    TDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.Handle() >= 0) {
      TempName = name;
      return file.Close();
    }
    if (errno != EEXIST)
      return false;
  }
  return false;
}

bool TFileSystem::TakeOverAttributes(const std::string& Target, const std::string& TempName) {
  TDescriptor file(::open(TempName.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Handle() < 0)
    return false;
  struct stat targetStat {};
  if (::stat(Target.c_str(), &targetStat) != 0)
    return ::fchmod(file.Handle(), NewFileMode()) == 0 && file.Close();
  KeepOwner(file.Handle(), targetStat);
  // After the owner: changing it clears the set-user-id and set-group-id bits.
  return ::fchmod(file.Handle(), targetStat.st_mode & 07777) == 0 && file.Close();
}

bool TFileSystem::WriteAll(const std::string& FileName, const std::string& Bytes) {
  // Non-blocking and checked: a pipe put in the file's place meanwhile must not stop the save.
  TDescriptor file(::open(FileName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Handle() < 0)
    return false;
  struct stat entry {};
  if (::fstat(file.Handle(), &entry) != 0)
    return false;
  if (!S_ISREG(entry.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if (::ftruncate(file.Handle(), 0) != 0)
    return false;
  return WriteFully(file.Handle(), Bytes.data(), Bytes.size()) && ::fsync(file.Handle()) == 0 &&
         file.Close();
}

bool TFileSystem::Rename(const std::string& From, const std::string& To) {
  if (::rename(From.c_str(), To.c_str()) != 0)
    return false;
  SyncDirectoryOf(To);
  return true;
}

bool TFileSystem::LinkNew(const std::string& From, const std::string& To) {
  if (::link(From.c_str(), To.c_str()) != 0)
    return false;
  SyncDirectoryOf(To);
  return true;
}

TFileSystem& FileSystem() {
  return *Current;
}

TFileSystemOverride::TFileSystemOverride(TFileSystem& Replacement)
    : FPrevious(std::exchange(Current, &Replacement)) {}

TFileSystemOverride::~TFileSystemOverride() {
  Current = FPrevious;
}

std::optional<std::string> ReadWholeFile(const std::string& FileName) {
  // Non-blocking, so that a named pipe in place of the file cannot stop the program.
  TDescriptor file(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Handle() < 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return std::nullopt;
    ThrowUnreadable(FileName);
  }
  struct stat fileStat {};
  if (::fstat(file.Handle(), &fileStat) != 0)
    ThrowUnreadable(FileName);
  if (const std::string kind = NotARegularFile(fileStat); !kind.empty())
    ThrowUnreadable(FileName, kind);
  if (static_cast<std::size_t>(fileStat.st_size) > MaxFileSize)
    ThrowTooLarge(FileName);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(fileStat.st_size));
  char chunk[65536];
  for (ssize_t count; (count = ReadSome(file.Handle(), chunk, sizeof chunk)) != 0;) {
    if (count < 0)
      ThrowUnreadable(FileName);
    // The file may grow while it is read; the limit holds for what is read, too.
    if (bytes.size() + static_cast<std::size_t>(count) > MaxFileSize)
      ThrowTooLarge(FileName);
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  return bytes;
}

void ReplaceFile(const std::string& FileName, const std::string& Bytes) {
  const std::string target = ResolveLinks(FileName);
  struct stat existing {};
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (exists) {
    if (const std::string kind = NotARegularFile(existing); !kind.empty())
      ThrowUnwritable(FileName, kind);
    if (existing.st_nlink > 1) {
      WriteInPlace(FileName, target, Bytes);
      return;
    }
  } else if (LeadsIntoStrangersFolder(FileName, target)) {
    ThrowUnwritable(FileName, "die Verknüpfung führt zur nicht vorhandenen Datei " +
                                  FileNameText(target) +
                                  " in einem fremden Ordner, in den auch andere schreiben dürfen");
  }
  TFileSystem& fileSystem = FileSystem();
  std::string tempName;
  TSteps steps;
  steps.Run([&] { return fileSystem.CreateTempFile(target, tempName); });
  steps.Run([&] { return fileSystem.WriteAll(tempName, Bytes); });
  steps.Run([&] { return fileSystem.TakeOverAttributes(target, tempName); });
  steps.Run([&] { return fileSystem.Rename(tempName, target); });
  if (!steps.Done()) {
    const int error = errno;
    RemoveQuietly(tempName);
    ThrowUnwritable(FileName, error);
  }
  RemoveSaveLeftovers(DirectoryOf(target));
}

// Removes the temporary files of saves into Directory whose process no longer runs: a save killed
// between creating its temporary file and renaming it leaves one behind. Only regular files of
// exactly our naming are touched; the file of a save still running, here or in another process,
// stays, and so does every file another machine's save may be writing into a shared folder.
void RemoveSaveLeftovers(const std::string& Directory) {
  const int error = errno;
  DIR* dir = ::opendir(Directory.c_str());
  if (dir == nullptr) {
    errno = error;
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const std::optional<pid_t> writer = WriterOfTempName(name);
    if (!writer || !ProcessIsGone(*writer))
      continue;
    const std::string path = Directory + "/" + name;
    struct stat leftover {};
    if (::lstat(path.c_str(), &leftover) == 0 && S_ISREG(leftover.st_mode))
      ::unlink(path.c_str());
  }
  ::closedir(dir);
  errno = error;
}

std::vector<std::string> NamesNotInUtf8(const std::string& Directory) {
  const int error = errno;
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(Directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (!IsValidUtf8(entry->d_name))
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  errno = error;
  return names;
}

void RemoveSaveLeftoversBeside(const std::string& FileName) {
  try {
    RemoveSaveLeftovers(DirectoryOf(ResolveLinks(FileName)));
  } catch (const TUnwritableFile&) {
  }
}

bool CreateNewFile(const std::string& FileName, const std::string& Bytes) {
  struct stat existing {};
  if (::lstat(FileName.c_str(), &existing) == 0 || errno != ENOENT)
    return false;
  TFileSystem& fileSystem = FileSystem();
  std::string tempName;
  bool created = false;
  try {
    created =
        fileSystem.CreateTempFile(FileName, tempName) && fileSystem.WriteAll(tempName, Bytes) &&
        fileSystem.TakeOverAttributes(FileName, tempName) && fileSystem.LinkNew(tempName, FileName);
  } catch (const std::exception&) {
    created = false;
  }
  // Linked, the file has its own name; unlinked, the temporary one was all it had.
  RemoveQuietly(tempName);
  return created;
}

std::string FailureReason(int Error) {
  switch (Error) {
  case EACCES:
  case EPERM:
    return "keine Berechtigung";
  case ENOSPC:
    return "kein Platz mehr auf dem Datenträger";
  case EDQUOT:
    return "das Speicherkontingent ist erschöpft";
  case EROFS:
    return "das Dateisystem ist schreibgeschützt";
  case ENOENT:
    return "das Verzeichnis ist nicht vorhanden";
  case ENOTDIR:
    return "ein Teil des Pfades ist kein Verzeichnis";
  case EISDIR:
    return "der Name gehört einem Verzeichnis";
  case ELOOP:
    return "zu viele symbolische Verknüpfungen";
  case ENAMETOOLONG:
    return "der Name ist zu lang";
  case EIO:
    return "Ein-/Ausgabefehler";
  case EFBIG:
    return "die Datei wird zu groß";
  default:
    return std::system_category().message(Error);
  }
}
