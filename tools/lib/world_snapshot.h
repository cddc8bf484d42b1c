// world_snapshot.h -- the whole world in one record: taken, put back, compared, hashed
//
// The solver, the benchmark and the tests save a run and take it up again from here. The
// record holds every global the frame pass reads or writes, and the random generator's
// state; world_snapshot_test holds the headers of world/ and game/ to that.
#pragma once

#include "world/world.h"

#include <cstdint>

struct WorldSnapshot {
    uint8_t tiles[GridSize * GridSize];
    StageObject objects[SlotCount];
    int32_t objectCount, stageNumber, keysRequired, keysCollected, gravityCharges;
    double powerMeter, ultimateTime;
    int32_t exitColumn, exitRow, gravitySign;
    double frameSeconds;
    int32_t stageDamaged;
    unsigned long long random;      // the headless back end's generator
};

void TakeSnapshot(WorldSnapshot &s);
void RestoreSnapshot(const WorldSnapshot &s);
// Every field equal (doubles by value).
bool SameWorld(const WorldSnapshot &a, const WorldSnapshot &b);

// The names of the globals the record holds, and of those it leaves out on purpose, each
// list ending with nullptr: the test that reads the headers checks every world global
// against them.
extern const char *const snapshotGlobals[];
extern const char *const snapshotLeavesOut[];
