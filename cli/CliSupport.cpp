/*
 * Takes one command from its raw arguments to an exit status and holds the helpers it uses on the
 * way. RunCommand answers a help request at once; otherwise it sets the program paths first and
 * then calls the command, which parses its arguments with TOptions and passes the result to
 * RuleFileOption and TimeLimitOption. Failures travel as exceptions up to RunCommand, which alone
 * turns them into messages and statuses. Text is Latin-1 inside and UTF-8 outside, and errors and
 * warnings flush stdout before they write to stderr.
 */
#include "cli/CliSupport.h"

#include "config/U_FileSystem.h"
#include "config/U_FileUtils.h"
#include "config/U_Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <set>
#include <system_error>

namespace {

const char* const InvalidUtf8Text = "Die Eingabe ist kein gültiges UTF-8";

// The code point of the UTF-8 sequence at Text[Position], which is advanced past it.
char32_t DecodeUtf8(const std::string& Text, std::size_t& Position) {
  char32_t codePoint = 0;
  if (!NextUtf8CodePoint(Text, Position, codePoint))
    throw std::runtime_error(InvalidUtf8Text);
  return codePoint;
}

std::string UnrepresentableText(const std::string& Utf8Character, char32_t CodePoint) {
  // The longest code point, U+10FFFF, needs nine bytes with its terminator; shorter ones are
  // padded to four digits.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(CodePoint));
  return "Das Zeichen \"" + Utf8Character + "\" (" + code +
         ") lässt sich in einem Term nicht darstellen";
}

bool AsksForHelp(const std::vector<std::string>& Arguments) {
  // Behind "--" even "--help" is an operand, so the search stops there.
  const auto end = std::find(Arguments.begin(), Arguments.end(), "--");
  return std::find_if(Arguments.begin(), end, [](const std::string& Argument) {
           return Argument == "--help" || Argument == "-h";
         }) != end;
}

bool Contains(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

void ReportError(const char* Message) {
  // Output written so far appears before the message when both streams go to the same terminal.
  std::cout.flush();
  std::cerr << "kreuzform-cli: " << Message << '\n';
}

} // namespace

std::string Utf8ToLatin1(const std::string& Text) {
  std::string latin1;
  latin1.reserve(Text.size());
  std::size_t position = 0;
  while (position < Text.size()) {
    const std::size_t start = position;
    const char32_t codePoint = DecodeUtf8(Text, position);
    // Latin-1 is the first 256 code points, so one that fits is its own byte: "ü" arrives as C3 BC
    // and is kept as FC, while "€" (U+20AC) is refused.
    if (codePoint > 0xFF) {
      throw std::runtime_error(
          UnrepresentableText(Text.substr(start, position - start), codePoint));
    }
    latin1 += static_cast<char>(codePoint);
  }
  return latin1;
}

std::string OutputField(const std::string& Latin1) {
  return Latin1ToUtf8(EscapedField(Latin1));
}

void ReportWarning(const std::string& Message) {
  static std::set<std::string> reported;
  // The insertion succeeds only for a text not yet in the set, which lives as long as the process.
  if (reported.insert(Message).second) {
    std::cout.flush();
    std::cerr << "kreuzform-cli: Warnung: " << Message << '\n';
  }
}

TOptions::TOptions(const std::vector<std::string>& Arguments, const std::vector<std::string>& Flags,
                   const std::vector<std::string>& ValueOptions) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& argument = Arguments[i];
    // A lone "-" is an operand, not an option.
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      FOperands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Without "=" the position is npos and the name is the whole argument.
    const std::string name = argument.substr(0, equals);
    if (Contains(Flags, name) && equals == std::string::npos) {
      // Creates an entry with an empty value; its presence is what Flag reports.
      FGiven[name];
    } else if (Contains(ValueOptions, name) && equals != std::string::npos) {
      // Only the first "=" separates, so "--rules=a=b" gives "a=b"; a repeated option keeps its
      // last value.
      FGiven[name] = argument.substr(equals + 1);
    } else if (Contains(ValueOptions, name) && i + 1 < Arguments.size()) {
      // The next argument is taken whatever it looks like, even "--", and the loop skips it.
      FGiven[name] = Arguments[++i];
    } else if (Contains(ValueOptions, name)) {
      throw TUsageError("Der Option " + name + " fehlt ihr Wert");
    } else {
      throw TUsageError("Unbekannte Option " + argument);
    }
  }
}

