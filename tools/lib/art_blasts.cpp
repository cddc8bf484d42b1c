// art_blasts.cpp -- the blast of a destroyed enemy, the boss's great blast, and the miss mark
//
// A blast is a ball of noise that swells, burns from white through gold and red, then
// turns to smoke that thins into holes and is gone. Colours come from palette ramps by
// the local heat, so the fire keeps the game's look. Everything is painted on pure black.
#include "tools/lib/art_noise.h"
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"
#include "tools/lib/art_scenery.h"

namespace {

struct BlastStage {
    int radius;      // percent of the largest radius
    int heat;        // 0..255: how far up the fire ramp the core reaches
    int cutoff;      // 0..255: density below which the pixel is left clear
    int smoke;       // 0..255: how much of the ball has burned out to smoke
};

// One line per shown picture, 0..9; the last two pictures of the sheet are never shown.
constexpr BlastStage smallStages[10] = {
    {30, 255, 40, 0},    {55, 255, 50, 0},    {75, 240, 60, 0},    {88, 215, 70, 40},  {96, 190, 80, 90},
    {100, 160, 95, 135}, {100, 130, 110, 175}, {100, 100, 130, 210}, {100, 70, 150, 240}, {100, 40, 175, 255},
};

const std::vector<uint32_t> fireRamp = {pal::Maroon, pal::Red, pal::Orange, pal::Gold, pal::Cream, pal::White};
const std::vector<uint32_t> smokeRamp = {pal::Dusk, pal::Slate, pal::Steel, pal::Lavender};

// Paints one ball of blast into canvas, centred at (cx, cy), largest radius maxRadius.
void PaintBall(Canvas &canvas, int cx, int cy, int maxRadius, const BlastStage &stage, uint32_t seed)
{
    int radius = maxRadius * stage.radius / 100;
    if (radius < 1)
        return;
    for (int y = cy - radius - 2; y <= cy + radius + 2; ++y)
        for (int x = cx - radius - 2; x <= cx + radius + 2; ++x) {
            int dx = x - cx, dy = y - cy;
            int distance = SquareRootOf(dx * dx + dy * dy);
            int noise = FractalNoise(x * 3, y * 3, 16, seed);
            // Density: 255 at the centre, 0 at the rim, roughened by noise.
            int density = (radius - distance) * 255 / radius + (noise - 128) * 3 / 4;
            if (density < stage.cutoff)
                continue;
            int heat = density * stage.heat / 255;
            // Smoke takes the rim first and eats inwards as the fire dies.
            bool smoky = (255 - density) * 2 / 3 + noise / 3 > 255 - stage.smoke;
            // Late on, what still burns is only scattered embers inside the smoke.
            if (!smoky && stage.smoke > 150 && LatticeValue(x, y, seed) > 255 - stage.smoke)
                smoky = true;
            uint32_t colour = smoky ? DitherRamp(smokeRamp, density - stage.cutoff + 40, x, y)
                                    : DitherRamp(fireRamp, heat, x, y);
            canvas.Set(x, y, colour);
        }
}

Canvas SmallBlast(int picture)
{
    Canvas half(24, 24);
    if (picture < 10) {
        PaintBall(half, 12, 12, 11, smallStages[picture], 40);
        if (picture < 2)
            FillStarburst(half, 12, 12, 4, 2, 6 + picture * 4, 0, pal::White);
    }
    return Magnify(half, 2);
}

// The boss's blast: a big ball with three smaller ones going off around it, a beat apart.
Canvas BossBlast(int picture)
{
    Canvas half(75, 50);
    struct Burst {
        int x, y, size, delay;
    };
    constexpr Burst bursts[] = {{37, 25, 24, 0}, {18, 16, 12, 1}, {57, 17, 12, 2}, {26, 36, 11, 3}, {52, 35, 12, 2}};
    uint32_t seed = 90;
    for (const Burst &burst : bursts) {
        int age = picture - burst.delay;
        if (age >= 0) {
            // Eight pictures cover the whole life of a small blast at a quicker pace.
            int stage = age * 9 / 5;
            PaintBall(half, burst.x, burst.y, burst.size, smallStages[stage > 9 ? 9 : stage], seed);
            if (age == 0)
                FillStarburst(half, burst.x, burst.y, 6, burst.size / 5, burst.size * 2 / 3, 1, pal::White);
        }
        ++seed;
    }
    return Magnify(half, 2);
}

} // namespace

Canvas DrawSmallBlasts()
{
    std::vector<Canvas> cells;
    for (int picture = 0; picture < 12; ++picture)
        cells.push_back(SmallBlast(picture));
    return JoinCells(cells, SheetBombs);
}

Canvas DrawBossBlasts()
{
    std::vector<Canvas> cells;
    for (int picture = 0; picture < 8; ++picture)
        cells.push_back(BossBlast(picture));
    return JoinCells(cells, SheetBossBlasts);
}

Canvas DrawMissMark()
{
    // A jagged red burst with a white crack through it; the game lays it at half
    // opacity over the spot where the player fell, so it is bold and simple.
    Canvas half(48, 48);
    FillStarburst(half, 24, 24, 12, 13, 23, 1, pal::Maroon);
    FillStarburst(half, 24, 24, 12, 11, 20, 1, pal::Red);
    FillStarburst(half, 24, 24, 6, 7, 15, 0, pal::Orange);
    FillStarburst(half, 24, 24, 6, 4, 9, 0, pal::Gold);
    const int crack[][2] = {{12, 10}, {20, 19}, {17, 23}, {27, 29}, {25, 33}, {36, 39}};
    for (int i = 0; i + 1 < 6; ++i) {
        DrawLine(half, crack[i][0], crack[i][1], crack[i + 1][0], crack[i + 1][1], pal::White);
        DrawLine(half, crack[i][0] + 1, crack[i][1], crack[i + 1][0] + 1, crack[i + 1][1], pal::Ink);
    }
    return Magnify(half, 2);
}
