// kreuzform-cli removes what killed saves of this program left in the folders it writes into:
// beside an export's file, whether or not the export succeeds, and beside the program's own rule
// file, which a run may make.
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The name a save of Target by process Writer on this machine gives its temporary file.
std::string TempNameOf(const std::string& Target, pid_t Writer) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  return Target + ".~kf~" + host + "~" + std::to_string(Writer) + "~1";
}

struct TLeftoverCase {
  std::string Name;
  // Where the leftovers lie, relative to the test's folder.
  std::string Target;
  std::vector<std::string> Arguments;
  bool Succeeds;
};

std::ostream& operator<<(std::ostream& Out, const TLeftoverCase& Case) {
  return Out << Case.Name;
}

class SaveLeftoversCommandTest : public CliTest,
                                 public testing::WithParamInterface<TLeftoverCase> {};

TEST_P(SaveLeftoversCommandTest, LeftoversOfEndedProcessesGoOthersStay) {
  const TLeftoverCase& c = GetParam();
  fs::create_directories(PathOf("bin"));
  fs::create_directories(PathOf("aus"));
  const std::string program = PathOf("bin/kreuzform-cli");
  fs::copy_file(KREUZFORM_CLI, program);
  WriteFile("rules.ini", "[Regeln]\nC1=[[a]]=a\n");
  WriteFile("p.ini", "[specifications]\n0=a;A;\n[functions]\n0=a;f;\n[conditions]\n0=0; 0\n");
  ASSERT_EQ(::mkfifo(PathOf("aus/pipe.txt").c_str(), 0600), 0);
  const std::string killed = TempNameOf(c.Target, EndedProcess());
  // The test itself runs: a save of its own would still be writing.
  const std::string running = TempNameOf(c.Target, ::getpid());
  const std::string usersOwn = c.Target + ".~kf~notiz";
  for (const std::string& name : {killed, running, usersOwn})
    WriteFile(name, "halb");

  const TCliResult result = Run(c.Arguments, "", program);

  EXPECT_EQ(result.Status == 0, c.Succeeds) << result.Err;
  EXPECT_FALSE(fs::exists(PathOf(killed))) << killed;
  EXPECT_EQ(ReadFile(running), "halb");
  EXPECT_EQ(ReadFile(usersOwn), "halb");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLeftoversCommandTest,
    testing::Values(
        TLeftoverCase{"ExportWritten",
                      "aus/u.txt",
                      {"transform", "--rules", "rules.ini", "--export", "aus/u.txt", "[[a]]"},
                      true},
        TLeftoverCase{"ExportRefused",
                      "aus/pipe.txt",
                      {"transform", "--rules", "rules.ini", "--export", "aus/pipe.txt", "[[a]]"},
                      false},
        TLeftoverCase{
            "SolveBesideTheProgramsRuleFile", "bin/kreuzform.ini", {"solve", "p.ini"}, true},
        TLeftoverCase{"TransformBesideTheProgramsRuleFile",
                      "bin/kreuzform.ini",
                      {"transform", "[[a]]"},
                      true}),
    [](const testing::TestParamInfo<TLeftoverCase>& Info) { return Info.param.Name; });

} // namespace
