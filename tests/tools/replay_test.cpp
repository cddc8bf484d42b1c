// replay_test.cpp -- the replay runner's contract: arguments, frame counting, stopping, pictures
#include "replay.h"

#include "platform/files.h"
#include "platform/platform.h"
#include "present/playfield.h"
#include "world/assets.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string Room()
{
    std::string text = "0 0\n";
    for (int r = 5; r <= 24; r++) {
        std::string row(20, '0');
        row[0] = row[19] = '1';
        if (r == 5 || r == 24 || r == 10)
            row = std::string(20, '1');
        if (r == 9)
            row[5] = 'A';
        if (r == 21)
            row[15] = 'Z';
        text += row + "\n";
    }
    return text;
}

TEST(ReplayRunner, BadArgumentsExitTwoWithOneLine)
{
    const char *cases[] = {"--frame-ms 0", "--frame-ms x", "--until nothing", "--shot 5", "--bogus",
                           "--stage"};
    for (const char *args : cases) {
        ReplayRun run = RunReplay(args, "10 -\n");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << args << ": " << run.errors;
    }
    ReplayRun bad = RunReplay("", "10 Jump\n");
    EXPECT_EQ(bad.status, 2) << "an unknown key makes the script unreadable";
}

TEST(ReplayRunner, StopsWhenTheScriptEnds)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1", "150 Right # comment\n50 Right\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["frames"], 200);
    EXPECT_TRUE(run.state["exitCode"].is_null()) << "the game did not end by itself";
    EXPECT_EQ(run.state["frameSeconds"], 0.016);
    EXPECT_EQ(run.state["objects"].size(), 30u);
    EXPECT_EQ(run.state["tiles"].size(), 30u);
    EXPECT_EQ(run.state["tiles"][10], std::string(30, '1'));
}

TEST(ReplayRunner, MaxFramesUntilAndFrameTime)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    ReplayRun a = RunReplay("--data '" + folder + "' --stage 1 --max-frames 40", "1000 -\n");
    EXPECT_EQ(a.state["frames"], 40);
    ReplayRun b = RunReplay("--data '" + folder + "' --stage 1 --until stage --frame-ms 7", "1000 -\n");
    EXPECT_EQ(b.state["frames"], 31) << "the stage is loaded right after the calibration";
    EXPECT_EQ(b.state["frameSeconds"], 0.007);
    ASSERT_FALSE(b.state["events"].empty());
    EXPECT_EQ(b.state["events"].back()[1], "stage");
}

// The picture a shot holds is the one the game draws for the world it reports: the world
// of the state written right after that frame, drawn again here by the game's own routines
// over the same data, must give the same pixels.
TEST(ReplayRunner, ShotWritesThePresentedPicture)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    std::string shot = TempPath("shot.png");
    const int frame = FirstPlayFrame(16) + 20;
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --shot " + std::to_string(frame) + ":'" + shot + "'",
                              std::to_string(frame + 1) + " -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.state["frames"], frame + 1);
    DecodedPicture picture = ReadShot(shot);
    ASSERT_EQ(picture.width, ScreenWidth);
    ASSERT_EQ(picture.height, ScreenHeight);

    std::string savedFolder = DataFolder();
    SetDataFolder(folder.c_str());
    InitKindTable();
    LoadStartupAssets();
    for (int r = 0; r < GridSize; r++)
        for (int c = 0; c < GridSize; c++)
            SetTile(c, r, run.state["tiles"][r].get<std::string>()[c] - '0');
    for (int i = 0; i < SlotCount; i++) {
        const auto &o = run.state["objects"][i];
        objectTable[i] = StageObject{o["kind"].get<uint8_t>(), o["x"].get<double>(),    o["y"].get<double>(),
                                     o["state"].get<uint8_t>(), o["carriesKey"].get<uint8_t>(), o["dir"].get<int>(),
                                     o["timer"].get<double>()};
    }
    objectCount = run.state["objectCount"];
    stageNumber = run.state["stageNumber"];
    keysRequired = run.state["keysRequired"];
    keysCollected = run.state["keysCollected"];
    gravityCharges = run.state["gravityCharges"];
    powerMeter = run.state["powerMeter"];
    ultimateTime = run.state["ultimateTime"];
    gravitySign = run.state["gravitySign"];
    ClearScreen();
    DrawGamePicture(0);   // standing still: the walking stride is 0

    int differing = 0;
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++)
        differing += (picture.pixels[(size_t)i] & 0xFFFFFF) != (ScreenPixels()[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "pixels of the shot that differ from the game's picture of its state";
    int painted = 0;
    for (uint32_t p : picture.pixels)
        painted += (p & 0xFFFFFF) != 0;
    EXPECT_GT(painted, ScreenWidth * ScreenHeight / 2) << "the shot shows a play picture, not a blank one";
    FreeAllFonts();
    FreeAllImages();
    FreeAllSounds();
    SetDataFolder(savedFolder.c_str());
}

}  // namespace
