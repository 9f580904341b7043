/*
 * Gives each test its own byte-for-byte copy of the shipped rule file and options that point to
 * it.
 */
#include "tests/puzzle/reference/ShippedRules.h"

namespace {

constexpr long TestCycleLimit = 200'000;

} // namespace

std::string ShippedRuleSource() {
  return std::string(KF_EXAMPLES_DIR) + "../rules/kreuzform.ini";
}

// FDir must stay declared before FFileName, whose path is built from it.
TShippedRules::TShippedRules() : FFileName(FDir.File("kreuzform.ini")) {
  WriteBytes(FFileName, ReadBytes(ShippedRuleSource()));
}

TTransformOptions TShippedRules::Options() const {
  TTransformOptions options;
  options.RuleFileName = FFileName;
  options.Limits.MaxCycles = TestCycleLimit;
  return options;
}
