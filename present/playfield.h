// playfield.h -- drawing the play field: tiles, objects with their blasts, the player
#pragma once

#include "world/world.h"

// The play field is the left FieldSize x FieldSize pixels of the picture; the status panel
// takes the rest, from x = FieldSize.
constexpr int FieldSize = 480;
constexpr int FieldCentre = 240;                             // the player's centre on the screen, both axes
constexpr int PlayerCorner = FieldCentre - TilePixels / 2;   // 216: the player sprite's top-left, both axes

// The tile window: row and column offsets WindowFirst..WindowLast around the player's cell,
// twelve by twelve cells, which cover the field for any offset into the cell.
constexpr int WindowFirst = -5;
constexpr int WindowLast = 6;
struct TileWindow {
    int cx, cy;                    // the player's cell: his x and y truncated
    int fx, fy;                    // his offset into it, pixels 0..47
};
// The window around the player as he stands now.
TileWindow PlayerTileWindow();
// The tileImages picture a tile code shows: under reversed gravity the world is mirrored,
// so TileHazardTop and TileHazardBottom swap pictures; every other code shows its own.
int TilePicture(int code);

// Paints the tile window around the player, every cell opaque.
void DrawTiles();
// Paints slots 1..objectCount-1, the boss's shot (last stage) or its dig mark (the other boss
// stages); each dying slot's blast advances
// (AdvanceBlast) right after it is painted.
void DrawObjects();
void DrawPlayer(int step);         // step -1, 0, +1: the walking stride
// A whole picture of the game, in the one order every picture uses: tiles, objects, the
// player, then the status panel. Draws only; the caller presents.
void DrawGamePicture(int step);
