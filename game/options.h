// options.h -- the program's command-line options: one table row each, read before the game starts
#pragma once

#include <cstdio>

// A row per option; add a row here and in optionTable, then act on it in main.cpp.
enum ProgramOption { OptionData, OptionRecord, OptionWatch, OptionHelp, OptionVersion, OptionCount };

struct OptionInfo {
    const char *name;       // "--data"
    const char *argument;   // what follows it ("DIR"), or nullptr for a plain switch
    const char *help;       // one line for --help
};
extern const OptionInfo optionTable[OptionCount];

// What the last ReadCommandLine found: the argument given ("" for a switch), or nullptr
// for an option not given.
extern const char *optionValues[OptionCount];

// Reads argv[1..argc-1]: "--name VALUE" or "--name=VALUE" for an option with an argument,
// "--name" for a switch. 0; or -1 with one line for the player in error (an unknown word,
// a missing or unexpected argument, an option given twice), the options left unset.
int ReadCommandLine(int argc, const char *const *argv, char *error, int errorSize);

// The usage line and a line per option, for --help and after an error.
void PrintOptions(FILE *out);
