// stage.h -- reading a stage file into the world state
#pragma once

#include <cstdint>

// Reads data/stageNN.dat into TileMap, objectTable and the stage counters, putting the
// player's start in *startX, *startY. Returns 0, or -1 when the file is missing (cannot be
// opened) or damaged (empty or binary: neither a header number nor a single row of text):
// then nothing of the world changes, standard error names the file, and the caller goes
// back to the title.
int LoadStage(int stage, double *startX, double *startY);

// The stage being played again from its file, the player put back on its start (a miss,
// a retry); he keeps his facing. LoadStage's result.
int ReloadStage();

// What the last LoadStage found wrong with its file: StageFilePlayable (0), or why the
// stage cannot be played. The frame loop reads it after a miss, whose reload runs inside
// the sequences.
enum { StageFilePlayable = 0, StageFileDamaged = 1, StageFileMissing = 2 };
extern int32_t stageDamaged;
