// gateturn.cpp -- the switch's gates shown turning over with a half-turn on the screen
//
// The game stands still while the gates turn, only drawing, so blasts keep going once per
// presented frame. The rule itself, which codes become which, is world/gateflip.cpp's, and
// FlipGates (game/contacts.cpp) runs the rule around this picture.
#include "present/gateturn.h"

#include "platform/platform.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "world/assets.h"
#include "world/world.h"

constexpr double GateTurnDegreesPerSecond = 540;   // the half-turn takes a third of a second
constexpr double RadiansPerDegree = 0.017453292519944444;

// Over the same window and in the same order as DrawTiles. Up to 90 degrees a gate shows
// its old face, from there its new face turned back by a half-turn: one clockwise half-turn.
void DrawTurningGates(double angle)
{
    const TileWindow w = PlayerTileWindow();
    bool oldFace = angle < 90;
    double drawn = oldFace ? angle : angle - 180;
    for (int r = WindowFirst; r <= WindowLast; r++)
        for (int c = WindowFirst; c <= WindowLast; c++) {
            int code = TileAt(w.cx + c, w.cy + r);
            if (code != TileHazardTopTurning && code != TileHazardBottomTurning)
                continue;
            int was = code == TileHazardTopTurning ? TileHazardTop : TileHazardBottom;
            int will = was == TileHazardTop ? TileHazardBottom : TileHazardTop;
            DrawImageRotated(FieldCentre + TilePixels * c - w.fx,
                             FieldCentre + gravitySign * (TilePixels * r - w.fy), 1.0,
                             drawn * RadiansPerDegree, tileImages[TilePicture(oldFace ? was : will)], 0, 0);
        }
}

void ShowGatesTurning()
{
    for (double a = 0; a < 180; a += GateTurnDegreesPerSecond * frameSeconds) {
        DrawTiles();
        DrawTurningGates(a);
        DrawObjects();
        DrawPlayer(0);
        DrawStatusPanel();
        PresentFrame();
    }
}
