// drawfixture.h -- small hand-made pictures and a saved world for the drawing tests
#pragma once

#include "platform/picture.h"
#include "platform/platform.h"
#include "world/assets.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace drawtest {

constexpr uint32_t Marker = 0xFF00FF;   // no test picture uses it: a pixel still this colour was never painted

inline uint32_t Pixel(int x, int y) { return ScreenPixels()[y * ScreenWidth + x]; }

inline void FillScreen(uint32_t colour)
{
    uint32_t *p = ScreenPixels();
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++)
        p[i] = colour;
}

inline int SolidPicture(int w, int h, uint32_t colour)
{
    std::vector<uint32_t> pixels((size_t)w * h, colour);
    return StorePicture(w, h, pixels.data());
}

// Upper half one colour, lower half another: shows whether a picture was drawn upright.
inline int TwoTonePicture(int w, int h, uint32_t upper, uint32_t lower)
{
    std::vector<uint32_t> pixels((size_t)w * h, upper);
    for (size_t i = (size_t)w * (h / 2); i < pixels.size(); i++)
        pixels[i] = lower;
    return StorePicture(w, h, pixels.data());
}

// The world, the handles and the counters the drawing reads, saved and put back so a
// test leaves nothing behind for the next one.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedTiles, TileMap, sizeof TileMap);
        std::memcpy(savedKinds, kindTable, sizeof kindTable);
        std::memcpy(savedObjects, objectTable, sizeof objectTable);
        std::memcpy(savedTileImages, tileImages, sizeof tileImages);
        std::memcpy(savedBomb, bombImages, sizeof bombImages);
        std::memcpy(savedBlast, blastImages, sizeof blastImages);
        std::memcpy(savedItems, statusItemImages, sizeof statusItemImages);
        savedCounters = {objectCount, stageNumber, keysRequired, keysCollected, gravityCharges, gravitySign};
        savedDoubles = {powerMeter, ultimateTime, frameSeconds};
        savedStatusImage = statusImage;
        SetBlendMode(BlendNone, 0);
        SetDrawBrightness(255, 255, 255);
    }
    void TearDown() override
    {
        std::memcpy(TileMap, savedTiles, sizeof TileMap);
        std::memcpy(kindTable, savedKinds, sizeof kindTable);
        std::memcpy(objectTable, savedObjects, sizeof objectTable);
        std::memcpy(tileImages, savedTileImages, sizeof tileImages);
        std::memcpy(bombImages, savedBomb, sizeof bombImages);
        std::memcpy(blastImages, savedBlast, sizeof blastImages);
        std::memcpy(statusItemImages, savedItems, sizeof statusItemImages);
        objectCount = savedCounters[0];
        stageNumber = savedCounters[1];
        keysRequired = savedCounters[2];
        keysCollected = savedCounters[3];
        gravityCharges = savedCounters[4];
        gravitySign = savedCounters[5];
        powerMeter = savedDoubles[0];
        ultimateTime = savedDoubles[1];
        frameSeconds = savedDoubles[2];
        statusImage = savedStatusImage;
        SetBlendMode(BlendNone, 0);
    }

private:
    uint8_t savedTiles[GridSize * GridSize];
    KindInfo savedKinds[10];
    StageObject savedObjects[SlotCount];
    int savedTileImages[10], savedBomb[12], savedBlast[8], savedItems[3];
    std::vector<int> savedCounters;
    std::vector<double> savedDoubles;
    int savedStatusImage = -1;
};

}  // namespace drawtest
