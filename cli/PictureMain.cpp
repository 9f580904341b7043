// kreuzform-picture: transform --export of kreuzform-cli for the picture formats, with Qt. It is
// started by kreuzform-cli only, as
//   kreuzform-picture DIRECTORY transform ARGUMENTS...
// where DIRECTORY is the folder of the kreuzform-cli whose rule file counts.
#include "cli/CliCommands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3 || std::string(argv[2]) != TransformCommand.Name) {
    std::cerr << "kreuzform-picture wird von kreuzform-cli gestartet: "
                 "kreuzform-cli transform --export DATEI TERM\n";
    return ExitUsage;
  }
  UseProgramDir(argv[1]);
  return RunCommand(TransformCommand, {argv + 3, argv + argc});
}
