// brokenfiles_test.cpp -- the game's answer to a damaged stage file and to a save write cut short
#include "game/rungame.h"
#include "gamedata.h"
#include "platform/headless/headless.h"
#include "replay.h"
#include "rooms.h"
#include "world/stage.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Stage 7 at 0.016 s a frame, as a stage clear writes it.
const std::string savedStage7("\x07\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);

std::string WriteSave(const std::string &name, const std::string &bytes)
{
    std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The events of a run as "name value" strings, in order, without the frames.
std::vector<std::string> Events(const nlohmann::json &state)
{
    std::vector<std::string> out;
    for (const auto &e : state["events"])
        out.push_back(e[1].get<std::string>() + " " + std::to_string(e[2].get<int>()));
    return out;
}

// Counts pixels of the shot that are white: the message is drawn in white on black.
int WhitePixels(const std::string &shot)
{
    DecodedPicture picture = ReadShot(shot);
    int white = 0;
    for (uint32_t p : picture.pixels)
        white += p == 0xFFFFFF;
    return white;
}

TEST(BrokenFiles, DamagedStageGoesBackToTheTitleAndSavesNothing)
{
    const char junk[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01";
    const std::string binary(junk, sizeof junk - 1);
    // Stage 1 is cleared by one step right; stage 2 is binary junk, stage 3 empty.
    std::string room = "0 0\n";
    for (int r = 5; r <= 24; r++)
        room += r == 10 ? "1AZ00000000000000001\n" : r == 11 || r == 5 || r == 24 ? "11111111111111111111\n"
                                                                                : "10000000000000000001\n";
    const std::string folder = MakeStageFolder({{1, room}, {2, binary}, {3, ""}});

    struct Case {
        const char *what;
        int stage;
        std::string script;
        std::vector<std::string> events;
    };
    const int play = FirstPlayFrame(16);
    const Case cases[] = {
        {"a clear into a binary stage 2", 1, std::to_string(play) + " -\n40 Right\n300 -\n",
         {"title 0", "stage 1", "clear 1", "damaged 2", "title 0"}},
        {"an empty stage 3 chosen at the title", 3, "300 -\n", {"title 0", "damaged 3", "title 0"}},
    };
    for (const Case &c : cases) {
        const std::string save = WriteSave("save.dat", savedStage7);
        const std::string shot = TempPath("damaged.png");
        const int messageFrame = c.stage == 1 ? -1 : 31;   // right after the calibration
        ReplayRun run = RunReplay("--data '" + folder + "' --save '" + save + "' --stage " + std::to_string(c.stage) +
                                      (messageFrame > 0 ? " --shot " + std::to_string(messageFrame) + ":'" + shot + "'" : ""),
                                  c.script);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["exitCode"], nullptr) << c.what << ": the game goes on at the title";
        EXPECT_EQ(Events(run.state), c.events) << c.what;
        EXPECT_NE(run.errors.find("is damaged"), std::string::npos) << c.what << ": said on standard error";
        EXPECT_EQ(ReadAll(save), savedStage7) << c.what << ": the save still says stage 7";
        if (messageFrame > 0) {
            EXPECT_GT(WhitePixels(shot), 500) << c.what << ": a message on the screen";
        }
    }
}

// A closed room: the player on row 9 at column 10 over the floor of row 10, whose cell
// under him is `under`; one step right stands on the door.
std::string Room(char under)
{
    return WalledRoom().Set(10, 9, 'A').Set(11, 9, 'Z').Floor(10).Set(10, 10, under).Text();
}

std::string SettingsBeside(const std::string &save)
{
    return save.substr(0, save.rfind('/') + 1) + "settings.txt";
}

// A stage file that is not there used to end the game at once with status 0, and a clear
// into it was lost. It now goes the way of a damaged file: said on standard error and on
// the screen, back to the title; and the clear that led there is kept.
TEST(BrokenFiles, MissingStageIsToldAndGoesBackToTheTitle)
{
    // Stage 1 is cleared by one step right; stage 2 and stage 7 are not there.
    const std::string withStage1 = MakeStageFolder({{1, Room('1')}});
    const std::string noStages = MakeStageFolder({});
    const int play = FirstPlayFrame(16);
    // Stages 1 and 2 at 0.016 s a frame.
    const std::string savedStage1("\x01\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);
    const std::string savedStage2("\x02\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);
    struct Case {
        const char *what;
        const std::string &folder;
        std::string options;
        std::string script;
        int messageFrame;       // the frame the message is presented at, or -1
        std::vector<std::string> events;
        const std::string &saveBefore, &saveAfter;
        const char *furthest;   // the settings line afterwards, or nullptr
    };
    const Case cases[] = {
        // The first menu pass reads its keys at frame 32; a choice there leaves the menu
        // without presenting, so the message is presented as frame 32 (33 after a Down).
        {"CONTINUE on a saved stage 7", withStage1, "", "32 -\n1 Down\n1 Z\n300 -\n", 33,
         {"title 0", "missing 7", "title 0"}, savedStage7, savedStage7, nullptr},
        {"START with stage 1 gone", noStages, "", "32 -\n1 Z\n300 -\n", 32, {"title 0", "missing 1", "title 0"},
         savedStage7, savedStage7, nullptr},
        {"a clear of stage 1 into a missing stage 2", withStage1, "--stage 1",
         std::to_string(play) + " -\n40 Right\n300 -\n", -1, {"title 0", "stage 1", "clear 1", "missing 2", "title 0"},
         savedStage1, savedStage2, "furthest 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string save = WriteSave("save.dat", c.saveBefore);
        const std::string shot = TempPath("missing.png");
        std::string options = "--data '" + c.folder + "' --save '" + save + "' " + c.options;
        if (c.messageFrame > 0)
            options += " --shot " + std::to_string(c.messageFrame) + ":'" + shot + "'";
        ReplayRun run = RunReplay(options, c.script);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["exitCode"], nullptr) << "the game goes on at the title";
        EXPECT_EQ(Events(run.state), c.events);
        EXPECT_NE(run.errors.find("is missing"), std::string::npos) << "said on standard error: " << run.errors;
        EXPECT_NE(run.errors.find("stage0"), std::string::npos) << "the file is named: " << run.errors;
        EXPECT_EQ(ReadAll(save), c.saveAfter);
        if (c.furthest) {
            EXPECT_NE(ReadAll(SettingsBeside(save)).find(c.furthest), std::string::npos) << "the furthest stage kept";
        }
        if (c.messageFrame > 0) {
            EXPECT_GT(WhitePixels(shot), 500) << "a message on the screen";
        }
    }
}

// The file of the stage being played goes away; the next retry or miss reloads it.
TEST(BrokenFiles, RetryOrMissAfterTheFileVanishedLeavesTheStage)
{
    const std::string replaced = UseGameData();
    SetHeadlessDrawing(0);
    SetHeadlessScript({{1L << 40, 0}});
    struct Case {
        const char *what;
        char under;     // the floor under the player
        int retry;
    } cases[] = {
        {"a retry", '1', 1},
        {"a miss on the hazard under the player", '2', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = MakeStageFolder({{3, Room(c.under)}});
        SetDataFolder(folder.c_str());
        ResetHeadless();
        frameSeconds = 0.016;
        stageNumber = 3;
        ASSERT_EQ(LoadStage(3, &objectTable[0].x, &objectTable[0].y), 0);
        std::filesystem::remove(folder + "/stage03.dat");
        // The player falls a few passes before his feet reach the hazard.
        int passes = 1;
        while (RunFramePass(0, c.retry) == 0 && passes < 30)
            passes++;
        EXPECT_LT(passes, 30) << "the stage is left";
        EXPECT_EQ(stageDamaged, StageFileMissing);
        EXPECT_EQ(stageNumber, 3) << "nothing was cleared";
        bool reloaded = false, told = false;
        for (const RecordedEvent &e : HeadlessEvents()) {
            reloaded |= e.name == (c.retry ? "retry" : "miss");
            told |= e.name == "missing" && e.value == 3;
        }
        EXPECT_TRUE(reloaded) << "the reload came from the " << (c.retry ? "retry" : "miss");
        EXPECT_TRUE(told) << "the missing file was noted";
    }
    SetHeadlessDrawing(1);
    SetDataFolder(replaced.c_str());
}

TEST(BrokenFiles, SaveWriteCutShortIsRemovedAtStart)
{
    const std::string save = WriteSave("save.dat", savedStage7);
    WriteSave("save.dat.tmp", std::string("\x03\0\0", 3));
    ReplayRun run = RunReplay("--save '" + save + "'", "40 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp")) << "the cut temporary file is gone";
    EXPECT_EQ(ReadAll(save), savedStage7) << "the save itself is untouched";
}

}  // namespace
