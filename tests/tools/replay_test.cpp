// replay_test.cpp -- the replay runner's contract: arguments, frame counting, stopping, pictures
#include "replay.h"
#include "rooms.h"
#include "platform/headless/headless.h"

#include "platform/files.h"
#include "platform/platform.h"
#include "present/playfield.h"
#include "world/assets.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace {

// A walled room with a floor across row 10. The start sits on that floor at column 10, and the
// exit at column 20, row 21, is below it.
std::string Room()
{
    return WalledRoom().Floor(10).Set(10, 9, 'A').Set(20, 21, 'Z').Text();
}

TEST(ReplayRunner, BadArgumentsExitTwoWithOneLine)
{
    // Each case is one malformed option; "--stage" alone has no value. Each must exit 2 with
    // exactly one line on standard error.
    const char *cases[] = {"--frame-ms 0", "--frame-ms x", "--until nothing", "--shot 5", "--bogus",
                           "--stage"};
    for (const char *args : cases) {
        ReplayRun run = RunReplay(args, "10 -\n");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << args << ": " << run.errors;
    }
    // Exit status 2 also covers a script that cannot be parsed.
    ReplayRun bad = RunReplay("", "10 Jump\n");
    EXPECT_EQ(bad.status, 2) << "an unknown key makes the script unreadable";
}

TEST(ReplayRunner, StopsWhenTheScriptEnds)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    // Step counts add up: 150 + 50 gives 200 frames. The text after '#' is ignored.
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1", "150 Right # comment\n50 Right\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["frames"], 200);
    EXPECT_TRUE(run.state["exitCode"].is_null()) << "the game did not end by itself";
    // Without --frame-ms the frame time is 16 ms.
    EXPECT_EQ(run.state["frameSeconds"], 0.016);
    EXPECT_EQ(run.state["objects"].size(), 30u);
    EXPECT_EQ(run.state["tiles"].size(), 30u);
    // The state covers 30 by 30 cells. Row 10 is expected to be blocks in all 30 columns, not only
    // the 20 the floor sets.
    EXPECT_EQ(run.state["tiles"][10], std::string(30, '1'));
}

TEST(ReplayRunner, MaxFramesUntilAndFrameTime)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    // --max-frames stops the run at 40, although the script asks for 1000.
    ReplayRun a = RunReplay("--data '" + folder + "' --stage 1 --max-frames 40", "1000 -\n");
    EXPECT_EQ(a.state["frames"], 40);
    // --until stage ends the run at the first "stage" event, and 31 frames is the calibration
    // count FirstPlayFrame starts from.
    ReplayRun b = RunReplay("--data '" + folder + "' --stage 1 --until stage --frame-ms 7", "1000 -\n");
    EXPECT_EQ(b.state["frames"], 31) << "the stage is loaded right after the calibration";
    EXPECT_EQ(b.state["frameSeconds"], 0.007);
    ASSERT_FALSE(b.state["events"].empty());
    // Each event is an array whose element 1 is the event's name.
    EXPECT_EQ(b.state["events"].back()[1], "stage");
}

// The picture a shot holds is the one the game draws for the world it reports: the world
// of the state written right after that frame, drawn again here by the game's own routines
// over the same data, must give the same pixels.
TEST(ReplayRunner, ShotWritesThePresentedPicture)
{
    // Stage 5: the first four show their hint over play for a while.
    std::string folder = MakeStageFolder({{5, Room()}});
    std::string shot = TempPath("shot.png");
    // Twenty play passes past the intro. The script plays one frame beyond the shot, and the run
    // is expected to end on frame + 1.
    const int frame = FirstPlayFrame(16) + 20;
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 5 --shot " + std::to_string(frame) + ":'" + shot + "'",
                              std::to_string(frame + 1) + " -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.state["frames"], frame + 1);
    DecodedPicture picture = ReadShot(shot);
    ASSERT_EQ(picture.width, ScreenWidth);
    ASSERT_EQ(picture.height, ScreenHeight);

    // The data folder and the assets loaded next are process-wide, so the folder is saved and
    // restored at the end.
    std::string savedFolder = DataFolder();
    SetDataFolder(folder.c_str());
    InitKindTable();
    LoadStartupAssets();
    // Rebuilds the reported world. Each tile row is a string with one digit per column, and
    // subtracting '0' gives the tile code.
    for (int r = 0; r < GridSize; r++)
        for (int c = 0; c < GridSize; c++)
            SetTile(c, r, run.state["tiles"][r].get<std::string>()[c] - '0');
    for (int i = 0; i < SlotCount; i++) {
        const auto &o = run.state["objects"][i];
        // The fields are given in StageObject's aggregate order.
        objectTable[i] = StageObject{o["kind"].get<uint8_t>(), o["x"].get<double>(),    o["y"].get<double>(),
                                     o["state"].get<uint8_t>(), o["carriesKey"].get<uint8_t>(), o["dir"].get<int>(),
                                     o["timer"].get<double>()};
    }
    // The scalar world state is copied too, so the redraw uses the same counters and gravity the
    // run reported.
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
    // Only the low 24 bits of each pixel are compared; the top byte is ignored.
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++)
        differing += (picture.pixels[(size_t)i] & 0xFFFFFF) != (ScreenPixels()[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "pixels of the shot that differ from the game's picture of its state";
    int painted = 0;
    for (uint32_t p : picture.pixels)
        painted += (p & 0xFFFFFF) != 0;
    // If both pictures were blank they would match trivially. More than half the pixels being
    // non-black rules that out.
    EXPECT_GT(painted, ScreenWidth * ScreenHeight / 2) << "the shot shows a play picture, not a blank one";
    // Frees what LoadStartupAssets loaded, so later tests in this process start without these
    // assets.
    FreeAllFonts();
    FreeAllImages();
    FreeAllSounds();
    SetDataFolder(savedFolder.c_str());
}

}  // namespace

