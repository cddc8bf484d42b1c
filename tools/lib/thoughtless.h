// thoughtless.h -- the family of strategies that need no thought, played on a stage
//
// Runs the game's own frame pass in this process (inprocess_game.h); call OpenGameInProcess first.
#pragma once

#include <string>
#include <vector>

struct Strategy {
    std::string name;               // e.g. "wait 1.25 s, then Right"
    bool clears;
    long frames;                    // play frames to the clear
};
// Plays the whole family on the stage at this frame time: hold one direction; hold it with
// flip; flip at once then walk either way; walk one way for a while then the other (or the
// same) with or without a flip between; wait then walk. Delays run 0.25 s apart up to
// maxDelay seconds; each strategy holds its last keys for holdSeconds of play.
std::vector<Strategy> PlayThoughtless(int stage, int frameMs, double maxDelay = 4.0, double holdSeconds = 12.0);

