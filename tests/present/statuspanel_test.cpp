// statuspanel_test.cpp -- the panel's icons, bars and colours read back from the picture
#include "present/statuspanel.h"

#include "drawfixture.h"

#include <algorithm>
#include <string>

using namespace drawtest;

namespace {

const uint32_t Background = ColourFromRgb(40, 60, 110);
const uint32_t KeyIcon = ColourFromRgb(230, 200, 40);
const uint32_t MissingIcon = ColourFromRgb(90, 90, 90);
const uint32_t ChargeIcon = ColourFromRgb(60, 200, 230);
const uint32_t White = ColourFromRgb(255, 255, 255);

// The background under the shaded boxes: black over it at alpha 64.
uint32_t Shaded()
{
    auto ch = [](uint32_t c) { return (c * 191 + 127) / 255; };
    return ch(40) << 16 | ch(60) << 8 | ch(110);
}

// A 30 by 30 icon whose top-left pixel is pure black, so it shows through.
int Icon(uint32_t colour)
{
    std::vector<uint32_t> pixels(30 * 30, colour);
    pixels[0] = 0;
    return StorePicture(30, 30, pixels.data());
}

class StatusPanel : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        savedFonts[0] = fontSmall;
        savedFonts[1] = fontMenu;
        // Made for each test and freed after it: another suite's tear-down frees every font.
        fontSmall = CreateFont("Arial Black", 24, 3, 2);
        fontMenu = CreateFont("Arial Black", 32, 3, 2);
        statusImage = SolidPicture(160, 480, Background);
        statusItemImages[0] = Icon(KeyIcon);
        statusItemImages[1] = Icon(MissingIcon);
        statusItemImages[2] = Icon(ChargeIcon);
        stageNumber = 7;
        keysRequired = 5;
        keysCollected = 3;
        gravityCharges = 7;
        powerMeter = 99.9;
        ultimateTime = 50.0;
    }
    void TearDown() override
    {
        FreeAllFonts();
        fontSmall = savedFonts[0];
        fontMenu = savedFonts[1];
        DrawingTest::TearDown();
    }
    int savedFonts[2];
};

// Which icon covers a pixel of the key row, by its colour: 'k' collected, 'm' missing,
// '.' the shaded background.
char KeyRowAt(int x)
{
    const uint32_t p = Pixel(x, 200);
    return p == KeyIcon ? 'k' : p == MissingIcon ? 'm' : p == Shaded() || p == Background ? '.' : '?';
}

TEST_F(StatusPanel, ThreeOfFiveKeysSevenChargesAndBothBars)
{
    FillScreen(Marker);
    DrawStatusPanel();

    // Icons 30 wide at a pitch of 20: a later one covers the right third of the one before.
    EXPECT_EQ(KeyRowAt(496), 'k');
    EXPECT_EQ(KeyRowAt(534), 'k') << "the second key icon starts at 515";
    EXPECT_EQ(KeyRowAt(554), 'k') << "the third key icon shows up to 554";
    EXPECT_EQ(KeyRowAt(555), 'm') << "the fourth icon, missing, starts at 555 over the third";
    EXPECT_EQ(KeyRowAt(604), 'm') << "the fifth ends at 604";
    EXPECT_EQ(KeyRowAt(605), '.') << "then the shaded box";
    EXPECT_EQ(Pixel(495, 185), Shaded()) << "icons are drawn with the transparent colour";
    EXPECT_EQ(Pixel(515, 185), KeyIcon) << "the second icon's black corner lets the first show";

    // Six flip icons to a row, rows 30 apart: the seventh starts the second row.
    EXPECT_EQ(Pixel(596, 255), ChargeIcon) << "the sixth charge at x 595";
    EXPECT_EQ(Pixel(624, 255), ChargeIcon);
    EXPECT_EQ(Pixel(497, 285), ChargeIcon) << "the seventh charge at (495, 280)";
    EXPECT_EQ(Pixel(526, 285), Shaded()) << "no eighth charge";

    // 99.9 shows as 99: 128 pixels in (255, 101, 0); 50 gives 65 pixels in (255, 150, 0).
    EXPECT_EQ(Pixel(560, 355), ColourFromRgb(255, 101, 0));
    EXPECT_EQ(Pixel(622, 355), ColourFromRgb(255, 101, 0)) << "the power bar's last pixel is x 622";
    EXPECT_EQ(Pixel(623, 355), Shaded()) << "width 128, not 129";
    EXPECT_EQ(Pixel(624, 355), White) << "the outline's right edge";
    EXPECT_EQ(Pixel(560, 345), White) << "the outline's top over the bar";
    EXPECT_EQ(Pixel(560, 364), White) << "the outline's bottom";
    EXPECT_EQ(Pixel(559, 410), ColourFromRgb(255, 150, 0)) << "the ultimate bar's last pixel is x 559";
    EXPECT_EQ(Pixel(560, 410), Shaded()) << "width 65";
    EXPECT_EQ(Pixel(624, 410), White);
    EXPECT_EQ(Pixel(495, 410), White) << "the outline's left edge";

    EXPECT_EQ(Pixel(490, 100), Background) << "the background picture from (480, 0)";
    EXPECT_EQ(Pixel(479, 100), Marker) << "the panel leaves the play field alone";
    int whiteInStageLine = 0;
    for (int y = 120; y < 152; y++)
        for (int x = 495; x < 640; x++)
            whiteInStageLine += Pixel(x, y) == White;
    EXPECT_GT(whiteInStageLine, 50) << "the stage line is written in white at (495, 120)";

    const std::string shot = std::string(VORTANE_BINARY_DIR) + "/shot-status-panel.png";
    EXPECT_EQ(SavePng(shot.c_str(), ScreenWidth, ScreenHeight, ScreenPixels()), 0);

    // The same counters over the game's own pictures, for a person to look at.
    statusImage = LoadImage(VORTANE_SOURCE_DIR "/data/status.bmp");
    LoadImageSheet(VORTANE_SOURCE_DIR "/data/statusitem.bmp", 3, 3, 1, 30, 30, statusItemImages);
    FillScreen(0);
    DrawStatusPanel();
    const std::string art = std::string(VORTANE_BINARY_DIR) + "/shot-status-panel-art.png";
    EXPECT_EQ(SavePng(art.c_str(), ScreenWidth, ScreenHeight, ScreenPixels()), 0);
}

