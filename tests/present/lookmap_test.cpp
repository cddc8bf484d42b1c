// lookmap_test.cpp -- the whole-stage map, the stage hints and the title's controls strip, drawn in-process
#include "present/controls.h"
#include "present/lookmap.h"

#include "drawfixture.h"
#include "platform/headless/headless.h"

#include <string>

using namespace drawtest;

namespace {

// Red rises 20 per tile number, from 20 for tile 0 to 200 for tile 9, so a map pixel tells which
// tile's picture was drawn there.
uint32_t TileColour(int t) { return ColourFromRgb(20 + 20 * t, 120, 60); }

// Every tile picture and every frame of every kind is made solid; a kind's colour has green 10 *
// kind, so the map's pixels name what lies on them.
class LookMap : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        for (int t = 0; t < 10; t++)
            tileImages[t] = SolidPicture(48, 48, TileColour(t));
        for (int kind = 0; kind < 10; kind++) {
            kindTable[kind].cellW = kindTable[kind].cellH = 48;
            for (int f = 0; f < 12; f++)
                kindTable[kind].frames[f] = SolidPicture(48, 48, ColourFromRgb(200, 10 * kind, 200));
        }
        // A wall round the stage area, a gate under the top wall's middle, the door low right.
        std::memset(TileMap, TileEmpty, sizeof TileMap);
        for (int i = StageFirst; i <= StageLast; i++) {
            // TileMap is indexed column * GridSize + row; setting both pairs walls all four sides
            // of the square from StageFirst to StageLast.
            TileMap[i * GridSize + StageFirst] = TileMap[i * GridSize + StageLast] = TileBlock;
            TileMap[StageFirst * GridSize + i] = TileMap[StageLast * GridSize + i] = TileBlock;
        }
        TileMap[14 * GridSize + 6] = TileHazardTop;
        TileMap[22 * GridSize + 23] = TileExitClosed;
        exitColumn = 22;
        exitRow = 23;
        objectTable[0] = StageObject{KindPlayer, 8.0, 20.0, StateLive, 0, 1, 0.0};
        objectTable[1] = StageObject{KindWalker, 15.0, 23.0, StateLive, 0, -1, 0.0};
        objectTable[2] = StageObject{KindFloatingKey, 10.0, 10.0, StateLive, 0, 0, 0.0};
        objectCount = 3;
        gravitySign = 1;
    }
};

// The map pixel at the centre of stage cell (c, r), rows mirrored under reversed gravity.
uint32_t CellCentre(int c, int r, int sign)
{
    // Each stage cell is 24 map pixels, half a 48-pixel tile; with sign -1 the rows count from
    // StageLast. The door at (22, 23), gravity down, with StageFirst 5 as the walls checked below
    // place it, lands at (420, 444).
    const int row = sign == 1 ? r - StageFirst : StageLast - r;
    return Pixel(24 * (c - StageFirst) + 12, 24 * row + 12);
}

TEST_F(LookMap, TheWholeStageAreaFillsTheFieldAtHalfSize)
{
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign == 1 ? "gravity down" : "gravity reversed: mirrored as the view is");
        gravitySign = sign;
        FillScreen(Marker);
        DrawLookMap();
        EXPECT_EQ(CellCentre(5, 12, sign), TileColour(TileBlock)) << "the left wall";
        EXPECT_EQ(CellCentre(24, 12, sign), TileColour(TileBlock)) << "the right wall, the field's last tile column";
        EXPECT_EQ(CellCentre(12, sign == 1 ? 24 : 5, sign), TileColour(TileBlock)) << "the wall along the field's foot";
        EXPECT_EQ(CellCentre(12, 14, sign), TileColour(TileEmpty)) << "the open middle";
        // Under reversed gravity the gate is expected to show TileHazardBottom's picture instead.
        EXPECT_EQ(CellCentre(14, 6, sign), TileColour(sign == 1 ? TileHazardTop : TileHazardBottom))
            << "the gate shows the picture the view would";
        EXPECT_EQ(CellCentre(22, 23, sign), TileColour(TileExitClosed)) << "the door";
        EXPECT_EQ(CellCentre(15, 23, sign), ColourFromRgb(200, 10 * KindWalker, 200)) << "the walker on its cell";
        EXPECT_EQ(CellCentre(8, 20, sign), ColourFromRgb(200, 0, 200)) << "the player on his";
        // Marker is no colour of any test picture, so every pixel of the 480 by 480 field must
        // have been painted.
        int painted = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 480; x++)
                painted += Pixel(x, y) != Marker;
        EXPECT_EQ(painted, 480 * 480) << "the map covers the whole field";
        EXPECT_EQ(Pixel(500, 100), Marker) << "and leaves the panel to its own drawing";
    }
}

