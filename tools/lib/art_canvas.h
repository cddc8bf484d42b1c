// art_canvas.h -- the pixel buffer every picture of the game is drawn into, and the few operations on it
//
// Pixels are 0x00RRGGBB like the platform's pictures. Sprites are drawn on pure black,
// which the game leaves unpainted, so every colour a sprite really shows must differ
// from 0x000000; the palette guarantees that for its own colours.
#pragma once

#include <cstdint>
#include <utility>
#include <string>
#include <vector>

constexpr uint32_t Transparent = 0x000000;

constexpr uint32_t Rgb(int r, int g, int b)
{
    return (uint32_t)(r & 255) << 16 | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255);
}
constexpr int RedOf(uint32_t c) { return (int)(c >> 16 & 255); }
constexpr int GreenOf(uint32_t c) { return (int)(c >> 8 & 255); }
constexpr int BlueOf(uint32_t c) { return (int)(c & 255); }

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Canvas() = default;
    Canvas(int w, int h, uint32_t fill = Transparent) : width(w), height(h), pixels((size_t)w * h, fill) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Outside the canvas reads as transparent and writes are dropped, so shapes may overhang.
    uint32_t Get(int x, int y) const { return Inside(x, y) ? pixels[(size_t)y * width + x] : Transparent; }
    void Set(int x, int y, uint32_t c)
    {
        if (Inside(x, y))
            pixels[(size_t)y * width + x] = c;
    }
};

void FillRect(Canvas &canvas, int x, int y, int w, int h, uint32_t colour);
void FillCircle(Canvas &canvas, int cx, int cy, int radius, uint32_t colour);
void DrawLine(Canvas &canvas, int x0, int y0, int x1, int y1, uint32_t colour);

// Copies src with its top-left at (x, y); the transparent form skips pure black.
void Blit(Canvas &dst, const Canvas &src, int x, int y);
void BlitTransparent(Canvas &dst, const Canvas &src, int x, int y);
Canvas Crop(const Canvas &src, int x, int y, int w, int h);

// Every pixel becomes a factor x factor block: the game's art is drawn at half size.
Canvas Magnify(const Canvas &src, int factor);
Canvas MirrorSideways(const Canvas &src);
Canvas MirrorUpsideDown(const Canvas &src);
// Moves the content by (dx, dy); what leaves the canvas is lost, what enters is transparent.
Canvas Shifted(const Canvas &src, int dx, int dy);

// Paints `outline` on every transparent pixel that touches a painted one on a side:
// the one-pixel rim every sprite of the game wears.
void AddOutline(Canvas &canvas, uint32_t outline);

// Mixes a over b, amount 0..256 of a.
uint32_t MixColour(uint32_t a, uint32_t b, int amount);
// Relative brightness 0..255 (integer weights, so every build agrees).
int Luma(uint32_t c);

// A picture from text rows, one palette letter per pixel ('.' transparent; see
// art_palette.h). Every row must be as long as the first; a bad grid stops the tool
// with a message naming the row, because a silently wrong sprite is worse.
Canvas FromGrid(const std::vector<std::string> &rows);
// The same grid with some letters swapped, for colour variants of one shape.
Canvas FromGrid(const std::vector<std::string> &rows, const std::string &from, const std::string &to);

// Cos and sin x1024 at 15-degree steps, clockwise from pointing right: fixed numbers
// instead of library trigonometry, so no build rounds a shape differently.
extern const int compass24[24][2];

// Fills a polygon given in 1/1024 pixel units (even-odd rule, pixel centres sampled).
void FillPolygon(Canvas &canvas, const std::vector<std::pair<int64_t, int64_t>> &points, uint32_t colour);
// A star of `points` points (a divisor of 12) round (cx, cy): tips at outer, notches at
// inner pixels, the first tip `turn` 15-degree steps clockwise from pointing right.
void FillStarburst(Canvas &canvas, int cx, int cy, int points, int inner, int outer, int turn, uint32_t colour);
