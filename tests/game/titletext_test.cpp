// titletext_test.cpp -- the title menu's texts, each at its place in its font and colour, read from the runner's shot
#include "replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

namespace {

// The rectangle the ink of a picture covers where it differs from the blank one.
struct Box {
    int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
};

Box InkBox(const std::vector<uint32_t> &blank)
{
    Box box;
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++)
            if (ScreenPixels()[y * ScreenWidth + x] != blank[(size_t)(y * ScreenWidth + x)]) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

std::vector<uint32_t> Screen() { return {ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight}; }

// The first pass of the menu, as the runner shows it, against the texts drawn here one by
// one in the menu's order over the title picture: every text's rectangle must match, so
// the words, their places, their fonts and the selected item's colour are all covered
// whatever fonts the system has.
TEST(TitleText, EveryTextIsWrittenAtItsPlaceInItsFontAndColour)
{
    const std::string data = VORTANE_SOURCE_DIR "/data";
    ReplayRun title = RunReplay("--data '" + data + "' --until title", "1000 -\n");
    ASSERT_EQ(title.status, 0) << title.errors;
    const int firstPass = title.state["frames"].get<int>() + 1;   // the title picture, then the first pass
    const std::string shotPath = TempPath("title.png");
    ReplayRun run = RunReplay("--data '" + data + "' --shot " + std::to_string(firstPass) + ":'" + shotPath + "'",
                              std::to_string(firstPass + 1) + " -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    DecodedPicture shot = ReadShot(shotPath);
    ASSERT_EQ(shot.width, ScreenWidth);
    for (uint32_t &p : shot.pixels)
        p &= 0xFFFFFF;

    const uint32_t white = ColourFromRgb(255, 255, 255);
    const uint32_t selected = ColourFromRgb(255, 255, 64);
    const int small = CreateFont("Arial Black", 24, 3, 2);
    const int menu = CreateFont("Arial Black", 32, 3, 2);
    struct Text {
        int x, y;
        const char *text;
        uint32_t colour;
        int font;
    };
    const Text texts[] = {
        {400, 200, "(C) 2026 VORTANE TEAM", white, small},   // the credit line
        {200, 250, "START", selected, menu},                  // selected on a first run
        {200, 300, "CONTINUE", white, menu},
        {200, 350, "RECALCULATE FPS", white, menu},
        {220, 370, "FPS: 62", white, menu},                  // 1 / 0.016, truncated
        {200, 400, "EXIT", white, menu},
    };

    const int back = LoadImage((data + "/tback.bmp").c_str());
    const int logo = LoadImage((data + "/title.bmp").c_str());
    ClearScreen();
    DrawImage(0, 0, back, 0);
    DrawImage(0, 20, logo, 1);
    const std::vector<uint32_t> picture = Screen();
    for (const Text &t : texts)
        DrawText(t.x, t.y, t.text, t.colour, t.font);
    std::vector<uint32_t> expected = Screen();
    for (uint32_t &p : expected)
        p &= 0xFFFFFF;

    for (const Text &t : texts) {
        std::copy(picture.begin(), picture.end(), ScreenPixels());
        DrawText(t.x, t.y, t.text, t.colour, t.font);
        const Box box = InkBox(picture);
        ASSERT_GE(box.right, box.left) << "'" << t.text << "' draws something in its font";
        int differing = 0;
        for (int y = box.top; y <= box.bottom; y++)
            for (int x = box.left; x <= box.right; x++)
                differing += shot.pixels[(size_t)(y * ScreenWidth + x)] != expected[(size_t)(y * ScreenWidth + x)];
        EXPECT_EQ(differing, 0) << "'" << t.text << "' at (" << t.x << ", " << t.y << "): pixels of its rectangle ("
                                << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom
                                << ") that differ from the menu's first pass";
    }
    FreeAllFonts();
    FreeAllImages();
}

}  // namespace
