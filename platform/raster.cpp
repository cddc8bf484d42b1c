// raster.cpp -- the picture store, the back buffer, the drawing state and the image drawers
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Per row, the first column and one past the last that are not pure black, so a draw
    // with the transparent colour skips the black margins of a sprite. Empty: not known
    // (the pixels were handed out for writing, or captured), every row drawn whole.
    std::vector<uint16_t> spans;
};

void FindSpans(Picture &p)
{
    p.spans.resize((size_t)p.height * 2);
    for (int y = 0; y < p.height; ++y) {
        const uint32_t *row = p.pixels.data() + (size_t)y * p.width;
        int a = 0, b = p.width;
        while (a < b && row[a] == 0)
            ++a;
        while (b > a && row[b - 1] == 0)
            --b;
        p.spans[(size_t)y * 2] = (uint16_t)a;
        p.spans[(size_t)y * 2 + 1] = (uint16_t)b;
    }
}

// A bound on live handles, far above anything the game loads, so a runaway loader fails cleanly.
constexpr size_t MaxPictures = 1 << 20;

std::vector<Picture> pictures;
// The back buffer, in a 2 MiB page of its own where the system grants one. Tiles and
// sprites are painted in short rows 2560 bytes apart; in small pages, how those pages
// happened to lie in memory made one run of the game in three draw a third slower.
uint32_t *MakeScreen()
{
    constexpr size_t Bytes = 2u << 20;
    static_assert(ScreenWidth * ScreenHeight * sizeof(uint32_t) <= Bytes);
    void *p = aligned_alloc(Bytes, Bytes);
    if (!p) {
        static uint32_t fallback[ScreenWidth * ScreenHeight];
        return fallback;
    }
    madvise(p, Bytes, MADV_HUGEPAGE);
    memset(p, 0, Bytes);
    return (uint32_t *)p;
}
uint32_t *const screen = MakeScreen();

// Source column of every screen column of the current stretched draw; static so a draw never allocates.
int columnSource[ScreenWidth];

Picture *Find(int image)
{
    if (image < 0 || (size_t)image >= pictures.size() || pictures[(size_t)image].pixels.empty())
        return nullptr;
    return &pictures[(size_t)image];
}

void SetBrightnessTables(int r, int g, int b)
{
    const int levels[3] = {r, g, b};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 256; ++c)
            drawState.bright[k][c] = (uint8_t)((c * levels[k] + 127) / 255);
    drawState.fullBright = r == 255 && g == 255 && b == 255;
    drawState.plain = drawState.fullBright && drawState.alpha == 255;
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// One row of n source pixels onto the screen row dst, each source pixel used once.
void PaintRow(uint32_t *dst, const uint32_t *src, int n, int transparent)
{
    if (drawState.plain) {
        if (!transparent) {
            memcpy(dst, src, (size_t)n * sizeof *dst);
            return;
        }
        // Written without a branch so that it compiles to a masked copy of several pixels at a time.
        for (int i = 0; i < n; ++i)
            dst[i] = src[i] != 0 ? src[i] : dst[i];
        return;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i];
        if (transparent && s == 0)
            continue;
        dst[i] = Ink(s, dst[i]);
    }
}

// One row through the column map: screen column x0 + i takes source column columnSource[x0 + i].
void PaintMappedRow(uint32_t *dst, const uint32_t *srcRow, int x0, int n, int transparent)
{
    const int *map = columnSource + x0;
    if (drawState.plain) {
        for (int i = 0; i < n; ++i) {
            uint32_t s = srcRow[map[i]];
            if (!transparent || s != 0)
                dst[i] = s;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t s = srcRow[map[i]];
        if (transparent && s == 0)
            continue;
        dst[i] = Ink(s, dst[i]);
    }
}

// Copies the picture's rectangle (sx, sy, w, h) with its top-left at (x, y), clipped on
// both sides: wide integers so no coordinate the caller passes can overflow.
void Blit(long long x, long long y, const Picture &p, long long sx, long long sy, long long w, long long h,
          int transparent)
{
    if (drawState.alpha == 0)
        return;
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    w = std::min(w, p.width - sx);
    h = std::min(h, p.height - sy);
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min(w, ScreenWidth - x);
    h = std::min(h, ScreenHeight - y);
    if (w <= 0 || h <= 0)
        return;
    NoteScreenWrite(x, y, x + w, y + h);
    const bool spans = transparent && !p.spans.empty();
    for (long long j = 0; j < h; ++j) {
        long long a = sx, b = sx + w;
        if (spans) {
            a = std::max(a, (long long)p.spans[(size_t)(sy + j) * 2]);
            b = std::min(b, (long long)p.spans[(size_t)(sy + j) * 2 + 1]);
            if (a >= b)
                continue;
        }
        PaintRow(screen + (y + j) * ScreenWidth + x + (a - sx), p.pixels.data() + (sy + j) * p.width + a, (int)(b - a),
                 transparent);
    }
}

constexpr DrawState FullBrightness()
{
    DrawState s{};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 256; ++c)
            s.bright[k][c] = (uint8_t)c;
    return s;
}

