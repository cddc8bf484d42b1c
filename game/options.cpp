// options.cpp -- reading the program's command line against the option table
#include "game/options.h"

#include <cstring>

// Rows are indexed by ProgramOption, so their order must match the enum's; it is also the order
// --help lists them in.
const OptionInfo optionTable[OptionCount] = {
    {"--data", "DIR", "read the game's pictures, sounds and stages from DIR"},
    {"--record", "FILE", "write the run's keys into FILE as a replay script"},
    {"--watch", "FILE", "watch the recording or record FILE, then go on to the title"},
    {"--help", nullptr, "show this help, where the data and the save are, and end"},
    {"--version", nullptr, "show the version and end"},
};

const char *optionValues[OptionCount];

// Matches only a whole name: "--dat" is no match for "--data", because the lengths must agree; any
// "=VALUE" after length is not compared.
static int FindOption(const char *word, size_t length)
{
    for (int i = 0; i < OptionCount; i++)
        if (strlen(optionTable[i].name) == length && strncmp(optionTable[i].name, word, length) == 0)
            return i;
    return -1;
}

int ReadCommandLine(int argc, const char *const *argv, char *error, int errorSize)
{
    // Values gather here and reach optionValues only when every word has been read, so an error
    // returns with optionValues as the last successful call left them.
    const char *found[OptionCount] = {};
    for (int i = 1; i < argc; i++) {
        const char *word = argv[i];
        const char *equals = strchr(word, '=');
        size_t length = equals ? (size_t)(equals - word) : strlen(word);
        // A word without the leading "--", such as "-h", is unknown just like a misspelt name.
        int option = strncmp(word, "--", 2) == 0 ? FindOption(word, length) : -1;
        if (option < 0) {
            snprintf(error, (size_t)errorSize, "unknown option '%s'", word);
            return -1;
        }
        const OptionInfo &info = optionTable[option];
        if (found[option]) {
            snprintf(error, (size_t)errorSize, "%s is given twice", info.name);
            return -1;
        }
        const char *value = "";
        if (info.argument && equals) {
            value = equals + 1;
        } else if (info.argument) {
            if (i + 1 >= argc) {
                snprintf(error, (size_t)errorSize, "%s needs %s after it", info.name, info.argument);
                return -1;
            }
            // The next word is taken whatever it is: "--record --help" writes the replay into a
            // file named "--help".
            value = argv[++i];
        } else if (equals) {
            snprintf(error, (size_t)errorSize, "%s takes nothing after it", info.name);
            return -1;
        }
        // Catches an empty value in either form, "--data=" or "--data" followed by an empty word.
        if (info.argument && !*value) {
            snprintf(error, (size_t)errorSize, "%s needs %s after it", info.name, info.argument);
            return -1;
        }
        // A switch stores "" rather than nullptr, so a non-null entry always means the option was
        // given, which the twice-given test relies on.
        found[option] = value;
    }
    for (int i = 0; i < OptionCount; i++)
        optionValues[i] = found[i];
    return 0;
}

void PrintOptions(FILE *out)
{
    fprintf(out, "usage: vortane [OPTION]...\n");
    for (const OptionInfo &info : optionTable) {
        char left[40];
        snprintf(left, sizeof left, "%s%s%s", info.name, info.argument ? " " : "", info.argument ? info.argument : "");
        fprintf(out, "  %-16s %s\n", left, info.help);
    }
}
