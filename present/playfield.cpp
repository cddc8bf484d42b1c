// playfield.cpp -- the play field around the player: tiles, objects with their blasts, the boss's marks, the player
//
// The view is centred on the player. A world point (wx, wy) shows at
// (240 + 48*(wx - px), 240 + 48*gravitySign*(wy - py)): under reversed gravity the world
// is mirrored top to bottom about the player, who always stands upright on the screen.
#include "present/playfield.h"

#include "platform/platform.h"
#include "present/statuspanel.h"
#include "world/assets.h"
#include "world/blast.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

// The boss's blast pictures, centred on the boss.
static constexpr int BossBlastWidth = 150;
static constexpr int BossBlastHeight = 100;

// The right edge of what the play field paints: x 480 while the status panel covers
// everything beyond it, which every picture paints afterwards.
static int fieldRight = 640;

static void DrawInField(int x, int y, int image, int transparent)
{
    int w = 0;
    int h = 0;
    if (x >= fieldRight || GetImageSize(image, &w, &h) != 0)
        return;
    if (x + w <= fieldRight)
        DrawImage(x, y, image, transparent);
    else
        DrawImagePart(x, y, 0, 0, fieldRight - x, h, image, transparent);
}

static void DrawFrame(int kind, int frame, int x, int y)
{
    // A key keeps whatever dir its slot last held: an odd one draws nothing rather than
    // read past the frames.
    if (frame < 0 || frame >= 12)
        return;
    DrawInField(x, y, kindTable[kind].frames[frame], 1);
}

TileWindow PlayerTileWindow()
{
    const double px = objectTable[0].x;
    const double py = objectTable[0].y;
    return {(int)px, (int)py, (int)(TilePixels * (px - std::floor(px))), (int)(TilePixels * (py - std::floor(py)))};
}

int TilePicture(int code)
{
    if (gravitySign == -1 && code == TileHazardTop)
        return TileHazardBottom;
    if (gravitySign == -1 && code == TileHazardBottom)
        return TileHazardTop;
    return code;
}

void DrawTiles()
{
    const TileWindow w = PlayerTileWindow();
    fieldRight = StatusPanelIsOpaque() ? 480 : 640;

    // Twelve by twelve cells reach at least 24 pixels past every edge of the play field
    // for any fx and fy; what spills right lies under the status panel. Standing in the
    // stage's last column or row, the window reads one past the grid, which shows as wall.
    for (int a = WindowFirst; a <= WindowLast; a++) {
        for (int c = WindowFirst; c <= WindowLast; c++) {
            const int t = TilePicture(TileAt(w.cx + c, w.cy + a));
            if (t < 0 || t > 9)
                continue;   // only codes 0..9 have pictures
            DrawInField(PlayerCorner + TilePixels * c - w.fx, PlayerCorner + gravitySign * (TilePixels * a - w.fy),
                        tileImages[t], 0);
        }
    }
}

// A dying object's blast picture, chosen before AdvanceBlast steps its clock; a key
// carrier's key floats above it until the blast ends.
static void DrawBlast(const StageObject &o, double px, double py)
{
    const KindInfo &info = kindTable[o.kind];
    const int x = FieldCentre - info.cellW / 2 + (int)(TilePixels * (o.x - px));
    const int y = FieldCentre - info.cellH / 2 + gravitySign * (int)(TilePixels * (o.y - py));
    const int picture = (int)o.timer;
    if (picture >= 0 && picture < 12)
        DrawInField(x, y, bombImages[picture], 1);
    if (o.carriesKey)
        DrawFrame(KindFallingKey, 0, x, y - 27);
}

// The boss's blast: 150 by 100 pictures centred on it.
static void DrawBossBlast(const StageObject &boss, double px, double py)
{
    const int picture = (int)boss.timer;
    if (picture >= 0 && picture < BossBlastPictures)
        DrawInField(FieldCentre - BossBlastWidth / 2 + (int)(TilePixels * (boss.x - px)),
                    FieldCentre - BossBlastHeight / 2 + gravitySign * (int)(TilePixels * (boss.y - py)),
                    blastImages[picture], 1);
}

// The boss's shot and the marks that stand for it share one colour.
static uint32_t BossShotColour() { return ColourFromRgb(255, 128, 255); }

// The ring of the boss's shot flying to its mark, in the second after the mark is set.
static void DrawBossShot(double px, double py)
{
    const StageObject &boss = objectTable[1];
    if (stageNumber != BossStage || !IsLive(boss) || boss.timer < 3.0 || boss.timer >= 4.0)
        return;
    const double u = boss.timer - 3.0;
    const double sx = (1.0 - u) * boss.x + u * bossTarget.x;
    const double sy = (1.0 - u) * boss.y + u * bossTarget.y;
    const int x = FieldCentre + (int)(TilePixels * (sx - px));
    const int y = FieldCentre + gravitySign * (int)(TilePixels * (sy - py));
    const int r = (int)(300.0 * std::sin(Pi * u));
    const uint32_t colour = BossShotColour();
    SetBlendMode(BlendAlpha, 180);
    for (int i = 0; i < 4; i++)
        DrawCircle(x, y, r + i, colour, 0);
    SetBlendMode(BlendNone, 0);
}