// The watched area; written is set by any write that may overlap it.
struct Watch {
    long long left = 0, top = 0, right = 0, bottom = 0;
    bool written = true;
};
Watch watch;

} // namespace

constinit DrawState drawState = FullBrightness();

void NoteScreenWrite(long long left, long long top, long long right, long long bottom)
{
    if (left < watch.right && watch.left < right && top < watch.bottom && watch.top < bottom)
        watch.written = true;
}

uint32_t *ScreenBuffer() { return screen; }

void WatchScreenArea(int left, int top, int right, int bottom)
{
    watch = {left, top, right, bottom, !drawState.plain};
}

int ScreenAreaWritten() { return watch.written || !drawState.plain; }

uint32_t *ScreenPixels()
{
    NoteScreenWrite(0, 0, ScreenWidth, ScreenHeight);
    return screen;
}

const uint32_t *ScreenPicture() { return screen; }

int StorePicture(int width, int height, const uint32_t *pixels)
{
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide ||
        (long)width * height > MaxPicturePixels || pictures.size() >= MaxPictures)
        return -1;
    try {
        Picture p;
        p.width = width;
        p.height = height;
        p.pixels.assign((size_t)width * (size_t)height, 0);
        // The top byte is cleared so that pure black always reads as 0 and copies stay 0x00RRGGBB.
        if (pixels) {
            for (size_t i = 0; i < p.pixels.size(); ++i)
                p.pixels[i] = pixels[i] & 0xFFFFFF;
            FindSpans(p);
        }
        pictures.push_back(std::move(p));
    } catch (const std::bad_alloc &) {
        return -1;
    }
    return (int)pictures.size() - 1;
}

uint32_t *PicturePixels(int image, int *width, int *height)
{
    Picture *p = Find(image);
    if (!p)
        return nullptr;
    p->spans.clear();   // the caller may write any pixel
    if (width)
        *width = p->width;
    if (height)
        *height = p->height;
    return p->pixels.data();
}

void ClearPictureStore()
{
    pictures.clear();
    pictures.shrink_to_fit();
}

void FreeAllImages() { ClearPictureStore(); }

int MakeOffscreenImage(int width, int height) { return StorePicture(width, height, nullptr); }

int GetImageSize(int image, int *width, int *height)
{
    Picture *p = Find(image);
    if (!p)
        return -1;
    if (width)
        *width = p->width;
    if (height)
        *height = p->height;
    return 0;
}

// Drawing always goes to the back buffer; there is no other target to select.
void SelectBackBuffer() {}

void ClearScreen() { memset(ScreenPixels(), 0, sizeof(uint32_t) * ScreenWidth * ScreenHeight); }

uint32_t ColourFromRgb(int r, int g, int b)
{
    return (uint32_t)Clamp255(r) << 16 | (uint32_t)Clamp255(g) << 8 | (uint32_t)Clamp255(b);
}

static bool drawingSkipped;

int PictureIsDrawn() { return !drawingSkipped; }

void SetDrawingSkipped(bool skipped)
{
    drawingSkipped = skipped;
    SetBlendMode(BlendNone, 0);
}

void SetBlendMode(int mode, int alpha)
{
    drawState.alpha = drawingSkipped ? 0 : mode == BlendAlpha ? Clamp255(alpha) : 255;
    drawState.plain = drawState.fullBright && drawState.alpha == 255;
}

void SetDrawBrightness(int r, int g, int b) { SetBrightnessTables(Clamp255(r), Clamp255(g), Clamp255(b)); }

void CaptureScreen(int left, int top, int right, int bottom, int image)
{
    Picture *p = Find(image);
    if (!p)
        return;
    // Only the overlap of the rectangle, the image and the screen is copied; the rest of the image stays.
    long long w = std::min((long long)right - left, (long long)p->width);
    long long h = std::min((long long)bottom - top, (long long)p->height);
    long long i0 = std::max(0LL, -(long long)left), j0 = std::max(0LL, -(long long)top);
    long long i1 = std::min(w, (long long)ScreenWidth - left), j1 = std::min(h, (long long)ScreenHeight - top);
    if (i1 <= i0)
        return;
    p->spans.clear();
    uint32_t *out = p->pixels.data();
    for (long long j = j0; j < j1; ++j)
        memcpy(out + j * p->width + i0, screen + (top + j) * ScreenWidth + left + i0,
               (size_t)(i1 - i0) * sizeof *out);
}

void DrawImage(int x, int y, int image, int transparent)
{
    if (Picture *p = Find(image))
        Blit(x, y, *p, 0, 0, p->width, p->height, transparent);
}

void DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int image, int transparent)
{
    if (Picture *p = Find(image))
        Blit(x, y, *p, srcX, srcY, width, height, transparent);
}

// Each target pixel takes the source pixel under its centre: target pixel i of n samples
// source (2i + 1) * size / (2n), counted from the far edge when the corners are swapped.
// At the picture's own size this is a plain copy, mirrored or not.
void DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent)
{
    Picture *p = Find(image);
    if (!p || drawState.alpha == 0)
        return;
    long long left = std::min(x1, x2), top = std::min(y1, y2);
    long long w = std::llabs((long long)x2 - x1), h = std::llabs((long long)y2 - y1);
    if (w == 0 || h == 0)
        return;
    bool mirrored = x2 < x1, upsideDown = y2 < y1;
    long long c0 = ClampSpan(left, 0, ScreenWidth), c1 = ClampSpan(left + w, 0, ScreenWidth);
    long long r0 = ClampSpan(top, 0, ScreenHeight), r1 = ClampSpan(top + h, 0, ScreenHeight);
    if (c0 >= c1 || r0 >= r1)
        return;
    NoteScreenWrite(c0, r0, c1, r1);
    for (long long x = c0; x < c1; ++x) {
        long long u = ((x - left) * 2 + 1) * p->width / (w * 2);
        columnSource[x] = (int)(mirrored ? p->width - 1 - u : u);
    }
    bool straight = !mirrored && w == p->width;
    for (long long y = r0; y < r1; ++y) {
        long long v = ((y - top) * 2 + 1) * p->height / (h * 2);
        if (upsideDown)
            v = p->height - 1 - v;
        const uint32_t *srcRow = p->pixels.data() + v * p->width;
        uint32_t *dst = screen + y * ScreenWidth + c0;
        if (straight)
            PaintRow(dst, srcRow + columnSource[c0], (int)(c1 - c0), transparent);
        else
            PaintMappedRow(dst, srcRow, (int)c0, (int)(c1 - c0), transparent);
    }
}

// Inverse mapping: every screen pixel whose centre falls inside the turned picture takes the
// source pixel that its centre turns back onto. Centres sit at half pixels, so quarter turns
// land well inside source pixels and come out exact.
void DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent, int mirrored)
{
    Picture *p = Find(image);
    if (!p || drawState.alpha == 0 || !std::isfinite(scale) || !std::isfinite(angle) || scale == 0.0)
        return;
    double c = std::cos(angle), s = std::sin(angle);
    double halfW = p->width / 2, halfH = p->height / 2;      // whole pixels, as the centre is defined
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double cornersU[4] = {-halfW, p->width - halfW, -halfW, p->width - halfW};
    const double cornersV[4] = {-halfH, -halfH, p->height - halfH, p->height - halfH};
    for (int k = 0; k < 4; ++k) {
        double x = (c * cornersU[k] - s * cornersV[k]) * scale, y = (s * cornersU[k] + c * cornersV[k]) * scale;
        minX = k ? std::min(minX, x) : x; maxX = k ? std::max(maxX, x) : x;
        minY = k ? std::min(minY, y) : y; maxY = k ? std::max(maxY, y) : y;
    }
    // The box is clamped in floating point first, so no huge value is ever turned into an int.
    auto clampTo = [](double v, int hi) { return (int)std::clamp(v, -1.0, (double)hi); };
    int x0 = std::max(0, clampTo(std::floor(cx + minX) - 1, ScreenWidth));
    int x1 = clampTo(std::ceil(cx + maxX) + 1, ScreenWidth);
    int y0 = std::max(0, clampTo(std::floor(cy + minY) - 1, ScreenHeight));
    int y1 = clampTo(std::ceil(cy + maxY) + 1, ScreenHeight);
    NoteScreenWrite(x0, y0, x1, y1);
    double inv = 1.0 / scale;
    double uDx = c * inv, uDy = s * inv, vDx = -s * inv, vDy = c * inv;
    double w = p->width, h = p->height;
    bool plain = drawState.plain;
    for (int y = y0; y < y1; ++y) {
        double dy = y + 0.5 - cy;
        double uRow = uDy * dy + halfW, vRow = vDy * dy + halfH;
        uint32_t *dst = screen + y * ScreenWidth;
        for (int x = x0; x < x1; ++x) {
            double dx = x + 0.5 - cx;
            double u = uRow + uDx * dx, v = vRow + vDx * dx;
            if (!(u >= 0.0 && u < w && v >= 0.0 && v < h))
                continue;
            int iu = (int)u, iv = (int)v;
            if (mirrored)
                iu = p->width - 1 - iu;
            uint32_t px = p->pixels[(size_t)iv * p->width + iu];
            if (transparent && px == 0)
                continue;
            dst[x] = plain ? px : Ink(px, dst[x]);
        }
    }
}
