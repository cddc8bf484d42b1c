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
                tile.Set(x, y, MixColour(pal::Ink, pal::Night, 150));
            else if (LatticeValue(x, y, 11) < 18)
                tile.Set(x, y, MixColour(pal::Dusk, pal::Night, 90));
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
                c = MixColour(light, face, 70);
            else if (n < 70)
                c = MixColour(shade, face, 90);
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
    // A chip and a glint, enough to say "stone" without a pattern that repeats loudly.
    tile.Set(16, 15, pal::Dusk);
    tile.Set(17, 16, pal::Dusk);
    tile.Set(17, 15, pal::Lavender);
    tile.Set(3, 3, pal::Lavender);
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
    // A red core with spikes on every side.
    Canvas tile = BackWall();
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

// A gate caught mid-turn. While the gates turn, the game draws each one turning over
// this picture, so only its corners show, round the spinning square: they carry the
// streaks its spikes and girder leave as they sweep past. spikesUp: it was code 2.
Canvas Spinning(bool spikesUp)
{
    Canvas tile = BackWall();
    for (int y = 0; y < Half; ++y)
        for (int x = 0; x < Half; ++x) {
            // Doubled coordinates round the tile's centre at (11.5, 11.5).
            int dx = 2 * x + 1 - Half, dy = 2 * y + 1 - Half;
            int r2 = dx * dx + dy * dy;
            if (r2 < 22 * 22 || r2 > 34 * 34)
                continue;
            bool spikeSide = (dy < 0) == spikesUp;
            // Streaks: rings at every other radius, broken up along their length.
            int ring = (r2 - 22 * 22) / 90;
            if (ring % 2 == 1 || LatticeValue(x, y, spikesUp ? 61 : 62) < 70)
                continue;
            uint32_t c = spikeSide ? (ring < 4 ? pal::Red : ring < 8 ? pal::Steel : pal::White)
                                   : (ring < 6 ? pal::Slate : pal::Steel);
            tile.Set(x, y, c);
        }
    return tile;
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
                                  Door(doorClosed), Door(doorOpen), Spinning(true), Spinning(false), Window()};
    std::vector<Canvas> cells;
    for (const Canvas &half : halves)
        cells.push_back(Magnify(half, 2));
    return JoinCells(cells, SheetTiles);
}
