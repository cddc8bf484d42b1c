// solve_search.h -- searching a stage's player actions for a clear, thoughtless strategies, solution checks
//
// Everything runs the game's own frame pass in this process (solve_engine.h); call
// OpenSolverGame first.
#pragma once

#include "platform/headless/headless.h"

#include <string>
#include <vector>

struct SolveOptions {
    int frameMs = 16;
    long budget = 40000;            // states expanded, per search
    double seconds = 120;           // processor time limit, per search
    double grain = 1.0;             // walks stop at every multiple of this x (tiles)
    bool exhaustive = true;         // explore on after the first clear (for the first-move count)
};

struct SolveReport {
    bool solved = false;
    bool complete = false;          // the action-count search ran out of states within the budget
    int fewestActions = -1;         // of the action-count search's first clear
    int fewestFlips = -1;           // of the flip-count search's first clear
    long shortestFrames = -1;       // fewest play frames of any clear found
    long statesExplored = 0;        // both searches
    int firstMoves = 0;             // distinct first actions tried
    int firstMovesClearing = 0;     // of those, how many still lead to a clear (in the explored graph)
    std::string firstMoveKinds;     // e.g. "right, flip": kinds of first action that can still clear
    int solutionActions = 0, solutionFlips = 0;
    long solutionFrames = 0;
    std::vector<ScriptStep> solution;   // "- until play" first; ends with a step that runs into the clear
    std::string note;               // why no solution (budget, none exists, no stage)
};

// Searches stage `stage` of the open data folder.
SolveReport SolveStage(int stage, const SolveOptions &options);

// The solution as a script text: "@stage N", then one step a line.
std::string SolutionText(int stage, const std::vector<ScriptStep> &steps);

// ---- thoughtless strategies ----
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

// ---- solution checks ----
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
