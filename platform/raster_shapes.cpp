// raster_shapes.cpp -- boxes and circles, filled or as one-pixel outlines, under blend and brightness
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Paints screen row y from x0 to x1 (excluded), in wide screen coordinates, clipped.
void Span(long long y, long long x0, long long x1, uint32_t colour)
{
    if (y < 0 || y >= ScreenHeight)
        return;
    x0 = ClampSpan(x0, 0, ScreenWidth);
    x1 = ClampSpan(x1, 0, ScreenWidth);
    NoteScreenWrite(x0, y, x1, y + 1);
    uint32_t *dst = ScreenBuffer() + y * ScreenWidth;
    if (drawState.plain) {
        for (long long x = x0; x < x1; ++x)
            dst[x] = colour;
        return;
    }
    uint32_t shaded = drawState.fullBright ? colour : Shade(colour);
    uint32_t a = (uint32_t)drawState.alpha;
    for (long long x = x0; x < x1; ++x)
        dst[x] = a == 255 ? shaded : Mix(shaded, dst[x], a);
}

// The largest d with d * d <= n, for n >= 0; -1 for negative n (a row the circle misses).
long long RootFloor(long long n)
{
    if (n < 0)
        return -1;
    long long d = (long long)std::sqrt((double)n);
    while (d * d > n)
        --d;
    while ((d + 1) * (d + 1) <= n)
        ++d;
    return d;
}

} // namespace

// Right and bottom edges are excluded; a box whose right or bottom does not lie past its
// left or top is empty. The outline never covers a pixel twice, so a blended outline is even.
void DrawBox(int left, int top, int right, int bottom, uint32_t colour, int filled)
{
    colour &= 0xFFFFFF;
    if (right <= left || bottom <= top || drawState.alpha == 0)
        return;
    long long t = std::max(top, 0), b = std::min(bottom, ScreenHeight);
    if (filled) {
        for (long long y = t; y < b; ++y)
            Span(y, left, right, colour);
        return;
    }
    Span(top, left, right, colour);
    if ((long long)bottom - 1 > top)
        Span((long long)bottom - 1, left, right, colour);
    for (long long y = std::max(t, (long long)top + 1); y < std::min(b, (long long)bottom - 1); ++y) {
        Span(y, left, (long long)left + 1, colour);
        if ((long long)right - 1 > left)
            Span(y, (long long)right - 1, right, colour);
    }
}

// The disc is every pixel (x + dx, y + dy) with dx * dx + dy * dy <= radius * radius; radius
// 0 is the centre pixel alone. The outline is the disc's pixels that have a neighbour (left,
// right, up or down) outside it: one pixel wide, each painted once.
void DrawCircle(int x, int y, int radius, uint32_t colour, int filled)
{
    colour &= 0xFFFFFF;
    if (radius < 0 || drawState.alpha == 0)
        return;
    long long r = radius, rr = r * r;
    long long yFirst = std::max((long long)y - r, 0LL), yEnd = std::min((long long)y + r + 1, (long long)ScreenHeight);
    for (long long row = yFirst; row < yEnd; ++row) {
        long long dy = row - y;
        long long half = RootFloor(rr - dy * dy);
        if (filled) {
            Span(row, x - half, x + half + 1, colour);
            continue;
        }
        // Pixels further out than the next row away from the centre reaches are on the edge.
        long long outer = std::llabs(dy) + 1;
        long long inner = RootFloor(rr - outer * outer) + 1;
        if (inner == half + 1)
            inner = half;
        if (inner == 0) {
            Span(row, x - half, x + half + 1, colour);
        } else {
            Span(row, x - half, x - inner + 1, colour);
            Span(row, x + inner, x + half + 1, colour);
        }
    }
}
