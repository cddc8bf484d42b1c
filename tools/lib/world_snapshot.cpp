// world_snapshot.cpp -- the whole world in one record: taken, put back, compared
#include "tools/lib/world_snapshot.h"

#include "platform/headless/headless.h"
#include "world/stage.h"

#include <cstring>

// Adding a world global means adding it to the record, to the three routines below and here.
const char *const snapshotGlobals[] = {
    "TileMap",      "objectTable", "bossTarget",  "objectCount",  "stageNumber",
    "keysRequired", "keysCollected", "gravityCharges", "powerMeter", "ultimateTime",
    "exitColumn",   "exitRow",     "gravitySign", "frameSeconds", "stageDamaged",
    nullptr,
};

// Set once at start-up and only read afterwards, or only drawn.
const char *const snapshotLeavesOut[] = {
    "kindTable",                     // hit boxes and pictures, made once by InitKindTable
    "presentingPlay",                // which picture is being presented, not the world
    "tileImages", "statusItemImages", "bombImages", "blastImages", "statusImage", "missImage",
    "titleImage", "titleBackImage", "endingImage", "playFieldImage", "fontSmall", "fontMenu",
    "fontBanner", "sheetCuts", "soundHandles",
    "optionTable", "optionValues",   // the command line, read once before the game starts
    "measuredFrameSeconds",          // the calibration, made before play; frameSeconds holds it
    nullptr,
};

void TakeSnapshot(WorldSnapshot &s)
{
    // Whole blocks: the solver takes one at every pass it may need to go back to.
    memcpy(s.tiles, TileMap, sizeof TileMap);
    memcpy((void *)s.objects, objectTable, sizeof objectTable);
    s.objectCount = objectCount;
    s.stageNumber = stageNumber;
    s.keysRequired = keysRequired;
    s.keysCollected = keysCollected;
    s.gravityCharges = gravityCharges;
    s.powerMeter = powerMeter;
    s.ultimateTime = ultimateTime;
    s.exitColumn = exitColumn;
    s.exitRow = exitRow;
    s.gravitySign = gravitySign;
    s.frameSeconds = frameSeconds;
    s.stageDamaged = stageDamaged;
    s.random = HeadlessRandomState();
}

void RestoreSnapshot(const WorldSnapshot &s)
{
    memcpy(TileMap, s.tiles, sizeof TileMap);
    memcpy((void *)objectTable, s.objects, sizeof objectTable);
    objectCount = s.objectCount;
    stageNumber = s.stageNumber;
    keysRequired = s.keysRequired;
    keysCollected = s.keysCollected;
    gravityCharges = s.gravityCharges;
    powerMeter = s.powerMeter;
    ultimateTime = s.ultimateTime;
    exitColumn = s.exitColumn;
    exitRow = s.exitRow;
    gravitySign = s.gravitySign;
    frameSeconds = s.frameSeconds;
    stageDamaged = s.stageDamaged;
    SetHeadlessRandomState(s.random);
}

static bool SameObject(const StageObject &a, const StageObject &b)
{
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.state == b.state && a.carriesKey == b.carriesKey &&
           a.dir == b.dir && a.timer == b.timer;
}

bool SameWorld(const WorldSnapshot &a, const WorldSnapshot &b)
{
    // Field by field: the padding inside the objects holds whatever was copied last.
    for (int i = 0; i < SlotCount; i++)
        if (!SameObject(a.objects[i], b.objects[i]))
            return false;
    return memcmp(a.tiles, b.tiles, sizeof a.tiles) == 0 && a.objectCount == b.objectCount &&
           a.stageNumber == b.stageNumber && a.keysRequired == b.keysRequired &&
           a.keysCollected == b.keysCollected && a.gravityCharges == b.gravityCharges &&
           a.powerMeter == b.powerMeter && a.ultimateTime == b.ultimateTime && a.exitColumn == b.exitColumn &&
           a.exitRow == b.exitRow && a.gravitySign == b.gravitySign && a.frameSeconds == b.frameSeconds &&
           a.stageDamaged == b.stageDamaged && a.random == b.random;
}
