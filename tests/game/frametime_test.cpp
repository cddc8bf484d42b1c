// frametime_test.cpp -- walls, floors, ceilings and hazards hold at every frame time the game can run at
#include "replay.h"
#include "rooms.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A room of columns 10..19 and rows 7..9 inside walls (column 9 and 20, ceiling row 6,
// floor row 10), the player starting at column 12 on the floor. Each case changes what
// the walls are made of or where the player starts.
StageText Box(char leftWall = '1', char rightWall = '1', char floor = '1', char ceiling = '1')
{
    StageText room = WalledRoom(0, 1);
    room.Fill(9, 6, 9, 10, leftWall).Fill(20, 6, 20, 10, rightWall);
    room.Fill(9, 10, 20, 10, floor).Fill(9, 6, 20, 6, ceiling);
    room.Fill(10, 7, 19, 9, '0');
    return room;
}

struct Case {
    const char *what;
    StageText stage;
    const char *keys;               // held for the whole run
    const char *until;              // stop at this event, or "" to play every frame
    int firstSlot = 0;              // 1 when the player waits outside the room
};

// Every present object of the run's end lies inside the box: columns 9..20 and rows 6..10
// hold the walls, so a body's centre strictly between them is inside.
void ExpectInsideTheBox(const nlohmann::json &state, int firstSlot, const std::string &what)
{
    for (int i = firstSlot; i < state["objectCount"].get<int>(); i++) {
        const nlohmann::json &o = state["objects"][i];
        if (o["state"] == 0)
            continue;
        const double x = o["x"].get<double>();
        const double y = o["y"].get<double>();
        EXPECT_TRUE(x > 9 && x < 20 && y > 6 && y < 10)
            << what << ": slot " << i << " left the room, at (" << x << ", " << y << ")";
    }
}

TEST(FrameTime, NobodyLeavesTheRoomAtAnyFrameTime)
{
    Case cases[] = {
        {"walking right into a block", Box().Set(12, 9, 'A'), "Right", ""},
        {"walking left into a block", Box().Set(12, 9, 'A'), "Left", ""},
        {"walking right into a hazard", Box('1', '4').Set(12, 9, 'A'), "Right", ""},
        {"walking left into a gate", Box('2').Set(12, 9, 'A'), "Left", ""},
        {"falling onto a floor", Box().Set(15, 7, 'A'), "-", ""},
        {"falling onto a hazard", Box('1', '1', '4').Set(15, 7, 'A'), "-", "miss"},
        {"flipping up into a ceiling", Box().Set(12, 9, 'A'), "Z", ""},
        {"flipping up into a gate's deadly face", Box('1', '1', '1', '3').Set(12, 9, 'A'), "Z", "miss"},
        // The player waits outside, level with the chaser, which presses into the wall for him.
        {"a chaser pressing into a wall", Box().Set(12, 9, 'k').Set(22, 9, 'A').Set(22, 10, '1'), "-", "", 1},
        {"walkers turning at the walls", Box().Set(19, 7, 'A').Set(19, 8, '1').Set(11, 9, 'I').Set(17, 9, 'i'), "-", ""},
    };
    for (int frameMs : {16, 50, 76, 77, 99, 120}) {
        for (const Case &c : cases) {
            const std::string what = std::string(c.what) + " at " + std::to_string(frameMs) + " ms";
            const std::string folder = MakeStageFolder({{1, c.stage.Text()}});
            const std::string until = *c.until ? std::string(" --until ") + c.until : "";
            ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --frame-ms " + std::to_string(frameMs) + until,
                                      std::to_string(FirstPlayFrame(frameMs)) + " -\n300 " + c.keys + "\n");
            ASSERT_EQ(run.status, 0) << what << ": " << run.errors;
            ExpectInsideTheBox(run.state, c.firstSlot, what);
            EXPECT_EQ(run.state["frameSeconds"], frameMs <= 50 ? frameMs * 0.001 : MaxFrameSeconds)
                << what << ": a frame longer than 50 ms moves the world by 50 ms";
        }
    }
}

}  // namespace
