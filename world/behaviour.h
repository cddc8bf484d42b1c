// behaviour.h -- how every kind of object moves for one frame, the boss's cycle included
#pragma once

#include "world/world.h"

// Moves one object for one frame by its kind: keys fall, walkers, ledge walkers, chasers
// and flyers walk and turn, the boss runs its ten-second cycle; the player (moved by the
// frame loop), floating keys and items stay put. An object that sinks into a hazard is
// put into StateDying here (snd06).
void UpdateObject(StageObject &o);
