// playtime_test.cpp -- stage times in world time: every stage's solution takes the same time at 16 and 7 ms
#include "replay.h"
#include "stagecheck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string solutionFolder = VORTANE_SOURCE_DIR "/tests/fixtures/solutions";

// The stage time at the clear when the solution is played at frameMs, or -1 without a clear.
double TimeToClear(int stage, const std::string &script, int frameMs)
{
    ReplayRun run = RunReplay("--data '" VORTANE_SOURCE_DIR "/data' --stage " + std::to_string(stage) +
                                  " --frame-ms " + std::to_string(frameMs) + " --until clear",
                              script);
    EXPECT_EQ(run.status, 0) << run.errors;
    if (run.status != 0 || !run.state.is_object() || run.state["events"].empty())
        return -1;
    const auto &last = run.state["events"].back();
    if (last[1] != "clear" || last[2] != stage)
        return -1;
    return run.state["stageTime"].get<double>();
}

class SolutionTime : public testing::TestWithParam<int> {};

TEST_P(SolutionTime, AgreesAt16And7Ms)
{
    const int stage = GetParam();
    const std::string path = solutionFolder + "/" + StageName(stage) + ".txt";
    const size_t steps = ReadSteps(path).size();
    ASSERT_GT(steps, 0u);
    const std::string script = ReadText(path);
    const double at16 = TimeToClear(stage, script, 16);
    const double at7 = TimeToClear(stage, script, 7);
    ASSERT_GT(at16, 0) << "the solution clears at 16 ms";
    ASSERT_GT(at7, 0) << "the solution clears at 7 ms";
    // Each step ends on a frame boundary, so each may end up to one frame of the slower
    // display later or earlier; nothing else may differ.
    EXPECT_LE(std::fabs(at16 - at7), 0.016 * (double)steps)
        << StageName(stage) << ": " << at16 << " s at 16 ms, " << at7 << " s at 7 ms, " << steps << " steps";
}

INSTANTIATE_TEST_SUITE_P(Stages, SolutionTime, testing::Range(1, 51),
                         [](const testing::TestParamInfo<int> &info) { return StageName(info.param); });

}  // namespace
