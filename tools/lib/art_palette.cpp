// art_palette.cpp -- grid letters, nearest-colour lookup and ordered dithering over the game's palette
#include "tools/lib/art_palette.h"

namespace {
struct Letter {
    char letter;
    uint32_t colour;
};
// Twenty-five entries, each with its own letter. Case matters, so 'g' and 'G' are different
// colours.
constexpr Letter letters[] = {
    {'k', pal::Ink},    {'n', pal::Night},  {'d', pal::Dusk},   {'v', pal::Violet},   {'l', pal::Lilac},
    {'q', pal::Lavender}, {'p', pal::Magenta}, {'h', pal::Maroon}, {'r', pal::Red},   {'o', pal::Orange},
    {'e', pal::Ochre},  {'y', pal::Gold},   {'c', pal::Cream},  {'w', pal::White},    {'g', pal::Pine},
    {'G', pal::Leaf},   {'t', pal::Teal},   {'T', pal::Aqua},   {'b', pal::Blue},     {'B', pal::Sky},
    {'s', pal::Slate},  {'S', pal::Steel},  {'m', pal::Brown},  {'M', pal::Tan},      {'f', pal::Skin},
};

// The classic 4x4 Bayer thresholds, 0..15.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
} // namespace

// The return type is int64_t so that -1, for a letter not in the table, differs from every 32-bit
// colour. Both '.' and space give Transparent.
int64_t PaletteLetter(char letter)
{
    if (letter == '.' || letter == ' ')
        return Transparent;
    for (const Letter &entry : letters)
        if (entry.letter == letter)
            return entry.colour;
    return -1;
}

uint32_t NearestPaletteColour(uint32_t c)
{
    uint32_t best = letters[0].colour;
    int bestDistance = 1 << 30;
    for (const Letter &entry : letters) {
        int dr = RedOf(c) - RedOf(entry.colour);
        int dg = GreenOf(c) - GreenOf(entry.colour);
        int db = BlueOf(c) - BlueOf(entry.colour);
        // Squared distance weighted 3:4:2, with green heaviest. A strict less-than keeps the
        // earlier entry on a tie. The largest possible sum, 9 × 255², stays below the starting
        // value.
        int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry.colour;
        }
    }
    return best;
}

uint32_t DitherRamp(const std::vector<uint32_t> &ramp, int level, int x, int y)
{
    if (ramp.empty())
        return Transparent;
    if (level < 0)
        level = 0;
    if (level > 255)
        level = 255;
    int steps = (int)ramp.size() - 1;
    // Position along the ramp in sixteenths of a step; the Bayer cell decides the rounding.
    int scaled = level * steps * 16 / 255;
    int index = scaled / 16;
    int fraction = scaled % 16;
    // Example with eight colours (steps 7): level 128 gives scaled 56, so index 3 and fraction 8.
    // The eight cells with thresholds below 8 step up to ramp[4]. Level 255 gives index 7, and the
    // test against steps keeps the index inside the ramp.
    if (index < steps && fraction > bayer[y & 3][x & 3])
        ++index;
    return ramp[(size_t)index];
}
