// rungame.h -- the game's entry routine
#pragma once

#include <cstdint>

// 1 while the frame pass presents its own picture, 0 while a sequence (intro, flip, miss,
// clear...) presents: what the replay runner's "play" condition reads.
extern int32_t presentingPlay;

// What the next frame pass's fall step would find under the player, as TestFeet answers
// (1 ground, -1 a hazard, 0 nothing); the world is left as it was.
int GroundUnderPlayer();

// Starts the platform, loads everything and plays for ever; returns -1 only when the
// platform cannot start (the program otherwise ends through the title menu or a
// missing stage file).
int RunGame();
