// The picture formats and LaTeX of transform --export and derive --export in kreuzform-cli: the
// call is handed as it is to the picture program kreuzform-picture, which replaces this process.
// Only that program loads Qt, so every other command starts without the window libraries.
#include "cli/TransformExport.h"

#include "config/U_FileSystem.h"
#include "config/U_FileUtils.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <stdexcept>

namespace {

constexpr char PictureProgramName[] = "kreuzform-picture";

// Beside kreuzform-cli, as in the build folder; installed, among the programs of kreuzform's own
// that no user calls (the build passes where they are seen from the folder of kreuzform-cli).
std::string PictureProgram() {
  const std::string beside = AppDir() + PictureProgramName;
  if (access(beside.c_str(), X_OK) == 0)
    return beside;
  return CombinePath(AppDir() + KF_PICTURE_FROM_BIN, PictureProgramName);
}

} // namespace

void WriteDerivationPicture(const TPictureExport& Export) {
  const std::string program = PictureProgram();
  // The picture program reads the rule file of this program's folder, which it is told first.
  std::vector<std::string> arguments{program, AppDir(), Export.Command};
  arguments.insert(arguments.end(), Export.Arguments.begin(), Export.Arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  execv(program.c_str(), argv.data());
  throw std::runtime_error("Bilder (.svg, .pdf, .png) und LaTeX (.tex) zeichnet das Programm " +
                           program + ", das sich nicht starten lässt: " + FailureReason(errno));
}
