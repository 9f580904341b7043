#pragma once
// The rule file that ships with the program, as the tests use it: a copy in a scratch directory,
// since reading a rule file may write default keys back and the source tree must stay as it is.
#include "tests/support/TempFiles.h"
#include "engine/U_Term.h"

#include <string>

// rules/kreuzform.ini of the source tree.
std::string ShippedRuleSource();

class TShippedRules {
public:
  TShippedRules();

  const std::string& FileName() const { return FFileName; }
  // Transformation options with the copy as rule file and a cycle limit far below the default, so
  // that a rule set that loops fails within a moment instead of running for minutes.
  TTransformOptions Options() const;

private:
  TTempDir FDir;
  std::string FFileName;
};
