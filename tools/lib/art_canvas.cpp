// art_canvas.cpp -- drawing into Canvas: boxes, circles, lines, copies, magnifying, mirroring and outlines
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_palette.h"

#include <cstdio>
#include <cstdlib>

void FillRect(Canvas &canvas, int x, int y, int w, int h, uint32_t colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            canvas.Set(i, j, colour);
}

void FillCircle(Canvas &canvas, int cx, int cy, int radius, uint32_t colour)
{
    // The +radius slack rounds the rim the way hand-placed pixel circles look.
    int limit = radius * radius + radius;
    // With radius 2 the limit is 6, so an offset of (2, 1) at 5 is painted and the corner (2, 2)
    // at 8 is not; without the slack the rim would come out pointed at the four tips.
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
            if (i * i + j * j <= limit)
                canvas.Set(cx + i, cy + j, colour);
}

void DrawLine(Canvas &canvas, int x0, int y0, int x1, int y1, uint32_t colour)
{
    // err measures how far the current pixel strays from the true line; dy is kept negative so
    // that the one sum serves both axes.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        canvas.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        // Doubling the error and testing it against dy and dx picks a step in x, in y, or both at
        // once. From (0, 0) to (2, 1): err starts at 1, and the pixels are (0, 0), then (1, 1) by
        // a diagonal step, then (2, 1); both ends are always painted.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Blit(Canvas &dst, const Canvas &src, int x, int y)
{
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            dst.Set(x + i, y + j, src.Get(i, j));
}

// Unlike Blit, pixels equal to Transparent are skipped, so what is already in dst shows through
// them.
void BlitTransparent(Canvas &dst, const Canvas &src, int x, int y)
{
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (uint32_t c = src.Get(i, j); c != Transparent)
                dst.Set(x + i, y + j, c);
}

Canvas Crop(const Canvas &src, int x, int y, int w, int h)
{
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, src.Get(x + i, y + j));
    return out;
}

Canvas Magnify(const Canvas &src, int factor)
{
    // Each output pixel takes its source pixel by integer division, so factor 2 turns every source
    // pixel into a 2 by 2 block.
    Canvas out(src.width * factor, src.height * factor);
    for (int j = 0; j < out.height; ++j)
        for (int i = 0; i < out.width; ++i)
            out.pixels[(size_t)j * out.width + i] = src.Get(i / factor, j / factor);
    return out;
}

Canvas MirrorSideways(const Canvas &src)
{
    Canvas out(src.width, src.height);
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            out.Set(src.width - 1 - i, j, src.Get(i, j));
    return out;
}

Canvas MirrorUpsideDown(const Canvas &src)
{
    Canvas out(src.width, src.height);
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            out.Set(i, src.height - 1 - j, src.Get(i, j));
    return out;
}

Canvas Shifted(const Canvas &src, int dx, int dy)
{
    Canvas out(src.width, src.height);
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            out.Set(i + dx, j + dy, src.Get(i, j));
    return out;
}

void AddOutline(Canvas &canvas, uint32_t outline)
{
    // Neighbours are read from this copy so that outline pixels painted in this pass do not count
    // as painted and spread the outline across the whole clear area.
    Canvas before = canvas;
    for (int j = 0; j < canvas.height; ++j)
        for (int i = 0; i < canvas.width; ++i) {
            if (before.Get(i, j) != Transparent)
                continue;
            auto painted = [&](int x, int y) {
                uint32_t c = before.Get(x, y);
                // Pixels already of the outline colour do not count, so calling this again adds
                // nothing; only the four side neighbours count, never diagonals.
                return c != Transparent && c != outline;
            };
            if (painted(i - 1, j) || painted(i + 1, j) || painted(i, j - 1) || painted(i, j + 1))
                canvas.Set(i, j, outline);
        }
}

