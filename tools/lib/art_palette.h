// art_palette.h -- the game's one palette: every picture is painted from these colours
//
// Dusky violets and teals for the world, warm golds and reds for what matters to the
// player (keys, danger, fire). Each colour has a letter for the sprite text grids.
// None of them is pure black, so a sprite's darkest ink still shows.
#pragma once

#include "tools/lib/art_canvas.h"

namespace pal {
constexpr uint32_t Ink = Rgb(22, 14, 32);         // k  outlines, deepest shadow
constexpr uint32_t Night = Rgb(38, 30, 62);       // n
constexpr uint32_t Dusk = Rgb(70, 50, 102);       // d
constexpr uint32_t Violet = Rgb(112, 74, 160);    // v
constexpr uint32_t Lilac = Rgb(170, 130, 214);    // l
constexpr uint32_t Lavender = Rgb(214, 196, 240); // q
constexpr uint32_t Magenta = Rgb(214, 74, 150);   // p
constexpr uint32_t Maroon = Rgb(110, 28, 50);     // h
constexpr uint32_t Red = Rgb(196, 48, 58);        // r
constexpr uint32_t Orange = Rgb(236, 122, 44);    // o
constexpr uint32_t Ochre = Rgb(178, 120, 30);     // e
constexpr uint32_t Gold = Rgb(250, 200, 70);      // y
constexpr uint32_t Cream = Rgb(255, 240, 190);    // c
constexpr uint32_t White = Rgb(246, 246, 238);    // w
constexpr uint32_t Pine = Rgb(30, 96, 82);        // g
constexpr uint32_t Leaf = Rgb(86, 182, 104);      // G
constexpr uint32_t Teal = Rgb(34, 138, 150);      // t
constexpr uint32_t Aqua = Rgb(112, 216, 218);     // T
constexpr uint32_t Blue = Rgb(46, 76, 160);       // b
constexpr uint32_t Sky = Rgb(92, 146, 226);       // B
constexpr uint32_t Slate = Rgb(64, 70, 96);       // s
constexpr uint32_t Steel = Rgb(126, 136, 160);    // S
constexpr uint32_t Brown = Rgb(112, 64, 46);      // m
constexpr uint32_t Tan = Rgb(186, 128, 86);       // M
constexpr uint32_t Skin = Rgb(240, 186, 146);     // f
} // namespace pal

// The colour of a grid letter, or -1 for a letter the palette does not have;
// '.' and ' ' are transparent (0).
int64_t PaletteLetter(char letter);

// The palette colour nearest to c (by squared distance), for noise and gradients
// that must stay inside the palette.
uint32_t NearestPaletteColour(uint32_t c);

// An ordered ramp, dark to light, picked by a 0..255 level with 4x4 ordered
// dithering at (x, y): the smooth skies and glows of the larger pictures.
uint32_t DitherRamp(const std::vector<uint32_t> &ramp, int level, int x, int y);
