// gateflip.h -- the switch's rule: every gate of the stage area turned over
#pragma once

// Marks every gate of the stage area as turning: TileHazardTop becomes
// TileHazardTopTurning (7), TileHazardBottom becomes TileHazardBottomTurning (8). No tile
// test meets the turning codes; they last only while FlipGates shows the half-turn.
void MarkTurningGates();
// Ends the turn: 7 becomes TileHazardBottom and 8 TileHazardTop, so the deadly and the
// solid face of every gate have changed places. Only the stage area: a gate in the frame
// around it stays as it is.
void SettleTurnedGates();
