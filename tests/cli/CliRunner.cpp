#include "CliRunner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string ShellQuoted(const std::string& Text) {
  std::string quoted = "'";
  for (const char c : Text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

} // namespace

void CliTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kf-cli-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  FDir = pattern;
}

void CliTest::TearDown() {
  std::filesystem::remove_all(FDir);
}

TCliResult CliTest::Run(const std::vector<std::string>& Arguments, const std::string& Input,
                        const std::string& Program) const {
  WriteFile("stdin.txt", Input);
  std::string command = "cd " + ShellQuoted(FDir.string()) + " && " + ShellQuoted(Program);
  for (const std::string& argument : Arguments) {
    command += " " + ShellQuoted(argument);
  }
  command += " <stdin.txt >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  TCliResult result;
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = ReadFile("stdout.txt");
  result.Err = ReadFile("stderr.txt");
  return result;
}

void CliTest::WriteFile(const std::string& Name, const std::string& Text) const {
  std::ofstream(PathOf(Name), std::ios::binary) << Text;
}

std::string CliTest::ReadFile(const std::string& Name) const {
  std::ifstream file(PathOf(Name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
