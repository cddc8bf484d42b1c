// gateflip.cpp -- the switch that turns every gate over, with its half-turn on the screen
//
// While the gates turn they carry codes 7 and 8, which no tile test meets; the game
// stands still meanwhile, only drawing, so blasts keep going once per presented frame.
#include "world/gateflip.h"

#include "platform/platform.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "world/assets.h"
#include "world/world.h"

#include <cmath>

// Only the stage area: a gate in the frame around it (copied from the last cell) stays.
static void Exchange(int from, int to, int from2, int to2)
{
    for (int column = StageFirst; column <= StageLast; column++)
        for (int row = StageFirst; row <= StageLast; row++) {
            int code = TileAt(column, row);
            if (code == from)
                SetTile(column, row, to);
            else if (code == from2)
                SetTile(column, row, to2);
        }
}

// The picture a gate of this code shows on the screen: under reversed gravity the world is
// mirrored, so the top and bottom gates swap pictures.
static int GatePicture(int code)
{
    if (gravitySign == -1)
        return code == TileHazardTop ? TileHazardBottom : TileHazardTop;
    return code;
}

// Over the same window and in the same order as DrawTiles. Up to 90 degrees a gate shows
// its old face, from there its new face turned back by a half-turn: one clockwise half-turn.
static void DrawTurningGates(double angle)
{
    double px = objectTable[0].x;
    double py = objectTable[0].y;
    int cx = (int)px;
    int cy = (int)py;
    int fx = (int)(48 * (px - std::floor(px)));
    int fy = (int)(48 * (py - std::floor(py)));
    bool oldFace = angle < 90;
    double drawn = oldFace ? angle : angle - 180;
    for (int r = -5; r <= 6; r++)
        for (int c = -5; c <= 6; c++) {
            int code = TileAt(cx + c, cy + r);
            if (code != TileHazardTopTurning && code != TileHazardBottomTurning)
                continue;
            int was = code == TileHazardTopTurning ? TileHazardTop : TileHazardBottom;
            int will = was == TileHazardTop ? TileHazardBottom : TileHazardTop;
            int picture = GatePicture(oldFace ? was : will);
            DrawImageRotated(240 + 48 * c - fx, 240 + gravitySign * (48 * r - fy), 1.0,
                             drawn * 0.017453292519944444, tileImages[picture], 0, 0);
        }
}

void FlipGates()
{
    RecordEvent("gates", 0);
    // Not stopped: it plays to its end after the turn.
    PlaySound(soundHandles[snd03], PlayOnce);
    Exchange(TileHazardTop, TileHazardTopTurning, TileHazardBottom, TileHazardBottomTurning);
    // 540 degrees a second: the half-turn takes a third of a second.
    for (double a = 0; a < 180; a += 540 * frameSeconds) {
        DrawTiles();
        DrawTurningGates(a);
        DrawObjects();
        DrawPlayer(0);
        DrawStatusPanel();
        PresentFrame();
    }
    Exchange(TileHazardTopTurning, TileHazardBottom, TileHazardBottomTurning, TileHazardTop);
}
