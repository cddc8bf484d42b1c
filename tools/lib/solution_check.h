// solution_check.h -- a solution script played at two frame times and with its judged steps shifted
//
// Runs the game's own frame pass in this process (inprocess_game.h); call OpenGameInProcess first.
#pragma once

#include "platform/headless/headless.h"

#include <string>
#include <vector>

struct CheckRun {
    std::string name;               // "16 ms", "7 ms", "line 5 +2 frames" ...
    bool cleared;
    std::string why;                // what happened instead
};
// Plays the script on its stage at 16 ms and 7 ms, and at 16 ms with every timed step (a
// counted step, or a condition on t) ended two frames later and two frames earlier. With
// everyStep, also every step that ends on a position, a time or the meter (x, y, t, meter,
// oN.x, oN.y) and does not hold the flip key, held two frames longer and two shorter than
// it lasted at 16 ms.
std::vector<CheckRun> CheckSolution(int stage, const std::vector<ScriptStep> &steps, bool everyStep = false);
