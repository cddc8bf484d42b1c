// playtime_test.cpp -- stage times in world time: every stage's solution takes the same time at 16 and 7 ms
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "replay.h"
#include "stagecheck.h"
#include "tools/lib/inprocess.h"
#include "tools/lib/script_conditions.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string solutionFolder = VORTANE_SOURCE_DIR "/tests/fixtures/solutions";

// The stage time at the clear when the solution is played at frameMs, or -1 without a clear.
double TimeToClear(int stage, const std::vector<ScriptStep> &steps, int frameMs)
{
    SetDataFolder(VORTANE_SOURCE_DIR "/data");
    SetSaveFilePath(TempPath("save.dat").c_str());
    SetHeadlessFrameMilliseconds(frameMs);
    SetHeadlessDrawing(0);   // the world runs the same without pictures, and faster
    SetHeadlessUntilEvent("clear");
    SetHeadlessConditionReader(ReadWorldForScript);
    PlayInProcess(steps, stage, 1, nullptr, nullptr);
    SetHeadlessUntilEvent("");
    const auto &events = HeadlessEvents();
    if (events.empty() || events.back().name != "clear" || events.back().value != stage)
        return -1;
    return stageTime;
}

class SolutionTime : public testing::TestWithParam<int> {};

TEST_P(SolutionTime, AgreesAt16And7Ms)
{
    const int stage = GetParam();
    std::vector<ScriptStep> steps = ReadSteps(solutionFolder + "/" + StageName(stage) + ".txt");
    ASSERT_FALSE(steps.empty());
    const double at16 = TimeToClear(stage, steps, 16);
    const double at7 = TimeToClear(stage, steps, 7);
    ASSERT_GT(at16, 0) << "the solution clears at 16 ms";
    ASSERT_GT(at7, 0) << "the solution clears at 7 ms";
    // Each step ends on a frame boundary, so each may end up to one frame of the slower
    // display later or earlier; nothing else may differ.
    EXPECT_LE(std::fabs(at16 - at7), 0.016 * (double)steps.size())
        << StageName(stage) << ": " << at16 << " s at 16 ms, " << at7 << " s at 7 ms, " << steps.size() << " steps";
}

INSTANTIATE_TEST_SUITE_P(Stages, SolutionTime, testing::Range(1, 51),
                         [](const testing::TestParamInfo<int> &info) { return StageName(info.param); });

}  // namespace
