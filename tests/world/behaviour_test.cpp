// behaviour_test.cpp -- every kind of object frame by frame, the boss's cycle, and replays of both
#include "gamedata.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "replay.h"
#include "rooms.h"
#include "world/assets.h"
#include "world/behaviour.h"
#include "world/tilecollide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One forty-eighth of a tile, the unit of the hit-box half widths in kindTable and of the stop
// positions below.
constexpr double Px = 1.0 / 48;
// The frame time every unit test sets; at 1.5 tiles a second a walker moves 0.024 a frame, at 3
// tiles a second 0.048.
constexpr double Dt = 0.016;

class BehaviourTest : public ::testing::Test {
protected:
    // The game's data once per suite.
    static void SetUpTestSuite()
    {
        savedDataFolder = UseGameData();
    }
    static void TearDownTestSuite() { SetDataFolder(savedDataFolder.c_str()); }

    void SetUp() override
    {
        SetHeadlessScript({{1L << 40, 0}});    // nothing held, and the run never stops on its own
        // A fixed seed so any randomness in the headless run repeats from test to test.
        SetHeadlessSeed(1);
        Clear();
    }

    void Clear()
    {
        // Resetting the headless state also clears the recorded sounds, which is why Played counts
        // only from the last Clear.
        ResetHeadless();
        memset(TileMap, 0, sizeof TileMap);
        memset(objectTable, 0, sizeof objectTable);
        // Only slot 0 (the player) and slot 1 (the object under test) take part unless a test
        // raises the count.
        objectCount = 2;
        gravitySign = 1;
        frameSeconds = Dt;
        // With no ultimate time left, chasers chase rather than flee.
        ultimateTime = 0;
        // The player well away on another row unless a test says otherwise.
        objectTable[0] = Place(KindPlayer, 20, 20, 0);
    }

    // Every field but kind, position, direction and state starts at zero, so timers begin at 0.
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

    // Both end columns are included.
    static void Row(int row, int fromColumn, int toColumn, int code = TileBlock)
    {
        for (int c = fromColumn; c <= toColumn; c++)
            SetTile(c, row, code);
    }

    // Sound numbers played since the last Clear, in order.
    static std::vector<int> Played()
    {
        std::vector<int> numbers;
        for (const RecordedSound &s : HeadlessSounds())
            numbers.push_back(s.sound);
        return numbers;
    }

    // The data folder in use before the suite, put back by TearDownTestSuite.
    static inline std::string savedDataFolder;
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
        // The stop positions depend on the kind's half width: the hit box's right edge stops at 12
        // + 23/48 and its left edge at 8 - 24/48.
        int halfW = kindTable[kind].hitHalfW;
        int turns = 0;
        for (int frame = 0; frame < 600; frame++) {
            int before = o.dir;
            UpdateObject(o);
            // Walking never changes y; these kinds only move sideways here.
            ASSERT_EQ(o.y, 10.0) << "kind " << kind << " stays on its row";
            if (o.dir == before)
                continue;
            turns++;
            if (before == 1)
                EXPECT_DOUBLE_EQ(o.x, 12 + (23 - halfW) * Px) << "kind " << kind << " turns at the right wall";
            else
                EXPECT_DOUBLE_EQ(o.x, 8 - (24 - halfW) * Px) << "kind " << kind << " turns at the left wall";
        }
        // At 0.024 a frame the walkers reach the right wall on about frame 92, the left on about
        // 277 and the right again on about 462, so 600 frames give three turns.
        EXPECT_GE(turns, 3) << "kind " << kind << " turns at each wall and walks back";
    }
}

