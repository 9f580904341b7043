/*
 * Turns each run into a single shell command line and reads the outcome back from files in the
 * test's temporary directory. Every public run goes through RunWritingTo, which fills Status and
 * Err; Run and RunWithInput then add Out from stdout.txt. The file names are fixed, so a later run
 * overwrites them, while a returned TCliResult keeps its own copies.
 */
#include "tests/cli/CliRunner.h"

#include <sys/wait.h>

#include <cstdlib>

namespace {

// A quote inside closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
// Empty text gives '', which still reaches the program as an argument.
std::string ShellQuoted(const std::string& Text) {
  std::string quoted = "'";
  for (const char c : Text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

} // namespace

TCliResult CliTest::Run(const std::vector<std::string>& Arguments, const std::string& Input,
                        const std::string& Program) const {
  TCliResult result = RunWritingTo("stdout.txt", Arguments, Input, Program);
  result.Out = ReadFile("stdout.txt");
  return result;
}

TCliResult CliTest::RunOntoFullDisk(const std::vector<std::string>& Arguments) const {
  return RunWritingTo("/dev/full", Arguments, "", KREUZFORM_CLI);
}

TCliResult CliTest::RunWithInput(const std::string& Redirection,
                                 const std::vector<std::string>& Arguments) const {
  TCliResult result = RunWritingTo("stdout.txt", Arguments, "", KREUZFORM_CLI, Redirection);
  result.Out = ReadFile("stdout.txt");
  return result;
}

TCliResult CliTest::RunWritingTo(const std::string& OutputFile,
                                 const std::vector<std::string>& Arguments,
                                 const std::string& Input, const std::string& Program,
                                 const std::string& InputRedirection) const {
  WriteFile("stdin.txt", Input);
  std::string command = "cd " + ShellQuoted(FDir.Path()) + " && " + ShellQuoted(Program);
  for (const std::string& argument : Arguments) {
    command += " " + ShellQuoted(argument);
  }
  // InputRedirection stays unquoted because the shell must read it as syntax.
  command += " " + InputRedirection + " >" + ShellQuoted(OutputFile) + " 2>stderr.txt";
  const int status = std::system(command.c_str());
  TCliResult result;
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Err = ReadFile("stderr.txt");
  return result;
}
