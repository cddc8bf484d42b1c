// contacts.cpp -- every object's move, then what touching means for the player and between objects
#include "game/contacts.h"

#include <cmath>

#include "platform/platform.h"
#include "present/gateturn.h"
#include "present/sequences.h"
#include "world/assets.h"
#include "world/behaviour.h"
#include "world/gateflip.h"
#include "world/tilecollide.h"
#include "world/world.h"

void FlipGates()
{
    RecordEvent("gates", 0);
    // Not stopped: it plays to its end after the turn.
    PlaySound(soundHandles[snd03], PlayOnce);
    MarkTurningGates();
    ShowGatesTurning();
    SettleTurnedGates();
}

static bool IsEnemy(int kind) { return kind >= KindWalker && kind <= KindBoss; }
// Only the ground enemies bounce and steal; the flyer and the boss do neither.
static bool IsGroundEnemy(int kind) { return kind >= KindWalker && kind <= KindChaser; }
static bool IsKey(int kind) { return kind == KindFallingKey || kind == KindFloatingKey; }

static void CreditKey()
{
    PlaySound(soundHandles[snd09], PlayOnce);
    keysCollected += 1;
    // Equality, not "at least": a key beyond the count opens nothing, and with
    // keysRequired 0 the door never shows open.
    if (keysCollected == keysRequired) {
        PlaySound(soundHandles[snd07], PlayOnce);
        SetTile(exitColumn, exitRow, TileExitOpen);
    }
}

static void PlayerTouches(StageObject &o)
{
    if (IsEnemy(o.kind)) {
        if (!IsLive(o))
            return;
        if (ultimateTime > 0) {
            o.timer = 0;
            o.state = StateDying;
            PlaySound(soundHandles[snd06], PlayOnce);
            if (o.carriesKey) {
                o.carriesKey = 0;
                CreditKey();
            }
        } else {
            PlayMiss(1);
        }
    } else if (IsKey(o.kind)) {
        o.state = StateEmpty;
        CreditKey();
    } else if (o.kind == KindSwitchItem) {
        o.state = StateEmpty;
        FlipGates();
    } else if (o.kind == KindUltimateItem) {
        StopSound(soundHandles[snd02]);
        PlaySound(soundHandles[snd02], PlayLoop);
        ultimateTime = 100;
        o.state = StateEmpty;
    }
}

static void Bounce(StageObject &a, StageObject &b)
{
    if (!IsGroundEnemy(a.kind) || !IsGroundEnemy(b.kind) || a.dir == b.dir)
        return;
    // Truncated on purpose: a product between -1 and 0 counts as 0, so two enemies
    // closer than half a tile when they first meet walk through each other.
    if (std::trunc((a.x - b.x) * (a.dir - b.dir)) < 0) {
        a.dir = -a.dir;
        b.dir = -b.dir;
    }
}

static void StealKey(StageObject &enemy, StageObject &key)
{
    if (IsGroundEnemy(enemy.kind) && IsKey(key.kind) && enemy.carriesKey == 0) {
        key.state = StateEmpty;
        enemy.carriesKey = 1;
    }
}

static void TripSwitch(StageObject &enemy, StageObject &item)
{
    if (IsEnemy(enemy.kind) && item.kind == KindSwitchItem) {
        item.state = StateEmpty;
        FlipGates();
    }
}

// None of the pair rules asks for live slots: a dying enemy still bounces, steals and
// trips the switch.
static void PairTouches(StageObject &a, StageObject &b)
{
    Bounce(a, b);
    StealKey(a, b);
    StealKey(b, a);
    TripSwitch(a, b);
    TripSwitch(b, a);
}

void ResolveContacts()
{
    // objectCount is read afresh at every test: a miss in the player's pass reloads the
    // stage, and the passes go on over the reloaded table.
    for (int j = 0; j < objectCount && j < SlotCount; j++)
        UpdateObject(objectTable[j]);

    for (int i = 1; i < objectCount && i < SlotCount; i++)
        if (Touching(objectTable[0], objectTable[i]) == 1)
            PlayerTouches(objectTable[i]);

    // Later slot outside, earlier inside: the order decides which enemy gets a key
    // that two touch in the same frame.
    for (int i = 2; i < objectCount && i < SlotCount; i++) {
        // An empty slot touches nothing, and nothing below can fill it before it would: the
        // stage's many empty slots cost no pair tests.
        if (!IsPresent(objectTable[i]))
            continue;
        for (int j = 1; j < i; j++)
            if (Touching(objectTable[i], objectTable[j]) == 1)
                PairTouches(objectTable[i], objectTable[j]);
    }
}
