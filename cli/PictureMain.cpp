// kreuzform-picture: transform --export and derive --export of kreuzform-cli for the picture
// formats, with Qt. It is started by kreuzform-cli only, as
//   kreuzform-picture DIRECTORY transform ARGUMENTS...
//   kreuzform-picture DIRECTORY derive ARGUMENTS...
// where DIRECTORY is the folder of the kreuzform-cli whose rule file counts.
#include "cli/CliCommands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::string command = argc >= 3 ? argv[2] : "";
  const TCliCommand* exporting = command == TransformCommand.Name ? &TransformCommand
                                 : command == DeriveCommand.Name  ? &DeriveCommand
                                                                  : nullptr;
  if (exporting == nullptr) {
    std::cerr << "kreuzform-picture wird von kreuzform-cli gestartet: "
                 "kreuzform-cli transform --export DATEI TERM oder "
                 "kreuzform-cli derive --export DATEI START ZIEL\n";
    return ExitUsage;
  }
  UseProgramDir(argv[1]);
  return RunCommand(*exporting, {argv + 3, argv + argc});
}
