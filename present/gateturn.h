// gateturn.h -- FlipGates: the switch's gates turned over with a half-turn on the screen
#pragma once

// Plays snd03, turns every gate of the stage area over (world/gateflip.h) and shows it as
// a clockwise half-turn of every gate in view lasting a third of a second, during which
// the game stands still, only drawing. Returns when the turn is over.
void FlipGates();
