// gravityflip_test.cpp -- the flip's cost, the shift of off-centre objects, the sign change and the ticks
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata.h"
#include "replay.h"
#include "worldfixture.h"
#include "rooms.h"

#include "game/gravityflip.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "world/assets.h"
#include "world/world.h"

namespace {

class FlipGravityTest : public EmptyWorldTest {
protected:
    void Reset() override
    {
        EmptyWorldTest::Reset();
        objectTable[0] = {KindPlayer, 12, 12, StateLive, 0, 0, 0};
        gravityCharges = 2;
        powerMeter = 100;
    }

    int Add(int kind, double y, int state = StateLive)
    {
        int slot = objectCount++;
        objectTable[slot] = {(uint8_t)kind, 10, y, (uint8_t)state, 0, -1, 0};
        return slot;
    }

    // Frames (counted after the present of the pass) at which snd05 started.
    static std::vector<long> TickFrames()
    {
        std::vector<long> frames;
        for (const RecordedSound &s : HeadlessSounds())
            if (s.sound == snd05 && std::string(s.op) == "play")
                frames.push_back(s.frame);
        return frames;
    }

};

TEST_F(FlipGravityTest, SpendsAChargeEmptiesTheMeterAndReversesGravity)
{
    for (int sign : {+1, -1}) {
        SCOPED_TRACE("gravitySign " + std::to_string(sign));
        Reset();
        gravitySign = sign;
        gravityCharges = 1;
        FlipGravity(0);
        EXPECT_EQ(gravityCharges, 0) << "the last charge can be spent";
        EXPECT_EQ(powerMeter, 0.0) << "a flip empties the meter";
        EXPECT_EQ(gravitySign, -sign) << "a flip reverses gravity";
        ASSERT_FALSE(HeadlessEvents().empty());
        EXPECT_EQ(HeadlessEvents()[0].name, "flip");
        EXPECT_EQ(HeadlessEvents()[0].value, 0) << "the flip is reported with the charges left";
    }
}

TEST_F(FlipGravityTest, ShiftsEveryObjectByTwiceItsHitOffsetInTheOldDirection)
{
    for (int sign : {+1, -1}) {
        SCOPED_TRACE("gravitySign " + std::to_string(sign));
        Reset();
        gravitySign = sign;
        int key = Add(KindFallingKey, 10);
        int walker = Add(KindWalker, 10);
        int emptyKey = Add(KindFallingKey, 10, StateEmpty);
        int dying = Add(KindChaser, 10, StateDying);
        int flyer = Add(KindFlyer, 10);
        FlipGravity(0);
        EXPECT_EQ(objectTable[key].y, 10 + sign * 0.75) << "a falling key moves 18/24 tile";
        EXPECT_EQ(objectTable[walker].y, 10 + sign * 10 * 0.041666666666666664)
            << "a walker moves 10/24 tile";
        EXPECT_EQ(objectTable[emptyKey].y, 10 + sign * 0.75) << "empty slots move too";
        EXPECT_EQ(objectTable[dying].y, 10 + sign * 10 * 0.041666666666666664) << "dying ones too";
        EXPECT_EQ(objectTable[flyer].y, 10.0) << "a centred hit box does not move";
        EXPECT_EQ(objectTable[0].y, 12.0) << "the player is never shifted";
    }
}

TEST_F(FlipGravityTest, TicksOncePerBandInEachPhaseAtSixtyHertz)
{
    // At 16 ms the half-height closes by 7.68 px a frame: 32 squeeze passes from 239 to
    // -6.76, then 33 opening passes up to 238.99.
    FlipGravity(0);
    EXPECT_EQ(HeadlessFrames(), 65) << "one present per pass, 32 closing and 33 opening";
    std::vector<long> ticks = TickFrames();
    EXPECT_EQ(ticks.size(), 10u) << "five bands closing, five opening";
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), 1) << "the first squeeze pass sounds band 4";
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 33), 1) << "the first opening pass sounds band 0";
    const std::vector<RecordedSound> &sounds = HeadlessSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().sound, snd05);
    EXPECT_STREQ(sounds.back().op, "stop") << "the flip ends by stopping snd05";
}

TEST_F(FlipGravityTest, BelowTenFramesASecondBandsAreSkippedAndNoneBelowZeroTicks)
{
    // At 0.2 s the half-height moves 96 px a frame: closing 239, 143, 47 (bands 4, 2, 0),
    // opening -49 (outside the bands: silent), 47, 143, 239.
    frameSeconds = 0.2;
    FlipGravity(0);
    EXPECT_EQ(HeadlessFrames(), 7);
    EXPECT_EQ(TickFrames(), (std::vector<long>{1, 2, 3, 5, 6, 7}))
        << "skipped bands give no tick, and the pass at s = -49 gives none either";
}

TEST_F(FlipGravityTest, AtFourHundredEightyFramesASecondTheOpeningEndsOnTheEdgeOfTheBands)
{
    // 1/480 s moves the half-height by exactly one pixel: the opening's last pass has s =
    // 240, which is band 5, one past the five; it must stay silent.
    frameSeconds = 1.0 / 480;
    FlipGravity(0);
    EXPECT_EQ(HeadlessFrames(), 239 + 241) << "239 closing passes, 241 opening ones (s = 0..240)";
    EXPECT_EQ(TickFrames().size(), 10u) << "five bands each way, none for s = 240";
}

