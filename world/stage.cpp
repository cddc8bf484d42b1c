// stage.cpp -- LoadStage: a stage file into the tile grid, the object table and the stage counters
#include "world/stage.h"
#include "world/world.h"
#include "platform/platform.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

// A row is kept to 23 characters and its terminator, like the buffer it was always read
// into; only the first 20 mean anything. Longer tokens are read whole and cut, so a long
// row can neither overrun the buffer nor spill into the next row.
static const int rowBufferSize = 24;

// Reads the next whitespace-separated token, keeping at most size - 1 characters.
// Returns 0 at the end of the file.
static int ReadToken(FILE *f, char *out, int size)
{
    int c;
    do
        c = fgetc(f);
    while (c != EOF && isspace(c));
    if (c == EOF) {
        out[0] = 0;
        return 0;
    }
    int n = 0;
    while (c != EOF && !isspace(c)) {
        if (n < size - 1)
            out[n++] = (char)c;
        c = fgetc(f);
    }
    out[n] = 0;
    return 1;
}

// A header number: a missing or unreadable one counts as 0, a huge one is clamped.
static int32_t ReadHeaderNumber(FILE *f)
{
    char token[32];
    if (!ReadToken(f, token, sizeof token))
        return 0;
    char *end;
    long v = strtol(token, &end, 10);
    if (end == token)
        return 0;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int32_t)v;
}

// The object a cell character creates, or -1; dir is its facing.
static int KindOfCharacter(char ch, int32_t *dir)
{
    *dir = -1;
    switch (ch) {
    case 'B': return KindFallingKey;
    case 'C': return KindFloatingKey;
    case 'D': return KindSwitchItem;
    case 'E': return KindUltimateItem;
    case 'I': return KindWalker;
    case 'J': return KindLedgeWalker;
    case 'K': return KindChaser;
    case 'L': return KindFlyer;
    case 'M': return KindBoss;
    case 'i': *dir = 1; return KindWalker;
    case 'j': *dir = 1; return KindLedgeWalker;
    case 'k': *dir = 1; return KindChaser;
    case 'l': *dir = 1; return KindFlyer;
    default: return -1;
    }
}

static void CreateObject(int kind, int32_t dir, int column, int row, int *bossRead)
{
    // Slot 29 is the boss's memory on a boss stage, so objects stop one slot short there;
    // anything beyond the table is dropped rather than written past its end.
    int lastSlot = *bossRead ? SlotCount - 2 : SlotCount - 1;
    if (objectCount > lastSlot)
        return;
    StageObject &o = objectTable[objectCount];
    o.kind = (uint8_t)kind;
    o.x = column;
    o.y = row;
    o.state = StateLive;
    o.carriesKey = 0;
    // Keys keep the facing their slot last had: the file gives them none.
    if (kind >= KindSwitchItem)
        o.dir = dir;
    if (kind >= KindWalker)
        o.timer = 0;
    objectCount++;
    if (kind == KindBoss) {
        *bossRead = 1;
        // Slots 2..19 are kept for what the boss makes. A boss listed late must not send
        // the count backwards onto objects already placed (the boss itself among them).
        if (objectCount < 20)
            objectCount = 20;
    }
}

static void ApplyCell(char ch, int column, int row, double *startX, double *startY, int *bossRead)
{
    if (ch >= '0' && ch <= '9') {
        SetTile(column, row, ch - '0');
        return;
    }
    if (ch == 'A') {
        SetTile(column, row, TileEmpty);
        *startX = column;
        *startY = row;
        return;
    }
    if (ch == 'Z') {
        SetTile(column, row, TileExitClosed);
        exitColumn = column;
        exitRow = row;
        return;
    }
    int32_t dir;
    int kind = KindOfCharacter(ch, &dir);
    if (kind < 0)
        return;   // not in the table: the cell keeps the code it had
    SetTile(column, row, TileEmpty);
    CreateObject(kind, dir, column, row, bossRead);
}

void LoadStage(int stage, double *startX, double *startY)
{
    char path[1024];
    MakeDataPath(path, sizeof path, "stage%02d.dat", stage);
    FILE *f = fopen(path, "r");
    if (!f)
        EndProgram(0);

    objectCount = 1;
    gravitySign = 1;
    for (int i = 1; i < SlotCount; i++) {
        objectTable[i].state = StateEmpty;
        objectTable[i].kind = 0;
    }
    powerMeter = 100.0;
    ultimateTime = 0.0;
    objectTable[0].state = StateLive;
    keysCollected = 0;

    keysRequired = ReadHeaderNumber(f);
    gravityCharges = ReadHeaderNumber(f);

    int bossRead = 0;
    for (int row = StageFirst; row <= StageLast; row++) {
        char token[rowBufferSize];
        // A missing row, or the missing end of a short one, is read like a character
        // outside the table: those cells keep their codes.
        if (!ReadToken(f, token, rowBufferSize))
            token[0] = 0;
        for (int j = 0; j < 20 && token[j]; j++)
            ApplyCell(token[j], j + StageFirst, row, startX, startY, &bossRead);
    }

    int frameCode = TileAt(StageLast, StageLast);
    for (int x = 0; x < GridSize; x++)
        for (int y = 0; y < GridSize; y++)
            if (x < StageFirst || x > StageLast || y < StageFirst || y > StageLast)
                SetTile(x, y, frameCode);
    fclose(f);
    RecordEvent("stage", stage);
}
