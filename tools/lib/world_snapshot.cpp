// world_snapshot.cpp -- the whole world in one record: taken, put back, compared
#include "tools/lib/world_snapshot.h"

#include "platform/headless/headless.h"
#include "world/stage.h"

#include <cstring>

// Adding a world global means adding it to the record, to both routines below and here.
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
    memset((void *)&s, 0, sizeof s);
    memcpy(s.tiles, TileMap, sizeof TileMap);
    // Field by field: the padding inside each object stays zero.
    for (int i = 0; i < SlotCount; i++) {
        const StageObject &o = objectTable[i];
        StageObject &t = s.objects[i];
        t.kind = o.kind;
        t.x = o.x;
        t.y = o.y;
        t.state = o.state;
        t.carriesKey = o.carriesKey;
        t.dir = o.dir;
        t.timer = o.timer;
    }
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

bool SameWorld(const WorldSnapshot &a, const WorldSnapshot &b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}
