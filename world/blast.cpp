// blast.cpp -- the blasts of destroyed objects: their clocks, the carrier's dropped key, the boss's five keys
//
// A blast's clock counts pictures; the play field draws the picture of the clock before
// each step, so a blast of 10 shows pictures 0..9 and never 10 or 11.
#include "world/blast.h"

#include <cmath>

static constexpr double BlastPicturesPerSecond = 30.0;
static constexpr double BossBlastPicturesPerSecond = 20.0;
static constexpr double KeyAngleStep = 0.628318530718;   // a tenth of a turn: the boss's keys lie at 15..19 of them

static void EndBlast(StageObject &o)
{
    if (o.carriesKey) {
        o.kind = KindFallingKey;
        o.carriesKey = 0;
        o.state = StateLive;
        o.y -= 0.6 * gravitySign;   // just above the blast, against gravity
    } else {
        o.state = StateEmpty;
    }
}

// Five keys on the upper half of an ellipse around where the boss stood; whatever those
// slots held is replaced.
static void EndBossBlast(StageObject &boss)
{
    const double bx = boss.x;
    const double by = boss.y;
    for (int k = 15; k <= 19; k++) {
        StageObject &key = objectTable[k];
        key.kind = KindFallingKey;
        key.state = StateLive;
        key.carriesKey = 0;
        key.dir = 1;
        key.x = bx + 0.8 * std::cos(KeyAngleStep * k);
        key.y = by + 0.5 * std::sin(KeyAngleStep * k);
    }
    boss.state = StateEmpty;
}

void AdvanceBlast(StageObject &o)
{
    if (o.kind == KindBoss) {
        o.timer += BossBlastPicturesPerSecond * frameSeconds;
        if (o.timer < BossBlastPictures)
            return;
        EndBossBlast(o);
        return;
    }
    o.timer += BlastPicturesPerSecond * frameSeconds;
    if (o.timer < BlastPictures)
        return;
    EndBlast(o);
}

void AdvanceBlasts()
{
    for (int i = 1; i < objectCount; i++)
        if (objectTable[i].state == StateDying)
            AdvanceBlast(objectTable[i]);
}
