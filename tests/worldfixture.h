// worldfixture.h -- a fixture for tests that set the world up by hand: the game's data, nothing held, the world emptied
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "world/world.h"

// Each case starts with the repository's data folder, a script that holds nothing and never
// ends, and an empty world: no tiles, no objects but the player's slot (zeroed), gravity
// down, 16 ms frames. A fixture adds its scenery in its own Reset, after this one.
class EmptyWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDataFolder = UseGameData();
        SetHeadlessScript({{1L << 40, 0}});
        Reset();
    }
    void TearDown() override { SetDataFolder(savedDataFolder.c_str()); }

    // The world afresh; table tests call it once per case.
    virtual void Reset()
    {
        ResetHeadless();
        std::memset(TileMap, TileEmpty, sizeof TileMap);
        std::memset((void *)objectTable, 0, sizeof objectTable);
        objectCount = 1;
        gravitySign = 1;
        frameSeconds = 0.016;
    }

    std::string savedDataFolder;
};
