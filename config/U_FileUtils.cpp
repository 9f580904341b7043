#include "config/U_FileUtils.h"

#include "config/U_FileSystem.h"
#include "config/U_Text.h"

#include <cstdlib>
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

// Where the installed programs find their shipped files, seen from their own folder. The build
// passes the relation of its install folders; the fuzz build, which has none, gets the usual one.
#ifndef KF_SHIPPED_FROM_BIN
#define KF_SHIPPED_FROM_BIN "../share/kreuzform"
#endif

// $XDG_CONFIG_HOME, which counts only when absolute, else ~/.config; empty without either.
std::filesystem::path UserConfigDir() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome && configHome[0] == '/')
    return configHome;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/')
    return std::filesystem::path(home) / ".config";
  return {};
}

void MakeUserCopy(const std::filesystem::path& Shipped, const std::filesystem::path& UserCopy) {
  std::error_code error;
  std::filesystem::create_directories(UserCopy.parent_path(), error);
  if (error)
    throw std::runtime_error("Der Ordner " + FileNameText(UserCopy.parent_path().string()) +
                             " kann nicht angelegt werden");
  // Written as a whole or not at all: a half-copied rule file would be read as the user's own.
  ReplaceFile(UserCopy.string(), ReadWholeFile(Shipped.string()).value_or(""));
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

std::string AppIniFile() {
  namespace fs = std::filesystem;
  const std::string beside = AppFileWithExt(".ini");
  const fs::path name = fs::path(beside).filename();
  const fs::path shipped = (fs::path(AppDir()) / KF_SHIPPED_FROM_BIN / name).lexically_normal();
  std::error_code error;
  if (fs::exists(beside, error) || !fs::exists(shipped, error))
    return beside;
  const fs::path configDir = UserConfigDir();
  if (configDir.empty())
    return shipped.string(); // read where it lies; nothing is written into a complete file
  const fs::path userCopy = configDir / "kreuzform" / name;
  if (!fs::exists(userCopy, error))
    MakeUserCopy(shipped, userCopy);
  return userCopy.string();
}
