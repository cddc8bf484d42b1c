// art_ending.cpp -- the ending: a journey from the ruined tower at night to a village at sunrise
//
// The game pans a 640-wide window across it from left to right at 20 pixels a second,
// with "ALL CLEAR!" in white at window (180, 150) the whole time; so the sky band behind
// the text (half-size rows 70 to 112) stays dusky everywhere, and the dawn glow stays low.
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"
#include "tools/lib/art_scenery.h"

namespace {

constexpr int W = 700, H = 240;

uint32_t SkyAt(int x, int y)
{
    static const std::vector<uint32_t> ramp = {pal::Ink,     pal::Night,  pal::Dusk, pal::Violet,
                                               pal::Magenta, pal::Orange, pal::Gold, pal::Cream};
    // Night on the left, dawn on the right; brighter towards the horizon at row 175.
    int dawn = x * 100 / W;
    int height = y < 175 ? y : 175;
    int level = height * 150 / 175 + dawn * height / 175 - 40;
    if (y < 112 && level > 110)
        level = 110;
    return DitherRamp(ramp, level, x, y);
}

void Pine(Canvas &half, int x, int base, int height, uint32_t colour)
{
    for (int j = 0; j < height; ++j) {
        int w = j * 5 / height + (j % 4 == 3 ? 0 : 1);
        FillRect(half, x - w, base - height + j, 2 * w + 1, 1, colour);
    }
    FillRect(half, x, base, 1, 3, pal::Brown);
}

void House(Canvas &half, int x, int base, int w, int h, uint32_t seed)
{
    FillRect(half, x, base - h, w, h, pal::Ink);
    for (int j = 0; j <= w / 2 + 1; ++j)
        FillRect(half, x - 1 + j, base - h - j, w + 2 - 2 * j, 1, pal::Night);
    ArtRandom random(seed);
    for (int wy = base - h + 3; wy < base - 3; wy += 5)
        for (int wx = x + 2; wx < x + w - 2; wx += 4)
            if (random.Below(3) != 0)
                FillRect(half, wx, wy, 2, 2, random.Below(2) ? pal::Gold : pal::Cream);
}

} // namespace

Canvas DrawEnding()
{
    Canvas half(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            half.Set(x, y, SkyAt(x, y));
    ScatterStars(half, 0, 0, 480, 110, 220, 23, nullptr);
    ScatterStars(half, 480, 0, 140, 60, 25, 24, nullptr);

    // The moon over the tower, the sun breaking the far hills at the journey's end.
    FillCircle(half, 70, 36, 12, pal::Lavender);
    FillCircle(half, 66, 33, 11, pal::Cream);
    FillCircle(half, 76, 31, 9, SkyAt(76, 31));
    FillCircle(half, 640, 150, 22, pal::Orange);
    FillCircle(half, 640, 150, 18, pal::Gold);
    FillCircle(half, 640, 150, 13, pal::Cream);

    // Three ridges, far to near, each darker.
    for (int x = 0; x < W; ++x) {
        int far = RidgeHeight(x, 170, 50, 64, 31);
        int mid = RidgeHeight(x, 196, 36, 40, 32);
        int near = RidgeHeight(x, 214, 18, 24, 33);
        for (int y = far; y < H; ++y)
            half.Set(x, y, DitherRamp({pal::Dusk, pal::Violet}, 60 + x * 120 / W - (y - far), x, y));
        for (int y = mid; y < H; ++y)
            half.Set(x, y, DitherRamp({pal::Night, pal::Dusk}, 90 + x * 100 / W - (y - mid) * 3, x, y));
        for (int y = near; y < H; ++y)
            half.Set(x, y, y == near ? pal::Pine : pal::Ink);
    }

    // The broken tower the journey leaves behind.
    FillRect(half, 22, 120, 26, 110, pal::Ink);
    for (int x = 22; x < 48; x += 6)
        FillRect(half, x, 116 + (x * 7) % 9, 4, 6, pal::Ink);
    FillRect(half, 32, 140, 5, 8, pal::Maroon);
    FillRect(half, 33, 141, 3, 6, pal::Red);

    // Woods along the road, thinning towards the river.
    ArtRandom trees(41);
    for (int x = 80; x < 330; x += 6 + trees.Below(8)) {
        int base = RidgeHeight(x, 214, 18, 24, 33) + 2;
        Pine(half, x, base, 14 + trees.Below(14), trees.Below(3) ? pal::Pine : pal::Night);
    }

    // The river winding down from the hills, catching the first light.
    for (int y = 200; y < H; ++y) {
        int bend = 388 + (y - 200) * (y - 200) / 30 - (y - 200) / 2;
        int width = 6 + (y - 200) * 2 / 3;
        for (int x = bend; x < bend + width; ++x)
            if (y >= RidgeHeight(x, 214, 18, 24, 33) - 1)
                half.Set(x, y, (x * 3 + y * 7) % 13 == 0 ? pal::Lilac
                                                        : DitherRamp({pal::Blue, pal::Sky}, (y - 200) * 7, x, y));
    }

    // The village at sunrise.
    ArtRandom houses(57);
    for (int x = 470; x < 620; x += 22 + houses.Below(8)) {
        int base = RidgeHeight(x, 214, 18, 24, 33) + 4;
        House(half, x, base, 14 + houses.Below(6), 12 + houses.Below(10), (uint32_t)x);
    }

    // The road that runs through it all.
    for (int x = 0; x < W; ++x) {
        int y = 226 + FractalNoise(x, 5, 48, 44) / 64;
        half.Set(x, y, pal::Tan);
        half.Set(x, y + 1, pal::Brown);
    }

    // The wanderer on the last stretch home, at the size the game shows it.
    Canvas picture = Magnify(half, 2);
    Canvas walker = Crop(DrawPlayerSheet(), 2 * 48, 48, 48, 48);
    int roadY = 2 * (226 + FractalNoise(560, 5, 48, 44) / 64);
    BlitTransparent(picture, walker, 1120, roadY - 46);
    return picture;
}
