// files.h -- inside the platform: where the data folder and the save file are
#pragma once

#include <cstddef>

// The folder the game reads ("data" under the working folder unless a runner says otherwise).
void SetDataFolder(const char *folder);
const char *DataFolder();
// The save file ("<data folder>/save.dat" unless a runner says otherwise).
void SetSaveFilePath(const char *path);

// Replaces path (through its symbolic links, if any) by size bytes, crash-safely, and
// says nothing: 0, or the errno of what failed. WriteFileWhole is this and its report.
int ReplaceFile(const char *path, const void *bytes, size_t size);
// How many times writes of the player's files have started failing: a failure after a
// success (or at the first write) counts one; it is told on the screen once.
int WriteFailureStreaks();
