#include "CliSupport.h"

#include "derivation/DerivationText.h"

#include "U_FileUtils.h"
#include "U_Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <set>
#include <system_error>

namespace {

const char* const InvalidUtf8Text = "Die Eingabe ist kein gültiges UTF-8";

bool IsContinuation(unsigned char Byte) {
  return (Byte & 0xC0) == 0x80;
}

// The code point of the UTF-8 sequence at Text[Position], which is advanced past it. Overlong
// forms, surrogates and code points beyond U+10FFFF are no UTF-8.
char32_t DecodeUtf8(const std::string& Text, std::size_t& Position) {
  const auto lead = static_cast<unsigned char>(Text[Position]);
  std::size_t length = 1;
  char32_t codePoint = lead;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  } else if (lead >= 0x80) {
    throw std::runtime_error(InvalidUtf8Text);
  }
  if (Text.size() - Position < length) {
    throw std::runtime_error(InvalidUtf8Text);
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(Text[Position + k]);
    if (!IsContinuation(byte)) {
      throw std::runtime_error(InvalidUtf8Text);
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    throw std::runtime_error(InvalidUtf8Text);
  }
  Position += length;
  return codePoint;
}

std::string UnrepresentableText(const std::string& Utf8Character, char32_t CodePoint) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(CodePoint));
  return "Das Zeichen \"" + Utf8Character + "\" (" + code +
         ") lässt sich in einem Term nicht darstellen";
}

bool AsksForHelp(const std::vector<std::string>& Arguments) {
  const auto end = std::find(Arguments.begin(), Arguments.end(), "--");
  return std::find_if(Arguments.begin(), end, [](const std::string& Argument) {
           return Argument == "--help" || Argument == "-h";
         }) != end;
}

bool Contains(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

void ReportError(const char* Message) {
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
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      FOperands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (Contains(Flags, name) && equals == std::string::npos) {
      FGiven[name];
    } else if (Contains(ValueOptions, name) && equals != std::string::npos) {
      FGiven[name] = argument.substr(equals + 1);
    } else if (Contains(ValueOptions, name) && i + 1 < Arguments.size()) {
      FGiven[name] = Arguments[++i];
    } else if (Contains(ValueOptions, name)) {
      throw TUsageError("Der Option " + name + " fehlt ihr Wert");
    } else {
      throw TUsageError("Unbekannte Option " + argument);
    }
  }
}

bool TOptions::Flag(const std::string& Name) const {
  return FGiven.contains(Name);
}

std::string TOptions::Value(const std::string& Name, const std::string& Default) const {
  const auto given = FGiven.find(Name);
  return given == FGiven.end() ? Default : given->second;
}

void InitProgramPaths() {
  InitAppPaths();
  SetAppFileName(AppDir() + "kreuzform");
}

std::string ExistingFileArgument(const std::string& Argument) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(Argument, error);
  const std::string path = error ? Argument : absolute.string();
  if (!std::filesystem::exists(path, error))
    throw std::runtime_error(path + " ist nicht vorhanden");
  return path;
}

std::string RuleFileOption(const TOptions& Options) {
  if (!Options.Flag("--rules"))
    return "";
  const std::string named = Options.Value("--rules");
  if (named.empty())
    throw TUsageError("Der Option --rules fehlt ihr Wert");
  return ExistingFileArgument(named);
}

int RunCommand(const TCliCommand& Command, const std::vector<std::string>& Arguments) {
  try {
    if (AsksForHelp(Arguments)) {
      std::cout << Command.Usage << "\n\n" << Command.Help;
    } else {
      InitProgramPaths();
      Command.Run(Arguments);
    }
  } catch (const TAnswerNo&) {
    const int written = FinishOutput();
    return written == ExitOk ? ExitNo : written;
  } catch (const TAnswerUndecided&) {
    const int written = FinishOutput();
    return written == ExitOk ? ExitUndecided : written;
  } catch (const TUsageError& error) {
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
  if (std::cout.flush())
    return ExitOk;
  ReportError("Die Ausgabe kann nicht geschrieben werden");
  return ExitFailure;
}
