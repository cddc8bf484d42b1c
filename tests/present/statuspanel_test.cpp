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
}

// Each text of the panel, drawn alone at its place over the background, must match the
// panel's picture over the rectangle its ink covers: the right words, at the right point,
// in the right font and colour, whatever fonts the system has.
TEST_F(StatusPanel, EveryTextIsWrittenAtItsPlaceInItsFontAndColour)
{
    struct Text {
        int x, y;
        const char *text;
        bool menuFont;      // fontMenu, else fontSmall
    };
    const Text texts[] = {
        {495, 120, "STAGE 07", true}, {495, 160, "KEY", false},       {495, 225, "GRAVITY", false},
        {495, 320, "PWR METER", false}, {495, 375, "ULTIMATE", false},
    };
    FillScreen(Marker);
    DrawStatusPanel();
    const std::vector<uint32_t> panel(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
    for (const Text &t : texts) {
        FillScreen(Background);
        DrawText(t.x, t.y, t.text, White, t.menuFont ? fontMenu : fontSmall);
        int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
        for (int y = 0; y < ScreenHeight; y++)
            for (int x = 0; x < ScreenWidth; x++)
                if (Pixel(x, y) != Background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left) << "'" << t.text << "' draws something in its font";
        int differing = 0;
        for (int y = top; y <= bottom; y++)
            for (int x = left; x <= right; x++)
                differing += panel[(size_t)(y * ScreenWidth + x)] != Pixel(x, y);
        EXPECT_EQ(differing, 0) << "'" << t.text << "' at (" << t.x << ", " << t.y << "): pixels of its rectangle ("
                                << left << ", " << top << ") to (" << right << ", " << bottom << ") that differ";
    }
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

// The panel as drawn from its counters in one go, in the usual order, with nothing kept:
// what the reused picture must equal pixel for pixel.
void DrawPanelAfresh()
{
    const uint32_t white = ColourFromRgb(255, 255, 255);
    DrawImage(480, 0, statusImage, 0);
    SetBlendMode(BlendAlpha, 64);
    const int shaded[4][2] = {{185, 215}, {250, 310}, {345, 365}, {400, 420}};
    for (const auto &box : shaded)
        DrawBox(495, box[0], 625, box[1], 0, 1);
    SetBlendMode(BlendNone, 0);
    DrawFormattedText(495, 120, white, fontMenu, "STAGE %02d", stageNumber);
    DrawText(495, 160, "KEY", white, fontSmall);
    for (int i = 0; i < keysCollected; i++)
        DrawImage(495 + 20 * i, 185, statusItemImages[0], 1);
    for (int i = keysCollected; i < keysRequired; i++)
        DrawImage(495 + 20 * i, 185, statusItemImages[1], 1);
    DrawText(495, 225, "GRAVITY", white, fontSmall);
    for (int i = 0; i < gravityCharges; i++)
        DrawImage(495 + 20 * (i % 6), 250 + 30 * (i / 6), statusItemImages[2], 1);
    const double meters[2] = {powerMeter, ultimateTime};
    const char *labels[2] = {"PWR METER", "ULTIMATE"};
    for (int m = 0; m < 2; m++) {
        DrawText(495, m ? 375 : 320, labels[m], white, fontSmall);
        const int v = (int)meters[m];
        const int top = m ? 400 : 345;
        DrawBox(495, top, 495 + (v * 130) / 100, top + 20, ColourFromRgb(255, 200 - v, 0), 1);
        DrawBox(495, top, 625, top + 20, white, 0);
    }
}

// Frame after frame the panel is reused or composed anew; whatever lay under it, each
// picture equals a fresh drawing. Each case changes the counters of the one before.
TEST_F(StatusPanel, ReusedPanelEqualsAFreshDrawingAcrossChanges)
{
    struct Case {
        const char *change;
        void (*apply)();
    };
    const Case cases[] = {
        {"first picture", [] {}},
        {"nothing changed", [] {}},
        {"power meter up less than a pixel (99.9 to 99.95)", [] { powerMeter = 99.95; }},
        {"power meter down to 99.0: same width, new colour", [] { powerMeter = 99.0; }},
        {"power meter emptied by a flip, one charge fewer", [] { powerMeter = 0.0; gravityCharges = 6; }},
        {"power meter 0.3: still no bar", [] { powerMeter = 0.3; }},
        {"power meter 1.0: one step, one pixel", [] { powerMeter = 1.0; }},
        {"ultimate counting down by a fraction", [] { ultimateTime = 49.7; }},
        {"ultimate ends", [] { ultimateTime = 0.0; }},
        {"a key taken", [] { keysCollected = 4; }},
        {"the last key taken", [] { keysCollected = 5; }},
        {"a key too many", [] { keysCollected = 6; }},
        {"thirteen charges: a third row", [] { gravityCharges = 13; }},
        {"the next stage", [] { stageNumber = 8; keysCollected = 0; keysRequired = 2; gravityCharges = 1; }},
        {"stage 10: two digits", [] { stageNumber = 10; }},
        {"another background picture", [] { statusImage = SolidPicture(160, 480, ColourFromRgb(90, 20, 20)); }},
        {"another key icon", [] { statusItemImages[0] = Icon(ColourFromRgb(20, 250, 20)); }},
        {"no background: drawn over what lies there", [] { statusImage = -1; }},
        {"the background back", [] { statusImage = SolidPicture(160, 480, Background); }},
    };
    uint32_t under = 0x102030;
    for (const Case &c : cases) {
        c.apply();
        under = under * 2654435761u + 12345u;   // a different play field under every picture
        FillScreen(under & 0xFFFFFF);
        DrawPanelAfresh();
        std::vector<uint32_t> fresh(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
        FillScreen(under & 0xFFFFFF);
        DrawStatusPanel();
        int differ = 0;
        int firstX = -1;
        int firstY = -1;
        for (int i = 0; i < ScreenWidth * ScreenHeight; i++) {
            if (ScreenPixels()[i] != fresh[(size_t)i]) {
                if (differ++ == 0) {
                    firstX = i % ScreenWidth;
                    firstY = i / ScreenWidth;
                }
            }
        }
        EXPECT_EQ(differ, 0) << c.change << ": first difference at (" << firstX << ", " << firstY << ")";
    }
}

// The panel's pixels, x 480..639, row by row.
std::vector<uint32_t> PanelArea()
{
    std::vector<uint32_t> out;
    for (int y = 0; y < ScreenHeight; y++)
        out.insert(out.end(), ScreenPicture() + y * ScreenWidth + 480, ScreenPicture() + (y + 1) * ScreenWidth);
    return out;
}

// Frames as the game draws them: the play field painted up to the panel's edge, perhaps
// something else drawn (or the counters changed) between frames, then the panel. Whether
// the panel is left on the screen, copied or composed, its pixels equal a fresh drawing.
TEST_F(StatusPanel, PanelLeftOnTheScreenEqualsAFreshDrawingFrameAfterFrame)
{
    struct Case {
        const char *between;
        void (*change)();             // counters, before the frame
        void (*drawOver)();           // drawn after the play field, before the panel
    };
    auto none = [] {};
    const uint32_t red = ColourFromRgb(250, 10, 10);
    static int icon = -1;
    icon = Icon(red);
    const Case cases[] = {
        {"first frame", none, none},
        {"nothing", none, none},
        {"nothing again", none, none},
        {"power meter up less than a pixel", [] { powerMeter = 99.95; }, none},
        {"power meter down one step", [] { powerMeter = 98.5; }, none},
        {"ultimate down by a fraction", [] { ultimateTime = 49.8; }, none},
        {"ultimate down a step", [] { ultimateTime = 48.9; }, none},
        {"a box over the panel's left edge", none, [] { DrawBox(470, 100, 490, 140, ColourFromRgb(250, 10, 10), 1); }},
        {"a pixel written straight into the back buffer", none,
         [] { ScreenPixels()[470 * ScreenWidth + 630] = 0xFF; }},
        {"a ring reaching into the panel", none, [] { DrawCircle(470, 240, 30, ColourFromRgb(250, 10, 10), 0); }},
        {"a ring left of the panel", none, [] { DrawCircle(200, 240, 30, ColourFromRgb(250, 10, 10), 0); }},
        {"text over the panel", none, [] { DrawText(560, 20, "W", ColourFromRgb(250, 10, 10), fontSmall); }},
        {"a picture inside the panel", none, [] { DrawImage(600, 300, icon, 0); }},
        {"a picture stretched over its edge", none, [] { DrawImageStretched(460, 10, 500, 60, icon, 0); }},
        {"a picture turned over its edge", none, [] { DrawImageRotated(478, 200, 1.0, 0.5, icon, 0, 0); }},
        {"the screen cleared", none, [] { ClearScreen(); }},
        {"a key taken", [] { keysCollected = 4; }, none},
        {"nothing, at last", none, none},
    };
    // The panel area of a fresh drawing for each frame's counters.
    std::vector<std::vector<uint32_t>> expected;
    for (const Case &c : cases) {
        c.change();
        FillScreen(0);
        DrawPanelAfresh();
        expected.push_back(PanelArea());
    }
    keysCollected = 3;
    powerMeter = 99.9;
    ultimateTime = 50.0;

    uint32_t field = 0x102030;
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case &c = cases[i];
        c.change();
        field = field * 2654435761u + 12345u;
        DrawBox(0, 0, 480, 480, field & 0xFFFFFF, 1);
        c.drawOver();
        DrawStatusPanel();
        const std::vector<uint32_t> got = PanelArea();
        const auto first = std::mismatch(got.begin(), got.end(), expected[i].begin());
        EXPECT_TRUE(first.first == got.end())
            << "after " << c.between << ": first difference at (" << 480 + (first.first - got.begin()) % 160
            << ", " << (first.first - got.begin()) / 160 << ")";
    }
}

// A stage file may claim any number of keys and charges: only what fits in the window is
// drawn, nothing outside the panel, and no loop runs to the file's number.
TEST_F(StatusPanel, HugeCountsDrawOnlyInsideThePanel)
{
    keysRequired = 2000000000;
    keysCollected = 0;
    gravityCharges = 2000000000;
    powerMeter = 1e300;
    ultimateTime = -1e300;
    FillScreen(Marker);
    DrawStatusPanel();
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < 480; x++)
            ASSERT_EQ(Pixel(x, y), Marker) << "(" << x << ", " << y << ") lies in the play field";
    EXPECT_EQ(KeyRowAt(636), 'm') << "the eighth missing key still shows at the right edge";
    EXPECT_EQ(Pixel(497, 465), ChargeIcon) << "the eighth row of charges is the last in the window";
}

}  // namespace
