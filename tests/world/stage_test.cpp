// stage_test.cpp -- reading stage files: the examples every stage maker relies on, and broken files
#include "replay.h"
#include "rooms.h"

#include "platform/files.h"
#include "world/stage.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A stage text: header, then row 5 as given (any length) and an enclosed room for the
// rest, whose last row may be given too.
std::string Stage(const std::string &header, const std::string &row5, const std::string &last = std::string(20, '1'))
{
    // Row 5 is the first of the room's rows and the last given row replaces the room's bottom row,
    // so only these two rows and the header differ from the walled room.
    StageText room = WalledRoom();
    room.header = header;
    room.rows.front() = row5;
    room.rows.back() = last;
    return room.Text();
}

// Writes the stage as stage 1 of a fresh data folder and loads it in-process.
void Load(const std::string &text)
{
    // The folder is selected before LoadStage so the loader reads the fresh stage01 text. It is
    // then set back to "data" so later tests and loads do not pick up this temporary folder.
    std::string folder = MakeStageFolder({{1, text}});
    SetDataFolder(folder.c_str());
    // The player's start column and row are written straight into slot 0, which is why tests read
    // the start position from objectTable[0].
    LoadStage(1, &objectTable[0].x, &objectTable[0].y);
    SetDataFolder("data");
}

// TileMap is column-major with 30 cells per column: Tile(22, 5) reads TileMap[22 * 30 + 5], index
// 665.
int Tile(int column, int row) { return TileMap[column * 30 + row]; }

TEST(StageLoader, RowWithPlayerKeyAndExit)
{
    // A row's characters land at columns 5 to 24. 'A' at index 1 is column 6, 'B' at index 5 is
    // column 10, and 'Z' at index 17 is column 22. The '0' at index 18 gives empty column 23.
    Load(Stage("3 2", "1A000B00000000000Z01"));
    EXPECT_EQ(keysRequired, 3);
    EXPECT_EQ(gravityCharges, 2);
    EXPECT_EQ(objectTable[0].x, 6) << "the player starts at the 'A' column";
    EXPECT_EQ(objectTable[0].y, 5);
    EXPECT_EQ(objectCount, 2) << "one object: the key";
    EXPECT_EQ(objectTable[1].kind, KindFallingKey);
    EXPECT_EQ(objectTable[1].x, 10);
    EXPECT_EQ(objectTable[1].y, 5);
    EXPECT_EQ(objectTable[1].state, StateLive);
    EXPECT_EQ(exitColumn, 22);
    EXPECT_EQ(exitRow, 5);
    EXPECT_EQ(Tile(22, 5), TileExitClosed);
    EXPECT_EQ(Tile(5, 5), TileBlock);
    EXPECT_EQ(Tile(24, 5), TileBlock);
    EXPECT_EQ(Tile(23, 5), TileEmpty);
    EXPECT_EQ(Tile(6, 5), TileEmpty) << "the player's cell is empty";
    EXPECT_EQ(Tile(10, 5), TileEmpty) << "an object's cell is empty";
}

TEST(StageLoader, ResetsTheStageCounters)
{
    // Each counter is set away from its start value first, so the expectations below hold only if
    // loading resets it.
    powerMeter = 3;
    ultimateTime = 50;
    keysCollected = 9;
    gravitySign = -1;
    Load(Stage("1 1", "1A000000000000000Z01"));
    EXPECT_EQ(powerMeter, 100.0);
    EXPECT_EQ(ultimateTime, 0.0);
    EXPECT_EQ(keysCollected, 0);
    EXPECT_EQ(gravitySign, 1);
    EXPECT_EQ(objectTable[0].state, StateLive);
}

