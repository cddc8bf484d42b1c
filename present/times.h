// times.h -- play times on the screen: under STAGE CLEAR!, on the ending, and the runner's timer on the panel
#pragma once

#include <cstdint>

constexpr int TimedStages = 50;
extern int32_t stageBestMs[TimedStages + 1];   // each stage's proven best, ms; -1: none yet
extern int32_t runBestMs;                // the proven best whole run, ms; -1: none yet
extern int32_t clearWasBest;             // 1 while STAGE CLEAR! or the ending shows a time that beat the best

// Whole milliseconds of a play time in seconds, as records keep it (negative reads 0).
int32_t PlayMilliseconds(double seconds);
// "M:SS.hh" into out: minutes, seconds and hundredths of ms milliseconds.
void FormatPlayTime(char *out, int size, int32_t ms);

// The cleared stage's time and its best, under "STAGE CLEAR!".
void DrawClearTime();
// The whole run's time and the best run, on the ending, when the run began at stage 1.
void DrawEndingTime();
// The running stage time and run time in the panel's foot, while the runner's timer is on.
void DrawRunTimer();
