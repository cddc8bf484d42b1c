// stages_test.cpp -- the fifty stages: within the format's limits, no thoughtless clear, fair solutions, one run through
#include "platform/controls.h"
#include "platform/platform.h"
#include "replay.h"
#include "stagecheck.h"
#include "tools/lib/random_play.h"
#include "tools/lib/solution_check.h"
#include "tools/lib/thoughtless.h"
#include "tools/lib/solve_stagefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The in-process game is opened on this folder, and the stage files are read from it as
// StageName(stage) plus ".dat".
const std::string dataFolder = VORTANE_SOURCE_DIR "/data";
// Holds one solution script per stage, named StageName(stage) plus ".txt". SolutionNames turns
// every file here into a test case.
const std::string solutionFolder = VORTANE_SOURCE_DIR "/tests/fixtures/solutions";

// Gives the stem of every file in the solution folder, so "stage07.txt" gives "stage07". The names
// come back sorted, so the generated test cases keep a stable order.
std::vector<std::string> SolutionNames()
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(solutionFolder))
        names.push_back(entry.path().stem().string());   // stageNN
    // directory_iterator visits entries in no specified order, and the sort makes it repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StageFiles, EveryStageKeepsTheFormatsLimits)
{
    // The stage range is fixed at 1..50. A missing file stops the test at once, while each format
    // problem of a present file is added as its own failure, so all problems of all stages are
    // reported.
    for (int stage = 1; stage <= 50; stage++) {
        std::string path = dataFolder + "/" + StageName(stage) + ".dat";
        ASSERT_TRUE(fs::exists(path)) << path;
        // StageFileProblems gives one message per broken limit, and an empty list means the stage
        // keeps them all.
        for (const std::string &problem : StageFileProblems(ReadText(path)))
            ADD_FAILURE() << StageName(stage) << ": " << problem;
    }
}

class ThoughtlessPlay : public InProcessGameWithParam<int> {};

TEST_P(ThoughtlessPlay, ClearsNothing)
{
    Open(dataFolder);
    int stage = GetParam();
    // Plays the stage at 16 ms frames with each thoughtless strategy. The emptiness check keeps a
    // stage that fails to load from passing with no strategies tried.
    std::vector<Strategy> all = PlayThoughtless(stage, 16);
    ASSERT_FALSE(all.empty()) << "the stage loads and plays";
    for (const Strategy &s : all)
        EXPECT_FALSE(s.clears) << StageName(stage) << " is cleared without thought: " << s.name;
}

// Range's end is exclusive, so this covers stages 4..50.
INSTANTIATE_TEST_SUITE_P(Stages, ThoughtlessPlay, testing::Range(4, 51),
                         [](const testing::TestParamInfo<int> &info) { return StageName(info.param); });

class RandomPlay : public InProcessGame {};

// Seeded random walks, waits and flips: 60 tries a stage, each until a miss or 2,400 frames.
TEST_F(RandomPlay, ClearsNothingFromStageFour)
{
    Open(dataFolder);
    for (int stage = 4; stage <= 50; stage++) {
        // 60 tries of at most 2,400 frames each. tries must come back as 60: fewer means the stage
        // did not load for every try.
        RandomPlayResult r = PlayRandomly(stage, 60, 2400);
        EXPECT_EQ(r.tries, 60) << StageName(stage) << " loads";
        EXPECT_EQ(r.clears, 0) << StageName(stage) << " is cleared by chance in " << r.clears
                               << " of 60 tries; the first, try " << r.firstClear
                               << ": vortane-solve --stage " << stage << " --random 60";
    }
}

// Through the replay runner, as a player's recorded run would be played.
class StageSolution : public testing::TestWithParam<std::string> {};

