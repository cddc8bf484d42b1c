// files.h -- inside the platform: where the data folder and the save file are
#pragma once

// The folder the game reads ("data" under the working folder unless a runner says otherwise).
void SetDataFolder(const char *folder);
const char *DataFolder();
// The save file ("<data folder>/save.dat" unless a runner says otherwise).
void SetSaveFilePath(const char *path);
