// art_scenery.cpp -- skies, stars, swirls and ridges for the title, the panel and the ending
#include "tools/lib/art_scenery.h"
#include "tools/lib/art_palette.h"

// Works quadrant by quadrant from the share of |dy| in |dx|+|dy|: (3, 1) gives 256*1/4 = 64, (-1,
// 0) gives 512 and (0, -1) gives 768. The final mask turns 1024 back into 0 for points just below
// the positive x axis.
int DiamondAngle(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int part = 256 * ay / (ax + ay);   // 0 along the x axis, 256 along the y axis
    if (dx >= 0 && dy >= 0)
        return part;
    if (dx < 0 && dy >= 0)
        return 512 - part;
    if (dx < 0)
        return 512 + part;
    return (1024 - part) & 1023;
}

// Counts r up until the next square passes v, so the result is the floor of the root (10 gives 3,
// and anything below 1 gives 0).
int SquareRootOf(int v)
{
    int r = 0;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

void ScatterStars(Canvas &canvas, int x, int y, int w, int h, int count, uint32_t seed,
                  bool (*keepClear)(int x, int y))
{
    ArtRandom random(seed);
    static const uint32_t tints[] = {pal::White, pal::Cream, pal::Aqua, pal::Lavender, pal::Lilac, pal::Steel};
    // All three draws are taken before keepClear is asked, so a skipped star still uses its share
    // of the sequence and the same seed always puts the kept stars in the same places.
    for (int i = 0; i < count; ++i) {
        int sx = x + random.Below(w), sy = y + random.Below(h);
        uint32_t tint = tints[random.Below(6)];
        int kind = random.Below(12);
        if (keepClear && keepClear(sx, sy))
            continue;
        canvas.Set(sx, sy, tint);
        if (kind == 0) {
            // A rare bright one with a soft cross.
            uint32_t glow = NearestPaletteColour(MixColour(tint, canvas.Get(sx - 2, sy), 110));
            canvas.Set(sx - 1, sy, glow);
            canvas.Set(sx + 1, sy, glow);
            canvas.Set(sx, sy - 1, glow);
            canvas.Set(sx, sy + 1, glow);
        }
    }
}

int RidgeHeight(int x, int base, int rise, int cell, uint32_t seed)
{
    // Smaller y is higher: a noise value of 255 lifts the line by exactly rise, and 0 leaves it at
    // base.
    return base - FractalNoise(x, 0, cell, seed) * rise / 255;
}
