// solve_search.h -- searching a stage's player actions for a clear, cheapest first
//
// The search runs the game's own frame pass in this process (inprocess_game.h); call
// OpenGameInProcess first. The actions are those of solve_actions.h. The thoughtless family
// is in thoughtless.h, the solution checks in solution_check.h.
#pragma once

#include "platform/headless/headless.h"
#include "tools/lib/solve_actions.h"

#include <string>
#include <vector>

// Something taken from a stage as it loads (necessity.h names them).
struct Removal {
    enum What { Slot, Kind, Tile, Charge } what;
    int value;                      // slot, kind, tile code or charges
    int becomes = 0;                // Tile: the code it turns to
};

struct SolveOptions {
    int frameMs = 16;
    long budget = 40000;            // states expanded, per search
    double seconds = 120;           // processor time limit, per search
    double grain = 1.0;             // walks stop at every multiple of this x (tiles)
    double resolution = 1.0;        // the state table's positions rounded r times finer
    bool exhaustive = true;         // explore on after the first clear (for the first-move count)
    std::vector<Removal> without;   // taken from the stage before the search
    bool figuresOnly = false;       // no solution chosen and checked after the searches
    BossWaits bossWaits = BossWaitsBoth;   // the waits of a state with a live boss
};

struct SolveReport {
    bool solved = false;
    bool complete = false;          // the action-count search ran out of states within the budget
    int fewestActions = -1;         // of the action-count search's first clear
    int fewestFlips = -1;           // of the flip-count search's first clear
    bool flipsProven = false;       // the flip-count search reached a clear within its budget
    long shortestFrames = -1;       // fewest play frames of any clear found
    long statesExplored = 0;        // both searches
    int firstMoves = 0;             // distinct first actions tried
    int firstMovesClearing = 0;     // of those, how many still lead to a clear (in the explored graph)
    std::string firstMoveKinds;     // e.g. "right, flip": kinds of first action that can still clear
    int solutionActions = 0, solutionFlips = 0;
    long solutionFrames = 0;
    std::vector<ScriptStep> solution;   // "- until play" first; ends with a step that runs into the clear
    std::string note;               // why no solution (budget, none exists, no stage)
    int reachedActions = 0;         // cut by the budget: no clear with fewer actions
    double seconds = 0;             // processor time of the searches
};

// Searches stage `stage` of the open data folder: the fewest actions, then the fewest
// flips, then a solution that passes the checks of solution_check.h.
SolveReport SolveStage(int stage, const SolveOptions &options);
// Only the search for the fewest actions (and, exhaustive or not, the first-move count):
// fewestActions, shortestFrames, statesExplored, complete, reachedActions, seconds.
SolveReport SearchFewestActions(int stage, const SolveOptions &options);

// Applies the removals to the world as just loaded.
void ApplyRemovals(const std::vector<Removal> &removals);

// The solution as a script text: "@stage N", then one step a line.
std::string SolutionText(int stage, const std::vector<ScriptStep> &steps);
