// art_title.cpp -- the title screen: the "VORTANE" logo and the swirling sky behind the menu
//
// The logo is drawn at (0, 20) over the background with black left out, and must end
// above the menu, which starts at y 200: so it is 640 by 180. The background keeps its
// swirl up behind the logo and grows dark and quiet where the menu's white and yellow
// lines are written (x 200 and right, y 200 to 432).
#include "tools/lib/art_font.h"
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"
#include "tools/lib/art_scenery.h"

#include <algorithm>

namespace {

constexpr int LogoScale = 3;     // logo letter pixels per half-size pixel
constexpr int LetterGap = 5;

// The letters' fill: a dithered gold-to-magenta fall from top to bottom.
uint32_t LetterFill(int y, int top, int height, int x)
{
    static const std::vector<uint32_t> ramp = {pal::Magenta, pal::Orange, pal::Gold, pal::Cream};
    return DitherRamp(ramp, 255 - (y - top) * 255 / height, x, y);
}

// An ellipse ring round (cx, cy); front selects the lower half, which passes before the letters.
void OrbitRing(Canvas &canvas, int cx, int cy, int rx, int ry, bool front)
{
    for (int y = cy - ry - 1; y <= cy + ry + 1; ++y)
        for (int x = cx - rx - 1; x <= cx + rx + 1; ++x) {
            int dx = x - cx, dy = y - cy;
            // Inside the outer ellipse and outside the inner one, in integer form.
            int64_t outer = (int64_t)dx * dx * ry * ry + (int64_t)dy * dy * rx * rx;
            int64_t r2 = (int64_t)rx * rx * ry * ry;
            int64_t ix = rx - 3, iy = ry - 2;
            int64_t inner = (int64_t)dx * dx * iy * iy + (int64_t)dy * dy * ix * ix;
            if (outer > r2 || inner < ix * ix * iy * iy)
                continue;
            if ((dy > 0) != front)
                continue;
            uint32_t c = dy > 0 ? (dx < 0 ? pal::Aqua : pal::Teal) : (dx < 0 ? pal::Lilac : pal::Violet);
            canvas.Set(x, y, c);
        }
}

} // namespace

Canvas DrawTitleLogo()
{
    Canvas half(320, 90);
    const char *word = "VORTANE";
    int letterW = 10 * LogoScale, letterH = 14 * LogoScale;
    int total = 7 * letterW + 6 * LetterGap;
    int left = (320 - total) / 2, top = 18;

    Canvas letters(320, 90);
    for (int i = 0; i < 7; ++i) {
        const std::vector<std::string> &rows = LogoLetter(word[i]);
        int lx = left + i * (letterW + LetterGap);
        for (int row = 0; row < 14; ++row)
            for (int col = 0; col < 10; ++col)
                if (rows[(size_t)row][(size_t)col] == '#')
                    for (int j = 0; j < LogoScale; ++j)
                        for (int k = 0; k < LogoScale; ++k) {
                            int x = lx + col * LogoScale + k, y = top + row * LogoScale + j;
                            letters.Set(x, y, LetterFill(y, top, letterH, x));
                        }
    }
    // A bright lip along the top of every stroke.
    Canvas lit = letters;
    for (int y = 1; y < 90; ++y)
        for (int x = 0; x < 320; ++x)
            if (letters.Get(x, y) != Transparent && letters.Get(x, y - 1) == Transparent)
                lit.Set(x, y, pal::White);

    OrbitRing(half, 160, 44, 150, 30, false);
    // Drop shadow, then the outlined letters on top.
    Canvas shadow(320, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 320; ++x)
            if (lit.Get(x, y) != Transparent)
                shadow.Set(x + 3, y + 3, pal::Dusk);
    AddOutline(shadow, pal::Ink);
    BlitTransparent(half, shadow, 0, 0);
    AddOutline(lit, pal::Ink);
    AddOutline(lit, pal::Ink);
    BlitTransparent(half, lit, 0, 0);
    OrbitRing(half, 160, 44, 150, 30, true);
    // The little world riding the ring.
    FillCircle(half, 30, 60, 5, pal::Ink);
    FillCircle(half, 30, 60, 4, pal::Teal);
    FillCircle(half, 29, 59, 2, pal::Aqua);
    half.Set(28, 58, pal::White);
    return Magnify(half, 2);
}

Canvas DrawTitleBackground()
{
    Canvas half(320, 240);
    const int cx = 160, cy = 62;
    static const std::vector<uint32_t> sky = {pal::Ink, pal::Night, pal::Dusk};
    static const std::vector<uint32_t> arms = {pal::Night, pal::Dusk, pal::Violet, pal::Magenta, pal::Lilac,
                                               pal::Lavender};
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            int dx = x - cx, dy = (y - cy) * 2;   // a flattened swirl, seen at a slant
            int r = SquareRootOf(dx * dx + dy * dy);
            int angle = DiamondAngle(dx, dy);
            // Two arms winding inwards: the phase turns with the distance.
            int phase = (angle * 2 + r * 5) & 1023;
            int wave = phase < 512 ? phase : 1023 - phase;
            int falloff = r < 150 ? 255 - r * 255 / 150 : 0;
            int cloud = FractalNoise(x, y, 32, 7);
            int level = (wave * falloff / 512) * (cloud + 64) / 256 + falloff / 4;
            if (r < 12)
                level = 255 - r * 8;
            // The menu's corner stays dim whatever the swirl does, fading in over 24 pixels.
            int into = std::min(x - 80, y - 86);
            into = into < 0 ? 0 : into > 24 ? 24 : into;
            level = level * (72 - 2 * into) / 72;
            uint32_t c = level > 40 ? DitherRamp(arms, level, x, y) : DitherRamp(sky, 150 - y / 3 + level, x, y);
            half.Set(x, y, c);
        }
    ScatterStars(half, 0, 0, 320, 240, 260, 17, [](int x, int y) { return x >= 95 && y >= 96 && (x + y) % 3 != 0; });

    // Pieces of a stage drifting at the edges, clear of the menu: the wanderer with a
    // key on a ledge at the lower left, a gate and a bat over a pillar at the right.
    Canvas screen = Magnify(half, 2);
    Canvas tiles = DrawTileSheet();
    // Only what differs from the back-wall tile is copied, so spikes float without their wall.
    auto tile = [&](int code, int x, int y) {
        for (int j = 0; j < 48; ++j)
            for (int i = 0; i < 48; ++i)
                if (uint32_t c = tiles.Get(code * 48 + i, j); c != tiles.Get(i, j))
                    screen.Set(x + i, y + j, c);
    };
    tile(1, 16, 424);
    tile(1, 64, 424);
    tile(2, 112, 424);
    BlitTransparent(screen, Crop(DrawPlayerSheet(), 48, 96, 48, 48), 64, 376);
    BlitTransparent(screen, Crop(DrawFloatingKeySheet(), 0, 0, 48, 48), 16, 352);
    tile(1, 584, 432);
    tile(1, 584, 384);
    tile(4, 584, 336);
    BlitTransparent(screen, Crop(DrawFlyerSheet(), 48, 48, 48, 48), 560, 268);
    return screen;
}
