// inprocess_game.h -- the real game run in this process without drawing: stages, passes, scripts
//
// The solver, the benchmark, the stage sheets and the tests drive the game's own frame pass
// here, on the headless back end with drawing switched off. Runs are saved and taken up
// again with world snapshots (world_snapshot.h).
#pragma once

#include "platform/headless/headless.h"
#include "tools/lib/world_snapshot.h"

#include <string>
#include <vector>

// Once per process (later calls only change the folder): the data folder, a temporary
// save file, drawing off, the kind table and sounds. 0, or -1 when no temporary
// folder can be made (a missing data folder still opens: every asset is optional).
int OpenGameInProcess(const std::string &dataFolder);
// Gives back what OpenGameInProcess changed (drawing on, hooks off, the data folder it found),
// for tests that run other in-process tests after.
void CloseGameInProcess();
// Whether data folder holds stageNN.dat.
bool StageFileExists(int stage);

// The world as the program starts (stage 1, nothing loaded) at this frame time and seed.
void ResetGame(int frameMs, unsigned long seed = 1);
// Resets, then loads the stage as a visit begins (no intro drawn); -1 when its file is missing.
int LoadStageFresh(int stage, int frameMs);

enum PassOutcome { PassGoesOn = 0, PassMissed = 1, PassCleared = 2 };
// One frame pass with this input word (InputLeft, InputRight, InputUp...). A miss or a
// clear ends the pass at once, the world then left half-way: restore a saved state. *frames
// gets the presents the pass made (1, or more for a flip or a gate turn).
int StepPass(int input, long *frames = nullptr);

// How a script played in this process ended.
struct ScriptResult {
    enum { Cleared, Missed, Stuck, Ended, Left } outcome;   // Left: Escape or the all-clear
    long frames = 0;                // presents from the program's start, as vortane-replay counts
    int stage = 0;                  // the stage being played at the end
    std::string failure;            // the stuck step, when Stuck
    std::vector<RecordedEvent> events;
    std::vector<long> stepEnds;     // the frame each finished step of the (last) script ended at
};
// Plays a script exactly as `vortane-replay --stage N --frame-ms MS --seed SEED` would (the
// calibration, the title, the intro, then play) until the stage's first clear, a miss,
// the end of the script or a stuck step.
ScriptResult PlayScript(const std::vector<ScriptStep> &steps, int stage, int frameMs, unsigned long seed = 1);
// Plays scripts[0] from stage `first`, and at each clear goes on with the next script on
// the next stage, without a break, as one player would; stops at a miss, a stuck step,
// the end of the last script, or after the last script's clear when the game leaves the
// stage (outcome Left: the all-clear, or no file for the next stage). `stage` is the last
// stage reached.
ScriptResult PlayScriptsInOrder(const std::vector<std::vector<ScriptStep>> &scripts, int first, int frameMs);
// "cleared", "missed at frame F", the stuck step, "the script ended at frame F before the clear"...
std::string DescribeScriptResult(const ScriptResult &r);
// The stage number in the save file (0 when it cannot be read).
int SavedStage();
