/*
 * Turns a missing or differently worded exception into a recorded test failure, and renders raw
 * bytes as readable ASCII for test output.
 */
#include "tests/config/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

void ExpectError(const std::function<void()>& Action, const std::string& Message) {
  try {
    Action();
    ADD_FAILURE() << "no error, expected: " << Message;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), Message);
  }
}

std::string Printable(const std::string& Text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string printable;
  for (const char c : Text) {
    // Where char is signed, 0xE4 would be negative, and code >> 4 would index before digits.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) {
      printable += c;
    } else {
      printable += "\\x";
      printable += digits[code >> 4];
      printable += digits[code & 0xF];
    }
  }
  return printable;
}
