// records_test.cpp -- the game shows a best only when its record, played unseen, reaches its claim
#include "game/records.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "present/times.h"
#include "replay.h"
#include "shell.h"
#include "stagecheck.h"
#include "tools/lib/inprocess_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

const std::string dataOption = "--data '" VORTANE_SOURCE_DIR "/data'";

// Stage 7 played from its solution past the clear, made once: the save it left (stage 8),
// beside it the settings and the record the game wrote.
const std::string &SaveAfterStage7()
{
    static const std::string save = [] {
        const std::string path = TempPath("save.dat");
        ReplayRun run = RunReplay(dataOption + " --stage 7 --save '" + path + "'",
                                  ReadText(VORTANE_SOURCE_DIR "/tests/fixtures/solutions/stage07.txt") + "200 -\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        return path;
    }();
    return save;
}

std::string RecordOfStage7()
{
    return ReadText(fs::path(SaveAfterStage7()).parent_path() / "records" / "stage07.txt");
}

long Claim(const std::string &record)
{
    std::smatch m;
    return std::regex_search(record, m, std::regex("@clear-ms (\\d+)")) ? std::stol(m[1]) : -1;
}

class BestTimes : public InProcessGame {
  protected:
    // A save folder of its own holding these files under records/; the game's save moves there.
    std::string UseRecords(const std::vector<std::pair<std::string, std::string>> &files)
    {
        const std::string save = TempPath("save.dat");
        const fs::path records = fs::path(save).parent_path() / "records";
        fs::create_directories(records);
        for (const auto &f : files)
            std::ofstream(records / f.first, std::ios::binary) << f.second;
        SetSaveFilePath(save.c_str());
        return records.string();
    }
};

TEST_F(BestTimes, ARecordThatHoldsIsTheBestAndTheGameIsAsItWas)
{
    const std::string record = RecordOfStage7();
    ASSERT_GT(Claim(record), 0) << record;
    Open(VORTANE_SOURCE_DIR "/data");
    UseRecords({{"stage07.txt", record}});
    // Something in play, to be found again as it was: stage 3, a few passes in.
    ASSERT_EQ(LoadStageFresh(3, 16), 0);
    for (int n = 0; n < 20; n++)
        StepPass(InputRight);
    WorldSnapshot before, after;
    TakeSnapshot(before);
    const double stageTimeBefore = stageTime;
    // Twice in one process: the second play of the record starts as fresh as the first.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        LoadBestTimes();
        EXPECT_EQ(stageBestMs[7], Claim(record));
        EXPECT_EQ(stageBestMs[6], -1) << "no record, no best";
        EXPECT_EQ(runBestMs, -1);
        TakeSnapshot(after);
        EXPECT_TRUE(SameWorld(before, after)) << "the world and the generator are put back";
        EXPECT_EQ(stageTime, stageTimeBefore);
        EXPECT_EQ(PlayingRecord(), 0);
    }
}

// The save's faults, and edits, as the game meets them reading a record at start-up.
TEST_F(BestTimes, AFaultyOrEditedRecordIsNoBestIsSaidAndIsLeftWhereItIs)
{
    const std::string record = RecordOfStage7();
    const long ms = Claim(record);
    ASSERT_GT(ms, 0);
    std::smatch step;
    ASSERT_TRUE(std::regex_search(record, step, std::regex("\\n(\\d+) Left\\n")));
    std::string longerStep = "\n";   // appended, not added: GCC 12 warns wrongly on the sum
    longerStep.append(std::to_string(std::stol(step[1]) + 1)).append(" Left\n");
    const struct {
        const char *what;
        bool kept;               // records/stage07.txt is there
        std::string record;      // what it holds
        std::string cut;         // records/stage07.txt.tmp, a write killed half-way; empty: none
        long best;               // the best shown after
        bool said;               // a line on standard error names the record
    } cases[] = {
        {"whole", true, record, "", ms, false},
        {"a better time claimed", true, std::regex_replace(record, std::regex("@clear-ms \\d+"),
                                                     "@clear-ms " + std::to_string(ms - 16)), "", -1, true},
        {"one step a frame longer", true, std::string(record).replace(step.position(0), step.length(0), longerStep), "",
         -1, true},
        {"claimed for another stage", true, std::regex_replace(record, std::regex("@stage 7"), "@stage 8"), "", -1, true},
        {"truncated", true, record.substr(0, record.size() / 2), "", -1, true},
        {"truncated to nothing", true, std::string(), "", -1, true},
        {"garbage", true, std::string("\x7f" "ELF\x01\x02\x03\xff\xfe not a record\n"), "", -1, true},
        {"killed while a better one was written", true, record, record.substr(0, record.size() / 3), ms, false},
        {"killed while the first was written", false, "", record.substr(0, record.size() / 3), -1, false},
    };
    Open(VORTANE_SOURCE_DIR "/data");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> files;
        if (c.kept)
            files.push_back({"stage07.txt", c.record});
        if (!c.cut.empty())
            files.push_back({"stage07.txt.tmp", c.cut});
        const std::string folder = UseRecords(files);
        testing::internal::CaptureStderr();
        LoadBestTimes();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stageBestMs[7], c.best);
        EXPECT_EQ(said.find("records/stage07.txt") != std::string::npos, c.said) << said;
        EXPECT_FALSE(fs::exists(folder + "/stage07.txt.tmp")) << "the cut write is cleared away";
        if (c.kept) {
            EXPECT_EQ(ReadText(folder + "/stage07.txt"), c.record) << "the record itself is untouched";
        }
    }
}

