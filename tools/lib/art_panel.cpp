// art_panel.cpp -- the status panel's background and the window icon
//
// The game writes white text on the panel at fixed places and darkens four boxes under
// the key row, the charge icons and the two bars; the panel gives those places a flat,
// dark face with an inset rim, and keeps its ornament (emblem, rivets, the steel frame)
// to the top, the bottom and the edges. Positions below are in the panel's half-size
// pixels: window x 480 is panel x 0, and every window pixel is half a panel pixel.
#include "present/panellayout.h"
#include "tools/lib/art_font.h"
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

#include <numeric>
#include "tools/lib/art_scenery.h"

#include <algorithm>

namespace {

// The swirl emblem: rings of the palette round a bright core.
void Emblem(Canvas &half, int cx, int cy, int radius)
{
    static const std::vector<uint32_t> ramp = {pal::Night, pal::Dusk, pal::Violet, pal::Lilac, pal::Lavender,
                                               pal::White};
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            int dx = x - cx, dy = y - cy;
            int r = SquareRootOf(dx * dx + dy * dy);
            if (r > radius)
                continue;
            int phase = (DiamondAngle(dx, dy) * 3 + r * 40) & 1023;
            int arm = phase < 512 ? phase : 1023 - phase;
            int level = arm * (radius - r) / radius / 2 + (radius - r) * 120 / radius;
            // Flat bands, no dither: at this size a crisp swirl reads better than a soft one.
            half.Set(x, y, ramp[(size_t)std::min(5, level * 6 / 256)]);
        }
}

} // namespace

Canvas DrawStatusBackground()
{
    Canvas half(80, 240);
    static const std::vector<uint32_t> face = {pal::Night, pal::Dusk};
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 80; ++x)
            half.Set(x, y, DitherRamp(face, 40 + y * 60 / 240, x, y));

    // The steel frame: a heavy bar against the play field, a thin one at the right edge.
    FillRect(half, 0, 0, 3, 240, pal::Slate);
    FillRect(half, 0, 0, 1, 240, pal::Ink);
    FillRect(half, 1, 0, 1, 240, pal::Steel);
    FillRect(half, 78, 0, 2, 240, pal::Slate);
    FillRect(half, 79, 0, 1, 240, pal::Ink);
    for (int y = 6; y < 240; y += 24) {
        half.Set(2, y, pal::Lavender);
        half.Set(78, y, pal::Steel);
    }

    // Emblem and name in the top, clear of the stage line at window y 120.
    Emblem(half, 40, 22, 15);
    DrawPixelText(half, 40 - PixelTextWidth("VORTANE", 1) / 2 + 1, 44, "VORTANE", pal::Ink, 1);
    DrawPixelText(half, 40 - PixelTextWidth("VORTANE", 1) / 2, 43, "VORTANE", pal::Gold, 1);

    // A thin groove under each text label's line and an inset rim round each shaded box.
    for (const PanelBox &box : panelShadedBoxes) {
        int left = (box.left - 480) / 2, top = box.top / 2, right = (box.right - 480) / 2, bottom = box.bottom / 2;
        FillRect(half, left - 1, top - 1, right - left + 2, 1, pal::Ink);
        FillRect(half, left - 1, top - 1, 1, bottom - top + 2, pal::Ink);
        FillRect(half, left - 1, bottom, right - left + 2, 1, pal::Violet);
        FillRect(half, right, top - 1, 1, bottom - top + 2, pal::Violet);
        FillRect(half, left, top, right - left, bottom - top, pal::Night);
    }
    FillRect(half, 6, 57, 68, 1, pal::Violet);

    // The foot: a row of the game's gates in miniature.
    for (int x = 8; x < 72; x += 8) {
        FillRect(half, x, 226, 6, 3, pal::Steel);
        FillRect(half, x, 229, 6, 1, pal::Slate);
        half.Set(x + 2, 225, pal::White);
        half.Set(x + 3, 225, pal::Steel);
        half.Set(x + 2, 224, pal::White);
    }
    return Magnify(half, 2);
}

static Canvas DrawIconHalf()
{
    Canvas half(32, 32, pal::Night);
    // Rounded badge: cut the corners back to the darkest ink.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = x < 4 ? 4 - x : x > 27 ? x - 27 : 0, dy = y < 4 ? 4 - y : y > 27 ? y - 27 : 0;
            if (dx * dx + dy * dy > 16)
                half.Set(x, y, pal::Ink);
        }
    Emblem(half, 16, 16, 15);
    // The double arrow of a gravity flip across the swirl.
    static const std::vector<std::string> arrows = {
        "...k...", "..kyk..", ".kyyyk.", "kyyyyyk", "..kyk..", "..kyk..", "..kyk..", "..kyk..",
        "kyyyyyk", ".kyyyk.", "..kyk..", "...k...",
    };
    Canvas mark = FromGrid(arrows);
    BlitTransparent(half, mark, 13, 10);
    return half;
}

Canvas DrawIcon() { return Magnify(DrawIconHalf(), 2); }

const int desktopIconSides[6] = {16, 32, 48, 64, 128, 256};

Canvas DrawIconAtSize(int side)
{
    Canvas half = DrawIconHalf();
    if (side <= 0)
        return Canvas();
    // Magnify to a common multiple of 32 and side, then average blocks down to side.
    int common = std::gcd(side, half.width);
    Canvas big = Magnify(half, side / common);
    int block = half.width / common;
    Canvas out(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < block; ++j)
                for (int i = 0; i < block; ++i) {
                    uint32_t c = big.Get(x * block + i, y * block + j);
                    r += RedOf(c);
                    g += GreenOf(c);
                    b += BlueOf(c);
                }
            int n = block * block;
            out.Set(x, y, Rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        }
    return out;
}