TEST_F(StatusPanel, KeyRowFollowsCollectedAndRequiredCounts)
{
    struct Case {
        int collected, required;
        const char *row;    // at x 506, 526, ... 626: past the end of icon i - 1, inside icon i
        const char *why;
    };
    const Case cases[] = {
        {0, 0, ".......", "no keys in the stage: the row is empty"},
        {2, 2, "kk.....", "all collected: only collected icons"},
        {4, 2, "kkkk...", "more collected than required: one collected icon each, none missing"},
        {0, 3, "mmm....", "none collected"},
        {1, 7, "kmmmmmm", "the seventh icon starts at 615 and is cut at the window's edge"},
    };
    for (const Case &c : cases) {
        keysCollected = c.collected;
        keysRequired = c.required;
        FillScreen(Marker);
        DrawStatusPanel();
        std::string row;
        for (int i = 0; i < 7; i++)
            row += KeyRowAt(506 + 20 * i);
        EXPECT_EQ(row, c.row) << c.why;
    }
}

TEST_F(StatusPanel, BarsTruncateTheValueAndTheirWidth)
{
    struct Case {
        double value;
        int width;          // (trunc(value) * 130) div 100
        int green;          // 200 - trunc(value)
    };
    const Case cases[] = {
        {100.0, 130, 100}, {0.0, 0, 200}, {0.99, 0, 200}, {2.0, 2, 198}, {50.7, 65, 150}, {99.9, 128, 101},
    };
    for (const Case &c : cases) {
        powerMeter = c.value;
        ultimateTime = c.value;
        FillScreen(Marker);
        DrawStatusPanel();
        for (int y : {355, 410}) {
            const int end = 495 + c.width;   // first column past the fill
            // The outline covers the fill's first column, and at 130 its last one too.
            if (c.width >= 2) {
                EXPECT_EQ(Pixel(std::min(end - 1, 623), y), ColourFromRgb(255, c.green, 0))
                    << "value " << c.value << ", row " << y;
            }
            if (end < 624) {
                EXPECT_EQ(Pixel(std::max(end, 496), y), Shaded()) << "value " << c.value << " fills " << c.width << " pixels";
            }
            EXPECT_EQ(Pixel(495, y), White) << "the outline is drawn over the bar";
            EXPECT_EQ(Pixel(624, y), White);
        }
    }
}

// The counts are the stage file's: a huge one must draw what fits in the window, exactly as
// the full count would, and nothing more (two billion icons froze the game).
TEST_F(StatusPanel, HugeCountsDrawOnlyWhatFitsInTheWindow)
{
    auto picture = [](int collected, int required, int charges) {
        keysCollected = collected;
        keysRequired = required;
        gravityCharges = charges;
        FillScreen(Marker);
        DrawStatusPanel();
        return std::vector<uint32_t>(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
    };
    const int huge = 2147483647;
    EXPECT_TRUE(picture(0, huge, 0) == picture(0, 8, 0)) << "missing keys past the eighth lie outside";
    EXPECT_TRUE(picture(7, 8, 0) != picture(7, 7, 0)) << "the eighth key icon still shows 5 columns";
    EXPECT_TRUE(picture(3, huge, huge) == picture(3, 8, 48)) << "flip icons past the 48th lie below";
    EXPECT_TRUE(picture(0, 0, 48) != picture(0, 0, 47)) << "the 48th flip icon still shows its top";
    EXPECT_TRUE(picture(huge, 0, 0) == picture(8, 0, 0)) << "collected keys are bounded the same way";
}

}  // namespace
