#pragma once
// Whole-file reading and the atomic replacement of a file.
//
// The three steps of a replacement - create a temporary file beside the target, write its bytes,
// rename it over the target - go through TFileSystem, so a test can make any of them fail and see
// that the old file stays as it was.
#include <cstddef>
#include <optional>
#include <string>

class TFileSystem {
public:
  virtual ~TFileSystem() = default;

  // Creates a new empty file in the directory of Target with Target's permission bits (the
  // default ones when Target does not exist) and returns its name in TempName. False on failure;
  // TempName is set as soon as the file exists, so the caller can remove it.
  virtual bool CreateTempFile(const std::string& Target, std::string& TempName);
  // Writes Bytes into the existing file FileName and forces them onto the disk.
  virtual bool WriteAll(const std::string& FileName, const std::string& Bytes);
  // Renames From to To, replacing To.
  virtual bool Rename(const std::string& From, const std::string& To);
};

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

// Replaces FileName by Bytes so that the file holds either its old or its new content, never a
// mixture. Throws "nach <file> kann nicht geschrieben werden" and then leaves the old file and no
// temporary file behind.
void ReplaceFile(const std::string& FileName, const std::string& Bytes);
