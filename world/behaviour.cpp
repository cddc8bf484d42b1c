// behaviour.cpp -- how every kind of object moves for one frame, the boss's cycle included
//
// Speeds are tiles per second times frameSeconds. Objects under gravity are moved by the
// fall step and snapped back by TestFeet every frame, standing ones included.
#include "world/behaviour.h"

#include "platform/platform.h"
#include "world/assets.h"
#include "world/tilecollide.h"

#include <cmath>

static void Play(int sound)
{
    PlaySound(soundHandles[sound], PlayOnce);
}

static int FallStep(StageObject &o)
{
    o.y += gravitySign * FallSpeed * frameSeconds;
    return TestFeet(o);
}

static void WalkStep(StageObject &o)
{
    o.x += o.dir * 1.5 * frameSeconds;
    if (StepSideways(o, o.dir) == 1)
        o.dir = -o.dir;
}

// Only a live object can be destroyed, so a dying one sinking further is not hit twice.
static void Destroy(StageObject &o)
{
    if (!IsLive(o))
        return;
    o.timer = 0;
    o.state = StateDying;
    Play(snd06);
}

static void UpdateWalker(StageObject &o)
{
    int r = FallStep(o);
    if (r == 1 && IsLive(o))
        WalkStep(o);
    if (r == -1)
        Destroy(o);
}

// The tiles an object can stand on under the current gravity.
static bool IsGround(int code)
{
    return code == TileBlock || (gravitySign == 1 && code == TileHazardBottom) ||
           (gravitySign == -1 && code == TileHazardTop);
}

static void UpdateLedgeWalker(StageObject &o)
{
    int r = FallStep(o);
    if (r == 1 && IsLive(o))
        WalkStep(o);
    if (r == -1)
        Destroy(o);
    if (r != 1)
        return;
    // Once the centre is past the last ground tile the walker turns back towards it; it
    // still stands, as TestFeet finds the ground under its trailing side.
    int cx = Cell(o.x);
    int below = Cell(o.y) + gravitySign;
    if (IsGround(TileAt(cx, below)))
        return;
    if (o.dir == 1 && IsGround(TileAt(cx - 1, below)))
        o.dir = -1;
    else if (o.dir == -1 && IsGround(TileAt(cx + 1, below)))
        o.dir = 1;
}

static void UpdateChaser(StageObject &o)
{
    int r = FallStep(o);
    if (r == -1) {
        Destroy(o);
        return;
    }
    if (r == 0 || !IsLive(o))
        return;
    const StageObject &player = objectTable[0];
    if (Cell(o.y) != Cell(player.y)) {
        WalkStep(o);
        return;
    }
    // Pressed into a wall, it is only pushed back out this frame and chases from the next.
    if (StepSideways(o, o.dir) != 0)
        return;
    o.dir = Sign(player.x - o.x);
    if (ultimateTime > 0)
        o.dir = -o.dir;
    o.x += o.dir * 3 * frameSeconds;
    StepSideways(o, o.dir);
}

static void UpdateFlyer(StageObject &o)
{
    if (IsLive(o))
        o.x += o.dir * 1.5 * frameSeconds;
    if (StepSideways(o, o.dir) == 1)
        o.dir = -o.dir;
}

static bool OnOuterRing(int column, int row)
{
    return column == StageFirst || column == StageLast || row == StageFirst || row == StageLast;
}

// The boss leaves an item on an empty marked cell, or erases whatever else is there, except
// the stage's outer ring: dug through, it would drop the player out of the stage, under
// which nothing holds him and nothing kills him. The blow lands all the same.
static void ActOnMark()
{
    int column = (int)bossTarget.x;
    int row = (int)bossTarget.y;
    if (TileAt(column, row) == TileEmpty) {
        Play(snd09);
        StageObject &item = objectTable[10 + RandomUpTo(4)];
        if (item.state == StateEmpty) {
            item.kind = column == UltimateMarkColumn && row == UltimateMarkRow ? KindUltimateItem : KindSwitchItem;
            item.x = bossTarget.x;
            item.y = bossTarget.y;
            item.state = StateLive;
            item.dir = -1;
            item.timer = 0;
        }
    } else {
        Play(snd13);
        if (!OnOuterRing(column, row))
            SetTile(column, row, TileEmpty);
    }
}

// A summoned walker is a copy of the boss in slot 1: it stands where the boss stands and
// faces its way. With anything else in slot 1 nothing is summoned, but the roll is still
// taken so the random sequence does not depend on it.
static void Summon()
{
    StageObject &spawn = objectTable[2 + RandomUpTo(7)];
    const StageObject &boss = objectTable[1];
    if (spawn.state != StateEmpty || boss.kind != KindBoss)
        return;
    spawn = boss;
    spawn.timer = 0;
    spawn.state = StateLive;
    spawn.kind = KindWalker;
}

// The ten-second cycle: walk, mark the cell under the player, act on it, summon, dash,
// swing. Every boundary is strict: walking stops at exactly 2.5 and resumes only after 3.
static void RunBossCycle(StageObject &o)
{
    const StageObject &player = objectTable[0];
    int g = gravitySign;
    double &t = o.timer;
    t += frameSeconds;
    if (t > 10) {
        t = 0;
        bossTarget.kind = BossMarking;
    }
    if (t < 2.5 || (3 < t && t < 4.5))
        WalkStep(o);
    if (6 < t && t < 8) {
        o.dir = Sign(player.x - o.x);
        o.x += o.dir * 4.5 * frameSeconds;
        StepSideways(o, o.dir);
        bossTarget.dir = g;
    }
    if (t > 3 && bossTarget.kind == BossMarking) {
        int x, y;
        BossAimCell(&x, &y);
        bossTarget.x = x;
        bossTarget.y = y;
        bossTarget.kind = BossActing;
        Play(snd12);
    }
    if (t > 4 && bossTarget.kind == BossActing) {
        ActOnMark();
        bossTarget.kind = BossSummoning;
        Play(snd13);
    }
    if (t > 5 && bossTarget.kind == BossSummoning) {
        Summon();
        bossTarget.kind = BossCycleDone;
        Play(snd00);
    }
    // Row 12 is a fixed row of the map, not the boss's own; the swing keeps the gravity
    // remembered during the dash, so a flip since then does not turn it.
    if (9 < t && t < 10)
        o.y = 12 + 2.3 * bossTarget.dir * std::sin(Pi * (t - 9));
}

static void UpdateBoss(StageObject &o)
{
    if (IsLive(o))
        RunBossCycle(o);
    // No fall step: these only snap the boss and find hazards on both sides.
    int r = TestFeet(o);
    if (r != -1)
        r = TestHead(o);
    if (r == -1)
        Destroy(o);
}

void UpdateObject(StageObject &o)
{
    switch (o.kind) {
    case KindFallingKey:
        // Every state: a collected key goes on falling unseen.
        FallStep(o);
        break;
    case KindWalker:
        UpdateWalker(o);
        break;
    case KindLedgeWalker:
        UpdateLedgeWalker(o);
        break;
    case KindChaser:
        UpdateChaser(o);
        break;
    case KindFlyer:
        UpdateFlyer(o);
        break;
    case KindBoss:
        UpdateBoss(o);
        break;
    default:
        // The player moves in the frame loop; floating keys and items stay put.
        break;
    }
}
