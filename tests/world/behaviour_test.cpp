// behaviour_test.cpp -- walkers, ledge walkers, chasers, flyers and keys frame by frame
#include "world/assets.h"
#include "world/behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr double Px = 1.0 / 48;
constexpr double Dt = 0.016;

class BehaviourTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitKindTable(); }
    void SetUp() override
    {
        memset(TileMap, 0, sizeof TileMap);
        memset(objectTable, 0, sizeof objectTable);
        objectCount = 2;
        gravitySign = 1;
        frameSeconds = Dt;
        ultimateTime = 0;
        // The player well away on another row unless a test says otherwise.
        objectTable[0] = Place(KindPlayer, 20, 20, 0);
    }

    static StageObject Place(int kind, double x, double y, int dir, int state = StateLive)
    {
        StageObject o{};
        o.kind = (uint8_t)kind;
        o.x = x;
        o.y = y;
        o.dir = dir;
        o.state = (uint8_t)state;
        return o;
    }

    static void Row(int row, int fromColumn, int toColumn, int code = TileBlock)
    {
        for (int c = fromColumn; c <= toColumn; c++)
            SetTile(c, row, code);
    }
};

TEST_F(BehaviourTest, EveryWalkingKindTurnsAtWalls)
{
    // Floor on row 11 from column 6 to 16, walls on row 10 at columns 7 and 13: the
    // walkers stop at c + (23 - 13)/48 on the right and c - (24 - 13)/48 on the left.
    for (int kind : {KindWalker, KindLedgeWalker, KindChaser, KindFlyer}) {
        memset(TileMap, 0, sizeof TileMap);
        Row(11, 6, 16);
        SetTile(7, 10, TileBlock);
        SetTile(13, 10, TileBlock);
        StageObject &o = objectTable[1];
        o = Place(kind, 10, 10, 1);
        double lowest = o.x, highest = o.x;
        int turns = 0;
        for (int frame = 0; frame < 600; frame++) {
            int before = o.dir;
            UpdateObject(o);
            turns += o.dir != before;
            lowest = std::min(lowest, o.x);
            highest = std::max(highest, o.x);
            ASSERT_EQ(o.y, 10.0) << "kind " << kind << " stays on its row";
        }
        int halfW = kindTable[kind].hitHalfW;
        EXPECT_DOUBLE_EQ(highest, 12 + (23 - halfW) * Px) << "kind " << kind << " stops at the right wall";
        EXPECT_DOUBLE_EQ(lowest, 8 - (24 - halfW) * Px) << "kind " << kind << " stops at the left wall";
        EXPECT_GE(turns, 3) << "kind " << kind << " turns at each wall and walks back";
    }
}

TEST_F(BehaviourTest, AWalkerFallsStraightDownWhereItsGroundEnds)
{
    for (int g : {1, -1}) {
        memset(TileMap, 0, sizeof TileMap);
        gravitySign = g;
        Row(10 + g, 6, 12);          // the ledge, ending at column 12
        Row(10 + 4 * g, 6, 20);      // the ground three rows further down
        StageObject &o = objectTable[1];
        o = Place(KindWalker, 11, 10, 1);
        double dropX = -1;
        bool landed = false;
        for (int frame = 0; frame < 400 && !landed; frame++) {
            UpdateObject(o);
            if (o.y == 10)
                continue;
            if (dropX < 0)
                dropX = o.x;
            EXPECT_EQ(o.x, dropX) << "gravity " << g << ": no sideways motion in the air";
            landed = o.y == 10 + 3 * g;
        }
        ASSERT_TRUE(landed) << "gravity " << g;
        // Both probes must have left the ledge: the left one sits 13/48 behind the centre.
        EXPECT_GT(dropX - 13 * Px, 12.5) << "gravity " << g << ": it falls only once neither side has ground";
        EXPECT_LT(dropX - 13 * Px, 12.5 + 1.5 * Dt) << "gravity " << g << ": and at once";
        UpdateObject(o);
        EXPECT_GT(o.x, dropX) << "gravity " << g << ": once landed it walks on";
    }
}

