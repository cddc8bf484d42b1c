// art_tiles.cpp -- the ten tile pictures: back wall, block, the two gates, the hazard, doors, turning gates, a window
//
// Tiles are opaque and painted at half size like the sprites. What is solid is bright
// and bevelled; the back wall is dark and flat, so the walkable shape of a stage reads
// at once. Whatever kills carries spikes with hot red roots.
#include "tools/lib/art_noise.h"
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

namespace {

constexpr int Half = 24;

// The dark back wall: big dim bricks, offset every other course, seamless at the edges.
Canvas BackWall()
{
    Canvas tile(Half, Half, pal::Night);
    for (int y = 0; y < Half; ++y)
        for (int x = 0; x < Half; ++x) {
            int course = y / 6;
            int shift = (course & 1) ? 6 : 0;
            bool mortar = y % 6 == 5 || (x + shift) % 12 == 11;
            if (mortar)
                tile.Set(x, y, Mix(pal::Ink, pal::Night, 150));
            else if (LatticeValue(x, y, 11) < 18)
                tile.Set(x, y, Mix(pal::Dusk, pal::Night, 90));
        }
    return tile;
}

// A bevelled slab covering rows top..top+height-1.
void Slab(Canvas &tile, int top, int height, uint32_t face, uint32_t light, uint32_t shade, uint32_t edge,
          uint32_t seed)
{
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < Half; ++x) {
            uint32_t c = face;
            int n = ValueNoise(x, y, 4, seed);
            if (n > 170)
                c = Mix(light, face, 70);
            else if (n < 70)
                c = Mix(shade, face, 90);
            if (y == top || x == 0)
                c = light;
            if (y == top + height - 1 || x == Half - 1)
                c = edge;
            else if (y == top + height - 2 || x == Half - 2)
                c = shade;
            tile.Set(x, y, c);
        }
}

Canvas Block()
{
    Canvas tile(Half, Half);
    Slab(tile, 0, Half, pal::Violet, pal::Lilac, pal::Dusk, pal::Ink, 21);
    // A crack and two chips, enough to say "stone" without getting busy.
    DrawLine(tile, 6, 3, 9, 8, pal::Dusk);
    DrawLine(tile, 9, 8, 8, 12, pal::Dusk);
    tile.Set(16, 15, pal::Dusk);
    tile.Set(17, 16, pal::Dusk);
    tile.Set(17, 15, pal::Lavender);
    return tile;
}

// Spikes standing on `base` (the row their roots touch), pointing up when `up`.
void Spikes(Canvas &tile, int base, bool up, int height)
{
    int direction = up ? -1 : 1;
    for (int spike = 0; spike < 4; ++spike) {
        int left = spike * 6;
        for (int step = 0; step < height; ++step) {
            int y = base + direction * step;
            // Each spike narrows from 6 pixels to a point.
            int inset = step * 3 / height;
            for (int x = left + inset; x < left + 6 - inset; ++x) {
                uint32_t c = x - left < 3 ? pal::White : pal::Steel;
                if (step < 2)
                    c = x - left < 3 ? pal::Orange : pal::Red;
                tile.Set(x, y, c);
            }
            tile.Set(left + inset, y, pal::Ink);
        }
    }
}

// A gate: a riveted steel girder with spikes on one face. upDeadly: spikes on the upper face.
Canvas Gate(bool upDeadly)
{
    Canvas tile = BackWall();
    int girderTop = upDeadly ? 10 : 0;
    Slab(tile, girderTop, 14, pal::Slate, pal::Steel, pal::Night, pal::Ink, 31);
    for (int x = 3; x < Half; x += 6) {
        tile.Set(x, girderTop + 4, pal::Lavender);
        tile.Set(x, girderTop + 9, pal::Lavender);
    }
    // A hot stripe along the deadly face.
    int stripe = upDeadly ? girderTop + 1 : girderTop + 12;
    FillRect(tile, 1, stripe, Half - 2, 1, pal::Red);
    if (upDeadly)
        Spikes(tile, girderTop - 1, true, 9);
    else
        Spikes(tile, girderTop + 14, false, 9);
    return tile;
}

Canvas Hazard()
{
    Canvas tile = BackWall();
    // A red core with spikes on every side.
    Slab(tile, 0, Half, pal::Night, pal::Night, pal::Night, pal::Night, 1);
    tile = BackWall();
    FillRect(tile, 5, 5, 14, 14, pal::Red);
    FillRect(tile, 5, 5, 14, 1, pal::Orange);
    FillRect(tile, 5, 5, 1, 14, pal::Orange);
    FillRect(tile, 5, 18, 14, 1, pal::Maroon);
    FillRect(tile, 18, 5, 1, 14, pal::Maroon);
    FillRect(tile, 9, 9, 6, 6, pal::Maroon);
    FillRect(tile, 10, 10, 2, 2, pal::Gold);
    for (int i = 0; i < 3; ++i) {
        int at = 6 + i * 5;
        for (int s = 0; s < 5; ++s) {
            int w = 2 - s * 2 / 5;
            for (int k = -w + 1; k < w + 1; ++k) {
                uint32_t c = s < 1 ? pal::Red : (k <= 0 ? pal::White : pal::Steel);
                tile.Set(at + k, 4 - s, c);
                tile.Set(at + k, 19 + s, c);
                tile.Set(4 - s, at + k, c);
                tile.Set(19 + s, at + k, c);
            }
        }
    }
    return tile;
}