TEST_F(BehaviourTest, AWalkerFallsStraightDownWhereItsGroundEnds)
{
    for (int g : {1, -1}) {
        memset(TileMap, 0, sizeof TileMap);
        gravitySign = g;
        // The rows are mirrored by g: under gravity -1 the ledge is row 9 and the ground row 6.
        Row(10 + g, 6, 12);          // the ledge, ending at column 12
        Row(10 + 4 * g, 6, 20);      // the ground three rows further down
        StageObject &o = objectTable[1];
        o = Place(KindWalker, 11, 10, 1);
        double dropX = -1;
        bool landed = false;
        for (int frame = 0; frame < 400 && !landed; frame++) {
            UpdateObject(o);
            // Frames still on the ledge row are skipped; dropX is the x on the first frame off it.
            if (o.y == 10)
                continue;
            if (dropX < 0)
                dropX = o.x;
            // The frame that lands it also walks it.
            landed = o.y == 10 + 3 * g;
            if (!landed) {
                EXPECT_EQ(o.x, dropX) << "gravity " << g << ": no sideways motion in the air";
            }
        }
        ASSERT_TRUE(landed) << "gravity " << g;
        // Both probes must have left the ledge: the left one sits 13/48 behind the centre.
        EXPECT_GE(dropX - 13 * Px, 12.5) << "gravity " << g << ": it falls only once neither side has ground";
        // Within one walking step (1.5 × 0.016 = 0.024) of the point where the rear probe leaves
        // the ledge.
        EXPECT_LT(dropX - 13 * Px, 12.5 + 1.5 * Dt) << "gravity " << g << ": and at once";
        // The landing frame also moves it by exactly one walking step.
        EXPECT_DOUBLE_EQ(o.x, dropX + 1.5 * Dt) << "gravity " << g << ": once landed it walks on";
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
    // A gate counts as ground only when its safe face is towards the walker: a bottom gate under
    // gravity +1 and a top gate under -1 act as floor, which moves the turn one column out to 13.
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
        // The row on the walker's feet side of row 10, mirrored by gravity.
        int groundRow = 10 + c.gravity;
        Row(groundRow, 8, 12);
        // Column 13 is where the cases differ; columns 8 to 12 are always solid ground.
        SetTile(13, groundRow, c.edgeCode);
        if (c.farGround)
            Row(groundRow, 14, 20);
        StageObject &o = objectTable[1];
        o = Place(KindLedgeWalker, 10, 10, 1);
        // The extremes of x over the whole run show where it turned at each end.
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
        // The ground starts at column 8, so going left it must turn once its centre is past 7.5,
        // within one step.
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
    // Off the player's row it keeps its direction at 1.5; on the row it runs at 3 towards the
    // player, or away during ultimate time, and an equal x counts as lower columns when chasing
    // and higher when fleeing. The three wall cases all end at 10 + 10/48 against the block at
    // column 11 and differ only in whether dir changes.
    const Case cases[] = {
        {"off the player's row it patrols at 1.5, ignoring the player", 5, 14, 10, 1, 0, 0, 1, 10 + 1.5 * Dt},
        {"on the player's row it runs at 3 towards the player", 5, 10, 10, 1, 0, 0, -1, 10 - 3 * Dt},
        {"the row is the player's cell: y 10.4 is row 10", 15, 10.4, 10, -1, 0, 0, 1, 10 + 3 * Dt},
        {"with x equal to the player's it moves towards lower columns", 10, 10, 10, 1, 0, 0, -1, 10 - 3 * Dt},
        {"during ultimate time it flees", 5, 10, 10, 1, 50, 0, 1, 10 + 3 * Dt},
        {"during ultimate time, with x equal, it moves towards higher columns", 10, 10, 10, -1, 50, 0, 1, 10 + 3 * Dt},
        {"chasing into a wall it is stopped but does not turn", 15, 10, 10.2, 1, 0, 11, 1, 10 + 10 * Px},
        {"patrolling into a wall it turns", 15, 14, 10.23, 1, 0, 11, -1, 10 + 10 * Px},
        {"pressed into a wall on the row it is only pushed out", 5, 10, 10.3, 1, 0, 11, 1, 10 + 10 * Px},
    };
    for (const Case &c : cases) {
        memset(TileMap, 0, sizeof TileMap);
        Row(11, 5, 20);
        if (c.wallColumn)
            SetTile(c.wallColumn, 10, TileBlock);
        // Each case sets the ultimate time itself, so no case inherits the previous one's.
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

TEST_F(BehaviourTest, EnemiesOnlyMoveSidewaysWhenStandingAndLive)
{
    struct Case {
        const char *rule;
        int kind;
        int state;
        bool ground;
    };
    // None of these may move sideways or turn: walkers need ground and a live state, and a dying
    // flyer stays where it is. The timer of 3 stands for a blast counter that must be left
    // untouched.
    const Case cases[] = {
        {"a walker in the air", KindWalker, StateLive, false},
        {"a ledge walker in the air", KindLedgeWalker, StateLive, false},
        {"a chaser in the air, on the player's row", KindChaser, StateLive, false},
        {"a dying walker on the ground", KindWalker, StateDying, true},
        {"a dying ledge walker on the ground", KindLedgeWalker, StateDying, true},
        {"a dying chaser on the ground, on the player's row", KindChaser, StateDying, true},
        {"a dying flyer", KindFlyer, StateDying, false},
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
        // A falling object drops 5 × 0.016 = 0.08 on this first frame; only the flyer hangs in the
        // air.
        bool falls = !c.ground && c.kind != KindFlyer;
        EXPECT_EQ(o.y, falls ? 10 + 5 * Dt : 10.0) << c.rule << (falls ? " still falls" : " stays on its row");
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
    // 300 frames at 0.024 take it from 9 to 16.2; NEAR allows for the rounding of 300 additions.
    EXPECT_NEAR(o.x, 9 + 300 * 1.5 * Dt, 1e-9) << "it flies on at 1.5 tiles a second";
}

TEST_F(BehaviourTest, AWalkerSinkingIntoAHazardIsDestroyedOnce)
{
    for (int g : {1, -1}) {
        for (int kind : {KindWalker, KindLedgeWalker, KindChaser}) {
            // Clear also empties the sound record, so each kind and gravity is checked for its own
            // sounds.
            Clear();
            gravitySign = g;
            Row(10 + 3 * g, 5, 20, TileHazard);
            // The player sits on the row between, away from the chaser's starting row 10.
            objectTable[0] = Place(KindPlayer, 15, 10 + 2 * g, 0);
            StageObject &o = objectTable[1];
            o = Place(kind, 10, 10, 1);
            // A nonzero timer shows that destroying it sets the blast counter to 0.
            o.timer = 7;
            int frame = 0;
            while (o.state == StateLive && frame++ < 200)
                UpdateObject(o);
            ASSERT_EQ(o.state, StateDying) << "kind " << kind << ", gravity " << g << ": a hazard destroys it";
            EXPECT_EQ(o.timer, 0.0) << "kind " << kind << ": destroying starts the blast at 0";
            // It would rest at row 10 + 2g; its centre at 12.25 (7.75 under gravity -1) is a
            // quarter tile into the hazard row.
            EXPECT_EQ(o.y, 10 + 2 * g + 0.25 * g) << "kind " << kind << ": a quarter tile into the hazard";
            // The blast counter advances while it still sits in the hazard; destroying it
            // again would set it back to 0.
            o.timer = 4;
            for (int more = 0; more < 30; more++)
                UpdateObject(o);
            EXPECT_EQ(o.timer, 4.0) << "kind " << kind << ", gravity " << g << ": a dying object is not destroyed again";
            EXPECT_EQ(o.state, StateDying) << "kind " << kind;
            EXPECT_EQ(o.y, 10 + 2 * g + 0.25 * g) << "kind " << kind << ": held at that depth";
            // One destruction plays snd06 once, even after 30 more frames in the hazard.
            EXPECT_EQ(Played(), std::vector<int>{snd06}) << "kind " << kind << ": one snd06 for one destruction";
        }
    }
}

TEST_F(BehaviourTest, ADyingWalkerKeepsFallingAndMayLandInAHazard)
{
    // The hazard row lies six rows below the walker's start on row 8, so it falls a long way while
    // already dying.
    Row(14, 5, 20, TileHazard);
    StageObject &o = objectTable[1];
    o = Place(KindWalker, 10, 8, 1, StateDying);
    o.timer = 2;
    for (int frame = 0; frame < 200; frame++)
        UpdateObject(o);
    // 13.25 is a quarter tile into the hazard on row 14, the same depth a live walker reaches.
    EXPECT_EQ(o.y, 13.25) << "a dying walker falls into the hazard like any other";
    EXPECT_EQ(o.x, 10.0) << "but never walks";
    EXPECT_EQ(o.timer, 2.0) << "and is not destroyed a second time";
}

TEST_F(BehaviourTest, KeysFallAndStayAQuarterTileInsideAHazard)
{
    for (int g : {1, -1}) {
        // An empty-state key falls just like a live one.
        for (int state : {StateLive, StateEmpty}) {
            memset(TileMap, 0, sizeof TileMap);
            gravitySign = g;
            Row(10 + 4 * g, 5, 20, TileHazard);
            StageObject &o = objectTable[1];
            o = Place(KindFallingKey, 10, 10, 1, state);
            for (int frame = 0; frame < 200; frame++)
                UpdateObject(o);
            // The key rests at 10 + 3g and sinks a quarter tile further into the hazard at 10 +
            // 4g, giving 13.25 or 6.75.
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
        // Fractional coordinates with no tile beneath: any falling or snapping would show as a
        // change.
        o = Place(kind, 10.3, 10.6, 1);
        for (int frame = 0; frame < 60; frame++)
            UpdateObject(o);
        EXPECT_EQ(o.x, 10.3) << "kind " << kind << " does not move here";
        EXPECT_EQ(o.y, 10.6) << "kind " << kind << " does not fall";
        EXPECT_EQ(o.state, StateLive) << "kind " << kind;
    }
}

// ---- the boss ----

class BossTest : public BehaviourTest {
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        Reset();
    }

    // The boss alone in open space at (12, 12) facing right, the player at (16, 12).
    void Reset()
    {
        Clear();
        // A count of 20 brings the summon slots 2..9 and the item slots 10..14 into play.
        objectCount = 20;
        objectTable[0] = Place(KindPlayer, 16, 12, 0);
        objectTable[1] = Place(KindBoss, 12, 12, 1);
        // bossTarget.dir holds the gravity the boss remembers for its swing; Reset makes it match
        // gravity +1.
        bossTarget.dir = 1;
    }

    // One frame of the boss with its clock at t and its phase as given.
    static StageObject &Step(double t, int phase, double dt = Dt)
    {
        StageObject &boss = objectTable[1];
        boss.timer = t;
        bossTarget.kind = (uint8_t)phase;
        frameSeconds = dt;
        UpdateObject(boss);
        return boss;
    }

    // Counts live objects in slots first to last, both included.
    static int LiveIn(int first, int last)
    {
        int n = 0;
        for (int i = first; i <= last; i++)
            n += objectTable[i].state == StateLive;
        return n;
    }
};

TEST_F(BossTest, EveryBoundaryOfTheCycleIsStrict)
{
    // Quarter and half seconds are exact in binary, so t lands on each boundary itself.
    // The player is to the right, so a walk moves +1.5 dt and the dash +4.5 dt.
    struct Case {
        const char *rule;
        double t;
        int phase;
        double dt;
        double dx;
        int phaseAfter;
        double tAfter;
        double yAfter;
    };
    // Each case starts the clock at t and checks the clock after one step of dt against the
    // boundaries, so 2.0 + 0.5 lands on 2.5 exactly. It walks below 2.5 and between 3 and 4.5,
    // marks past 3, acts past 4, summons past 5, dashes between 6 and 8, swings between 9 and 10
    // at 12 + 2.3 sin(π(t - 9)), which is 14.3 at 9.5, and restarts past 10 while still walking
    // that frame.
    const Case cases[] = {
        {"just before 2.5 it walks", 2.0, 0, 0.25, 0.375, 0, 2.25, 12},
        {"at exactly 2.5 it stands", 2.0, 0, 0.5, 0, 0, 2.5, 12},
        {"at exactly 3 it neither walks nor marks", 2.75, 0, 0.25, 0, 0, 3.0, 12},
        {"just past 3 it walks again and marks", 3.0, 0, 0.25, 0.375, 1, 3.25, 12},
        {"at exactly 4 it has not acted on the mark", 3.75, 1, 0.25, 0.375, 1, 4.0, 12},
        {"just past 4 it acts on the mark", 4.0, 1, 0.25, 0.375, 2, 4.25, 12},
        {"at exactly 4.5 it stands", 4.25, 2, 0.25, 0, 2, 4.5, 12},
        {"at exactly 5 it has not summoned", 4.75, 2, 0.25, 0, 2, 5.0, 12},
        {"just past 5 it summons", 5.0, 2, 0.25, 0, 3, 5.25, 12},
        {"at exactly 6 it has not started the dash", 5.75, 3, 0.25, 0, 3, 6.0, 12},
        {"just past 6 it dashes at 4.5", 6.0, 3, 0.25, 1.125, 3, 6.25, 12},
        {"at exactly 8 the dash is over", 7.75, 3, 0.25, 0, 3, 8.0, 12},
        {"at exactly 9 it has not started the swing", 8.75, 3, 0.25, 0, 3, 9.0, 12},
        {"at 9.5 the swing is at its widest, row 12 + 2.3", 9.25, 3, 0.25, 0, 3, 9.5, 14.3},
        {"at exactly 10 neither reset nor swing", 9.75, 3, 0.25, 0, 3, 10.0, 12},
        {"past 10 the clock and the phase restart at 0, and it walks", 10.0, 3, 0.25, 0.375, 0, 0, 12},
    };
    for (const Case &c : cases) {
        Reset();
        StageObject &boss = Step(c.t, c.phase, c.dt);
        EXPECT_DOUBLE_EQ(boss.x, 12 + c.dx) << c.rule;
        EXPECT_EQ((int)bossTarget.kind, c.phaseAfter) << c.rule;
        EXPECT_EQ(boss.timer, c.tAfter) << c.rule;
        EXPECT_NEAR(boss.y, c.yAfter, 1e-9) << c.rule;
        EXPECT_EQ(boss.state, StateLive) << c.rule;
    }
}

TEST_F(BossTest, ItMarksTheCellUnderThePlayersFeet)
{
    for (int g : {1, -1}) {
        Reset();
        gravitySign = g;
        // 15.4 and 12.3 lie in cell (15, 12), so the mark is column 15 and one row past the
        // player's feet: 13 under gravity +1, 11 under -1.
        objectTable[0] = Place(KindPlayer, 15.4, 12.3, 0);
        Step(3.0, 0);
        EXPECT_EQ(bossTarget.x, 15.0) << "gravity " << g << ": the player's column";
        EXPECT_EQ(bossTarget.y, 12.0 + g) << "gravity " << g << ": the row past the player's feet";
        EXPECT_EQ(bossTarget.kind, 1) << "gravity " << g;
        // The memory reuses an object's fields but its state stays empty, so it is never taken for
        // a live object.
        EXPECT_EQ(bossTarget.state, StateEmpty) << "the boss's memory is never an object";
        EXPECT_EQ(Played(), std::vector<int>{snd12}) << "marking plays snd12";
    }
}

TEST_F(BossTest, ItErasesAnyTileAtTheMark)
{
    // Every named tile code, plus 9, must be erased the same way.
    const int codes[] = {TileBlock, TileHazardTop, TileHazardBottom, TileHazard, TileExitClosed, TileExitOpen, 9};
    for (int code : codes) {
        Reset();
        memset(TileMap, 0, sizeof TileMap);
        SetTile(15, 13, code);
        // The identical tile beside the mark shows that only the marked cell is erased.
        SetTile(16, 13, code);
        bossTarget.x = 15;
        bossTarget.y = 13;
        Step(4.0, 1);
        EXPECT_EQ(TileAt(15, 13), TileEmpty) << "code " << code << " at the mark is erased";
        EXPECT_EQ(TileAt(16, 13), code) << "code " << code << ": only the marked cell";
        EXPECT_EQ(LiveIn(10, 14), 0) << "code " << code << ": no item where a tile was";
        EXPECT_EQ(bossTarget.kind, 2) << "code " << code;
        EXPECT_EQ(Played(), (std::vector<int>{snd13, snd13})) << "code " << code << ": snd13 for the erasing, snd13 for having acted";
    }
}

// Standing on the ring's bottom row, on its top row upside down, or against a side, the
// player is not dug out of the stage; one cell inside the ring is dug as any other.
TEST_F(BossTest, TheOuterRingHoldsUnderTheMark)
{
    const struct {
        int column, row;
        int erased;
    } cases[] = {{10, StageLast, 0}, {10, StageFirst, 0}, {StageFirst, 12, 0}, {StageLast, 12, 0},
                 {10, StageLast - 1, 1}, {StageFirst + 1, StageFirst + 1, 1}};
    for (const auto &c : cases) {
        Reset();
        SetTile(c.column, c.row, TileBlock);
        bossTarget.x = c.column;
        bossTarget.y = c.row;
        Step(4.0, 1);
        EXPECT_EQ(TileAt(c.column, c.row), c.erased ? TileEmpty : TileBlock) << c.column << ", " << c.row;
        // The sounds play whether or not the ring kept the tile.
        EXPECT_EQ(Played(), (std::vector<int>{snd13, snd13})) << c.column << ", " << c.row << ": the blow still sounds";
    }
}

TEST_F(BossTest, ItLeavesAnItemOnAnEmptyMark)
{
    struct Case {
        const char *rule;
        int column, row;
        int kind;
    };
    // Only the exact cell (6, 15) gives the ultimate item; the cell one row up gives an ordinary
    // switch.
    const Case cases[] = {
        {"an empty mark gets a switch", 15, 13, KindSwitchItem},
        {"column 6, row 15 gets the ultimate item", 6, 15, KindUltimateItem},
        {"column 6, row 14 is an ordinary mark", 6, 14, KindSwitchItem},
    };
    for (const Case &c : cases) {
        Reset();
        // Stale direction and timer values in the item slots show that a placed item gets dir -1
        // and timer 0 instead of keeping them.
        for (int i = 10; i <= 14; i++) {
            objectTable[i].dir = 5;
            objectTable[i].timer = 7;
        }
        bossTarget.x = c.column;
        bossTarget.y = c.row;
        Step(4.0, 1);
        ASSERT_EQ(LiveIn(10, 14), 1) << c.rule << ": one of slots 10..14";
        for (int i = 10; i <= 14; i++) {
            const StageObject &item = objectTable[i];
            if (item.state != StateLive)
                continue;
            EXPECT_EQ(item.kind, c.kind) << c.rule;
            EXPECT_EQ(item.x, (double)c.column) << c.rule;
            EXPECT_EQ(item.y, (double)c.row) << c.rule;
            EXPECT_EQ(item.dir, -1) << c.rule;
            EXPECT_EQ(item.timer, 0.0) << c.rule;
        }
        EXPECT_EQ(bossTarget.kind, 2) << c.rule;
        EXPECT_EQ(Played(), (std::vector<int>{snd09, snd13})) << c.rule << ": snd09 for the item, snd13 for having acted";
    }
}

TEST_F(BossTest, ATakenSlotMeansNothingIsPlacedButThePhaseGoesOn)
{
    // With all five item slots taken the item is dropped, yet the phase and the sounds go on.
    for (int i = 10; i <= 14; i++)
        objectTable[i] = Place(KindFloatingKey, 8, 8, 1);
    bossTarget.x = 15;
    bossTarget.y = 13;
    Step(4.0, 1);
    for (int i = 10; i <= 14; i++)
        EXPECT_EQ(objectTable[i].kind, KindFloatingKey) << "slot " << i << " is left alone";
    EXPECT_EQ(bossTarget.kind, 2) << "the phase advances all the same";
    EXPECT_EQ(Played(), (std::vector<int>{snd09, snd13})) << "the sounds play all the same";

    // The sound record is cleared so the second half sees only the summon's sound.
    ResetHeadless();
    for (int i = 2; i <= 9; i++)
        objectTable[i] = Place(KindFlyer, 8, 8, 1);
    // At 5.0 with phase 2 the next frame summons; all eight summon slots are held by flyers.
    Step(5.0, 2);
    for (int i = 2; i <= 9; i++)
        EXPECT_EQ(objectTable[i].kind, KindFlyer) << "slot " << i << " is not overwritten by a summon";
    EXPECT_EQ(bossTarget.kind, 3) << "the phase advances all the same";
    EXPECT_EQ(Played(), std::vector<int>{snd00}) << "the summoning sound plays all the same";
}

TEST_F(BossTest, ItSummonsAWalkerCopiedFromItself)
{
    objectTable[1].dir = -1;
    objectTable[1].carriesKey = 0;
    // The player at column 4 sits on the boss's left, matching its dir of -1.
    objectTable[0] = Place(KindPlayer, 4, 12, 0);   // to its left, where it walks
    StageObject &boss = Step(5.0, 2);
    ASSERT_EQ(LiveIn(2, 9), 1) << "one of slots 2..9";
    for (int i = 2; i <= 9; i++) {
        const StageObject &spawn = objectTable[i];
        if (spawn.state != StateLive)
            continue;
        EXPECT_EQ(spawn.kind, KindWalker) << "a summon is a walker";
        EXPECT_EQ(spawn.x, boss.x) << "standing where the boss stands";
        EXPECT_EQ(spawn.y, boss.y) << "standing where the boss stands";
        // The summon copies the boss's position and direction but starts its own clock at 0.
        EXPECT_EQ(spawn.dir, -1) << "facing the boss's way";
        EXPECT_EQ(spawn.timer, 0.0) << "with its own clock at 0";
    }
    EXPECT_EQ(bossTarget.kind, 3);
    EXPECT_EQ(Played(), std::vector<int>{snd00}) << "summoning plays snd00";
}

TEST_F(BossTest, WithoutTheBossInSlotOneNothingIsSummoned)
{
    // The count is raised to 21 so that slot 20 is part of the table.
    objectCount = 21;
    objectTable[1] = Place(KindFloatingKey, 8, 8, 1);
    StageObject &boss = objectTable[20];
    boss = Place(KindBoss, 12, 12, 1);
    boss.timer = 5.0;
    bossTarget.kind = 2;
    UpdateObject(boss);
    EXPECT_EQ(LiveIn(2, 9), 0) << "the summon copies slot 1 only when it holds the boss";
    EXPECT_EQ(bossTarget.kind, 3) << "the phase advances all the same";
    EXPECT_EQ(Played(), std::vector<int>{snd00}) << "and snd00 plays all the same";
}

TEST_F(BossTest, TheDashHeadsForThePlayerAndTheSwingKeepsItsGravity)
{
    gravitySign = -1;
    objectTable[0] = Place(KindPlayer, 4, 12, 0);
    // The clock goes from 6.5 to 6.516, inside the dash, so the boss turns towards the player at 4
    // and moves 4.5 × 0.016 = 0.072.
    StageObject &boss = Step(6.5, 3);
    EXPECT_EQ(boss.dir, -1) << "the dash turns the boss towards the player";
    EXPECT_DOUBLE_EQ(boss.x, 12 - 4.5 * Dt) << "and runs at 4.5 tiles a second";
    EXPECT_EQ(bossTarget.dir, -1) << "remembering the gravity of the dash";

    gravitySign = 1;
    // 9.25 + 0.25 reaches 9.5, the swing's widest point; with the dash's remembered gravity of -1
    // the boss goes to 12 - 2.3 even though gravity is now +1.
    Step(9.25, 3, 0.25);
    EXPECT_NEAR(boss.y, 12 - 2.3, 1e-9) << "a flip after the dash does not turn the swing";
}

TEST_F(BossTest, HazardsOnEitherSideDestroyIt)
{
    // The boss at column 12 probes columns 11 and 13; the clock is in a standing spell.
    struct Case {
        const char *rule;
        int gravity;
        int row, code;
        double y;
        int state;
        double yAfter;
    };
    // The boss starts 0.3 into the tile row. A deadly face destroys it and holds it a quarter tile
    // in (12.25 or 11.75); a solid face only snaps it back to 12.
    const Case cases[] = {
        {"gravity +1: a hazard below", 1, 13, TileHazard, 12.3, StateDying, 12.25},
        {"gravity +1: a bottom gate's deadly face above", 1, 11, TileHazardBottom, 11.7, StateDying, 11.75},
        {"gravity +1: a top gate's solid face above only snaps it", 1, 11, TileHazardTop, 11.7, StateLive, 12},
        {"gravity +1: a bottom gate's solid face below only snaps it", 1, 13, TileHazardBottom, 12.3, StateLive, 12},
        {"gravity -1: a bottom gate's deadly face above", -1, 11, TileHazardBottom, 11.7, StateDying, 11.75},
        {"gravity -1: a top gate's deadly face below", -1, 13, TileHazardTop, 12.3, StateDying, 12.25},
    };
    for (const Case &c : cases) {
        Reset();
        gravitySign = c.gravity;
        Row(c.row, 10, 14, c.code);
        objectTable[1].y = c.y;
        // From 2.6 the clock stays below 3, in the standing spell, so no sideways motion mixes in.
        StageObject &boss = Step(2.6, 0);
        EXPECT_EQ(boss.state, c.state) << c.rule;
        EXPECT_DOUBLE_EQ(boss.y, c.yAfter) << c.rule;
        if (c.state == StateDying) {
            EXPECT_EQ(boss.timer, 0.0) << c.rule << ": its blast starts at 0";
            EXPECT_EQ(Played(), std::vector<int>{snd06}) << c.rule;
        } else {
            EXPECT_TRUE(Played().empty()) << c.rule;
        }
    }
}

TEST_F(BossTest, ADyingBossRunsNoCycle)
{
    // A dying boss's timer is its blast counter, so the step must not advance it as a clock.
    objectTable[1].state = StateDying;
    StageObject &boss = Step(3.5, 0);
    EXPECT_EQ(boss.timer, 3.5) << "the clock of a dying boss is its blast counter, left alone here";
    EXPECT_EQ(boss.x, 12.0) << "a dying boss does not walk";
    EXPECT_EQ(bossTarget.kind, 0) << "a dying boss marks nothing";
}

TEST_F(BossTest, OneWholeCycleFrameByFrame)
{
    // The boss walks right from column 12 and passes the player at 16 on row 12, who
    // stands on a block: the mark lands on that block. Each frame, the clock after it
    // tells what the boss must have done.
    SetTile(16, 13, TileBlock);
    StageObject &boss = objectTable[1];
    double phaseAt[4] = {-1, -1, -1, -1};   // the clock before the frame that reached each phase
    // The clock before the frame on which the clock went down, that is, the last frame of the
    // cycle.
    double last = 0;
    for (int frame = 0; frame < 1000; frame++) {
        double x = boss.x;
        double before = boss.timer;
        int phase = bossTarget.kind;
        UpdateObject(boss);
        double t = boss.timer;
        // The clock going down means the cycle restarted, so the loop stops there.
        if (t < before) {
            last = before;
            break;
        }
        double dx = boss.x - x;
        // The motion is classified by the clock after the frame, the same boundaries BossTest
        // checks one step at a time.
        if (t < 2.5 || (3 < t && t < 4.5))
            ASSERT_NEAR(std::fabs(dx), 1.5 * Dt, 1e-9) << "walking at t " << t;
        else if (6 < t && t < 8)
            ASSERT_NEAR(dx, Sign(objectTable[0].x - x) * 4.5 * Dt, 1e-9) << "dashing at t " << t;
        else
            ASSERT_EQ(dx, 0.0) << "standing at t " << t;
        if (9 < t && t < 10)
            ASSERT_DOUBLE_EQ(boss.y, 12 + 2.3 * std::sin(3.14159265359 * (t - 9))) << "swinging at t " << t;
        else
            ASSERT_EQ(boss.y, 12.0) << "on row 12 at t " << t;
        // A phase may only go up by one, and the clock before that frame is kept for the deadline
        // checks.
        if (bossTarget.kind != phase) {
            ASSERT_EQ(bossTarget.kind, phase + 1) << "the phases follow each other, at t " << t;
            phaseAt[bossTarget.kind] = before;
        }
        // The block under the player stays until the boss acts (phase 2) and is gone from then on.
        if (phaseAt[2] < 0) {
            ASSERT_EQ(TileAt(16, 13), TileBlock) << "the block stays until the boss acts, at t " << t;
        } else {
            ASSERT_EQ(TileAt(16, 13), TileEmpty) << "the block goes when the boss acts, at t " << t;
        }
        // No walker before phase 3 and exactly one after it.
        ASSERT_EQ(LiveIn(2, 9), phaseAt[3] < 0 ? 0 : 1) << "one walker, summoned in phase 3, at t " << t;
    }
    const double deadline[4] = {10, 3, 4, 5};
    for (int p = 1; p <= 3; p++) {
        // Together with the next check: the clock before the frame is at most the deadline and the
        // clock after is past it, so the phase starts on the first frame past the deadline.
        EXPECT_LE(phaseAt[p], deadline[p]) << "phase " << p << " begins on the first frame past " << deadline[p] << " s";
        EXPECT_GT(phaseAt[p] + Dt, deadline[p]) << "phase " << p << " begins on the first frame past " << deadline[p] << " s";
    }
    EXPECT_EQ(bossTarget.x, 16.0) << "the mark is under the player";
    EXPECT_EQ(bossTarget.y, 13.0) << "the mark is under the player";
    EXPECT_LE(last, 10.0) << "the cycle restarts on the first frame past 10 s";
    EXPECT_GT(last + Dt, 10.0) << "the cycle restarts on the first frame past 10 s";
    EXPECT_EQ(boss.timer, 0.0);
    EXPECT_EQ(bossTarget.kind, 0) << "a new cycle starts at phase 0";
    // Over the whole cycle: snd12 for the mark, snd13 twice for the erase, snd00 for the summon.
    EXPECT_EQ(Played(), (std::vector<int>{snd12, snd13, snd13, snd00})) << "mark, erase, acted, summon";
}

// ---- replays: the real game on small stages ----

// A walled room asking for one key that does not exist: the exit never clears the stage.
StageText Room() { return WalledRoom(1, 0); }

// The JSON state of one object slot as the replay dumped it.
const nlohmann::json &Slot(const ReplayRun &run, int slot) { return run.state["objects"][slot]; }

TEST(BehaviourReplay, AWalkerTurnsAtAWall)
{
    // Shows: a walker facing right on a floor turns at the wall at column 14, stopped at
    // 13 + 10/48, and walks back at 1.5 tiles a second.
    StageText room = Room();
    room.Floor(11, 5, 24);
    room.Set(8, 10, 'i');
    room.Set(14, 10, '1');
    room.Set(20, 10, 'A');
    room.Set(20, 20, 'Z');
    std::string data = MakeStageFolder({{1, room.Text()}});
    const int passes = 300;
    // One script line: the frames before play begins for 16 ms frames plus the passes, all with
    // "-" as input.
    ReplayRun run = RunReplay("--data '" + data + "' --stage 1", std::to_string(FirstPlayFrame(16) + passes) + " -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json &walker = Slot(run, 1);
    EXPECT_EQ(walker["kind"], KindWalker);
    EXPECT_EQ(walker["dir"], -1) << "it has turned at the wall";
    // From column 8 at 0.024 a pass its right edge (13/48 ahead) enters column 14 on pass
    // 218; it is put back at 13 + 10/48 and walks back for the remaining passes.
    EXPECT_NEAR(walker["x"].get<double>(), 13 + 10.0 / 48 - (passes - 218) * 0.024, 1e-9);
    EXPECT_EQ(walker["y"], 10) << "on its floor throughout";
}

TEST(BehaviourReplay, TheLedgeWalkerTurnsBackAtAnEdge)
{
    // Shows: a ledge walker on a ledge ending at column 12 turns back as soon as its centre
    // passes 12.5, and stays on its feet above the pit.
    StageText room = Room();
    room.Floor(11, 5, 12);
    room.Set(8, 10, 'j');
    room.Set(20, 23, 'A');
    room.Set(22, 23, 'Z');
    std::string data = MakeStageFolder({{1, room.Text()}});
    const int passes = 250;
    ReplayRun run = RunReplay("--data '" + data + "' --stage 1", std::to_string(FirstPlayFrame(16) + passes) + " -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const nlohmann::json &walker = Slot(run, 1);
    EXPECT_EQ(walker["kind"], KindLedgeWalker);
    EXPECT_EQ(walker["state"], StateLive);
    EXPECT_EQ(walker["dir"], -1) << "it has turned back at the edge";
    EXPECT_EQ(walker["y"], 10) << "it never left its ledge";
    // Pass 188 takes it from 12.488 to 12.512, past the edge; it walks back from there.
    EXPECT_NEAR(walker["x"].get<double>(), 8 + 188 * 0.024 - (passes - 188) * 0.024, 1e-9);
}

// The boss's room: the boss in the air at (10, 12), the player at (20, 20) on a block in a
// walled pocket on the right, with a second floor under that block.
std::string BossRoom()
{
    StageText room = Room();
    room.Set(10, 12, 'M');
    // The column of blocks at 17 walls off the pocket on the right.
    for (int row = 18; row <= 23; row++)
        room.Set(17, row, '1');
    // Row 21 holds the block under the player; row 22 is the floor it drops onto when that block
    // is erased.
    room.Floor(21, 18, 23);
    room.Floor(22, 18, 23);
    room.Set(20, 20, 'A');
    room.Set(22, 19, 'Z');
    return room.Text();
}

TEST(BossReplay, OneWholeCycleWithAFixedSeed)
{
    // Shows: at 7 ms a frame the boss marks the block under the player on pass 429 (the
    // first past 3 s), erases it on pass 572 (past 4 s) so the player drops onto the floor
    // below, summons one walker on pass 715 (past 5 s) and restarts on pass 1429 (past 10 s).
    // The same seed gives the same run.
    std::string data = MakeStageFolder({{1, BossRoom()}});
    // At 7 ms, pass k brings the clock to k × 0.007: 429 gives 3.003, 572 gives 4.004, 715 gives
    // 5.005 and 1429 gives 10.003, each the first pass past its boundary.
    const int first = FirstPlayFrame(7), passes = 1450;
    std::string args = "--data '" + data + "' --stage 1 --frame-ms 7 --seed 1";
    std::string script = std::to_string(first + passes) + " -\n";
    ReplayRun run = RunReplay(args, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    // A sound played during pass k is recorded after first + k - 1 presents.
    nlohmann::json expected = nlohmann::json::array({
        {first + 428, snd12, "play"},
        {first + 571, snd13, "play"},
        {first + 571, snd13, "play"},
        {first + 714, snd00, "play"},
    });
    EXPECT_EQ(run.state["sounds"], expected) << "mark, erase and acted, summon";
    // Column 20 of row 21, the block that was under the player.
    EXPECT_EQ(run.state["tiles"][21].get<std::string>()[20], '0') << "the marked block is gone";
    EXPECT_EQ(Slot(run, 0)["y"], 21) << "the player fell onto the floor below";
    int walkers = 0;
    for (int slot = 2; slot <= 9; slot++)
        walkers += Slot(run, slot)["state"] == StateLive && Slot(run, slot)["kind"] == KindWalker;
    EXPECT_EQ(walkers, 1) << "one walker summoned into slots 2..9";
    // In the dumped state slot 29's kind is the boss phase, as these checks read it.
    EXPECT_EQ(Slot(run, 29)["kind"], 0) << "past 10 s the phase is back at 0";
    // 21 passes after the restart at pass 1429: 21 × 0.007 = 0.147.
    EXPECT_NEAR(Slot(run, 1)["timer"].get<double>(), (passes - 1429) * 0.007, 1e-9) << "and the clock restarted";

    ReplayRun again = RunReplay(args, script);
    // Running the same arguments and script again must give identical state, sounds and events
    // included.
    EXPECT_EQ(again.state, run.state) << "the same stage, input, frame time and seed give the same run";
}

TEST(BossReplay, ARetryRestartsTheCycle)
{
    // Shows: the boss has marked its target (phase 1) on pass 429; Q on pass 430 reloads
    // the stage, which puts the phase back to 0 and the boss back at its start.
    std::string data = MakeStageFolder({{1, BossRoom()}});
    const int first = FirstPlayFrame(7);
    std::string args = "--data '" + data + "' --stage 1 --frame-ms 7";
    // Stopping after first + 429 frames ends right on the pass that marks.
    ReplayRun marked = RunReplay(args, std::to_string(first + 429) + " -\n");
    ASSERT_EQ(marked.status, 0) << marked.errors;
    EXPECT_EQ(Slot(marked, 29)["kind"], 1) << "marked before the retry";

    // One frame of Q after the mark, then 200 frames with nothing held.
    ReplayRun retried = RunReplay(args, std::to_string(first + 429) + " -\n1 Q\n200 -\n");
    ASSERT_EQ(retried.status, 0) << retried.errors;
    bool retry = false;
    // Each event stores its name at index 1.
    for (const nlohmann::json &e : retried.state["events"])
        retry = retry || e[1] == "retry";
    EXPECT_TRUE(retry);
    EXPECT_EQ(Slot(retried, 29)["kind"], 0) << "the reload clears the phase";
    // After the reload about 200 passes of 7 ms, 1.4 s, have run, well below the mark at 3 s.
    EXPECT_LT(Slot(retried, 1)["timer"].get<double>(), 3.0) << "and the boss's clock";
    EXPECT_NEAR(Slot(retried, 1)["x"].get<double>(), 10, 0.5) << "the boss is back near its start";
}

} // namespace