bool TOptions::Flag(const std::string& Name) const {
  // Also true for a value option that was given, which tells an empty value from an absent option.
  return FGiven.contains(Name);
}

std::string TOptions::Value(const std::string& Name, const std::string& Default) const {
  const auto given = FGiven.find(Name);
  return given == FGiven.end() ? Default : given->second;
}

namespace {

std::string ProgramDir; // empty: this program's own

} // namespace

void UseProgramDir(const std::string& Dir) {
  ProgramDir = Dir;
}

void InitProgramPaths() {
  // UseProgramDir has to come before this call, as the directory is read here to build the file
  // name.
  if (ProgramDir.empty())
    InitAppPaths();
  SetAppFileName(CombinePath(ProgramDir.empty() ? AppDir() : ProgramDir, "kreuzform"));
}

std::string ExistingFileArgument(const std::string& Argument) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(Argument, error);
  const std::string path = error ? Argument : absolute.string();
  // A link in a circle is there but leads nowhere; "not there" would send the user looking for a
  // file that exists.
  const bool exists = std::filesystem::exists(std::filesystem::status(path, error));
  // Only plain absence is reported as missing; any other error, such as a denied folder, gets the
  // system's reason below.
  if (!exists && (!error || error == std::errc::no_such_file_or_directory ||
                  error == std::errc::not_a_directory))
    throw std::runtime_error(FileNameText(path) + " ist nicht vorhanden");
  if (error)
    throw std::runtime_error(FileNameText(path) +
                             " kann nicht gelesen werden: " + FailureReason(error.value()));
  return path;
}

std::string RuleFileOption(const TOptions& Options) {
  if (!Options.Flag("--rules")) {
    RemoveSaveLeftoversBeside(AppIniFile());
    return "";
  }
  const std::string named = Options.Value("--rules");
  if (named.empty())
    throw TUsageError("Der Option --rules fehlt ihr Wert");
  return ExistingFileArgument(named);
}

double TimeLimitOption(const TOptions& Options, double Default) {
  if (!Options.Flag("--time-limit"))
    return Default;
  const std::string text = Options.Value("--time-limit");
  double seconds = 0;
  // Parsing stops at the first character that does not fit, so the end must be reached: "10s"
  // stops at "s" and is refused. The negated comparisons also refuse "nan", for which every
  // comparison is false.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // A day is more than anyone waits for; beyond it the clock's arithmetic could overflow.
  if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0) ||
      !(seconds <= 86400))
    throw TUsageError("--time-limit braucht eine Zahl von Sekunden über 0 (höchstens 86400), "
                      "nicht \"" +
                      text + "\"");
  return seconds;
}

int RunCommand(const TCliCommand& Command, const std::vector<std::string>& Arguments) {
  try {
    // Checked before any parsing, so help appears even if the rest of the call is wrong.
    if (AsksForHelp(Arguments)) {
      std::cout << Command.Usage << "\n\n" << Command.Help;
    } else {
      InitProgramPaths();
      Command.Run(Arguments);
    }
  } catch (const TAnswerNo&) {
    // A "no" counts only once its output is written; a failed write turns status 1 into 2.
    const int written = FinishOutput();
    return written == ExitOk ? ExitNo : written;
  } catch (const TAnswerUndecided&) {
    const int written = FinishOutput();
    return written == ExitOk ? ExitUndecided : written;
  } catch (const TUsageError& error) {
    // This handler must stay ahead of the one for std::exception, which would also catch a usage
    // error and return ExitFailure without the usage line.
    ReportError(error.what());
    std::cerr << Command.Usage << '\n';
    return ExitUsage;
  } catch (const std::bad_alloc&) {
    ReportError(OutOfMemoryText);
    return ExitFailure;
  } catch (const std::exception& error) {
    ReportError(error.what());
    return ExitFailure;
  }
  return FinishOutput();
}

int FinishOutput() {
  // A stream keeps its failed state, so this also notices a write that failed earlier in the run.
  if (std::cout.flush())
    return ExitOk;
  ReportError("Die Ausgabe kann nicht geschrieben werden");
  return ExitFailure;
}
