// playfield.h -- drawing the play field: tiles, objects with their blasts, the player
#pragma once

void DrawTiles();
// Paints slots 1..objectCount-1 and the boss's shot; advances and ends blasts.
void DrawObjects();
void DrawPlayer(int step);         // step -1, 0, +1: the walking stride
