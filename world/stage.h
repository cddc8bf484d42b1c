// stage.h -- reading a stage file into the world state
#pragma once

// Reads data/stageNN.dat into TileMap, objectTable and the stage counters, putting the
// player's start in *startX, *startY. A missing stage file ends the program with status 0.
void LoadStage(int stage, double *startX, double *startY);
