// gateturn.h -- FlipGates: the switch's gates turned over with a half-turn on the screen
#pragma once

// Plays snd03, turns every gate of the stage area over (world/gateflip.h) and shows it as
// a clockwise half-turn of every gate in view lasting a third of a second, during which
// the game stands still, only drawing. Returns when the turn is over.
void FlipGates();
// Paints every turning gate in the tile window over DrawTiles' picture, turned clockwise
// by angle degrees (0 to 180): its old face up to 90, then its new face turned back.
void DrawTurningGates(double angle);
