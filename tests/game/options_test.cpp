// options_test.cpp -- the program's command line read against the option table: what is taken, what is refused
#include "game/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::vector<const char *> words;   // after the program's name
    int result;
    const char *data, *record, *help, *version;   // what optionValues holds after, nullptr: not given
    const char *error;                  // a part of the message when refused
};

const Case Cases[] = {
    {{}, 0, nullptr, nullptr, nullptr, nullptr, ""},
    {{"--data", "/srv/game"}, 0, "/srv/game", nullptr, nullptr, nullptr, ""},
    {{"--data=/srv/game", "--help"}, 0, "/srv/game", nullptr, "", nullptr, ""},
    {{"--record", "run.txt", "--data", "d"}, 0, "d", "run.txt", nullptr, nullptr, ""},
    {{"--version"}, 0, nullptr, nullptr, nullptr, "", ""},
    // A value that looks like an option is still the value: the player asked for it.
    {{"--record", "--help"}, 0, nullptr, "--help", nullptr, nullptr, ""},
    {{"--data"}, -1, nullptr, nullptr, nullptr, nullptr, "--data needs DIR"},
    {{"--data="}, -1, nullptr, nullptr, nullptr, nullptr, "--data needs DIR"},
    {{"--record", ""}, -1, nullptr, nullptr, nullptr, nullptr, "--record needs FILE"},
    {{"--help=yes"}, -1, nullptr, nullptr, nullptr, nullptr, "--help takes nothing"},
    {{"--data", "a", "--data", "b"}, -1, nullptr, nullptr, nullptr, nullptr, "--data is given twice"},
    {{"--dat", "a"}, -1, nullptr, nullptr, nullptr, nullptr, "unknown option '--dat'"},
    {{"--datax"}, -1, nullptr, nullptr, nullptr, nullptr, "unknown option '--datax'"},
    {{"data"}, -1, nullptr, nullptr, nullptr, nullptr, "unknown option 'data'"},
    {{"-h"}, -1, nullptr, nullptr, nullptr, nullptr, "unknown option '-h'"},
    {{"--help", "extra"}, -1, nullptr, nullptr, nullptr, nullptr, "unknown option 'extra'"},
};

std::string Shown(const char *value)
{
    if (!value)
        return "(not given)";
    std::string shown = "'";
    shown += value;
    shown += "'";
    return shown;
}

}  // namespace

TEST(CommandLine, EachCaseIsTakenOrRefusedWithItsReason)
{
    for (const Case &c : Cases) {
        std::vector<const char *> argv = {"vortane"};
        std::string line;
        for (const char *word : c.words) {
            argv.push_back(word);
            line += std::string(" ") + word;
        }
        // What an earlier reading left must not show through a refusal or a new reading.
        const char *earlier[] = {"vortane", "--data", "left", "--help"};
        char error[256] = "";
        ASSERT_EQ(ReadCommandLine(4, earlier, error, sizeof error), 0);

        error[0] = 0;
        EXPECT_EQ(ReadCommandLine((int)argv.size(), argv.data(), error, sizeof error), c.result) << line;
        EXPECT_NE(std::string(error).find(c.error), std::string::npos) << line << ": " << error;
        if (c.result != 0)
            continue;
        EXPECT_EQ(Shown(optionValues[OptionData]), Shown(c.data)) << line;
        EXPECT_EQ(Shown(optionValues[OptionRecord]), Shown(c.record)) << line;
        EXPECT_EQ(Shown(optionValues[OptionHelp]), Shown(c.help)) << line;
        EXPECT_EQ(Shown(optionValues[OptionVersion]), Shown(c.version)) << line;
    }
}

TEST(CommandLine, ARefusalLeavesTheOptionsOfTheLastGoodReading)
{
    const char *good[] = {"vortane", "--data", "kept"};
    const char *bad[] = {"vortane", "--record", "x", "--nonsense"};
    char error[256];
    ASSERT_EQ(ReadCommandLine(3, good, error, sizeof error), 0);
    EXPECT_EQ(ReadCommandLine(4, bad, error, sizeof error), -1);
    EXPECT_EQ(Shown(optionValues[OptionData]), "'kept'");
    EXPECT_EQ(optionValues[OptionRecord], nullptr) << "a refused line changes nothing";
}
