// random_play.h -- a stage played by chance: seeded random walks, waits and flips
//
// Runs the game's own frame pass in this process (inprocess_game.h); call OpenGameInProcess first.
#pragma once

#include "platform/headless/headless.h"

#include <vector>

struct RandomPlayResult {
    int tries = 0;                  // tries played (0: the stage did not load)
    int clears = 0;                 // tries that cleared the stage
    int firstClear = -1;            // the first clearing try's number, from 0
    long firstClearFrames = 0;      // its frames to the clear
    std::vector<ScriptStep> firstClearKeys;   // its held keys, a counted step each (the last held until the
                                            // clear), to follow "- until play"
};

// Plays `tries` tries of the stage at 16 ms, each from the stage's start until a clear, a
// miss or frameCap presented frames. A try is a run of segments, each holding one choice
// for 4 to 60 passes: walk left, walk right, nothing (a wait), or the flip key, alone or
// with a walk. Try t draws from its own generator seeded with seed, the stage and t, so
// any try can be played again alone.
RandomPlayResult PlayRandomly(int stage, int tries, long frameCap = 2400, unsigned long long seed = 1);
