// files.h -- inside the platform: where the data folder and the save file are
#pragma once

#include <cstddef>

#include "platform/platform.h"

// The folder the game reads, chosen by a runner; the save goes beside it again.
void SetDataFolder(const char *folder);
// The save file, chosen by a runner (nullptr: save.dat in the save folder again).
void SetSaveFilePath(const char *path);

// Replaces path (through its symbolic links, if any) by size bytes, crash-safely, and
// says nothing: 0, or the errno of what failed. WriteFileWhole is this and its report.
int ReplaceFile(const char *path, const void *bytes, size_t size);
// How many times writes of the player's files have started failing: a failure after a
// success (or at the first write) counts one; it is told on the screen once.
int WriteFailureStreaks();