TEST(StageLoader, LowerCaseEnemiesFaceRight)
{
    // 'i' at index 2 is column 7, so the ten objects take slots 1 to 10 at columns 7 to 16. Adding
    // the player makes 11.
    Load(Stage("0 0", "1AiIjJkKlLDE0000000Z"));
    struct {
        int kind, dir;
    } expected[] = {{KindWalker, 1}, {KindWalker, -1}, {KindLedgeWalker, 1}, {KindLedgeWalker, -1},
                    {KindChaser, 1}, {KindChaser, -1}, {KindFlyer, 1}, {KindFlyer, -1},
                    {KindSwitchItem, -1}, {KindUltimateItem, -1}};
    ASSERT_EQ(objectCount, 11);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(objectTable[i + 1].kind, expected[i].kind) << "slot " << i + 1;
        EXPECT_EQ(objectTable[i + 1].dir, expected[i].dir) << "slot " << i + 1;
        EXPECT_EQ(objectTable[i + 1].x, 7 + i) << "objects fill slots in reading order";
    }
}

TEST(StageLoader, KeysKeepTheFacingTheirSlotHadAndItemsFaceLeft)
{
    // The file gives keys no facing, and a key's facing picks its picture: the loader
    // leaves whatever the slot last held. Switches and ultimate items, from KindSwitchItem
    // on, face left like every object the file names without a facing.
    struct {
        char cell;
        int kind, dirBefore, dirAfter;
    } cases[] = {{'B', KindFallingKey, 1, 1}, {'C', KindFloatingKey, 0, 0}, {'B', KindFallingKey, -1, -1},
                 {'D', KindSwitchItem, 1, -1}, {'E', KindUltimateItem, 0, -1}};
    // The row holds "1A", then one cell per case, padded with '0' to 17 characters before "Z01".
    // This keeps 'Z' at index 17 and the row 20 long.
    std::string row = "1A";
    for (int i = 0; i < 5; i++) {
        // The facing is planted before the load, so a key that keeps it proves the loader never
        // wrote a facing for it.
        objectTable[i + 1].dir = cases[i].dirBefore;
        row += cases[i].cell;
    }
    Load(Stage("0 0", row + std::string(17 - row.size(), '0') + "Z01"));
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(objectTable[i + 1].kind, cases[i].kind) << "slot " << i + 1;
        EXPECT_EQ(objectTable[i + 1].dir, cases[i].dirAfter) << "slot " << i + 1 << ", '" << cases[i].cell << "'";
    }
}

TEST(StageLoader, BossTakesSlotOneAndLaterObjectsStartAtTwenty)
{
    // 'M' at column 7 takes slot 1. The key and the walker that follow go to 20 and 21, so the
    // count is 22 and slots 2 to 19 stay empty.
    Load(Stage("0 0", "1AM0B0I000000000000Z"));
    EXPECT_EQ(objectTable[1].kind, KindBoss);
    EXPECT_EQ(objectTable[1].dir, -1);
    EXPECT_EQ(objectTable[20].kind, KindFallingKey) << "the first object after the boss goes to slot 20";
    EXPECT_EQ(objectTable[21].kind, KindWalker);
    EXPECT_EQ(objectCount, 22) << "20 plus the two objects after the boss";
    for (int i = 2; i < 20; i++)
        EXPECT_EQ(objectTable[i].state, StateEmpty) << "slot " << i << " is kept for the boss";
}

TEST(StageLoader, FrameTakesTheCodeOfTheLastCell)
{
    // Only the bottom row changes here: its last character 'Z' puts the closed door in cell (24,
    // 24).
    Load(Stage("0 0", "1A000000000000000001", "1111111111111111111Z"));
    int frameCells = 0, exitFrame = 0;
    for (int x = 0; x < 30; x++)
        for (int y = 0; y < 30; y++)
            if (x < 5 || x > 24 || y < 5 || y > 24) {
                frameCells++;
                exitFrame += Tile(x, y) == TileExitClosed;
            }
    // The 30 by 30 grid minus the 20 by 20 stage area leaves 900 - 400 = 500 frame cells.
    EXPECT_EQ(frameCells, 500);
    EXPECT_EQ(exitFrame, 500) << "cell (24, 24) holds 'Z', so the whole frame is a closed door";
    EXPECT_EQ(exitColumn, 24);
    EXPECT_EQ(exitRow, 24);

    // This time the default bottom row is all '1', so (24, 24) is a block.
    Load(Stage("0 0", "1A000000000000000Z01"));
    for (int x = 0; x < 30; x++) {
        for (int y = 0; y < 30; y++) {
            if (x < 5 || x > 24 || y < 5 || y > 24) {
                ASSERT_EQ(Tile(x, y), TileBlock) << "a block in (24, 24) makes a solid frame";
            }
        }
    }
}

