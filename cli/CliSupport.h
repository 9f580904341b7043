#pragma once
// What every command of kreuzform-cli shares: the commands table, the conversion between the
// terminal's UTF-8 and the Latin-1 strings inside, the parsing of options, the location of the
// rule file and the reporting of errors with their exit status.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Exit statuses: a run that worked, a wrong call, and an operation that could not be done.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitFailure = 2;

// Thrown by a command that has done and written its work when its answer is "no" (two terms
// differ, a rule is unsound), so that a script can read the answer from the exit status ExitNo.
// A wrong call has the same status; its message on stderr tells the two apart.
class TAnswerNo {};
constexpr int ExitNo = 1;

// Thrown by a command that could not find its answer within its bounds (a derivation between two
// forms of the same value), after writing why: exit status ExitUndecided.
class TAnswerUndecided {};
constexpr int ExitUndecided = 3;

// A wrong call: the command's usage is shown with the message.
class TUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TCliCommand {
  const char* Name;
  const char* Summary;
  // One line: how the command is called.
  const char* Usage;
  // A few lines that explain the options.
  const char* Help;
  // Runs the command on the arguments after its name; throws TUsageError on a wrong call and
  // std::runtime_error with a German message when the work cannot be done.
  void (*Run)(const std::vector<std::string>& Arguments);
};

// Text from the terminal (UTF-8) as the Latin-1 string the engine works on. A character that
// Latin-1 cannot hold, or bytes that are no UTF-8, are refused with a German error instead of
// being changed silently.
std::string Utf8ToLatin1(const std::string& Text);

// A Latin-1 label or term as one field of a line of TAB-separated columns, in UTF-8. A TAB, CR or
// LF inside it is written "\t", "\r" or "\n" and a backslash "\\", so every line keeps its
// columns and the text can be read back exactly.
std::string OutputField(const std::string& Latin1);

// The options of one call. Flags stand alone ("--final"); a value option takes the next argument
// or is written "--rules=FILE". "--" ends the options; everything else is an operand.
class TOptions {
public:
  TOptions(const std::vector<std::string>& Arguments, const std::vector<std::string>& Flags,
           const std::vector<std::string>& ValueOptions);

  bool Flag(const std::string& Name) const;
  // The value of the option, or Default when it was not given.
  std::string Value(const std::string& Name, const std::string& Default = "") const;
  const std::vector<std::string>& Operands() const { return FOperands; }

private:
  std::map<std::string, std::string> FGiven;
  std::vector<std::string> FOperands;
};

// Makes the program directory known with kreuzform's name in it, so that the rule file is the
// window program's kreuzform.ini beside this program.
void InitProgramPaths();

// Makes InitProgramPaths take Dir as the program directory instead of this program's own: the
// picture program, started by kreuzform-cli from elsewhere, reads the rule file kreuzform-cli
// would read.
void UseProgramDir(const std::string& Dir);

// A file named on the command line, taken relative to the working directory as every
// command-line user expects (the INI classes would look for a bare name beside the program). The
// file must exist: the INI classes read a missing file as an empty one, which would turn a
// mistyped name into a confident wrong answer.
std::string ExistingFileArgument(const std::string& Argument);

// The rule file to use: the one beside the program when --rules is not given (created with the
// defaults when missing, as the window program does), otherwise the existing file named. As the
// program's own file may be written, its folder first loses the leftovers of killed saves.
std::string RuleFileOption(const TOptions& Options);

// The seconds a run may take: --time-limit SECONDS (a number above 0), else Default.
double TimeLimitOption(const TOptions& Options, double Default);

// Writes the German warning Message (UTF-8) to stderr, the first time it comes up in this run;
// the run goes on.
void ReportWarning(const std::string& Message);

// Runs the command and turns what it throws into a German message on stderr and the exit status.
int RunCommand(const TCliCommand& Command, const std::vector<std::string>& Arguments);

// The exit status of a run whose work is done: a full disk or a closed output must not pass for
// a finished run, so what could not be written is reported.
int FinishOutput();
