// gateturn.h -- the switch's gates shown turning over with a half-turn on the screen
#pragma once

// Shows the gates marked as turning (MarkTurningGates) as a clockwise half-turn of every
// gate in view lasting a third of a second, a picture presented per frame, during which
// the game stands still, only drawing (blasts advance once per DrawObjects). Returns when
// the turn is over; the gates are settled by the caller.
void ShowGatesTurning();
// Paints every turning gate in the tile window over DrawTiles' picture, turned clockwise
// by angle degrees (0 to 180): its old face up to 90, then its new face turned back.
void DrawTurningGates(double angle);
