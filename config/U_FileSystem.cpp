#include "U_FileSystem.h"

#include <atomic>
#include <cerrno>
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

// Removes the temporary files of saves into Directory whose process no longer runs: a save killed
// between creating its temporary file and renaming it leaves one behind. Only regular files of
// exactly our naming are touched; the file of a save still running, here or in another process,
// stays, and so does every file another machine's save may be writing into a shared folder.
void RemoveLeftovers(const std::string& Directory) {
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

// The file that FileName leads to through symbolic links; it need not exist. False with errno
// ELOOP when the links go round in a circle.
bool ResolveLinks(const std::string& FileName, std::string& Target) {
  std::filesystem::path path = FileName;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat entry {};
    std::error_code error;
    const std::filesystem::path link = ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)
                                           ? std::filesystem::read_symlink(path, error)
                                           : std::filesystem::path();
    if (link.empty() || error) {
      Target = path.string();
      return true;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  errno = ELOOP;
  return false;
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

void RemoveQuietly(const std::string& FileName) {
  if (!FileName.empty()) {
    const int error = errno;
    ::unlink(FileName.c_str());
    errno = error;
  }
}

[[noreturn]] void ThrowUnreadable(const std::string& FileName) {
  throw std::runtime_error(FileName + " kann nicht gelesen werden");
}

[[noreturn]] void ThrowTooLarge(const std::string& FileName) {
  throw std::runtime_error(FileName + " ist zu groß");
}

[[noreturn]] void ThrowUnwritable(const std::string& FileName, int Error) {
  std::string message = "nach " + FileName + " kann nicht geschrieben werden";
  if (Error != 0)
    message += ": " + FailureReason(Error);
  throw std::runtime_error(message);
}

} // namespace

bool TFileSystem::CreateTempFile(const std::string& Target, std::string& TempName) {
  static std::atomic<unsigned long> counter = 0;
  const std::string prefix =
      Target + TempNameMarker + HostName() + "~" + std::to_string(::getpid()) + "~";
  int handle = -1;
  std::string name;
  for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
    name = prefix + std::to_string(++counter);
    handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0 && errno != EEXIST)
      return false;
  }
  if (handle < 0)
    return false;
  TDescriptor file(handle);
  TempName = name;
  struct stat targetStat {};
  const int error = errno;
  if (::stat(Target.c_str(), &targetStat) != 0) {
    // A new file: nothing to keep, and no failure of this step.
    errno = error;
    return file.Close();
  }
  KeepOwner(file.Handle(), targetStat);
  // After the owner: changing it clears the set-user-id and set-group-id bits.
  return ::fchmod(file.Handle(), targetStat.st_mode & 07777) == 0 && file.Close();
}

bool TFileSystem::WriteAll(const std::string& FileName, const std::string& Bytes) {
  TDescriptor file(::open(FileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (file.Handle() < 0)
    return false;
  std::size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t count = ::write(file.Handle(), Bytes.data() + done, Bytes.size() - done);
    if (count < 0 && errno != EINTR)
      return false;
    if (count > 0)
      done += static_cast<std::size_t>(count);
  }
  return ::fsync(file.Handle()) == 0 && file.Close();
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
  if (::fstat(file.Handle(), &fileStat) != 0 || !S_ISREG(fileStat.st_mode))
    ThrowUnreadable(FileName);
  if (static_cast<std::size_t>(fileStat.st_size) > MaxFileSize)
    ThrowTooLarge(FileName);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(fileStat.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t count = ::read(file.Handle(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      ThrowUnreadable(FileName);
    if (count == 0)
      break;
    // The file may grow while it is read; the limit holds for what is read, too.
    if (bytes.size() + static_cast<std::size_t>(count) > MaxFileSize)
      ThrowTooLarge(FileName);
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  return bytes;
}

void ReplaceFile(const std::string& FileName, const std::string& Bytes) {
  std::string target;
  if (!ResolveLinks(FileName, target))
    ThrowUnwritable(FileName, errno);
  TFileSystem& fileSystem = FileSystem();
  std::string tempName;
  // A failing step sets errno; one that fails without saying why leaves it 0, so no error of an
  // earlier, harmless call is given as the reason.
  bool written = true;
  const auto step = [&written](const auto& Call) {
    if (written) {
      errno = 0;
      written = Call();
    }
  };
  try {
    step([&] { return fileSystem.CreateTempFile(target, tempName); });
    step([&] { return fileSystem.WriteAll(tempName, Bytes); });
    step([&] { return fileSystem.Rename(tempName, target); });
  } catch (const std::exception&) {
    written = false;
  }
  if (!written) {
    const int error = errno;
    RemoveQuietly(tempName);
    ThrowUnwritable(FileName, error);
  }
  RemoveLeftovers(DirectoryOf(target));
}

bool CreateNewFile(const std::string& FileName, const std::string& Bytes) {
  struct stat existing {};
  if (::lstat(FileName.c_str(), &existing) == 0 || errno != ENOENT)
    return false;
  TFileSystem& fileSystem = FileSystem();
  std::string tempName;
  bool created = false;
  try {
    created = fileSystem.CreateTempFile(FileName, tempName) &&
              fileSystem.WriteAll(tempName, Bytes) && fileSystem.LinkNew(tempName, FileName);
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