namespace {

// The solver's boss waits end on the boss's own clock: the first pass past the boundary,
// whatever the frame time.
TEST(ReplayConditions, BossClockStepEndsOnTheFirstPassPastItsBoundary)
{
    // The start, the exit and the boss 'M' all stand on row 23, just above the bottom wall. The
    // test expects the boss to take object slot 1.
    std::string room = WalledRoom().Set(7, 23, 'A').Set(22, 23, 'M').Set(12, 23, 'Z').Text();
    std::string folder = MakeStageFolder({{1, room}});
    for (int ms : {16, 7}) {
        ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --frame-ms " + std::to_string(ms),
                                  "- until play\n- until o1.timer>3 & play\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.state["objects"][1]["kind"], KindBoss);
        double timer = run.state["objects"][1]["timer"];
        EXPECT_GT(timer, 3) << ms << " ms: held until the boss's clock passed 3";
        // The upper bound is one pass beyond 3: 3.016 at 16 ms and 3.007 at 7 ms. The 1e-9 absorbs
        // floating-point rounding.
        EXPECT_LE(timer, 3 + ms * 0.001 + 1e-9) << ms << " ms: and not a pass longer";
        // scriptLine 0 means no line was left unfinished.
        EXPECT_EQ(run.state["scriptLine"], 0) << "the script ran to its end";
    }
}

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
        // The bound scales with the frame time: 14.548 at 16 ms and 14.521 at 7 ms.
        EXPECT_LT(x, 14.5 + 3 * ms * 0.001 + 1e-9) << ms << " ms: and stopped on the first pass there";
        EXPECT_TRUE(run.state["scriptFailure"].is_null());
        EXPECT_EQ(run.state["scriptLine"], 0) << "the script ran to its end";
    }
    ReplayRun a = RunReplay("--data '" + folder + "' --stage 1", "- until play\n");
    // That is the intro's presents plus the one play pass on which "play" first holds.
    EXPECT_EQ(a.state["frames"], FirstPlayFrame(16) + 1) << "'- until play' waits out the intro and the first pass";
}