TEST(StageLoader, LoadingTwiceGivesTheSameTable)
{
    std::string text = Stage("2 1", "1AB0C0D0E0i0j0k0l0Z1");
    Load(text);
    StageObject first[30];
    int firstCount = objectCount;
    // All 30 slots are copied, but only the first objectCount slots are compared after the second
    // load.
    std::copy(objectTable, objectTable + 30, first);
    Load(text);
    ASSERT_EQ(objectCount, firstCount);
    for (int i = 0; i < firstCount; i++) {
        EXPECT_EQ(objectTable[i].kind, first[i].kind) << "slot " << i;
        EXPECT_EQ(objectTable[i].x, first[i].x) << "slot " << i;
        EXPECT_EQ(objectTable[i].y, first[i].y) << "slot " << i;
        EXPECT_EQ(objectTable[i].state, first[i].state) << "slot " << i;
        EXPECT_EQ(objectTable[i].dir, first[i].dir) << "slot " << i;
    }
}

TEST(StageLoader, HeaderAndRowsMaySpreadOverLinesAnyWay)
{
    // The second header number shares a line with row 5. Rows 6 to 24 then alternate a space (odd
    // r) and CR LF (even r) as separators, so tokens are split on any white space.
    std::string text = "  3\n\n\t2 " + std::string("1A000B00000000000Z01");
    for (int r = 6; r < 25; r++)
        text += (r % 2 ? " " : "\r\n") + std::string(r == 24 ? "11111111111111111111" : "10000000000000000001");
    Load(text);
    EXPECT_EQ(keysRequired, 3);
    EXPECT_EQ(gravityCharges, 2);
    EXPECT_EQ(exitColumn, 22);
    EXPECT_EQ(Tile(24, 24), TileBlock);
}

// Broken files: each must load without touching memory outside the tables, with the
// outcome stated.
TEST(StageLoader, LongRowIsCutNotSpilled)
{
    // Twenty playable characters are followed by 500 '9's and a 'B'. Since the count stays 1, that
    // 'B' never becomes a key.
    std::string longRow = "1A000000000000000Z01" + std::string(500, '9') + "B";
    Load(Stage("0 0", longRow));
    EXPECT_EQ(objectCount, 1) << "characters past the 23rd are ignored, the 'B' among them";
    EXPECT_EQ(Tile(5, 6), TileBlock) << "row 6 is read from its own token, not the long row's tail";
    EXPECT_EQ(Tile(6, 6), TileEmpty);
}

TEST(StageLoader, MoreThanTwentyNineObjectsStopAtTheLastSlot)
{
    // Rows 6 to 8 each hold 18 'B's, 54 keys in all. Slots 1 to 29 take the first 29, so the count
    // is 30.
    StageText room = WalledRoom().Row(5, "1A000000000000000Z01");
    for (int r = 6; r < 9; r++)
        room.Row(r, "1BBBBBBBBBBBBBBBBBB1");
    Load(room.Text());
    EXPECT_EQ(objectCount, 30) << "54 keys listed, 29 placed";
    EXPECT_EQ(objectTable[29].kind, KindFallingKey);
}

TEST(StageLoader, LateBossNeverSendsTheCountBackwards)
{
    // Row 6 fills slots 1 to 18. Row 7's five keys take 19 to 23, the boss takes 24 and the key
    // after it takes 25, giving a count of 26.
    Load(WalledRoom().Row(5, "1A000000000000000Z01").Row(6, "1BBBBBBBBBBBBBBBBBB1").Row(7, "1BBBBBM0B00000000001").Text());
    EXPECT_EQ(objectTable[24].kind, KindBoss) << "18 + 5 keys before it: the boss takes slot 24";
    EXPECT_EQ(objectTable[25].kind, KindFallingKey) << "the key after the boss follows it, not slot 20";
    EXPECT_EQ(objectCount, 26);
}

