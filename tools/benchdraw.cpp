// benchdraw.cpp -- times the platform's drawing of a whole game-like picture
//
// Usage: vortane-benchdraw [pictures] [data folder]
// The picture: 144 opaque 48x48 tiles (a 12 by 12 window, scrolled off the grid), 20
// transparent 48x48 sprites, the 160x480 panel, 11 transparent 30x30 icons, 4 boxes
// blended at alpha 64, two bars with outlines and 8 short texts. It prints milliseconds
// per picture: processor time, the best of short rounds. A measurement, not a test.
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

uint32_t seed = 12345;

// This thread's processor time: what the drawing costs, whatever else the machine runs.
double CpuMilliseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

uint32_t NextRandom()
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// A picture of noise; with holes, about a third of it pure black.
std::vector<uint32_t> Noise(int width, int height, bool holes)
{
    std::vector<uint32_t> px((size_t)width * height);
    for (uint32_t &p : px)
        p = holes && NextRandom() % 3 == 0 ? 0 : (NextRandom() & 0xFFFFFF) | 0x010101;
    return px;
}

struct Scene {
    int tiles[10], sprites[4], panel, icons[3];
    int fontSmall, fontMenu;
};

const char *const texts[8] = {"STAGE 07", "KEY", "GRAVITY", "PWR METER", "ULTIMATE", "MISS!", "12", "GO"};
const int textX[8] = {495, 495, 495, 495, 495, 180, 40, 300};
const int textY[8] = {120, 160, 225, 320, 375, 150, 20, 60};

void DrawOurs(const Scene &s)
{
    const int fx = 17, fy = 31;
    for (int a = -5; a <= 6; ++a)
        for (int c = -5; c <= 6; ++c)
            DrawImage(216 + 48 * c - fx, 216 + 48 * a - fy, s.tiles[(a * 7 + c * 3 + 100) % 10], 0);
    for (int i = 0; i < 20; ++i)
        DrawImage(20 + (i * 97) % 420, 30 + (i * 61) % 400, s.sprites[i % 4], 1);
    DrawImage(480, 0, s.panel, 0);
    SetBlendMode(BlendAlpha, 64);
    DrawBox(495, 185, 625, 215, 0, 1);
    DrawBox(495, 250, 625, 310, 0, 1);
    DrawBox(495, 345, 625, 365, 0, 1);
    DrawBox(495, 400, 625, 420, 0, 1);
    SetBlendMode(BlendNone, 0);
    for (int i = 0; i < 5; ++i)
        DrawImage(495 + 20 * i, 185, s.icons[i < 3 ? 0 : 1], 1);
    for (int i = 0; i < 6; ++i)
        DrawImage(495 + 20 * i, 250, s.icons[2], 1);
    DrawBox(495, 345, 495 + 90, 365, ColourFromRgb(255, 130, 0), 1);
    DrawBox(495, 345, 625, 365, 0xFFFFFF, 0);
    DrawBox(495, 400, 625, 420, 0xFFFFFF, 0);
    for (int i = 0; i < 8; ++i)
        DrawText(textX[i], textY[i], texts[i], 0xFFFFFF, i == 0 ? s.fontMenu : s.fontSmall);
}

} // namespace

int main(int argc, char **argv)
{
    int count = argc > 1 ? atoi(argv[1]) : 2000;
    if (count <= 0)
        count = 2000;
    if (argc > 2)
        SetDataFolder(argv[2]);
    Scene s{};
    for (int &tile : s.tiles)
        tile = StorePicture(48, 48, Noise(48, 48, false).data());
    for (int &sprite : s.sprites)
        sprite = StorePicture(48, 48, Noise(48, 48, true).data());
    for (int &icon : s.icons)
        icon = StorePicture(30, 30, Noise(30, 30, true).data());
    s.panel = StorePicture(160, 480, Noise(160, 480, false).data());
    s.fontSmall = CreateFont("Arial Black", 24, 3, 2);
    s.fontMenu = CreateFont("Arial Black", 32, 3, 2);
    if (s.fontSmall < 0 || s.fontMenu < 0)
        fprintf(stderr, "benchdraw: no font under %s/fonts; timing without text\n", DataFolder());

    DrawOurs(s);    // first touch of every page, outside the timing
    // Short rounds, keeping the best, so that other work on the machine weighs less.
    const int perRound = 20;
    double ours = 1e9;
    for (int round = 0; round * perRound < count; ++round) {
        double start = CpuMilliseconds();
        for (int n = 0; n < perRound; ++n)
            DrawOurs(s);
        ours = std::min(ours, (CpuMilliseconds() - start) / perRound);
    }
    printf("platform drawing: %.4f ms per picture (best of %d rounds of %d)\n", ours, (count + perRound - 1) / perRound,
           perRound);
    FreeAllFonts();
    FreeAllImages();
    return 0;
}