std::vector<int> Events(const nlohmann::json &state, const std::string &name)
{
    std::vector<int> values;
    for (const auto &e : state["events"])
        if (e[1] == name)
            values.push_back(e[2]);
    return values;
}

// On the CONTINUE line X watches the picked stage's best; everything else of the picker is
// as it was, and watching changes no file.
TEST(WatchingABest, XOnTheContinueLineWatchesThePickedStagesBestAndChangesNothing)
{
    const std::string record = RecordOfStage7();
    ASSERT_FALSE(record.empty());
    const struct {
        const char *what;
        std::string keys;            // from the first menu pass: START selected, stage 8 picked
        std::vector<int> stages;     // "stage" events: the watched play, then the chosen one
        std::vector<int> clears;
    } cases[] = {
        {"watched to its end, then CONTINUE again on the same pick",
         "1 Down\n1 -\n1 Left\n1 -\n1 X\n900 -\n1 Z\n", {7, 7}, {7}},
        {"watched at 4x, paused and stepped: the same play",
         "1 Down\n1 -\n1 Left\n1 -\n1 X\n1 Up\n1 -\n1 Up\n100 -\n1 P\n1 -\n1 Right\n1 -\n1 Right\n30 -\n1 Space\n"
         "900 -\n1 Z\n", {7, 7}, {7}},
        {"Escape ends the watching", "1 Down\n1 -\n1 Left\n1 -\n1 X\n100 -\n1 Esc\n60 -\n1 Z\n", {7, 7}, {}},
        {"no best for the picked stage: X does nothing", "1 Down\n1 -\n1 X\n1 -\n1 Z\n", {8}, {}},
        {"X on START does nothing", "1 X\n1 -\n1 Z\n", {1}, {}},
        {"Left picks and Z plays as ever", "1 Down\n1 -\n1 Left\n1 -\n1 Z\n", {7}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string save = TempPath("save.dat");
        const fs::path folder = fs::path(save).parent_path();
        fs::copy_file(SaveAfterStage7(), save);
        fs::copy_file(fs::path(SaveAfterStage7()).parent_path() / "settings.txt", folder / "settings.txt");
        fs::create_directories(folder / "records");
        std::ofstream(folder / "records" / "stage07.txt") << record;
        const std::string saveBefore = ReadText(save), settingsBefore = ReadText(folder / "settings.txt");
        ReplayRun run = RunReplay(dataOption + " --save '" + save + "'", "32 -\n" + c.keys + "30 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Events(run.state, "stage"), c.stages);
        EXPECT_EQ(Events(run.state, "clear"), c.clears);
        EXPECT_EQ(ReadText(save), saveBefore) << "no save written";
        EXPECT_EQ(ReadText(folder / "settings.txt"), settingsBefore);
        EXPECT_EQ(ReadText(folder / "records" / "stage07.txt"), record);
    }
}

TEST(WatchingABest, ARecordingTheProgramCannotPlayEndsItBeforeTheWindowOpens)
{
    const std::string bad = TempPath("bad.txt");
    std::ofstream(bad) << "@frame-ms 16\n@stage 99\n31 -\n10 Right\n";
    const std::string command = "'" VORTANE_BINARY_DIR "/vortane' " + dataOption + " --watch '" + bad + "' 2>&1";
    const ShellRun run = RunShell(command);
    const std::string &said = run.out;
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(said.find(bad), std::string::npos) << said;
}

}  // namespace