TEST_F(BehaviourTest, ALedgeWalkerTurnsBackWhileStillStanding)
{
    struct Case {
        const char *rule;
        int gravity;
        int edgeCode;      // what column 13 of the ground row holds
        bool farGround;    // ground again from column 14 (a one-tile gap)
        int lastGround;    // the column it turns back from
    };
    const Case cases[] = {
        {"the ground ends", 1, TileEmpty, false, 12},
        {"the ground ends, gravity -1", -1, TileEmpty, false, 12},
        {"a one-tile gap turns it back too", 1, TileEmpty, true, 12},
        {"a hazard is no ground", 1, TileHazard, false, 12},
        {"a top gate is no ground under gravity +1", 1, TileHazardTop, false, 12},
        {"a bottom gate is no ground under gravity -1", -1, TileHazardBottom, false, 12},
        {"a bottom gate is ground under gravity +1", 1, TileHazardBottom, false, 13},
        {"a top gate is ground under gravity -1", -1, TileHazardTop, false, 13},
    };
    for (const Case &c : cases) {
        memset(TileMap, 0, sizeof TileMap);
        gravitySign = c.gravity;
        int groundRow = 10 + c.gravity;
        Row(groundRow, 8, 12);
        SetTile(13, groundRow, c.edgeCode);
        if (c.farGround)
            Row(groundRow, 14, 20);
        StageObject &o = objectTable[1];
        o = Place(KindLedgeWalker, 10, 10, 1);
        double lowest = o.x, highest = o.x;
        for (int frame = 0; frame < 800; frame++) {
            UpdateObject(o);
            ASSERT_EQ(o.y, 10.0) << c.rule << ": it never leaves its ground (frame " << frame << ")";
            ASSERT_EQ(o.state, StateLive) << c.rule;
            lowest = std::min(lowest, o.x);
            highest = std::max(highest, o.x);
        }
        // It turns as soon as its centre is past the last ground tile.
        EXPECT_GE(highest, c.lastGround + 0.5) << c.rule;
        EXPECT_LT(highest, c.lastGround + 0.5 + 1.5 * Dt) << c.rule;
        EXPECT_LT(lowest, 7.5) << c.rule << ": it walks back to the other edge";
        EXPECT_GE(lowest, 7.5 - 1.5 * Dt) << c.rule << ": and turns there as well";
    }
}

TEST_F(BehaviourTest, AChaserPatrolsOffRowAndChasesOnIt)
{
    struct Case {
        const char *rule;
        double playerX, playerY;
        double x;
        int dir;
        double ultimate;
        int wallColumn;    // on row 10, 0 for none
        int dirAfter;
        double xAfter;
    };
    const Case cases[] = {
        {"off the player's row it patrols at 1.5, ignoring the player", 5, 14, 10, 1, 0, 0, 1, 10 + 1.5 * Dt},
        {"on the player's row it runs at 3 towards the player", 5, 10, 10, 1, 0, 0, -1, 10 - 3 * Dt},
        {"the row is the player's cell: y 10.4 is row 10", 15, 10.4, 10, -1, 0, 0, 1, 10 + 3 * Dt},
        {"with x equal to the player's it moves towards lower columns", 10, 10, 10, 1, 0, 0, -1, 10 - 3 * Dt},
        {"during ultimate time it flees", 5, 10, 10, 1, 50, 0, 1, 10 + 3 * Dt},
        {"during ultimate time, with x equal, it moves towards higher columns", 10, 10, 10, -1, 50, 0, 1, 10 + 3 * Dt},
        {"chasing into a wall it is stopped but does not turn", 15, 10, 10.2, 1, 0, 11, 1, 10 + 10 * Px},
        {"patrolling into a wall it turns", 15, 14, 10.2, 1, 0, 11, -1, 10 + 10 * Px},
        {"pressed into a wall on the row it is only pushed out", 5, 10, 10.3, 1, 0, 11, 1, 10 + 10 * Px},
    };
    for (const Case &c : cases) {
        memset(TileMap, 0, sizeof TileMap);
        Row(11, 5, 20);
        if (c.wallColumn)
            SetTile(c.wallColumn, 10, TileBlock);
        ultimateTime = c.ultimate;
        objectTable[0] = Place(KindPlayer, c.playerX, c.playerY, 0);
        StageObject &o = objectTable[1];
        o = Place(KindChaser, c.x, 10, c.dir);
        UpdateObject(o);
        EXPECT_EQ(o.dir, c.dirAfter) << c.rule;
        EXPECT_DOUBLE_EQ(o.x, c.xAfter) << c.rule;
        EXPECT_EQ(o.y, 10.0) << c.rule;
    }

    // The pressed chaser takes up the chase on the next frame.
    UpdateObject(objectTable[1]);
    EXPECT_EQ(objectTable[1].dir, -1) << "a chaser pushed out of a wall chases from the next frame";
    EXPECT_DOUBLE_EQ(objectTable[1].x, 10 + 10 * Px - 3 * Dt) << "a chaser pushed out of a wall chases from the next frame";
}

TEST_F(BehaviourTest, ChasersAndWalkersOnlyMoveSidewaysWhenStandingAndLive)
{
    struct Case {
        const char *rule;
        int kind;
        int state;
        bool ground;
    };
    const Case cases[] = {
        {"a walker in the air", KindWalker, StateLive, false},
        {"a ledge walker in the air", KindLedgeWalker, StateLive, false},
        {"a chaser in the air, on the player's row", KindChaser, StateLive, false},
        {"a dying walker on the ground", KindWalker, StateDying, true},
        {"a dying ledge walker on the ground", KindLedgeWalker, StateDying, true},
        {"a dying chaser on the ground, on the player's row", KindChaser, StateDying, true},
    };
    for (const Case &c : cases) {
        memset(TileMap, 0, sizeof TileMap);
        if (c.ground)
            Row(11, 5, 20);
        objectTable[0] = Place(KindPlayer, 5, 10, 0);
        StageObject &o = objectTable[1];
        o = Place(c.kind, 10, 10, 1, c.state);
        o.timer = 3;
        UpdateObject(o);
        EXPECT_EQ(o.x, 10.0) << c.rule << " does not move sideways";
        EXPECT_EQ(o.dir, 1) << c.rule << " does not turn";
        EXPECT_EQ(o.y, c.ground ? 10.0 : 10 + 5 * Dt) << c.rule << " still falls";
        EXPECT_EQ(o.state, c.state) << c.rule;
        EXPECT_EQ(o.timer, 3.0) << c.rule << ": its blast counter is not touched";
    }
}

