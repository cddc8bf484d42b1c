// font_test.cpp -- the game's three fonts: where text lands, how tall it is, and handles that draw nothing
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>

// fontconfig 2.14 loses a few hundred bytes once while it parses its own configuration;
// the leak checker of sanitizer builds is told so, and still watches everything else.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

struct Ink {
    int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;   // right and bottom included
    int count = 0;
};

// The box of every pixel that is no longer the background.
Ink FindInk(uint32_t background)
{
    Ink ink;
    const uint32_t *s = ScreenPixels();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (s[y * ScreenWidth + x] != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

// The colour drawn most often: the solid inside of heavy letters, at full coverage.
uint32_t CommonInk()
{
    std::map<uint32_t, int> seen;
    const uint32_t *s = ScreenPixels();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        if (s[i] != 0)
            ++seen[s[i]];
    uint32_t best = 0;
    int most = 0;
    for (const auto &[colour, n] : seen)
        if (n > most)
            best = colour, most = n;
    return best;
}

class Font : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder(VORTANE_SOURCE_DIR "/data");
        SetBlendMode(BlendNone, 0);
        SetDrawBrightness(255, 255, 255);
        ClearScreen();
    }
    void TearDown() override
    {
        FreeAllFonts();
        SetDataFolder("data");
        SetBlendMode(BlendNone, 0);
        SetDrawBrightness(255, 255, 255);
    }
    const uint32_t white = 0xFFFFFF;
};

// The fonts the game makes: text starts at the point, stays inside its character cell, and
// its letters fill most of the cell's height.
TEST_F(Font, TextSitsInItsCellAtTheGivenPoint)
{
    struct Want {
        const char *face;
        int size;
    };
    for (const Want &w : {Want{"Arial Black", 24}, Want{"Arial Black", 32}, Want{"Impact", 64}}) {
        SCOPED_TRACE(std::string(w.face) + " " + std::to_string(w.size));
        FreeAllFonts();
        int font = CreateFont(w.face, w.size, 3, 2);
        ASSERT_GE(font, 0) << "the face or its shipped look-alike must load";
        ClearScreen();
        DrawText(100, 200, "Hgj|(", white, font);
        Ink all = FindInk(0);
        EXPECT_GE(all.left, 99) << "ink starts at the point (a glyph may lean one pixel out)";
        EXPECT_LE(all.left, 100 + w.size / 4);
        EXPECT_GE(all.top, 200) << "nothing above the cell";
        EXPECT_LT(all.bottom, 200 + w.size) << "nothing below the cell";
        EXPECT_GE(all.bottom - all.top + 1, w.size * 3 / 5) << "letters fill most of the cell's height";

        ClearScreen();
        DrawText(100, 200, "H", white, font);
        Ink capital = FindInk(0);
        int capHeight = capital.bottom - capital.top + 1;
        // Arial Black's capitals take half its cell, Impact's two thirds.
        EXPECT_GE(capHeight, w.size * 2 / 5) << "capitals are sized to the cell";
        EXPECT_LE(capHeight, w.size * 3 / 4);

        ClearScreen();
        DrawText(113, 171, "H", white, font);
        Ink moved = FindInk(0);
        EXPECT_EQ(moved.left - capital.left, 13) << "text moves with its point, pixel for pixel";
        EXPECT_EQ(moved.top - capital.top, -29);
        EXPECT_EQ(moved.count, capital.count);

        ClearScreen();
        DrawText(100, 200, "HH", white, font);
        Ink two = FindInk(0);
        EXPECT_GT(two.right, capital.right + capHeight / 2) << "each character advances the pen";
    }
}

TEST_F(Font, ColourBlendAndBrightnessApplyToText)
{
    int font = CreateFont("Impact", 64, 3, 2);
    ASSERT_GE(font, 0);
    DrawText(10, 10, "HIM", ColourFromRgb(255, 180, 0), font);
    EXPECT_EQ(CommonInk(), 0xFFB400u) << "fully covered pixels take the colour exactly";

    ClearScreen();
    SetDrawBrightness(128, 128, 128);
    DrawText(10, 10, "HIM", ColourFromRgb(255, 180, 0), font);
    // (255*128 + 127) / 255 = 128, (180*128 + 127) / 255 = 90
    EXPECT_EQ(CommonInk(), 0x805A00u) << "brightness darkens text like everything else";

    ClearScreen();
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(BlendAlpha, 128);
    DrawText(10, 10, "HIM", white, font);
    // (255*128 + 0*127 + 127) / 255 = 128 over black
    EXPECT_EQ(CommonInk(), 0x808080u) << "blending mixes text with what is beneath";
}

TEST_F(Font, FormattedTextMatchesThePlainText)
{
    int font = CreateFont("Arial Black", 32, 3, 2);
    ASSERT_GE(font, 0);
    DrawText(495, 120, "STAGE 07", white, font);
    std::vector<uint32_t> plain(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
    ClearScreen();
    DrawFormattedText(495, 120, white, font, "STAGE %02d", 7);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), ScreenPixels()));
    EXPECT_GT(FindInk(0).count, 0);

    // Longer than the 1024-character line, at the screen's far corners: cut short, clipped, no harm.
    ClearScreen();
    DrawFormattedText(-20, -10, white, font, "%3000d", 5);
    DrawFormattedText(600, 460, white, font, "%s", std::string(5000, 'W').c_str());
    DrawText(INT_MIN, INT_MAX, "WWW", white, font);
    DrawText(INT_MAX - 5, INT_MIN, "WWW", white, font);
    Ink ink = FindInk(0);
    EXPECT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 600 - 32) << "only the text near the bottom-right corner shows";
}

TEST_F(Font, UnknownHandlesAndFacesDrawNothing)
{
    int font = CreateFont("Arial Black", 24, 3, 2);
    ASSERT_GE(font, 0);
    for (int handle : {-1, font + 1, 999, INT_MIN})
        DrawText(10, 10, "STAGE", white, handle);
    DrawFormattedText(10, 10, white, -1, "KEY %d", 3);
    DrawText(10, 10, nullptr, white, font);
    EXPECT_EQ(FindInk(0).count, 0);

    FreeAllFonts();
    DrawText(10, 10, "STAGE", white, font);
    EXPECT_EQ(FindInk(0).count, 0) << "a freed font draws nothing";

    EXPECT_EQ(CreateFont("No Such Face Anywhere", 24, 3, 2), -1) << "no face and no look-alike";
    EXPECT_EQ(CreateFont("Impact", 0, 3, 2), -1);
    EXPECT_EQ(CreateFont("Impact", -5, 3, 2), -1);
    EXPECT_EQ(CreateFont(nullptr, 24, 3, 2), -1);
}

} // namespace