TEST_P(StageSolution, ClearsItsStage)
{
    std::string name = GetParam();
    // The name is "stageNN", and substr(5) skips the five letters of "stage", so "stage07" gives
    // 7.
    int stage = std::stoi(name.substr(5));
    ReplayRun run = RunReplay("--data '" VORTANE_SOURCE_DIR "/data' --stage " + std::to_string(stage) +
                                  " --until clear",
                              ReadText(solutionFolder + "/" + name + ".txt"));
    ASSERT_EQ(run.status, 0) << run.errors;
    // Guards the back() calls below against an empty event list.
    ASSERT_FALSE(run.state["events"].empty());
    EXPECT_EQ(run.state["events"].back()[1], "clear") << name << " is cleared by its solution";
    // With --until clear, the last event must be a clear of this stage, not of some other one.
    EXPECT_EQ(run.state["events"].back()[2], stage);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSolution, testing::ValuesIn(SolutionNames()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

class FairSolution : public InProcessGameWithParam<std::string> {};

TEST_P(FairSolution, ClearsAt16And7MsAndWithTimedStepsShifted)
{
    Open(dataFolder);
    std::string name = GetParam();
    std::vector<ScriptStep> steps = ReadSteps(solutionFolder + "/" + name + ".txt");
    // Each CheckRun is one of the variants CheckSolution plays, and every one must clear, with
    // run.why explaining a failure.
    for (const CheckRun &run : CheckSolution(std::stoi(name.substr(5)), steps))
        EXPECT_TRUE(run.cleared) << name << " at " << run.name << ": " << run.why;
}

INSTANTIATE_TEST_SUITE_P(Stages, FairSolution, testing::ValuesIn(SolutionNames()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

class AllStages : public InProcessGame {};

// Every stage's solution, in stage order.
std::vector<std::vector<ScriptStep>> AllSolutions()
{
    std::vector<std::vector<ScriptStep>> scripts;
    for (int stage = 1; stage <= 50; stage++) {
        std::string path = solutionFolder + "/" + StageName(stage) + ".txt";
        // EXPECT rather than ASSERT, so every missing file is reported. The vector keeps one entry
        // per stage in order, with index 0 for stage 1.
        EXPECT_TRUE(fs::exists(path)) << "every stage has its solution: " << path;
        scripts.push_back(ReadSteps(path));
    }
    return scripts;
}

// The run ended on the all-clear after clearing each of the 50 stages once.
void ExpectAllCleared(const ScriptResult &run)
{
    // This ASSERT returns only from this helper, not from the calling test.
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.back().name, "allclear")
        << "stopped on stage " << run.stage << ": " << DescribeScriptResult(run);
    int clears = 0;
    for (const RecordedEvent &e : run.events)
        clears += e.name == "clear";
    EXPECT_EQ(clears, 50);
}

TEST_F(AllStages, OneRunPlaysStagesOneToFiftyToTheAllClear)
{
    Open(dataFolder);
    const std::vector<std::vector<ScriptStep>> scripts = AllSolutions();
    // HasFailure picks up the EXPECT failures raised inside AllSolutions, so a missing script
    // stops the run before it is played.
    ASSERT_FALSE(HasFailure());
    // Plays the 50 scripts back to back in one game, from stage 1 at 16 ms frames.
    ScriptResult run = PlayScriptsInOrder(scripts, 1, 16);
    ExpectAllCleared(run);
    EXPECT_EQ(SavedStage(), 50) << "the save keeps saying 50 after the all-clear";
}

}  // namespace

// A player who needs more time sets the game to 60%: the world advances by 0.6 of each
// frame's time, and every stage's solution still clears in one run through the set.
TEST_F(AllStages, OneRunAtSixtyPercentSpeedStillClearsEveryStage)
{
    Open(dataFolder);
    const std::vector<std::vector<ScriptStep>> scripts = AllSolutions();
    // The speed is set through the settings and then checked through PlaySpeedPercent before
    // anything is played.
    SetSetting("speed", 60);
    ForgetOptions();
    ASSERT_EQ(PlaySpeedPercent(), 60);
    ScriptResult run = PlayScriptsInOrder(scripts, 1, 16);
    // Read straight after the run, before the speed goes back to 100. At 60%, 0.016 × 0.6 = 0.0096
    // s.
    const double slowed = frameSeconds;
    // Put back before the checks, so a failed ExpectAllCleared still leaves the speed at 100 for
    // later tests.
    SetSetting("speed", 100);
    ForgetOptions();
    ExpectAllCleared(run);
    EXPECT_DOUBLE_EQ(slowed, 0.016 * 0.6) << "the world advanced by 0.6 of each 16 ms frame";
}
