// stage.h -- reading a stage file into the world state
#pragma once

#include <cstdint>

// Reads data/stageNN.dat into TileMap, objectTable and the stage counters, putting the
// player's start in *startX, *startY. A missing stage file ends the program with status 0.
// Returns 0, or -1 when the file is damaged (empty or binary: neither a header number nor
// a single row of text): then nothing of the world changes and the caller goes back to the
// title without saving.
int LoadStage(int stage, double *startX, double *startY);

// The stage being played again from its file, the player put back on its start (a miss,
// a retry); he keeps his facing. LoadStage's result.
int ReloadStage();

// 1 when the last LoadStage found its file damaged. The frame loop reads it after a miss,
// whose reload runs inside the sequences.
extern int32_t stageDamaged;