const std::vector<std::string> doorClosed = {
    "......SSSSSSSSSSSS......",
    "....SSlllllllllllSss....",
    "...SllMMMMMMMMMMMMlss...",
    "..SlMMmMMMmMMMmMMMMls...",
    "..SlMMmMMMmMMMmMMMMls...",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmyyyyMMMMMls..",
    ".SlmmmmmmmyeeeeymmmmlS..",
    ".SlMMMmMMMyekkeyMMMMls..",
    ".SlMMMmMMMyyekyyMMMMls..",
    ".SlMMMmMMMyyekyyMMMMls..",
    ".SlMMMmMMMeyyyyeMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlmmmmmmmmmmmmmmmmmlS..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    ".SlMMMmMMMmMMMmMMMMMls..",
    "SSSSSSSSSSSSSSSSSSSSSSs.",
    "sssssssssssssssssssssss.",
};
const std::vector<std::string> doorOpen = {
    "......SSSSSSSSSSSS......",
    "....SSlllllllllllSss....",
    "...SllccccccccccccMss...",
    "..SlcccwwwwwwwwccccMs...",
    "..SlccwwwwwwwwwwcccMs...",
    ".SlccwwwwwwwwwwwwcccMs..",
    ".SlccwwwwwwwwwwwwcccMs..",
    ".SlcwwwwwwwwwwwwwwccMs..",
    ".SlcwwwwwwwwwwwwwwccMs..",
    ".SlcwwwwwwwwwwwwwwccMs..",
    ".SlcwwwwwwwwwwwwwwcyMs..",
    ".SlcwwwwwwwwwwwwwwcyMs..",
    ".SlcwwwwwwwwwwwwwwcyMs..",
    ".SlcwwwwwwwwwwwwwwcyMs..",
    ".SlcwwwwwwwwwwwwwwcyMs..",
    ".SlccwwwwwwwwwwwwccyMs..",
    ".SlccwwwwwwwwwwwwccyMs..",
    ".SlcccwwwwwwwwwwcccyMs..",
    ".SlccccccccccccccccyMs..",
    ".SlyyyyyyyyyyyyyyyyyMs..",
    ".SleeeeeeeeeeeeeeeeeMs..",
    ".SlyyyyyyyyyyyyyyyyyMs..",
    "SSSSSSSSSSSSSSSSSSSSSSs.",
    "sssssssssssssssssssssss.",
};

Canvas Door(const std::vector<std::string> &rows)
{
    Canvas tile = BackWall();
    BlitTransparent(tile, FromGrid(rows), 0, 0);
    return tile;
}

// A gate caught mid-turn: the picture swept round its centre and averaged, then put
// back into the palette. Angles come as fixed cos/sin pairs (x1024) so no build differs.
Canvas Spinning(const Canvas &gate)
{
    static const int turns[][2] = {{1024, 0},    {1008, 178},  {1008, -178}, {962, 350},
                                   {962, -350},  {887, 512},   {887, -512},  {784, 658},
                                   {784, -658}};
    Canvas out(Half, Half);
    for (int y = 0; y < Half; ++y)
        for (int x = 0; x < Half; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            // Centre of the tile at (11.5, 11.5): work in doubled coordinates.
            int dx = 2 * x + 1 - Half, dy = 2 * y + 1 - Half;
            for (const auto &turn : turns) {
                int sx = (dx * turn[0] - dy * turn[1]) / 1024, sy = (dx * turn[1] + dy * turn[0]) / 1024;
                int px = (sx + Half - 1) / 2, py = (sy + Half - 1) / 2;
                uint32_t c = gate.Inside(px, py) ? gate.Get(px, py) : pal::Night;
                r += RedOf(c), g += GreenOf(c), b += BlueOf(c), ++n;
            }
            uint32_t average = Rgb(r / n, g / n, b / n);
            out.Set(x, y, DitherRamp({Mix(average, pal::Night, 140), NearestPaletteColour(average)}, 128, x, y));
        }
    // Two bright arcs of motion on the swept rim.
    for (int i = 0; i < 6; ++i) {
        out.Set(2 + i, 6 - i / 2, pal::Lavender);
        out.Set(21 - i, 17 + i / 2, pal::Lavender);
    }
    return out;
}

// A porthole onto the night sky: plain décor, clearly not something to stand on.
Canvas Window()
{
    Canvas tile = BackWall();
    FillCircle(tile, 12, 12, 8, pal::Slate);
    FillCircle(tile, 12, 12, 7, pal::Ink);
    FillCircle(tile, 12, 12, 6, pal::Blue);
    for (int y = 6; y < 19; ++y)
        for (int x = 6; x < 19; ++x)
            if (tile.Get(x, y) == pal::Blue && (y < 12 || LatticeValue(x, y, 3) < 150))
                tile.Set(x, y, DitherRamp({pal::Night, pal::Blue}, (19 - y) * 22, x, y));
    tile.Set(9, 9, pal::White);
    tile.Set(14, 8, pal::Cream);
    tile.Set(16, 13, pal::Aqua);
    tile.Set(10, 15, pal::Lavender);
    DrawLine(tile, 12, 5, 12, 19, pal::Slate);
    DrawLine(tile, 5, 12, 19, 12, pal::Slate);
    tile.Set(7, 7, pal::Steel);
    return tile;
}

} // namespace

Canvas DrawTileSheet()
{
    Canvas top = Gate(true), bottom = Gate(false);
    std::vector<Canvas> halves = {BackWall(),      Block(),          top,    bottom, Hazard(),
                                  Door(doorClosed), Door(doorOpen), Spinning(top), Spinning(bottom), Window()};
    std::vector<Canvas> cells;
    for (const Canvas &half : halves)
        cells.push_back(Magnify(half, 2));
    return JoinCells(cells, 10, 48, 48);
}