// A room whose rows 5..24 are given from the top.
std::string Stage(const std::string &header, const std::vector<std::string> &rows)
{
    return StageFromRows(header, rows).Text();
}

// The player stands in a corridor one tile high (rows 22 and 24 solid), so he stands
// at once under either gravity.
std::vector<std::string> Corridor()
{
    std::vector<std::string> rows(20, "10000000000000000001");
    rows[0] = rows[17] = rows[19] = "11111111111111111111";
    rows[18] = "1A000000000000000001";
    return rows;
}

// The player starts nine rows above the floor and is in the air for well over a second.
std::vector<std::string> Drop()
{
    std::vector<std::string> rows(20, "10000000000000000001");
    rows[0] = rows[19] = "11111111111111111111";
    rows[9] = "1A000000000000000001";
    return rows;
}

TEST(FlipGravityReplay, TheFlipNeedsAStandingPlayerAChargeAndAFullMeter)
{
    const int first = FirstPlayFrame(16);
    struct Case {
        const char *name;
        std::string stage;
        long holdZ;
        std::vector<long> flips;    // frames of the flip events, from the first play frame
        int charges;
        double meter;
        int sign;
    } cases[] = {
        // A flip and its pass present 66 frames; the meter then passes 99 on the 104th
        // standing pass (0.96 a frame: 103 frames, 1.648 s, give only 98.88).
        {"standing with a full meter flips at once, and again after more than 1.65 s",
         Stage("0 2", Corridor()), 300, {0, 66 + 103}, 0, 0.0, +1},
        {"a request in the air does nothing", Stage("0 2", Drop()), 60, {}, 2, 100.0, +1},
        {"without charges nothing happens and the meter stays", Stage("0 0", Corridor()), 60, {}, 0, 100.0, +1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = MakeStageFolder({{1, c.stage}});
        ReplayRun run = RunReplay("--data '" + folder + "' --stage 1",
                                  std::to_string(first) + " -\n" + std::to_string(c.holdZ) + " Z\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<long> flips;
        for (const auto &e : run.state["events"])
            if (e[1] == "flip")
                flips.push_back(e[0].get<long>() - first);
        EXPECT_EQ(flips, c.flips) << "frames of the flips after play began";
        EXPECT_EQ(run.state["gravityCharges"], c.charges);
        EXPECT_EQ(run.state["powerMeter"], c.meter) << "with no charges left the meter does not refill";
        EXPECT_EQ(run.state["gravitySign"], c.sign);
    }
}

TEST(FlipGravityReplay, TheFlipTicksTenTimesAndStopsItsSoundInTheGame)
{
    const int first = FirstPlayFrame(16);
    std::string folder = MakeStageFolder({{1, Stage("0 1", Corridor())}});
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1", std::to_string(first) + " -\n1 Z\n70 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    int ticks = 0;
    long stopped = -1;
    for (const auto &s : run.state["sounds"]) {
        if (s[1] != snd05)
            continue;
        if (s[2] == "play")
            ticks++;
        else if (s[2] == "stop")
            stopped = s[0].get<long>();
    }
    EXPECT_EQ(ticks, 10) << "five bands closing and five opening at 60 Hz";
    EXPECT_EQ(stopped, first + 65) << "snd05 is stopped when the 65 frames of the animation are over";
    EXPECT_EQ(run.state["gravitySign"], -1);
    EXPECT_EQ(run.state["gravityCharges"], 0);
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool RowsBlack(int top, int bottom) const     // columns 0..479, rows top..bottom-1
    {
        for (int y = top; y < bottom; y++)
            for (int x = 0; x < 480; x++)
                if (pixels[(size_t)y * width + x] != 0)
                    return false;
        return true;
    }
};

Shot LoadShot(const std::string &path)
{
    Shot shot;
    DecodedPicture picture = ReadShot(path);
    shot.width = picture.width;
    shot.height = picture.height;
    shot.pixels = picture.pixels;
    return shot;
}

TEST(FlipGravityReplay, PicturesOfTheSqueezeAndOfTheFirstOpeningPass)
{
    const int first = FirstPlayFrame(16);
    std::string folder = MakeStageFolder({{1, Stage("0 1", Corridor())}});
    std::string mid = TempPath("squeeze.png"), opening = TempPath("opening.png");
    // Pass 16 of the squeeze has s = 239 - 16 * 7.68 = 116.12: the field shows in rows
    // 124..355. The first opening pass (32) has s = -6.76: a strip of rows 234..245,
    // upside down, behind the player.
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1 --shot " + std::to_string(first + 16) + ":'" + mid +
                                  "' --shot " + std::to_string(first + 32) + ":'" + opening + "'",
                              std::to_string(first) + " -\n1 Z\n70 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    Shot squeeze = LoadShot(mid), open = LoadShot(opening);
    ASSERT_EQ(squeeze.width, 640);
    ASSERT_EQ(open.width, 640);
    EXPECT_TRUE(squeeze.RowsBlack(0, 124)) << "above the squeezed field the play field is black";
    EXPECT_TRUE(squeeze.RowsBlack(356, 480)) << "below it too";
    EXPECT_FALSE(squeeze.RowsBlack(124, 200)) << "the squeezed field shows between";
    EXPECT_TRUE(open.RowsBlack(0, 210)) << "the first opening pass shows only a thin strip";
    EXPECT_TRUE(open.RowsBlack(270, 480));
}

}  // namespace
