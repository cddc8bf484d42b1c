// playfield.h -- drawing the play field: tiles, objects with their blasts, the player
#pragma once

void DrawTiles();
// Paints slots 1..objectCount-1 and the boss's shot; advances and ends blasts.
void DrawObjects();
void DrawPlayer(int step);         // step -1, 0, +1: the walking stride
// A whole picture of the game, in the one order every picture uses: tiles, objects, the
// player, then the status panel. Draws only; the caller presents.
void DrawGamePicture(int step);
