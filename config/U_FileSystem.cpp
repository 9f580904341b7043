#include "U_FileSystem.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileSystem Disk;
TFileSystem* Current = &Disk;

// Closes a file descriptor at the end of a scope.
class TDescriptor {
public:
  explicit TDescriptor(int Handle) : FHandle(Handle) {}
  ~TDescriptor() {
    if (FHandle >= 0)
      ::close(FHandle);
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

[[noreturn]] void ThrowUnreadable(const std::string& FileName) {
  throw std::runtime_error(FileName + " kann nicht gelesen werden");
}

[[noreturn]] void ThrowTooLarge(const std::string& FileName) {
  throw std::runtime_error(FileName + " ist zu groß");
}

} // namespace

bool TFileSystem::CreateTempFile(const std::string& Target, std::string& TempName) {
  static unsigned long counter = 0;
  int handle = -1;
  std::string name;
  for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
    name = Target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0 && errno != EEXIST)
      return false;
  }
  if (handle < 0)
    return false;
  TDescriptor file(handle);
  TempName = name;
  struct stat targetStat {};
  if (::stat(Target.c_str(), &targetStat) == 0 &&
      ::fchmod(file.Handle(), targetStat.st_mode & 07777) != 0)
    return false;
  return file.Close();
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
  // The new name is durable only once the directory is; the file is in place either way.
  TDescriptor dir(::open(DirectoryOf(To).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Handle() >= 0)
    ::fsync(dir.Handle());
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
  // Through a symbolic link the file it points to is replaced, not the link.
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(FileName, error);
  const std::string target = error ? FileName : resolved.string();
  TFileSystem& fileSystem = FileSystem();
  std::string tempName;
  bool written = false;
  try {
    written = fileSystem.CreateTempFile(target, tempName) && fileSystem.WriteAll(tempName, Bytes) &&
              fileSystem.Rename(tempName, target);
  } catch (const std::exception&) {
    written = false;
  }
  if (!written) {
    if (!tempName.empty())
      std::filesystem::remove(tempName, error);
    throw std::runtime_error("nach " + FileName + " kann nicht geschrieben werden");
  }
}