TEST(ReplayConditions, AtLinesSetTheRunAndOptionsWin)
{
    std::string folder = MakeStageFolder({{1, Room()}, {2, Room()}});
    // With no options given, the @ lines choose the stage, the frame time and pad.
    ReplayRun run = RunReplay("--data '" + folder + "'", "@stage 2\n@frame-ms 7\n@pad\n- until play\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["stageNumber"], 2);
    EXPECT_EQ(run.state["frameSeconds"], 0.007);
    // The same @ lines with --stage and --frame-ms present: the command line wins.
    ReplayRun over = RunReplay("--data '" + folder + "' --stage 1 --frame-ms 16", "@stage 2\n@frame-ms 7\n- until play\n");
    EXPECT_EQ(over.state["stageNumber"], 1) << "--stage wins over @stage";
    EXPECT_EQ(over.state["frameSeconds"], 0.016) << "--frame-ms wins over @frame-ms";
}

TEST(ReplayConditions, AStepThatNeverHoldsFailsTheRunLoudly)
{
    std::string folder = MakeStageFolder({{1, Room()}});
    // Walking Left never reaches x>=30 inside a room walled at column 24, so the step ends on its
    // max 100 limit.
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --frame-ms 7", "- until play\nLeft until x>=30 max 100\n");
    // Exit status 3 marks a failed script line, distinct from 2 for input that was refused.
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.errors.find("FAILED: script line 2 (Left until x>=30 max 100)"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.state["scriptFailure"].is_string());
    EXPECT_EQ(run.state["scriptLine"], 2);
    ASSERT_FALSE(run.state["events"].empty());
    EXPECT_EQ(run.state["events"].back()[1], "stuck");
    // max counts frames of 16 ms. At 7 ms that is 1600 ms, and (1600 + 6) / 7 rounds 228.57 up to
    // 229 passes, after the intro and its first play pass.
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
    // The settings pointer collects the @ lines. The extra spaces before max and the missing
    // spaces around '&' are both accepted.
    ASSERT_EQ(ParseReplayScript(text, steps, &error, &settings), 0) << error;
    EXPECT_EQ(settings.frameMs, 7);
    EXPECT_EQ(settings.seed, 9);
    EXPECT_EQ(settings.stage, 12);
    EXPECT_EQ(settings.pad, 1);
    ASSERT_EQ(steps.size(), 4u);
    // steps[0] is "- until play", so steps[1] is the first step with keys, holding only Right.
    EXPECT_EQ(steps[1].keys, (uint64_t)HeldRight);
    EXPECT_EQ(steps[1].maxFrames, 300);
    ASSERT_EQ(steps[1].until.size(), 2u);
    // "!standing" is the second condition and is stored as negated.
    EXPECT_TRUE(steps[1].until[1].negated);
    ASSERT_EQ(steps[2].until.size(), 4u);
    // o29.x<=7.25 parses to slot 29 and the value 7.25.
    EXPECT_EQ(steps[2].until[3].slot, 29);
    EXPECT_EQ(steps[2].until[3].value, 7.25);
    EXPECT_EQ(steps[3].count, 5);
    const char *printed[] = {"- until play", "Right until x>=12 & !standing max 300",
                             "Left+Z until charges==0 & sign==-1 & o3.live & o29.x<=7.25", "5 Z"};
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(FormatScriptStep(steps[i]), printed[i]);

    // Refused here: an empty condition, a bad operator, an unknown name, slot 30, a trailing '&',
    // max with no number or with 0, an unknown key, stage 100, @pad with an argument, an unknown
    // setting, and a number in exponent form.
    const char *bad[] = {"Right until\n", "Right until x>>3\n", "Right until q>3\n", "Right until o30.x>1\n",
                         "Right until x>=1 &\n", "Right until x>=1 max\n", "Right until x>=1 max 0\n",
                         "Jump until play\n", "@stage 100\n", "@pad 1\n", "@speed 3\n", "Right until x>=1e3\n"};
    for (const char *line : bad)
        EXPECT_EQ(ParseReplayScript(line, steps, &error), -1) << "'" << line << "' is refused";
}

}  // namespace

namespace {

TEST(ReplayInput, StagesOutsideTheGameAndScriptsThatPlayNothingAreRefused)
{
    // what labels the case; says is text that must appear on standard error.
    struct Case {
        const char *what;
        std::string args, script;
        const char *says;
    } cases[] = {
        {"--stage 51", "--stage 51", "10 -\n", "bad number for --stage: '51'"},
        {"--stage 0", "--stage 0", "10 -\n", "bad number for --stage: '0'"},
        {"@stage 51", "", "@stage 51\n10 -\n", "'@stage' wants one number from 1 to 50"},
        {"settings and comments only", "", "@seed 3\n# nothing\n", "the script plays no frame"},
        {"counts of 0 only", "", "0 Right\n0 -\n", "the script plays no frame"},
        {"CR-only line ends that hide a bad step", "", "10 -\r10 Jump\r", "script line 2: unknown key 'Jump'"},
        {"an escape sequence in a key name", "", "10 \x1b[31mRed\n",
         "script line 1: unknown key '\\x1B[31mRed'"},
        {"a NUL in a key name", "", std::string("10 Ri\0ght\n", 10), "script line 1: unknown key 'Ri\\x00ght'"},
    };
    for (const Case &c : cases) {
        ReplayRun run = RunReplay(c.args, c.script);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": says\n" << run.errors;
        // Any byte below 32 other than newline fails the case. The cases show control bytes
        // printed escaped, as \x1B or \x00.
        for (char ch : run.errors)
            EXPECT_TRUE(ch == '\n' || (unsigned char)ch >= 32) << c.what << ": no raw control byte on standard error";
    }
}

TEST(ReplayInput, AnyLineEndReadsAsOne)
{
    // A comment first: read as one line, the whole script would be that comment.
    for (const char *script : {"# three frames\n2 -\n1 Right\n", "# three frames\r2 -\r1 Right\r",
                               "# three frames\r\n2 -\n1 Right\r"}) {
        // Runs with no --data or --stage options.
        ReplayRun run = RunReplay("", script);
        ASSERT_EQ(run.status, 0) << run.errors;
        // 2 + 1 frames; three frames means both steps were read as separate lines.
        EXPECT_EQ(run.state["frames"], 3) << "both steps played";
    }
}

TEST(ReplayInput, AScriptThatIsNoRegularFileIsRefused)
{
    const std::string errors = TempPath("errors.txt");
    // Runs the binary directly, because RunReplay always passes a script file it wrote itself.
    int raw = std::system(
        (std::string("'") + VORTANE_BINARY_DIR + "/vortane-replay' /dev/zero 2>'" + errors + "'").c_str());
    // /dev/zero never ends, so the runner must check the file's type before reading it.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << "refused at once, not read for ever";
    std::stringstream said;
    said << std::ifstream(errors).rdbuf();
    EXPECT_NE(said.str().find("/dev/zero is not a regular file"), std::string::npos) << said.str();
}

}  // namespace
