#pragma once
// Whole-file reading, the atomic replacement of a file and the creation of a file that must not
// replace anything.
//
// The steps of a replacement - create a temporary file beside the target, write its bytes, rename
// it over the target - go through TFileSystem, so a test can make any of them fail and see that
// the old file stays as it was. Each step reports a failure by returning false with errno set, so
// the error message can say why.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TFileSystem {
public:
  virtual ~TFileSystem() = default;

  // Creates a new empty file in the directory of Target, readable and writable by the user alone,
  // and returns its name in TempName. TempName is set as soon as the file exists, so the caller can
  // remove it. The name is Target followed by TempNameMarker, the host name, the process id and a
  // counter, each after a "~", which lets a later save recognise the leftover of a killed one.
  virtual bool CreateTempFile(const std::string& Target, std::string& TempName);
  // Writes Bytes into the existing file FileName in place of its content and forces them onto the
  // disk.
  virtual bool WriteAll(const std::string& FileName, const std::string& Bytes);
  // Gives the written file TempName Target's owner, group (as far as the user may give them) and
  // permission bits, or those of a new file when Target does not exist.
  virtual bool TakeOverAttributes(const std::string& Target, const std::string& TempName);
  // Renames From to To, replacing To.
  virtual bool Rename(const std::string& From, const std::string& To);
  // Gives the file From the second name To; fails with EEXIST when To exists, replacing nothing.
  virtual bool LinkNew(const std::string& From, const std::string& To);
};

// What follows the target's name in a temporary file's name.
inline constexpr char TempNameMarker[] = ".~kf~";
// What follows the target's name in the copy of its old content kept while a file with several
// names is written in place. A crash leaves it for the user, so no save ever removes it.
inline constexpr char BackupNameMarker[] = ".kf-sicherung";

// The file system in use: the disk, or a replacement during a TFileSystemOverride.
TFileSystem& FileSystem();

// Puts Replacement in place of the file system for the object's lifetime.
class TFileSystemOverride {
public:
  explicit TFileSystemOverride(TFileSystem& Replacement);
  ~TFileSystemOverride();
  TFileSystemOverride(const TFileSystemOverride&) = delete;
  TFileSystemOverride& operator=(const TFileSystemOverride&) = delete;

private:
  TFileSystem* FPrevious;
};

// Larger files are refused rather than read into memory.
constexpr std::size_t MaxFileSize = std::size_t{64} << 20;

// The whole content of FileName, or nothing when the file does not exist. Throws
// "<file> kann nicht gelesen werden" or "<file> ist zu groß".
std::optional<std::string> ReadWholeFile(const std::string& FileName);

// What a save that cannot write its file throws, so that a caller may offer another file.
class TUnwritableFile : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Replaces FileName by Bytes so that the file holds either its old or its new content, never a
// mixture: the bytes go into a private temporary file beside it, which is synced, given the old
// file's owner and permission bits and renamed over it. A symbolic link (also one whose target does
// not exist yet) stays a link: the file it leads to is written. A file with other names (hard
// links) is written in place, so that all its names hold the new content, with a copy of the old
// content beside it until the write is done. Only regular files are replaced: a directory, a pipe,
// a device or a socket is refused, and so is a link that leads to no file yet in a folder that
// others may write into and that is not the user's, or a stranger's link in a sticky folder.
// Temporary files that killed saves left in the same folder go with a successful save. Throws
// TUnwritableFile "nach <file> kann nicht geschrieben werden: <reason>" and then leaves the old
// file and no temporary file behind.
void ReplaceFile(const std::string& FileName, const std::string& Bytes);

// Removes the temporary files that killed saves of this program left in Directory: only files of
// exactly the temporary naming whose writing process, on this machine, is gone.
void RemoveSaveLeftovers(const std::string& Directory);

// Removes those leftovers from the folder a save of FileName writes into: the folder of the file
// its links lead to. Links that may not be followed leave everything as it is; the save says why.
void RemoveSaveLeftoversBeside(const std::string& FileName);

// The names in Directory that are not UTF-8 (written in Latin-1 by an older system, say), sorted.
// The window's toolkit leaves such names out of its folder listings, so the user learns of them
// only from this listing. Nothing when the folder cannot be read.
std::vector<std::string> NamesNotInUtf8(const std::string& Directory);

// Creates FileName holding Bytes unless a file, a directory or a link of that name exists; the
// file appears complete or not at all, and a file that appears meanwhile is never replaced.
// Returns whether this call created it; a failure to write is no error here.
bool CreateNewFile(const std::string& FileName, const std::string& Bytes);

// Why a file operation failed, for the end of a message: German for the failures a user can
// remedy (no permission, disk full, ...), the system's text otherwise.
std::string FailureReason(int Error);
