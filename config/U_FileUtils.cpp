#include "U_FileUtils.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

const char* const NoAppDirMessage = "Das Programmverzeichnis kann nicht bestimmt werden";

// The full name of the program's file; empty until it is known.
std::string AppFileName;

const std::string& ProgramFile() {
  // A helper that reads a file beside the program before start-up has set the program file still
  // gets the right directory instead of a path relative to the root.
  if (AppFileName.empty())
    InitAppPaths();
  return AppFileName;
}

} // namespace

void InitAppPaths() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty())
    throw std::runtime_error(NoAppDirMessage);
  SetAppFileName(self.string());
}

void SetAppFileName(const std::string& FullName) {
  if (FullName.empty())
    throw std::runtime_error(NoAppDirMessage);
  AppFileName = std::filesystem::absolute(FullName).lexically_normal().string();
}

void ClearAppPaths() {
  AppFileName.clear();
}

std::string CombinePath(const std::string& Dir, const std::string& Name) {
  // An empty directory means "here"; a delimiter in front would move the name to the root.
  if (Dir.empty() || Dir.back() == '/')
    return Dir + Name;
  return Dir + "/" + Name;
}

std::string AppDir() {
  const std::string& file = ProgramFile();
  return file.substr(0, file.rfind('/') + 1);
}

std::string ExpandAppPath(const std::string& FileName) {
  if (FileName.find_first_of("/:") != std::string::npos)
    return FileName;
  return CombinePath(AppDir(), FileName);
}

std::string AppFileWithExt(const std::string& Ext) {
  std::filesystem::path file = ProgramFile();
  return file.replace_extension(Ext).string();
}
