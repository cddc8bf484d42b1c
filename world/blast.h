// blast.h -- the blasts of destroyed objects: their clocks, the carrier's dropped key, the boss's five keys
#pragma once

#include "world/world.h"

constexpr int BlastPictures = 10;        // a blast ends when its clock reaches 10 pictures
constexpr int BossBlastPictures = 8;     // the boss's, at 8

// Advances one dying object's blast by a frame: 30 pictures a second, the boss's 20. At its
// end a key carrier leaves its key as a live falling key just above the blast (against
// gravity), anything else is gone; the boss leaves five falling keys in slots 15..19 on
// the upper half of an ellipse around where it stood. Called once per DrawObjects for each
// dying slot, after the slot is drawn.
void AdvanceBlast(StageObject &o);
// AdvanceBlast for every dying slot 1..objectCount-1 in slot order, as DrawObjects would:
// how play goes on with the picture off.
void AdvanceBlasts();