TEST_F(LookMap, FramesMarkTheDoorTheKeysTheEnemiesAndThePlayersView)
{
    FillScreen(Marker);
    DrawLookMap();
    // The frames lie 13, 9 and 12 pixels out from their cells' centres.
    EXPECT_EQ(Pixel(24 * 17 + 12 + 13, 24 * 18 + 12), ColourFromRgb(60, 255, 120)) << "the door's green frame";
    // The objects' pictures lie over their frames (a key's frame is inside its picture):
    // here, where the test's pictures are solid, the key's hides its frame whole.
    EXPECT_EQ(Pixel(24 * 5 + 12 + 9, 24 * 5 + 12), ColourFromRgb(200, 10 * KindFloatingKey, 200))
        << "the key is drawn over its gold frame";
    // The walker's column 15 has its centre at 252 and its half-size picture covers 240 to 263, so
    // 239, 13 out, is its frame and 240, 12 out, its picture.
    EXPECT_EQ(Pixel(24 * 10 + 12 - 13, 24 * 18 + 12), ColourFromRgb(255, 60, 60)) << "the walker's red frame";
    EXPECT_EQ(Pixel(24 * 10 + 12 - 12, 24 * 18 + 12), ColourFromRgb(200, 10 * KindWalker, 200))
        << "under the walker's picture";
    // Where a key's picture is see-through, its frame shows.
    for (int f = 0; f < 12; f++)
        kindTable[KindFloatingKey].frames[f] = SolidPicture(48, 48, 0);
    FillScreen(Marker);
    DrawLookMap();
    // At the key's cell (10, 10), centre 132, the pixel 9 out is now the frame's gold rather than
    // the key.
    EXPECT_EQ(Pixel(24 * 5 + 12 + 9, 24 * 5 + 12), ColourFromRgb(255, 210, 40)) << "the key's gold frame";
    // The player's centre is 24 * 3 + 12 = 84 across; a view 10 tiles wide is 240 map pixels, so
    // its frame lies about 120 out, here at 203.
    EXPECT_EQ(Pixel(24 * 3 + 12 + 119, 24 * 15 + 12), ColourFromRgb(255, 255, 255))
        << "the view's 10 by 10 tiles framed round the player";
}

TEST_F(LookMap, HintsTeachTheFirstFourStagesInTheWordsOfTheControllerInUse)
{
    // Per stage, a piece of text the keyboard wording and the pad wording must each contain.
    struct Case {
        int stage;
        const char *keyboard;   // a word each wording must hold
        const char *pad;
    } cases[] = {
        {1, "LEFT / RIGHT: WALK", "STICK"}, {2, "UP OR Z", "STICK UP OR A"}, {3, "Q:", "B:"}, {4, "TAB", "LB"},
    };
    for (const Case &c : cases) {
        // StageHint's wording follows the pad state at the time of the call, so each is read right
        // after setting it; a null hint becomes empty, so the find fails instead of the test
        // crashing.
        SetHeadlessPadConnected(0);
        const std::string keys = StageHint(c.stage) ? StageHint(c.stage) : "";
        SetHeadlessPadConnected(1);
        const std::string pad = StageHint(c.stage) ? StageHint(c.stage) : "";
        EXPECT_NE(keys.find(c.keyboard), std::string::npos) << "stage " << c.stage << ": " << keys;
        EXPECT_NE(pad.find(c.pad), std::string::npos) << "stage " << c.stage << ": " << pad;
    }
    // Set back by hand: the fixture does not restore the pad state, and the checks after this read
    // the keyboard wording.
    SetHeadlessPadConnected(0);
    EXPECT_NE(std::string(StageHint(2)).find("METER FULL"), std::string::npos) << "when a flip is allowed";
    EXPECT_NE(std::string(StageHint(3)).find("ESCAPE"), std::string::npos) << "the way back to the title";
    // Stage 0 and stages past 4 must give a null pointer.
    for (int stage : {0, 5, 12, 50})
        EXPECT_EQ(StageHint(stage), nullptr) << "stage " << stage << " teaches nothing new";
}

TEST_F(LookMap, TheControlsStripNamesPadButtonsWhileAPadIsConnected)
{
    // fontHint is not among what the fixture restores, so it is saved here and put back below.
    const int savedFont = fontHint;
    // Static, so the font is made once however often the test runs in one process.
    static const int font = CreateFont("Arial Black", 15, 3, 2);
    fontHint = font;
    auto strip = [](int pad) {
        SetHeadlessPadConnected(pad);
        FillScreen(0);
        DrawControlsStrip();
        // The bottom 48 rows, 432 to 479, are copied out before the next call repaints the screen.
        return std::vector<uint32_t>(ScreenPixels() + 432 * ScreenWidth, ScreenPixels() + 480 * ScreenWidth);
    };
    const std::vector<uint32_t> keys = strip(0);
    const std::vector<uint32_t> pad = strip(1);
    SetHeadlessPadConnected(0);
    fontHint = savedFont;
    EXPECT_NE(keys, pad) << "the pad's wording differs from the keyboard's";
    int lit = 0;
    for (uint32_t p : keys)
        lit += p != 0;
    // More than 1000 non-black pixels in the keyboard strip, which was drawn over black.
    EXPECT_GT(lit, 1000) << "the strip's text shows";
}

}  // namespace
