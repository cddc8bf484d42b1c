// solve_actions.h -- the solver's actions: what a player can do at a decision, as script steps and as frame passes
//
// A decision comes at the end of a frame pass. The actions are those a player has: walk
// left or right up to the next multiple of the grain (or until a key is taken, the ground
// ends, a wall stops him), flip, wait a quarter, half, one or two seconds, and fall until
// standing. Each action is a few script steps that end on the frame pass's own present
// ("& play"), so the script printed replays exactly what the search played.
#pragma once

#include "platform/headless/headless.h"
#include "tools/lib/world_snapshot.h"

#include <memory>
#include <vector>

enum ActionKind : uint8_t { WalkTo, WalkKey, WalkOff, WalkWall, Flip, Wait, Land, BossWait };

// Which waits a state with a live boss gets: the fixed ones, the boss's phase waits (until
// its clock passes the next of its cycle's boundaries, or one after), or both.
enum BossWaits : uint8_t { BossWaitsFixed, BossWaitsPhase, BossWaitsBoth };

// The boss's clock where its cycle changes, s: walking stops (2.5), the mark (3), the blow
// (4), walking stops again (4.5), the summons (5), the dash (6 to 8), the swing (9) and the
// cycle's restart (10, when the clock goes back to 0).
extern const double bossPhaseEnds[9];

struct Action {
    ActionKind kind;
    int8_t dir;                     // walks: +1 right, -1 left
    double value;                   // WalkTo/WalkWall: x; WalkKey: keys; Flip: charges after; Wait: seconds;
                                    // BossWait: the boss's clock to pass, s (10: until it restarts)
};

// The script steps that play the action.
std::vector<ScriptStep> StepsOf(const Action &a);
// The first step of every solution: the first pass, with nothing held.
ScriptStep FirstPlayStep();
// "right", "left", "flip", "wait" (both waits), "fall".
const char *KindName(const Action &a);

// One action taken from a state.
struct Successor {
    Action action;
    bool cleared;
    int clearStep;                  // which of the action's steps the clear came in
    long frames;                    // play frames the action took
    std::unique_ptr<WorldSnapshot> world;   // where it leads; none for a clear
    int stateId = -1;               // what the filter answered
};

// Asked, with the world as the action left it, before a successor's world is copied: the
// search's own index for the state when it wants it, or -1 when it has it already. Most
// successors lead where the search has been, and are never copied.
struct SuccessorFilter {
    virtual int Wanted(const Action &a, long frames) = 0;
};

// Every action a player has from `from` that ends without a miss, in a fixed order: the
// fall when he is not resting; else the walks right, the walks left, the flip, the waits
// (with a live boss in slot 1, those `bossWaits` says).
// Clears are always given; the others only when the filter (if any) wants them. The world
// is left as the last action left it.
std::vector<Successor> Successors(const WorldSnapshot &from, int frameMs, double grain,
                                  SuccessorFilter *filter = nullptr, BossWaits bossWaits = BossWaitsFixed);
