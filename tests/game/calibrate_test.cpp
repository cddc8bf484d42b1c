// calibrate_test.cpp -- the refresh measurement: steady clocks as they are, stalled presents left out
#include <gtest/gtest.h>

#include "game/titlemenu.h"
#include "platform/headless/headless.h"

#include <utility>
#include <vector>

namespace {

struct Case {
    const char *what;
    int frameMs;
    std::vector<std::pair<long, int>> stalls;   // frame reached, milliseconds late
    int expected;
};

TEST(Calibration, MeasuresTheSteadyIntervalAndIgnoresStalledPresents)
{
    // The wait and the first present make frame 1; the timed presents reach frames 2..31.
    const Case cases[] = {
        {"a steady 60 Hz clock", 16, {}, 16},
        {"a steady 58 Hz clock", 17, {}, 17},
        {"a steady 125 Hz clock", 8, {}, 8},
        {"one present stalled by 300 ms", 16, {{10, 300}}, 16},
        {"a stall on the very first timed present", 16, {{2, 120}}, 16},
        {"eight presents each a whole refresh late", 16, {{3, 16}, {5, 16}, {8, 16}, {12, 16}, {17, 16}, {20, 16}, {25, 16}, {30, 16}}, 16},
        {"small delays of 2 ms are part of the pace", 16, {{4, 2}, {9, 2}, {14, 2}, {19, 2}, {24, 2}, {29, 2}}, 16},
        {"a stall before the timing starts changes nothing", 17, {{1, 500}}, 17},
    };
    for (const Case &c : cases) {
        ResetHeadless();
        SetHeadlessFrameMilliseconds(c.frameMs);
        for (const auto &stall : c.stalls)
            AddHeadlessStall(stall.first, stall.second);
        EXPECT_EQ(MeasureFrameTime(), c.expected) << c.what;
    }
    ResetHeadless();
    SetHeadlessFrameMilliseconds(16);
}

}  // namespace
