// gravityflip_test.cpp -- the flip's cost, the shift of off-centre objects, the sign change and the ticks
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/gravityflip.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "world/assets.h"
#include "world/world.h"

namespace {

class GravityFlipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDataFolder = DataFolder();
        SetDataFolder(VORTANE_SOURCE_DIR "/data");
        SetHeadlessScript({{1L << 40, 0}});    // nothing held, and the run never stops on its own
        InitKindTable();
        Reset();
    }
    void TearDown() override { SetDataFolder(savedDataFolder.c_str()); }

    void Reset()
    {
        ResetHeadless();
        std::memset(TileMap, TileEmpty, sizeof TileMap);
        std::memset(objectTable, 0, sizeof objectTable);
        objectTable[0] = {KindPlayer, 12, 12, StateLive, 0, 0, 0};
        objectCount = 1;
        gravitySign = 1;
        gravityCharges = 2;
        powerMeter = 100;
        frameSeconds = 0.016;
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

    std::string savedDataFolder;
};

TEST_F(GravityFlipTest, SpendsAChargeEmptiesTheMeterAndReversesGravity)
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

TEST_F(GravityFlipTest, ShiftsEveryObjectByTwiceItsHitOffsetInTheOldDirection)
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

TEST_F(GravityFlipTest, TicksOncePerBandInEachPhaseAtSixtyHertz)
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

TEST_F(GravityFlipTest, BelowTenFramesASecondBandsAreSkippedAndNoneBelowZeroTicks)
{
    // At 0.2 s the half-height moves 96 px a frame: closing 239, 143, 47 (bands 4, 2, 0),
    // opening -49 (outside the bands: silent), 47, 143, 239.
    frameSeconds = 0.2;
    FlipGravity(0);
    EXPECT_EQ(HeadlessFrames(), 7);
    EXPECT_EQ(TickFrames(), (std::vector<long>{1, 2, 3, 5, 6, 7}))
        << "skipped bands give no tick, and the pass at s = -49 gives none either";
}

}  // namespace
