// behaviour.h -- how every kind of object moves for one frame, the boss's cycle included
#pragma once

#include "world/world.h"

void UpdateObject(StageObject &o);
