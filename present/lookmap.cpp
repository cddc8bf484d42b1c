// lookmap.cpp -- the whole stage at a glance, shown while the look key is held
#include "present/lookmap.h"

#include "platform/platform.h"
#include "present/controls.h"
#include "world/assets.h"
#include "world/world.h"

#include <cstdio>

static constexpr int MapTile = 24;          // pixels a tile: 20 tiles fill the 480-pixel field

// The map point of a world point (tile units, tile centres at whole numbers).
static int MapX(double x) { return (int)(MapTile * (x - StageFirst) + MapTile / 2 + 1000.0) - 1000; }
static int MapY(double y)
{
    const double row = gravitySign == -1 ? StageLast - y : y - StageFirst;
    return (int)(MapTile * row + MapTile / 2 + 1000.0) - 1000;
}

// A frame two pixels wide round the map point (cx, cy).
static void Mark(int cx, int cy, int half, uint32_t colour)
{
    DrawBox(cx - half, cy - half, cx + half, cy + half, colour, 0);
    DrawBox(cx - half - 1, cy - half - 1, cx + half + 1, cy + half + 1, colour, 0);
}

// A sprite at half its size, centred on the map point.
static void DrawHalf(int image, int cellW, int cellH, int cx, int cy)
{
    DrawImageStretched(cx - cellW / 4, cy - cellH / 4, cx - cellW / 4 + cellW / 2, cy - cellH / 4 + cellH / 2, image, 1);
}

void DrawLookMap()
{
    DrawBox(0, 0, 480, 480, ColourFromRgb(0, 0, 0), 1);
    for (int c = StageFirst; c <= StageLast; c++) {
        for (int r = StageFirst; r <= StageLast; r++) {
            int t = TileMap[c * GridSize + r];
            if (gravitySign == -1 && t == TileHazardTop)
                t = TileHazardBottom;
            else if (gravitySign == -1 && t == TileHazardBottom)
                t = TileHazardTop;
            if (t > 9)
                continue;
            const int x = MapX(c) - MapTile / 2;
            const int y = MapY(r) - MapTile / 2;
            DrawImageStretched(x, y, x + MapTile, y + MapTile, tileImages[t], 0);
        }
    }

    // The door, then every object: keys gold, enemies red.
    const uint32_t gold = ColourFromRgb(255, 210, 40);
    const uint32_t red = ColourFromRgb(255, 60, 60);
    Mark(MapX(exitColumn), MapY(exitRow), 13, ColourFromRgb(60, 255, 120));
    const int phase = (NowMilliseconds() % 1000) / 500;
    for (int i = 1; i < objectCount && i < SlotCount; i++) {
        const StageObject &o = objectTable[i];
        if (!IsLive(o) || o.kind > KindBoss)
            continue;
        const KindInfo &info = kindTable[o.kind];
        const int frame = 1 + phase - o.dir;
        const int cx = MapX(o.x);
        const int cy = MapY(o.y);
        // The frame first: a key's frame is smaller than its picture and would hide it.
        if (o.kind == KindFallingKey || o.kind == KindFloatingKey)
            Mark(cx, cy, 9, gold);
        else if (o.kind >= KindWalker)
            Mark(cx, cy, o.kind == KindBoss ? 18 : 12, red);
        if (frame >= 0 && frame < 12)
            DrawHalf(info.frames[frame], info.cellW, info.cellH, cx, cy);
        if (o.carriesKey)
            DrawHalf(kindTable[KindFallingKey].frames[0], 48, 48, cx, cy - 14);
    }

    // The player, blinking, and the 10 by 10 tiles the view shows round him.
    const StageObject &player = objectTable[0];
    const int px = MapX(player.x);
    const int py = MapY(player.y);
    const uint32_t white = ColourFromRgb(255, 255, 255);
    DrawBox(px - 120, py - 120, px + 120, py + 120, white, 0);
    DrawHalf(kindTable[KindPlayer].frames[7 - 3 * (player.dir < -1 ? 0 : player.dir > 1 ? 0 : player.dir)], 48, 48,
             px, py);
    Mark(px, py, 13, phase ? ColourFromRgb(255, 255, 0) : white);

    SetBlendMode(BlendAlpha, 170);
    DrawBox(0, 0, 480, 24, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    char line[96];
    snprintf(line, sizeof line, "THE WHOLE STAGE - LET GO OF %s TO PLAY ON",
             PadConnected() ? ActPad(ActLook) : ActKeys(ActLook));
    DrawText(8, 5, line, white, fontHint);
}
