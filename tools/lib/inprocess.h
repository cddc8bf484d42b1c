// inprocess.h -- the real game played inside a tool, run after run, on the headless back end
#pragma once

#include "platform/headless/headless.h"

#include <vector>

// Starts the game from its very start with the script of held keys and the seed, the first
// title menu choosing `stage`, and plays until the script ends or the game ends the program;
// then comes back here, where the replay runner would end the process. The data folder and
// the save file are whatever the caller set. eachFrame, when given, runs after every frame
// from the first stage load on.
// Returns 1 when the game ended the program (its exit status in *status), 0 when the script ran out.
int PlayInProcess(const std::vector<ScriptStep> &steps, int stage, unsigned long seed,
                  void (*eachFrame)(long frame), int *status);

// A script of random held keys: steps of 1 to 90 frames, `frames` in all, each holding one of
// the play keys or a pair of them (Q, to retry, now and then; Escape only with leaveKeys).
std::vector<ScriptStep> RandomKeys(unsigned long long seed, long frames, bool leaveKeys);

// Returns nullptr when the world is sound, or a line saying what is broken: objectCount
// 1..30, positions finite, powerMeter and ultimateTime 0..100, tile codes 0..9; with
// insideStage also every present object's cell inside the stage area.
const char *BrokenInvariant(bool insideStage);
