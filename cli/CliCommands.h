#pragma once
// The commands of kreuzform-cli, each defined in a file of its own and listed in main.cpp.
#include "cli/CliSupport.h"

extern const TCliCommand TransformCommand;
extern const TCliCommand SolveCommand;
extern const TCliCommand CnfCommand;
extern const TCliCommand TableCommand;
extern const TCliCommand EqualCommand;
extern const TCliCommand RulesCommand;
extern const TCliCommand DeriveCommand;
extern const TCliCommand CheckCommand;