TEST_F(BehaviourTest, AFlyerCrossesGapsAndHazardsWithoutFallingOrDying)
{
    // Below its row: a gap, a hazard, a top gate, a bottom gate, then nothing at all.
    SetTile(9, 11, TileBlock);
    SetTile(11, 11, TileHazard);
    SetTile(12, 11, TileHazardTop);
    SetTile(13, 11, TileHazardBottom);
    StageObject &o = objectTable[1];
    o = Place(KindFlyer, 9, 10, 1);
    for (int frame = 0; frame < 300; frame++) {
        UpdateObject(o);
        ASSERT_EQ(o.y, 10.0) << "a flyer never falls";
        ASSERT_EQ(o.state, StateLive) << "a flyer is never hurt by tiles";
    }
    EXPECT_DOUBLE_EQ(o.x, 9 + 300 * 1.5 * Dt) << "it flies on at 1.5 tiles a second";
}

TEST_F(BehaviourTest, AWalkerSinkingIntoAHazardIsDestroyedOnce)
{
    for (int g : {1, -1}) {
        for (int kind : {KindWalker, KindLedgeWalker, KindChaser}) {
            memset(TileMap, 0, sizeof TileMap);
            gravitySign = g;
            Row(10 + 3 * g, 5, 20, TileHazard);
            objectTable[0] = Place(KindPlayer, 15, 10 + 2 * g, 0);
            StageObject &o = objectTable[1];
            o = Place(kind, 10, 10, 1);
            o.timer = 7;
            int frame = 0;
            while (o.state == StateLive && frame++ < 200)
                UpdateObject(o);
            ASSERT_EQ(o.state, StateDying) << "kind " << kind << ", gravity " << g << ": a hazard destroys it";
            EXPECT_EQ(o.timer, 0.0) << "kind " << kind << ": destroying starts the blast at 0";
            EXPECT_EQ(o.y, 10 + 2 * g + 0.25 * g) << "kind " << kind << ": a quarter tile into the hazard";
            // The blast counter advances while it still sits in the hazard; destroying it
            // again would set it back to 0.
            o.timer = 4;
            for (int more = 0; more < 30; more++)
                UpdateObject(o);
            EXPECT_EQ(o.timer, 4.0) << "kind " << kind << ", gravity " << g << ": a dying object is not destroyed again";
            EXPECT_EQ(o.state, StateDying) << "kind " << kind;
            EXPECT_EQ(o.y, 10 + 2 * g + 0.25 * g) << "kind " << kind << ": held at that depth";
        }
    }
}

TEST_F(BehaviourTest, ADyingWalkerKeepsFallingAndMayLandInAHazard)
{
    Row(14, 5, 20, TileHazard);
    StageObject &o = objectTable[1];
    o = Place(KindWalker, 10, 8, 1, StateDying);
    o.timer = 2;
    for (int frame = 0; frame < 200; frame++)
        UpdateObject(o);
    EXPECT_EQ(o.y, 13.25) << "a dying walker falls into the hazard like any other";
    EXPECT_EQ(o.x, 10.0) << "but never walks";
    EXPECT_EQ(o.timer, 2.0) << "and is not destroyed a second time";
}

TEST_F(BehaviourTest, KeysFallAndStayAQuarterTileInsideAHazard)
{
    for (int g : {1, -1}) {
        for (int state : {StateLive, StateEmpty}) {
            memset(TileMap, 0, sizeof TileMap);
            gravitySign = g;
            Row(10 + 4 * g, 5, 20, TileHazard);
            StageObject &o = objectTable[1];
            o = Place(KindFallingKey, 10, 10, 1, state);
            for (int frame = 0; frame < 200; frame++)
                UpdateObject(o);
            EXPECT_EQ(o.y, 10 + 3.25 * g) << "gravity " << g << ", state " << state
                                          << ": a key in a hazard is held a quarter tile inside";
            EXPECT_EQ(o.state, state) << "gravity " << g << ": a key is never destroyed";
            EXPECT_EQ(o.x, 10.0);
        }
    }
}

TEST_F(BehaviourTest, FloatingKeysItemsAndThePlayerStayPut)
{
    for (int kind : {KindPlayer, KindFloatingKey, KindSwitchItem, KindUltimateItem}) {
        StageObject &o = objectTable[1];
        o = Place(kind, 10.3, 10.6, 1);
        for (int frame = 0; frame < 60; frame++)
            UpdateObject(o);
        EXPECT_EQ(o.x, 10.3) << "kind " << kind << " does not move here";
        EXPECT_EQ(o.y, 10.6) << "kind " << kind << " does not fall";
        EXPECT_EQ(o.state, StateLive) << "kind " << kind;
    }
}

} // namespace
