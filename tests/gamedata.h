// gamedata.h -- in-process tests on the game's own data folder, kind table, sheets and sounds
#pragma once

#include "platform/files.h"
#include "platform/platform.h"
#include "world/assets.h"

#include <string>

// Points the data folder at the repository's data/ and fills kindTable, its sheets and the
// sounds, as start-up does. The sounds loaded before are freed first: the sound bank holds
// a limited number, and a long test run would otherwise fill it and play nothing.
// Gives back the folder it replaced, for the test to restore.
inline std::string UseGameData()
{
    std::string replaced = DataFolder();
    SetDataFolder(VORTANE_SOURCE_DIR "/data");
    FreeAllSounds();
    InitKindTable();
    return replaced;
}
