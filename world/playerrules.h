// playerrules.h -- the player's own rules of a frame pass: fall, meter, walk, ultimate countdown, the exit
#pragma once

#include "world/world.h"

constexpr double WalkSpeed = 3.0;         // tiles/s
constexpr double MeterRefill = 60.0;      // meter units/s while standing with charges left
constexpr double UltimateDrain = 24.0;    // units/s: a full 100 lasts about 4.17 s
constexpr double FlipMeter = 99.0;        // a flip needs the meter above this

// The player's fall step (FallSpeed towards gravity) and TestFeet: 1 on a floor, 0 in the
// air, -1 over a hazard.
int FallPlayer();
// Whether what the feet found kills: a hazard (-1) outside ultimate time.
bool HazardKills(int ground);
// Standing with charges left, the meter refills at MeterRefill a second up to 100.
void RefillMeter();
// A walking step in direction walk (-1 or +1) stopped by StepSideways; the player faces
// that way. Returns the stride to draw: -1, 0 or +1, twice a tile.
int WalkPlayer(int walk);
// Ultimate time runs out at UltimateDrain a second; at 0 its music (snd02) stops.
void DrainUltimate();
// Whether a flip asked for may happen: a charge left and the meter above FlipMeter.
bool FlipAllowed();
// 1 when the player stands in the open exit: keysCollected equals keysRequired (not at
// least: a player who took more keys than needed cannot leave until he retries) and he is
// within a tenth of a tile of the exit cell on both axes. 0 otherwise.
int TestExit();
