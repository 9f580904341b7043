#pragma once
// What every fuzz target shares: scratch files, splitting an input into its parts, the checks
// that stop the run on a broken promise, and the small limits under which transformations run.
#include "tests/support/TempFiles.h"
#include "engine/U_Term.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// The input of one run as text.
std::string InputText(const std::uint8_t* Data, std::size_t Size);

// A file of this process's scratch directory (under $TMPDIR), which is removed at exit. The
// targets write and read such files whole with WriteBytes and ReadBytes, without the program's
// atomic replacement.
std::string ScratchFile(const std::string& Name);

// The text before the first line feed, and the text after it.
std::pair<std::string, std::string> SplitFirstLine(const std::string& Text);

// Ends the run as a crash, naming the promise that did not hold, when Holds is false.
void Require(bool Holds, const char* Promise);

bool IsUtf8(const std::string& Text);

// Every error shown to a person has a German UTF-8 message; anything else is a fault.
void RequireShowableError(const std::runtime_error& Error);

// Limits small enough that a looping or growing rule set ends within a moment, even in a build
// with sanitizers, where every match attempt costs many times what it costs in a release build.
TTransformOptions SmallLimits(const std::string& RuleFileName);
