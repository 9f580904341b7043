#pragma once
// Runs kreuzform-cli as a user would and collects what it wrote and its exit status, each test in
// a temporary directory of its own.
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TCliResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

class CliTest : public testing::Test {
protected:
  // Runs Program (the built kreuzform-cli unless given) with Arguments and Input on its standard
  // input, in the temporary directory.
  TCliResult Run(const std::vector<std::string>& Arguments, const std::string& Input = "",
                 const std::string& Program = KREUZFORM_CLI) const;
  // Runs the built kreuzform-cli with its standard output on a full disk (/dev/full); Out stays
  // empty.
  TCliResult RunOntoFullDisk(const std::vector<std::string>& Arguments) const;
  // Runs the built kreuzform-cli with its standard input given by the shell's Redirection
  // ("<&-" closes it, "<." makes it the folder).
  TCliResult RunWithInput(const std::string& Redirection,
                          const std::vector<std::string>& Arguments) const;

  std::string PathOf(const std::string& Name) const { return FDir.File(Name); }
  void WriteFile(const std::string& Name, const std::string& Text) const {
    WriteBytes(PathOf(Name), Text);
  }
  std::string ReadFile(const std::string& Name) const { return ReadBytes(PathOf(Name)); }

  TTempDir FDir;

private:
  TCliResult RunWritingTo(const std::string& OutputFile, const std::vector<std::string>& Arguments,
                          const std::string& Input, const std::string& Program,
                          const std::string& InputRedirection = "<stdin.txt") const;
};
