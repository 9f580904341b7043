/*
 * Helpers for fuzz targets: they cut up the input, provide scratch files, check promises and set
 * small limits. A broken promise ends the process in Require, through which RequireShowableError
 * also reports.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

std::string InputText(const std::uint8_t* Data, std::size_t Size) {
  // The explicit length keeps zero bytes in the input.
  return std::string(reinterpret_cast<const char*>(Data), Size);
}

// Created on first use and removed when the process ends normally. The run script points TMPDIR
// at a directory of its own, so even a crashing run leaves nothing behind.
std::string ScratchFile(const std::string& Name) {
  static const TTempDir dir;
  return dir.File(Name);
}

std::pair<std::string, std::string> SplitFirstLine(const std::string& Text) {
  const std::size_t lineFeed = Text.find('\n');
  // Without a line feed the whole text is the first part; "a\nb\nc" gives "a" and "b\nc".
  if (lineFeed == std::string::npos)
    return {Text, ""};
  return {Text.substr(0, lineFeed), Text.substr(lineFeed + 1)};
}

void Require(bool Holds, const char* Promise) {
  if (Holds)
    return;
  std::fprintf(stderr, "kreuzform fuzz: broken promise: %s\n", Promise);
  // Aborting, unlike an exception, cannot be caught by a target's own handlers.
  std::abort();
}

bool IsUtf8(const std::string& Text) {
  std::size_t i = 0;
  while (i < Text.size()) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    // The lead byte gives the sequence length; 0 marks bytes that cannot start one, such as
    // continuation bytes.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // Checked before the inner loop, which would otherwise read past a sequence cut off at the
    // end.
    if (length == 0 || i + length > Text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(Text[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  return true;
}

void RequireShowableError(const std::runtime_error& Error) {
  const std::string message = Error.what();
  Require(!message.empty(), "an error has a message");
  Require(IsUtf8(message), "an error message is UTF-8");
}

// Limits not set here keep the defaults of TTransformOptions.
TTransformOptions SmallLimits(const std::string& RuleFileName) {
  TTransformOptions options;
  options.RuleFileName = RuleFileName;
  options.Limits.MaxCycles = 100;
  options.Limits.MaxReplacementsPerRule = 1000;
  options.Limits.MaxTermLength = 4'000;
  return options;
}
