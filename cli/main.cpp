// kreuzform-cli: the engine and the puzzle solver without a window.
#include "cli/CliCommands.h"

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Both the printed command list and the lookup read this table, so a command entered here is
// listed, in this order, and callable.
const TCliCommand* const Commands[] = {&TransformCommand, &SolveCommand, &CnfCommand,
                                       &TableCommand,     &EqualCommand, &RulesCommand,
                                       &DeriveCommand,    &CheckCommand};

void WriteOverview(std::ostream& Out) {
  Out << "Aufruf: kreuzform-cli BEFEHL [OPTIONEN] [ARGUMENTE]\n\nBefehle:\n";
  for (const TCliCommand* command : Commands) {
    // The width applies to the name alone and must be set for each row, since a stream drops it
    // after one output. A name of 11 or more characters would touch its summary.
    Out << "  " << std::left << std::setw(11) << command->Name << command->Summary << '\n';
  }
  Out << "\n\"kreuzform-cli BEFEHL --help\" erklärt einen Befehl, \"kreuzform-cli --version\" "
         "nennt die Version.\n";
}

const TCliCommand* FindCommand(const std::string& Name) {
  for (const TCliCommand* command : Commands) {
    if (Name == command->Name) {
      return command;
    }
  }
  return nullptr;
}

} // namespace

int main(int argc, char** argv) {
  // With argc 0 the range is empty instead of starting behind its own end; with argc 3 it holds
  // two arguments.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  if (arguments.empty()) {
    WriteOverview(std::cerr);
    return ExitUsage;
  }
  if (arguments.front() == "--help" || arguments.front() == "-h") {
    WriteOverview(std::cout);
    return FinishOutput();
  }
  if (arguments.front() == "--version") {
    std::cout << "kreuzform-cli " << KF_VERSION << '\n';
    return FinishOutput();
  }
  const TCliCommand* command = FindCommand(arguments.front());
  if (command == nullptr) {
    std::cerr << "kreuzform-cli: Unbekannter Befehl \"" << arguments.front() << "\"\n\n";
    WriteOverview(std::cerr);
    return ExitUsage;
  }
  // The command gets only what follows its name, so a --help after the name is left to RunCommand.
  return RunCommand(*command, {arguments.begin() + 1, arguments.end()});
}
