#pragma once
// Error checks and printable names for the config tests, beside the shared temporary files.
#include "tests/support/TempFiles.h"

#include <functional>
#include <string>

// Runs Action and expects it to throw std::runtime_error with exactly Message.
void ExpectError(const std::function<void()>& Action, const std::string& Message);

// Text with every byte outside printable ASCII written as \xHH, for names of test cases.
std::string Printable(const std::string& Text);