// Where the boss will dig, on the boss stages whose boss has no shot (the last stage's ring
// shows it there). While the boss stands still before marking (2.5 to 3 s) a thin frame
// follows the cell under the player's feet, the cell it is about to mark; once marked (just
// past 3 s) a thick frame stays on that cell and fills from its centre until the boss acts
// on it (just past 4 s). Drawn like a 48-pixel object at the cell, so it mirrors with gravity.
static void DrawDigMark(double px, double py)
{
    const StageObject &boss = objectTable[1];
    if (stageNumber == BossStage || boss.kind != KindBoss || !IsLive(boss))
        return;
    double cx, cy;
    double filled = -1;   // 0..1 of the way from the mark to the dig; -1 while only taking aim
    if (bossTarget.kind == BossMarking && boss.timer > 2.5 && boss.timer <= 3.0) {
        int ax, ay;
        BossAimCell(&ax, &ay);
        cx = ax;
        cy = ay;
    } else if (bossTarget.kind == BossActing) {
        cx = bossTarget.x;
        cy = bossTarget.y;
        filled = std::clamp(boss.timer - 3.0, 0.0, 1.0);
    } else {
        return;
    }
    const int x = PlayerCorner + (int)(TilePixels * (cx - px));
    const int y = PlayerCorner + gravitySign * (int)(TilePixels * (cy - py));
    const uint32_t colour = BossShotColour();
    SetBlendMode(BlendAlpha, 180);
    const int thickness = filled < 0 ? 2 : 4;
    for (int i = 0; i < thickness; i++)
        DrawBox(x + i, y + i, x + TilePixels - i, y + TilePixels - i, colour, 0);
    if (filled > 0) {
        const int half = (int)(20 * filled);
        SetBlendMode(BlendAlpha, 110);
        DrawBox(x + 24 - half, y + 24 - half, x + 24 + half, y + 24 + half, colour, 1);
    }
    SetBlendMode(BlendNone, 0);
}

void DrawObjects()
{
    const double px = objectTable[0].x;
    const double py = objectTable[0].y;
    const int h = (NowMilliseconds() % 1000) / 500;   // the two animation frames swap every half second
    fieldRight = StatusPanelIsOpaque() ? 480 : 640;

    for (int i = 1; i < objectCount; i++) {
        StageObject &o = objectTable[i];
        if (o.state == StateLive) {
            const KindInfo &info = kindTable[o.kind];
            const int x = FieldCentre - info.cellW / 2 + (int)(TilePixels * (o.x - px));
            const int y = FieldCentre - info.cellH / 2 + gravitySign * (int)(TilePixels * (o.y - py));
            DrawFrame(o.kind, 1 + h - o.dir, x, y);
            // The carried key floats above the carrier on the screen, whatever the gravity.
            if (o.carriesKey)
                DrawFrame(KindFallingKey, 0, x, y - 27);
        } else if (o.state == StateDying) {
            if (o.kind == KindBoss)
                DrawBossBlast(o, px, py);
            else
                DrawBlast(o, px, py);
            AdvanceBlast(o);
        }
    }
    DrawBossShot(px, py);
    DrawDigMark(px, py);
}

void DrawPlayer(int step)
{
    DrawFrame(KindPlayer, 7 + step - 3 * objectTable[0].dir, PlayerCorner, PlayerCorner);
    if (ultimateTime <= 0.0)
        return;

    // Four pairs of sparks on a circle of 28 pixels, the most opaque pair leading as the
    // ring turns with the countdown. Screen terms: not mirrored by gravity.
    const double b = 0.6 * ultimateTime;
    const uint32_t yellow = ColourFromRgb(255, 255, 0);
    for (int k = 0; k <= 3; k++) {
        SetBlendMode(BlendAlpha, 30 + 40 * k);
        const double theta = b - 0.5 * k;
        const int dx = (int)(28.0 * std::cos(theta));
        const int dy = (int)(28.0 * std::sin(theta));
        DrawCircle(FieldCentre + dx, FieldCentre + dy, 5, yellow, 1);
        DrawCircle(FieldCentre - dx, FieldCentre - dy, 5, yellow, 1);
    }
    SetBlendMode(BlendNone, 0);
}

void DrawGamePicture(int step)
{
    // With the picture off (a solver's search, a soak) only what play needs runs: the
    // blasts advance, as DrawObjects would advance them.
    if (!PictureIsDrawn()) {
        AdvanceBlasts();
        return;
    }
    DrawTiles();
    DrawObjects();
    DrawPlayer(step);
    DrawStatusPanel();
}
