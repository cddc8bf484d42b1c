// replay_test.cpp -- the replay runner's contract: arguments, frame counting, stopping, pictures
#include "replay.h"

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

TEST(ReplayRunner, ShotWritesThePresentedPicture)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    std::string shot = TempPath("shot.png");
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --shot 150:'" + shot + "'", "160 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace
