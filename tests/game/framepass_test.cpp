// framepass_test.cpp -- the player's own movement in the frame pass, shown by replays
#include "replay.h"
#include "rooms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A closed room: the player starts on row 9 standing on the floor of row 10, or high in
// the air over the floor of row 22 when `high` is set.
std::string Room(int charges, bool high = false)
{
    // WalledRoom gets the given charges; 'A' goes at (10, 9) above floor 10, or at (10, 7) over
    // floor 22, the row 7 that the fall test starts from.
    return WalledRoom(0, charges).Floor(high ? 22 : 10).Set(10, high ? 7 : 9, 'A').Set(20, 21, 'Z').Text();
}

// The 16 matches the 0.016 seconds per pass used in the expected distances; replays idle with '-'
// up to this frame, so counted passes start at the first play pass.
const int firstPlay = FirstPlayFrame(16);

// Runs `passes` play passes holding `keys` on the given stage.
nlohmann::json Play(const std::string &stage, const std::string &keys, int passes)
{
    std::string folder = MakeStageFolder({{1, stage}});
    // Each script line is a frame count and the keys held: firstPlay idle frames, then `passes`
    // frames holding `keys`.
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1",
                              std::to_string(firstPlay) + " -\n" + std::to_string(passes) + " " + keys + "\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    // frames must equal firstPlay + passes, so the replay ran every scripted pass.
    EXPECT_EQ(run.state["frames"], firstPlay + passes);
    return run.state;
}

TEST(FramePass, FallsFiveTilesASecond)
{
    nlohmann::json s = Play(Room(0, true), "-", 25);
    // 7 + 25 * 0.016 * 5 = 9.0: falling from row 7 at 5 tiles a second for 25 passes of 16 ms
    // covers 2 tiles.
    EXPECT_NEAR(s["objects"][0]["y"].get<double>(), 7 + 25 * 0.016 * 5, 1e-9) << "5 tiles/s, no acceleration";
    EXPECT_EQ(s["objects"][0]["x"], 10) << "falling does not move sideways";
}

TEST(FramePass, CannotWalkInTheAir)
{
    // If walking were allowed, ten passes of Right would move 10 * 0.016 * 3 = 0.48 tile.
    nlohmann::json s = Play(Room(2, true), "Right", 10);
    EXPECT_EQ(s["objects"][0]["x"], 10) << "Left and Right do nothing in the air";
}

TEST(FramePass, WalkingAndFacing)
{
    struct {
        const char *keys;
        double dx;
        int dir;
        const char *rule;
    } cases[] = {
        {"Right", 3, 1, "walks right at 3 tiles/s"},
        {"Left", -3, -1, "walks left at 3 tiles/s"},
        {"Left+Right", 3, 1, "right wins when both are held"},
        {"Down", 0, 0, "Down faces the viewer"},
        {"Down+Left", -3, -1, "walking overrides Down in the same pass"},
    };
    for (const auto &c : cases) {
        nlohmann::json s = Play(Room(0), c.keys, 20);
        // For example, Right gives 10 + 3 * 20 * 0.016 = 10.96.
        EXPECT_NEAR(s["objects"][0]["x"].get<double>(), 10 + c.dx * 20 * 0.016, 1e-9) << c.rule;
        EXPECT_EQ(s["objects"][0]["y"], 9) << c.rule << ": the player stays on the floor";
        EXPECT_EQ(s["objects"][0]["dir"], c.dir) << c.rule;
    }
}

TEST(FramePass, MeterRefillsSixtyASecondOnlyWithCharges)
{
    // Z flips at once (full meter); the meter then refills while the player stands.
    auto meterAfter = [](int charges, int passes) {
        std::string folder = MakeStageFolder({{1, Room(charges)}});
        ReplayRun run = RunReplay("--data '" + folder + "' --stage 1",
                                  std::to_string(firstPlay) + " -\n1 Z\n" + std::to_string(passes) + " -\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.state;
    };
    // The flip animation and the fall to the ceiling take about 100 frames of the 150.
    nlohmann::json a = meterAfter(2, 150), b = meterAfter(2, 160);
    ASSERT_EQ(a["events"].size(), b["events"].size());
    EXPECT_EQ(a["gravityCharges"], 1);
    EXPECT_EQ(a["gravitySign"], -1);
    EXPECT_NEAR(b["powerMeter"].get<double>() - a["powerMeter"].get<double>(), 10 * 0.016 * 60, 1e-9)
        << "+60 a second while standing with a charge left";

    // Starting with one charge, the flip spends it and leaves gravityCharges 0.
    nlohmann::json c = meterAfter(1, 150), d = meterAfter(1, 160);
    EXPECT_EQ(c["gravityCharges"], 0);
    EXPECT_EQ(c["powerMeter"], 0) << "with no charges left the meter stays where the flip left it";
    EXPECT_EQ(d["powerMeter"], 0);
}

TEST(FramePass, RetryReloadsTheStage)
{
    std::string folder = MakeStageFolder({{1, Room(2)}});
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1",
                              std::to_string(firstPlay) + " -\n30 Right\n1 Q\n200 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json &s = run.state;
    EXPECT_EQ(s["objects"][0]["x"], 10) << "the retry puts the player back at the start";
    EXPECT_EQ(s["objects"][0]["dir"], 0) << "and facing the viewer";
    // Two stage events are expected: the first load and the retry's reload.
    int retries = 0, stages = 0;
    for (const auto &e : s["events"]) {
        retries += e[1] == "retry";
        stages += e[1] == "stage";
    }
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(stages, 2) << "the stage file is read again";
    bool retrySound = false;
    for (const auto &snd : s["sounds"])
        retrySound = retrySound || (snd[1] == 0 && snd[2] == "play");
    EXPECT_TRUE(retrySound) << "snd00 sounds for the retry";
}

}  // namespace

namespace {

TEST(FramePass, RetryDuringUltimateTimeStopsItsMusic)
{
    // The ultimate item lies one tile right of the start; the player takes it, then retries.
    std::string stage = Room(0);
    // The character after 'A' in the stage text is the tile one to the right of the start.
    size_t start = stage.find('A');
    stage[start + 1] = 'E';
    std::string folder = MakeStageFolder({{1, stage}});
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1",
                              std::to_string(firstPlay) + " -\n20 Right\n1 Q\n200 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json &s = run.state;
    long loopFrame = -1, stopFrame = -1, retryFrame = -1;
    for (const auto &snd : s["sounds"]) {
        // stopFrame records only stops of sound 2 after its loop has started, and keeps the last
        // such stop.
        if (snd[1] == 2 && snd[2] == "loop")
            loopFrame = snd[0];
        if (snd[1] == 2 && snd[2] == "stop" && loopFrame >= 0)
            stopFrame = snd[0];
    }
    for (const auto &e : s["events"])
        if (e[1] == "retry")
            retryFrame = e[0];
    ASSERT_GE(loopFrame, 0) << "taking the ultimate item starts its music as a loop";
    ASSERT_GE(retryFrame, 0);
    EXPECT_EQ(stopFrame, retryFrame) << "the retry stops the music at once";
    EXPECT_EQ(s["ultimateTime"], 0) << "the reloaded stage starts without ultimate time";
    EXPECT_EQ(s["objects"][1]["state"], 1) << "and with the item back in place";
}

}  // namespace

namespace {

// Each event is read as [frame, name, ...], and its second element is compared with the name.
int CountEvents(const nlohmann::json &state, const std::string &name)
{
    int n = 0;
    for (const auto &e : state["events"])
        n += e[1] == name;
    return n;
}

TEST(FramePass, TheDoorClearsOnlyWithExactlyTheKeysRequired)
{
    // One key required; the player walks right over the keys in his row, then the door.
    struct {
        const char *what;
        int keysInTheWay;
        int clears;
    } cases[] = {
        {"one key of one: the door clears", 1, 1},
        {"two keys of one: the count has passed the required one, and the door never clears", 2, 0},
    };
    for (const auto &c : cases) {
        StageText room = WalledRoom(1, 0);
        // The floor covers columns 5 to 24 on row 10, with the start at (8, 9) and Z at 15. Keys
        // go every two tiles from column 10.
        room.Fill(5, 10, 24, 10, '1').Set(8, 9, 'A').Set(15, 9, 'Z');
        for (int k = 0; k < c.keysInTheWay; k++)
            room.Set(10 + 2 * k, 9, 'C');
        std::string folder = MakeStageFolder({{1, room.Text()}});
        ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --until clear",
                                  std::to_string(firstPlay) + " -\n250 Right\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        // In the two-key case both keys are credited, so keysCollected 2 passes the required 1 and
        // the exact-match rule keeps the door shut.
        EXPECT_EQ(run.state["keysCollected"], c.keysInTheWay) << c.what;
        EXPECT_EQ(CountEvents(run.state, "clear"), c.clears) << c.what;
    }
}

}  // namespace