TEST(StageLoader, BossStageKeepsSlotTwentyNineForTheBoss)
{
    // The boss takes slot 1. Row 6's 18 keys start at slot 20 and fill 20 to 28, nine keys placed
    // with the other nine dropped.
    Load(WalledRoom().Row(5, "1AM00000000000000Z01").Row(6, "1BBBBBBBBBBBBBBBBBB1").Text());
    EXPECT_EQ(objectCount, 29) << "after the boss, objects stop at slot 28";
    EXPECT_EQ(objectTable[29].state, StateEmpty) << "slot 29 is the boss's memory";
}

TEST(StageLoader, ShortFileLeavesDefinedValues)
{
    // Every cell starts as a block from a full stage; a file with no header and three
    // rows changes only what it names.
    Load(Stage("0 0", "11111111111111111111"));
    // Row 5 of the earlier load is all blocks, so any cell the short file below does not name
    // still reads as a block.
    Load("");
    EXPECT_EQ(keysRequired, 0) << "a missing header number reads as 0";
    EXPECT_EQ(gravityCharges, 0);
    EXPECT_EQ(objectCount, 1);
    // "1A00" sets only columns 5 to 8 of row 5, so column 10 keeps the block from the first load.
    // Cell (10, 10) keeps the empty interior of the walled room.
    Load("1 1\n1A00\n");
    EXPECT_EQ(keysRequired, 1);
    EXPECT_EQ(objectTable[0].x, 6);
    EXPECT_EQ(Tile(8, 5), TileEmpty);
    EXPECT_EQ(Tile(10, 5), TileBlock) << "past the end of a short row the cell keeps its code";
    EXPECT_EQ(Tile(10, 10), TileEmpty) << "missing rows keep their codes";
}

// The whole world as a loader leaves it, to compare two loads.
struct World {
    uint8_t tiles[GridSize * GridSize];
    StageObject objects[SlotCount];
    // Only these five counters are kept; other globals such as powerMeter are checked separately.
    int32_t count, keys, charges, exitX, exitY;
};

World Snapshot()
{
    World w;
    std::copy(TileMap, TileMap + GridSize * GridSize, w.tiles);
    std::copy(objectTable, objectTable + SlotCount, w.objects);
    w.count = objectCount;
    w.keys = keysRequired;
    w.charges = gravityCharges;
    w.exitX = exitColumn;
    w.exitY = exitRow;
    return w;
}

bool Same(const World &a, const World &b)
{
    if (a.count != b.count || a.keys != b.keys || a.charges != b.charges || a.exitX != b.exitX ||
        a.exitY != b.exitY || !std::equal(a.tiles, a.tiles + GridSize * GridSize, b.tiles))
        return false;
    for (int i = 0; i < SlotCount; i++) {
        const StageObject &p = a.objects[i], &q = b.objects[i];
        // Only kind, position, state and facing are compared. Other object fields may differ
        // without making two worlds unequal.
        if (p.kind != q.kind || p.x != q.x || p.y != q.y || p.state != q.state || p.dir != q.dir)
            return false;
    }
    return true;
}

std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes past the inserted text, so a replacement that contains `from`, such as
    // "\n" into "\r\n", is not matched again and the loop ends.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

