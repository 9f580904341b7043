#pragma once
// Runs kreuzform-cli as a user would and collects what it wrote and its exit status, each test in
// a temporary directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct TCliResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

class CliTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs Program (the built kreuzform-cli unless given) with Arguments and Input on its standard
  // input, in the temporary directory.
  TCliResult Run(const std::vector<std::string>& Arguments, const std::string& Input = "",
                 const std::string& Program = KREUZFORM_CLI) const;

  std::string PathOf(const std::string& Name) const { return (FDir / Name).string(); }
  void WriteFile(const std::string& Name, const std::string& Text) const;
  std::string ReadFile(const std::string& Name) const;

  std::filesystem::path FDir;
};
