// replay_test.cpp -- the replay runner's contract: arguments, frame counting, stopping, pictures
#include "replay.h"
#include "platform/headless/headless.h"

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

namespace {

TEST(ReplayConditions, StepsEndWhenTheWorldSaysSoAtEveryFrameTime)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    const char *script = "- until play\n"
                         "Right until x>=14.5\n"
                         "- until t>=0.5\n";
    for (int ms : {16, 7}) {
        ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --frame-ms " + std::to_string(ms), script);
        ASSERT_EQ(run.status, 0) << run.errors;
        double x = run.state["objects"][0]["x"];
        EXPECT_GE(x, 14.5) << ms << " ms: walked until x >= 14.5";
        EXPECT_LT(x, 14.5 + 3 * ms * 0.001 + 1e-9) << ms << " ms: and stopped on the first pass there";
        EXPECT_TRUE(run.state["scriptFailure"].is_null());
        EXPECT_EQ(run.state["scriptLine"], 0) << "the script ran to its end";
    }
    ReplayRun a = RunReplay("--data '" + folder + "' --stage 1", "- until play\n");
    EXPECT_EQ(a.state["frames"], FirstPlayFrame(16) + 1) << "'- until play' waits out the intro and the first pass";
}

TEST(ReplayConditions, AtLinesSetTheRunAndOptionsWin)
{
    std::string folder = MakeStageFolder({{1, Room()}, {2, Room()}});
    ReplayRun run = RunReplay("--data '" + folder + "'", "@stage 2\n@frame-ms 7\n@pad\n- until play\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["stageNumber"], 2);
    EXPECT_EQ(run.state["frameSeconds"], 0.007);
    ReplayRun over = RunReplay("--data '" + folder + "' --stage 1 --frame-ms 16", "@stage 2\n@frame-ms 7\n- until play\n");
    EXPECT_EQ(over.state["stageNumber"], 1) << "--stage wins over @stage";
    EXPECT_EQ(over.state["frameSeconds"], 0.016) << "--frame-ms wins over @frame-ms";
}

TEST(ReplayConditions, AStepThatNeverHoldsFailsTheRunLoudly)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --frame-ms 7", "- until play\nLeft until x>=30 max 100\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.errors.find("FAILED: script line 2 (Left until x>=30 max 100)"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.state["scriptFailure"].is_string());
    EXPECT_EQ(run.state["scriptLine"], 2);
    ASSERT_FALSE(run.state["events"].empty());
    EXPECT_EQ(run.state["events"].back()[1], "stuck");
    EXPECT_EQ(run.state["frames"], FirstPlayFrame(7) + 1 + (100 * 16 + 6) / 7)
        << "the limit is 100 frames of 16 ms, so the same time at 7 ms";
}

}  // namespace

namespace {

TEST(ReplayConditions, ScriptLinesParseAndPrintBack)
{
    std::vector<ScriptStep> steps;
    ScriptSettings settings;
    std::string error;
    const char *text = "@frame-ms 7\n@seed 9\n@stage 12\n@pad\n"
                       "- until play\n"
                       "Right until x>=12 & !standing   max 300\n"
                       "Z+Left until charges==0&sign==-1&o3.live&o29.x<=7.25\n"
                       "5 Z\n";
    ASSERT_EQ(ParseReplayScript(text, steps, &error, &settings), 0) << error;
    EXPECT_EQ(settings.frameMs, 7);
    EXPECT_EQ(settings.seed, 9);
    EXPECT_EQ(settings.stage, 12);
    EXPECT_EQ(settings.pad, 1);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].keys, (uint64_t)HeldRight);
    EXPECT_EQ(steps[1].maxFrames, 300);
    ASSERT_EQ(steps[1].until.size(), 2u);
    EXPECT_TRUE(steps[1].until[1].negated);
    ASSERT_EQ(steps[2].until.size(), 4u);
    EXPECT_EQ(steps[2].until[3].slot, 29);
    EXPECT_EQ(steps[2].until[3].value, 7.25);
    EXPECT_EQ(steps[3].count, 5);
    const char *printed[] = {"- until play", "Right until x>=12 & !standing max 300",
                             "Left+Z until charges==0 & sign==-1 & o3.live & o29.x<=7.25", "5 Z"};
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(FormatScriptStep(steps[i]), printed[i]);

    const char *bad[] = {"Right until\n", "Right until x>>3\n", "Right until q>3\n", "Right until o30.x>1\n",
                         "Right until x>=1 &\n", "Right until x>=1 max\n", "Right until x>=1 max 0\n",
                         "Jump until play\n", "@stage 100\n", "@pad 1\n", "@speed 3\n", "Right until x>=1e3\n"};
    for (const char *line : bad)
        EXPECT_EQ(ParseReplayScript(line, steps, &error), -1) << "'" << line << "' is refused";
}

}  // namespace
