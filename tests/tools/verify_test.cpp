// verify_test.cpp -- records that prove themselves: a clear writes its record, --verify plays it, an edit is refused
#include "replay.h"
#include "shell.h"
#include "stagecheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

const std::string dataOption = "--data '" VORTANE_SOURCE_DIR "/data'";

struct Verdict {
    int status;
    std::string line;
};

Verdict Verify(const std::string &recordText)
{
    const std::string path = TempPath("record.txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the replay binary reads it.
    std::ofstream(path) << recordText;
    // stderr is thrown away, so the verdict's line holds only what --verify prints on stdout; the
    // tests below expect status 0 with "verified: " or status 1 with "refused: ".
    const std::string command = "'" VORTANE_BINARY_DIR "/vortane-replay' " + dataOption + " --verify '" + path +
                                "' 2>/dev/null";
    const ShellRun run = RunShell(command);
    return {run.status, run.out};
}

// Stage 7 played from its solution past the clear, saving beside a fresh save: the record
// the game wrote at the clear.
std::string RecordOfStage7()
{
    const std::string save = TempPath("save.dat");
    // The script is the stored solution followed by 200 more frames with "-" as input, so the run
    // goes on past the clear and the game has time to write its record.
    ReplayRun run = RunReplay(dataOption + " --stage 7 --save '" + save + "'",
                              ReadText(VORTANE_SOURCE_DIR "/tests/fixtures/solutions/stage07.txt") + "200 -\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    // The record is read from a records folder next to the save file, under the stage's two-digit
    // name.
    return ReadText(std::filesystem::path(save).parent_path() / "records" / "stage07.txt");
}

TEST(Records, AClearWritesARecordThatVerifies)
{
    const std::string record = RecordOfStage7();
    // The clear claim is asserted, not expected: without it the record is not one written by a
    // clear, and verifying it would tell nothing.
    ASSERT_NE(record.find("@clear-ms "), std::string::npos) << record;
    EXPECT_NE(record.find("@stage 7\n"), std::string::npos);
    EXPECT_NE(record.find("@frame-ms 16\n"), std::string::npos);
    EXPECT_NE(record.find("@seed "), std::string::npos);
    Verdict v = Verify(record);
    EXPECT_EQ(v.status, 0) << v.line;
    // rfind with position 0 is a starts-with test, so only the prefix is fixed and the time must
    // begin "0:0".
    EXPECT_EQ(v.line.rfind("verified: stage 7 cleared in 0:0", 0), 0u) << v.line;
    // Exactly one newline: the verifier prints its result as a single line and nothing more.
    EXPECT_EQ(std::count(v.line.begin(), v.line.end(), '\n'), 1) << "one line of result";
}

TEST(Records, AnEditedOrDamagedRecordIsRefused)
{
    const std::string record = RecordOfStage7();
    std::smatch claim;
    // The claimed clear time in milliseconds, used to forge records claiming slightly better or
    // worse times.
    ASSERT_TRUE(std::regex_search(record, claim, std::regex("@clear-ms (\\d+)")));
    const long ms = std::stol(claim[1]);
    std::smatch step;
    // The first step line "N Left" (N frames holding Left), matched with the newlines on both
    // sides so the replacement below cannot touch a longer number.
    ASSERT_TRUE(std::regex_search(record, step, std::regex("\\n(\\d+) Left\\n")));
    std::string longer = "\n";
    // The same step one frame longer, e.g. "\n12 Left\n" becomes "\n13 Left\n"; it replaces the
    // whole match, newlines included.
    longer.append(std::to_string(std::stol(step[1]) + 1)).append(" Left\n");
    // Each edit must be refused. The better time is one 16 ms frame less, while the worse time is
    // only 1 ms more, so even a claim off by a millisecond fails. The cut keeps the first two
    // thirds of the text, and the last two entries are not records at all.
    const struct {
        const char *what;
        std::string text;
    } edits[] = {
        {"a better time claimed", std::regex_replace(record, std::regex("@clear-ms \\d+"),
                                                     "@clear-ms " + std::to_string(ms - 16))},
        {"a worse time claimed", std::regex_replace(record, std::regex("@clear-ms \\d+"),
                                                    "@clear-ms " + std::to_string(ms + 1))},
        {"one step a frame longer", std::string(record).replace(step.position(0), step.length(0), longer)},
        {"another stage named", std::regex_replace(record, std::regex("@stage 7"), "@stage 8")},
        {"cut short", record.substr(0, record.size() * 2 / 3)},
        {"no claim", std::regex_replace(record, std::regex("@clear-ms \\d+\\n"), "")},
        {"garbage", std::string("\x7f" "ELF\x01\x02\x03 not a record\n")},
        {"empty", ""},
    };
    // Every edit must give exit status 1 and a line starting "refused: ", whatever the kind of
    // damage.
    for (const auto &edit : edits) {
        Verdict v = Verify(edit.text);
        EXPECT_EQ(v.status, 1) << edit.what << ": " << v.line;
        EXPECT_EQ(v.line.rfind("refused: ", 0), 0u) << edit.what << ": " << v.line;
    }
}

}  // namespace