TEST(StageLoader, EditorsWaysOfWritingTheSameFileReadAlike)
{
    const std::string plain = Stage("2 1", "1AB0C0D0E0i0j0k0l0Z1");
    // A load full of '9's puts different values in every table first. A case can then match only
    // by rewriting everything, not by reusing what a previous load left.
    Load(Stage("9 9", "99999999999999999999", "99999999999999999999"));
    Load(plain);
    const World want = Snapshot();
    struct Case {
        const char *what;
        std::string text;
    };
    // plain.substr(4) drops the four characters "2 1\n" of the header. The long-rows case appends
    // 21 extra '9's to every line ending in '1', which must be cut off.
    const Case cases[] = {
        {"a byte-order mark before the header", "\xEF\xBB\xBF" + plain},
        {"CR LF line ends", Replace(plain, "\n", "\r\n")},
        {"CR alone", Replace(plain, "\n", "\r")},
        {"tabs between the numbers", Replace(plain, "2 1", "2\t\t1")},
        {"blank lines", Replace(plain, "\n", "\n\n \n")},
        {"long rows", "2 1\n" + Replace(plain.substr(4), "1\n", "1999999999999999999999\n")},
    };
    for (const Case &c : cases) {
        Load(Stage("9 9", "99999999999999999999", "99999999999999999999"));
        Load(c.text);
        EXPECT_TRUE(Same(Snapshot(), want)) << c.what << " reads differently from the plain file";
    }
    // Stage 1 written with a mark: its one key still opens the door.
    Load("\xEF\xBB\xBF" "1 0\n" + plain.substr(4));
    EXPECT_EQ(keysRequired, 1) << "the mark is not read as part of the first number";
}

TEST(StageLoader, MissingEmptyOrBinaryFileIsUnplayableAndChangesNothing)
{
    const char junk[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02";
    // The length is taken from the array size, so the embedded zero bytes stay in the file. Only
    // the final terminator is dropped.
    const std::string binary(junk, sizeof junk - 1);
    struct Case {
        const char *what;
        bool present;       // false: stage01.dat is not in the folder at all
        std::string text;
        int found;          // what stageDamaged says
    };
    const Case cases[] = {
        {"no file", false, "", StageFileMissing},
        {"zero bytes", true, "", StageFileDamaged},
        {"only white space", true, " \r\n\t\n", StageFileDamaged},
        {"binary junk", true, binary, StageFileDamaged},
        {"a header alone", true, "1 1\n", StageFilePlayable},
        {"rows without a header", true, "1A000000000000000Z01\n", StageFilePlayable},
        {"a header of words, then a row", true, "keys charges\n1A000000000000000Z01\n", StageFilePlayable},
    };
    for (const Case &c : cases) {
        Load(Stage("3 2", "1A000B00000000000Z01"));
        // powerMeter is changed after the good load. A reset by the following load would therefore
        // show up, as a successful load sets it to 100.
        powerMeter = 40;
        const World before = Snapshot();
        std::string folder = c.present ? MakeStageFolder({{1, c.text}}) : MakeStageFolder({});
        SetDataFolder(folder.c_str());
        int result = LoadStage(1, &objectTable[0].x, &objectTable[0].y);
        SetDataFolder("data");
        // Any nonzero status code is expected to make LoadStage return -1.
        EXPECT_EQ(result, c.found ? -1 : 0) << c.what;
        EXPECT_EQ(stageDamaged, c.found) << c.what;
        if (c.found) {
            EXPECT_TRUE(Same(Snapshot(), before)) << c.what << ": an unplayable file must change nothing";
            EXPECT_EQ(powerMeter, 40) << c.what;
        }
    }
}

// A row of switches before the boss once pushed it into slot 29, its own memory: it never
// acted and its kind was overwritten. The objects before the boss now stop short instead.
TEST(StageLoader, ObjectsBeforeTheBossLeaveItASlotBelowItsMemory)
{
    // Row 6 holds 18 switches and row 7 ten more before 'M', 28 in all. Slots 1 to 27 take 27 of
    // them, the boss takes 28, and slot 29 stays reserved, leaving no room for the 'B'.
    Load(WalledRoom().Row(5, "1A000000000000000Z01").Row(6, "1DDDDDDDDDDDDDDDDDD1").Row(7, "1DDDDDDDDDDM0B000001").Text());
    for (int i = 1; i <= 27; i++)
        EXPECT_EQ(objectTable[i].kind, KindSwitchItem) << "slot " << i;
    EXPECT_EQ(objectTable[28].kind, KindBoss) << "the 28th switch is dropped and the boss takes slot 28";
    EXPECT_EQ(objectTable[29].state, StateEmpty) << "slot 29 stays the boss's memory";
    EXPECT_EQ(objectCount, 29) << "the key after the boss finds no slot";
}

}  // namespace
