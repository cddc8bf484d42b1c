// stage.cpp -- LoadStage: a stage file into the tile grid, the object table and the stage counters
#include "world/stage.h"
#include "world/world.h"
#include "platform/platform.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

int32_t stageDamaged;

// A row is kept to 23 characters and its terminator, like the buffer it was always read
// into; only the first 20 mean anything. Longer tokens are read whole and cut, so a long
// row can neither overrun the buffer nor spill into the next row.
static const int rowBufferSize = 24;
static const int rowCount = StageLast - StageFirst + 1;
static const long MaxStageFileBytes = 64 * 1024;   // bytes; a stage is some 450, comments and all

// Everything of a file the loader uses, read before the world is touched.
struct StageText {
    int32_t keys, charges;
    int headerNumbers;              // how many of the two could be read as numbers
    char rows[rowCount][rowBufferSize];
    int textRows;                   // row tokens made only of printable characters
    int hasBoss;                    // an 'M' in the first 20 characters of some row
};

// Reads the next whitespace-separated token, keeping at most size - 1 characters.
// Returns 0 at the end of the file, 1 for a token of printable characters only, 2 for one
// holding any other byte (a token of a binary file).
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
    int result = 1;
    while (c != EOF && !isspace(c)) {
        if (c < '!' || c > '~')
            result = 2;
        if (n < size - 1)
            out[n++] = (char)c;
        c = fgetc(f);
    }
    out[n] = 0;
    return result;
}

// A header number: a missing or unreadable one counts as 0, a huge one is clamped.
// Returns whether a number was there.
static int ReadHeaderNumber(FILE *f, int32_t *value)
{
    char token[32];
    *value = 0;
    if (!ReadToken(f, token, sizeof token))
        return 0;
    char *end;
    long v = strtol(token, &end, 10);
    if (end == token)
        return 0;
    *value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int32_t)v;
    return 1;
}

// Some editors start a UTF-8 file with a byte-order mark; it is not part of the first number.
static void SkipByteOrderMark(FILE *f)
{
    static const int mark[3] = {0xEF, 0xBB, 0xBF};
    for (int i = 0; i < 3; i++) {
        if (fgetc(f) != mark[i]) {
            rewind(f);
            return;
        }
    }
}

static void ReadStageText(FILE *f, StageText *text)
{
    SkipByteOrderMark(f);
    text->headerNumbers = ReadHeaderNumber(f, &text->keys);
    text->headerNumbers += ReadHeaderNumber(f, &text->charges);
    text->textRows = 0;
    text->hasBoss = 0;
    for (int r = 0; r < rowCount; r++) {
        char *row = text->rows[r];
        // A missing row, or the missing end of a short one, is read like a character
        // outside the table: those cells keep their codes.
        // A token of a binary file is not a row of text.
        text->textRows += ReadToken(f, row, rowBufferSize) == 1;
        for (int j = 0; j < 20 && row[j]; j++)
            text->hasBoss |= row[j] == 'M';
    }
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

// What the loader has placed so far.
struct Placing {
    int hasBoss;                    // the file holds a boss somewhere
    int bossRead;                   // a boss has been placed
};

static void CreateObject(int kind, int32_t dir, int column, int row, Placing *placing)
{
    // Slot 29 is the boss's memory on a boss stage, so objects stop one slot short there,
    // and those listed before the boss stop one more short so the boss itself always has
    // a slot of its own (in slot 29 it would be overwritten by its own memory and never
    // act). Anything beyond is dropped rather than written past the table.
    int lastSlot = SlotCount - 1;
    if (placing->hasBoss)
        lastSlot = kind == KindBoss || placing->bossRead ? SlotCount - 2 : SlotCount - 3;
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
        placing->bossRead = 1;
        // Slots 2..19 are kept for what the boss makes. A boss listed late must not send
        // the count backwards onto objects already placed (the boss itself among them).
        if (objectCount < 20)
            objectCount = 20;
    }
}

static void ApplyCell(char ch, int column, int row, double *startX, double *startY, Placing *placing)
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
    CreateObject(kind, dir, column, row, placing);
}

int LoadStage(int stage, double *startX, double *startY)
{
    char path[1024];
    MakeDataPath(path, sizeof path, "stage%02d.dat", stage);
    FILE *f = OpenFileToRead(path, MaxStageFileBytes);
    // A file that is not there (or cannot be read, or is no regular file of a stage's
    // size) is told like a damaged one: nothing of the world changes, and the caller
    // goes back to the title.
    if (!f) {
        stageDamaged = StageFileMissing;
        fprintf(stderr, "vortane: %s is missing: it cannot be opened\n", path);
        RecordEvent("missing", stage);
        return -1;
    }
    StageText text;
    ReadStageText(f, &text);
    fclose(f);

    // An empty or binary file would load as a stage with no keys and the player left on
    // the last door, cleared at once: the player would lose a stage to a broken file.
    // Such a file changes nothing, and the caller goes back to the title.
    stageDamaged = text.headerNumbers == 0 && text.textRows == 0 ? StageFileDamaged : StageFilePlayable;
    if (stageDamaged) {
        fprintf(stderr, "vortane: %s is damaged: neither its header nor any row can be read\n", path);
        RecordEvent("damaged", stage);
        return -1;
    }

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

    keysRequired = text.keys;
    gravityCharges = text.charges;

    Placing placing = {text.hasBoss, 0};
    for (int r = 0; r < rowCount; r++)
        for (int j = 0; j < 20 && text.rows[r][j]; j++)
            ApplyCell(text.rows[r][j], j + StageFirst, r + StageFirst, startX, startY, &placing);

    int frameCode = TileAt(StageLast, StageLast);
    for (int x = 0; x < GridSize; x++)
        for (int y = 0; y < GridSize; y++)
            if (x < StageFirst || x > StageLast || y < StageFirst || y > StageLast)
                SetTile(x, y, frameCode);
    RecordEvent("stage", stage);
    return 0;
}

int ReloadStage()
{
    return LoadStage(stageNumber, &objectTable[0].x, &objectTable[0].y);
}
