// tilecollide.h -- the tile tests every moving thing relies on
#pragma once

#include "world/world.h"

// Stops an object that walked into a wall: 1 put back beside it, 0 may stay.
int StepSideways(StageObject &o, int d);
// Ground and hazards in the direction of gravity: 1 standing (y snapped to a row),
// -1 sunk into a hazard (y a quarter tile inside), 0 nothing found.
int TestFeet(StageObject &o);
// The same looking against gravity (the boss only).
int TestHead(StageObject &o);
// 1 when both slots are present and their hit boxes overlap (strictly), else 0.
int Touching(const StageObject &a, const StageObject &b);
// +1 when v > 0, else -1 (zero included).
int Sign(double v);
