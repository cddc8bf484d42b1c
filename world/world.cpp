// world.cpp -- storage of the world state
#include "world/world.h"

uint8_t TileMap[GridSize * GridSize];
KindInfo kindTable[10];
StageObject objectTable[SlotCount];
StageObject &bossTarget = objectTable[29];
int32_t objectCount;

int32_t stageNumber = 1;
int32_t keysRequired;
int32_t keysCollected;
int32_t gravityCharges;
double powerMeter;
double ultimateTime;
int32_t exitColumn, exitRow;
int32_t gravitySign;
double frameSeconds;

double PlayableFrameSeconds(double seconds)
{
    if (!(seconds <= MaxFrameSeconds))
        return MaxFrameSeconds;
    return seconds;
}

int TileAt(int column, int row)
{
    // A stage without a closed border could let a probe wander off the grid; what lies
    // beyond is solid, so nothing walks or falls out of the world.
    if (column < 0 || column >= GridSize || row < 0 || row >= GridSize)
        return TileBlock;
    return TileMap[column * GridSize + row];
}

void SetTile(int column, int row, int code)
{
    if (column < 0 || column >= GridSize || row < 0 || row >= GridSize)
        return;
    TileMap[column * GridSize + row] = (uint8_t)code;
}
