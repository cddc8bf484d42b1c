// files.h -- inside the platform: where the data folder and the save file are
#pragma once

#include "platform/platform.h"

// The folder the game reads, chosen by a runner; the save goes beside it again.
void SetDataFolder(const char *folder);
// The save file, chosen by a runner (nullptr: save.dat in the save folder again).
void SetSaveFilePath(const char *path);
