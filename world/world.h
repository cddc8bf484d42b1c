// world.h -- the world state: tile grid, object table, kind table and the run and stage counters
//
// Everything here is global, zero at program start (but stageNumber, 1), and read and
// written directly by every routine of the game. Positions are doubles in tile units,
// one tile 48 pixels; the cell of a coordinate v is trunc(v + 0.5).
#pragma once

#include <cstdint>

enum TileCode : uint8_t {
    TileEmpty = 0,
    TileBlock = 1,
    TileHazardTop = 2,              // deadly upper face, solid lower face
    TileHazardBottom = 3,           // solid upper face, deadly lower face
    TileHazard = 4,                 // deadly from both sides
    TileExitClosed = 5,
    TileExitOpen = 6,
    TileHazardTopTurning = 7,       // only while FlipGates runs
    TileHazardBottomTurning = 8,    // only while FlipGates runs
    // 9 has no name and no rule reads it; it only has a picture
};

enum ObjectKind : uint8_t {
    KindPlayer = 0,
    KindFallingKey = 1,
    KindFloatingKey = 2,
    KindSwitchItem = 3,
    KindUltimateItem = 4,
    KindWalker = 5,
    KindLedgeWalker = 6,
    KindChaser = 7,
    KindFlyer = 8,
    KindBoss = 9,
};

enum ObjectState : uint8_t {
    StateEmpty = 0,
    StateLive = 1,
    StateDying = 255,               // read as signed it is -1: present, but not live
};

struct StageObject {
    uint8_t kind;                   // ObjectKind
    double x;                       // column, tiles
    double y;                       // row, tiles (grows downwards in the stage file's sense)
    uint8_t state;                  // ObjectState
    uint8_t carriesKey;             // 1 while an enemy holds a key
    int32_t dir;                    // +1 right, -1 left; the player also 0 (facing the viewer)
    double timer;                   // boss: attack clock, s; dying: blast picture counter
};

struct KindInfo {
    int32_t cellW, cellH;           // sprite cell, pixels
    int32_t hitOffX, hitOffY;       // hit box centre from the cell centre, pixels (no rule reads hitOffX)
    int32_t hitHalfW, hitHalfH;     // hit box half sizes, pixels
    char sheetFile[52];
    int frames[12];                 // image handles cut from the sheet
};

// An object is live only in StateLive; present in StateLive or StateDying.
inline bool IsLive(const StageObject &o) { return (int8_t)o.state > 0; }
inline bool IsPresent(const StageObject &o) { return o.state != StateEmpty; }

// The cell of a coordinate, trunc(v + 0.5): rounding with halves up for the non-negative
// coordinates of play, so a point exactly on a tile boundary belongs to the tile on its
// higher side.
inline int Cell(double v) { return (int)(v + 0.5); }

constexpr int GridSize = 30;        // TileMap is 30 x 30, column after column
constexpr int StageFirst = 5;       // the stage area is columns and rows 5..24
constexpr int StageLast = 24;
constexpr int SlotCount = 30;
constexpr int TilePixels = 48;      // one tile on the screen, pixels
constexpr double PixelToTile = 0.020833333333333332;   // 1/48
constexpr double Pi = 3.14159265359;   // the boss's swing and the shot's ring use this rounding
constexpr double FallSpeed = 5.0;   // tiles/s, the player and everything that falls; no acceleration
constexpr int LastStage = 50;       // clearing it shows the ending; no save follows it
constexpr int BossStage = 50;       // the stage whose boss shoots at its mark
// The one cell where the boss's mark leaves an ultimate item rather than a switch.
constexpr int UltimateMarkColumn = 6;
constexpr int UltimateMarkRow = 15;

extern uint8_t TileMap[GridSize * GridSize];   // cell (x, y) is element x*30 + y
extern KindInfo kindTable[10];
extern StageObject objectTable[SlotCount];     // slot 0 is the player
extern StageObject &bossTarget;                // slot 29: the boss's memory, never an object

// The boss's attack phase, kept in bossTarget's kind byte: each step of its cycle happens
// once, in this order, and the phase is BossMarking again when its timer passes 10 (and
// on every stage load).
enum BossPhase : uint8_t {
    BossMarking = 0,                // next: mark the cell under the player
    BossActing = 1,                 // next: leave an item at the mark, or erase its tile
    BossSummoning = 2,              // next: summon a walker
    BossCycleDone = 3,              // nothing more until the timer passes 10
};
extern int32_t objectCount;                    // one past the highest slot in use, 1..30

extern int32_t stageNumber;                    // 1..50 (51 just after the last clear)
extern int32_t keysRequired;                   // keys that open the exit
extern int32_t keysCollected;                  // 0 upwards
extern int32_t gravityCharges;                 // flips left in this stage
extern double powerMeter;                      // 0..100, +60/s standing with charges left
extern double ultimateTime;                    // 0..100, -24/s; invulnerable while above 0
extern int32_t exitColumn, exitRow;            // exitTile: the cell that clears the stage
extern int32_t gravitySign;                    // +1 falls to larger rows, -1 to smaller

// The cell the boss marks: the one under the player's feet, on the side gravity pulls him to.
inline void BossAimCell(int *x, int *y)
{
    *x = Cell(objectTable[0].x);
    *y = Cell(objectTable[0].y) + gravitySign;
}
extern double frameSeconds;                    // seconds per presented frame, 0 < frameSeconds <= MaxFrameSeconds

// The longest frame the world is moved by in one step: 50 ms, 20 frames a second. The tile
// tests see a wall only while a step is shorter than the body's half-width (a walking
// player's 10/48 tile, reached at 70 ms), and a floor only while a fall step is under half
// a tile (100 ms); below 50 ms every step stays well inside both. A slower display plays
// in slow motion rather than through walls.
constexpr double MaxFrameSeconds = 0.05;
// The frame time play runs at for one measured (the calibration, the runner's virtual
// frame) or read from the save: longer ones, and NaN, become MaxFrameSeconds; anything
// else is kept as it is. Every setting of frameSeconds goes through here.
double PlayableFrameSeconds(double seconds);

// Play time, in seconds of world time: the time the frame passes applied to the world,
// so it reads the same at every refresh rate. Sequences, pauses and the look key add
// nothing; retries and misses go on counting.
extern double stageTime;                       // s since this stage's first frame of play
extern double runTime;                         // s since the run began at stage 1
extern int32_t runTimed;                       // 1 while the run began at stage 1 and has not left play

// The tile at (column, row); cells outside the 30 x 30 grid read as TileBlock.
int TileAt(int column, int row);
void SetTile(int column, int row, int code);   // ignored outside the grid
// Adds one frame pass's world time (s) to the stage and run times.
void CountPlayTime(double seconds);