uint32_t MixColour(uint32_t a, uint32_t b, int amount)
{
    // amount 256 gives a, 0 gives b; at 128, channels 200 and 100 mix to (25600 + 12800) >> 8 =
    // 150.
    auto channel = [&](int ca, int cb) { return (ca * amount + cb * (256 - amount)) >> 8; };
    return Rgb(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

int Luma(uint32_t c)
{
    // The weights add up to 256, so pure white comes out as 255.
    return (RedOf(c) * 77 + GreenOf(c) * 150 + BlueOf(c) * 29) >> 8;
}

// Each letter becomes a colour through PaletteLetter; a row of another width or an unknown letter
// prints the row and ends the program with code 2.
Canvas FromGrid(const std::vector<std::string> &rows)
{
    if (rows.empty())
        return Canvas();
    int width = (int)rows[0].size();
    Canvas out(width, (int)rows.size());
    for (int j = 0; j < out.height; ++j) {
        if ((int)rows[j].size() != width) {
            std::fprintf(stderr, "sprite grid row %d is %d wide, not %d: \"%s\"\n", j, (int)rows[j].size(), width,
                         rows[j].c_str());
            std::exit(2);
        }
        for (int i = 0; i < width; ++i) {
            int64_t colour = PaletteLetter(rows[j][i]);
            if (colour < 0) {
                std::fprintf(stderr, "sprite grid row %d has the unknown letter '%c': \"%s\"\n", j, rows[j][i],
                             rows[j].c_str());
                std::exit(2);
            }
            out.Set(i, j, (uint32_t)colour);
        }
    }
    return out;
}

Canvas FromGrid(const std::vector<std::string> &rows, const std::string &from, const std::string &to)
{
    std::vector<std::string> swapped = rows;
    for (std::string &row : swapped)
        for (char &letter : row)
            if (size_t at = from.find(letter); at != std::string::npos && at < to.size())
                letter = to[at];
    return FromGrid(swapped);
}

// Twenty-four directions round the circle as vectors of length 1024, starting along +x and turning
// towards +y.
const int compass24[24][2] = {
    {1024, 0},     {989, 265},    {887, 512},    {724, 724},    {512, 887},    {265, 989},
    {0, 1024},     {-265, 989},   {-512, 887},   {-724, 724},   {-887, 512},   {-989, 265},
    {-1024, 0},    {-989, -265},  {-887, -512},  {-724, -724},  {-512, -887},  {-265, -989},
    {0, -1024},    {265, -989},   {512, -887},   {724, -724},   {887, -512},   {989, -265},
};

void FillPolygon(Canvas &canvas, const std::vector<std::pair<int64_t, int64_t>> &points, uint32_t colour)
{
    size_t n = points.size();
    if (n < 3)
        return;
    for (int y = 0; y < canvas.height; ++y) {
        // Points are in 1/1024 pixel units, and each pixel is tested at its centre, hence the +
        // 512; every pixel of the canvas is tested against every edge.
        int64_t py = (int64_t)y * 1024 + 512;
        for (int x = 0; x < canvas.width; ++x) {
            int64_t px = (int64_t)x * 1024 + 512;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                auto [xi, yi] = points[i];
                auto [xj, yj] = points[j];
                // Only edges that straddle the centre row count, so a corner lying on the row
                // counts once and flat edges never.
                if ((yi > py) != (yj > py)) {
                    // Crossing x of the edge at py, compared without dividing.
                    int64_t lhs = (px - xi) * (yj - yi);
                    int64_t rhs = (xj - xi) * (py - yi);
                    // Both sides are multiplied by (yj - yi), so the test flips when that is
                    // negative. The result toggles for each edge crossed right of the pixel,
                    // giving an even-odd fill.
                    if ((yj > yi) ? lhs < rhs : lhs > rhs)
                        inside = !inside;
                }
            }
            if (inside)
                canvas.Set(x, y, colour);
        }
    }
}

void FillStarburst(Canvas &canvas, int cx, int cy, int points, int inner, int outer, int turn, uint32_t colour)
{
    if (points <= 0 || 12 % points != 0)
        return;
    // A points count that divides 12 makes 2 * points * step always 24, so the corners go once
    // round the compass: 4 points step by 3 through 8 corners, and turn rotates the star by whole
    // compass steps.
    int step = 12 / points;   // compass steps between a tip and the next notch
    std::vector<std::pair<int64_t, int64_t>> corners;
    for (int k = 0; k < 2 * points; ++k) {
        const int *dir = compass24[(turn + k * step) % 24];
        int radius = (k % 2 == 0) ? outer : inner;
        corners.push_back({(int64_t)cx * 1024 + 512 + (int64_t)dir[0] * radius,
                           (int64_t)cy * 1024 + 512 + (int64_t)dir[1] * radius});
    }
    FillPolygon(canvas, corners, colour);
}
