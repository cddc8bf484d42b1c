// raster.h -- inside the platform: the drawing state and the pixel mixing that images, shapes and text share
//
// Exact arithmetic, per colour channel, so pictures can be compared pixel for pixel:
//   brightness k (0..255):   c' = (c * k + 127) / 255
//   blend at alpha a:        out = (s * a + d * (255 - a) + 127) / 255
// Brightness is applied to the drawn colour first, then the blend. Text coverage c (0..255)
// turns into the alpha (c * a + 127) / 255 of that pixel. At k = 255 and a = 255 both
// formulas give the source back unchanged, so the plain case can copy rows.
#pragma once

#include <cstdint>

struct DrawState {
    int alpha = 255;                 // 0..255; 255 while blending is off
    bool plain = true;               // opaque and at full brightness: draws are straight copies
    bool fullBright = true;
    uint8_t bright[3][256];          // red, green, blue: each channel value after brightness
};
extern DrawState drawState;

inline uint32_t Shade(uint32_t c)
{
    return (uint32_t)drawState.bright[0][(c >> 16) & 255] << 16 |
           (uint32_t)drawState.bright[1][(c >> 8) & 255] << 8 | drawState.bright[2][c & 255];
}

// s over d at alpha a (0..255); both 0x00RRGGBB. Red and blue are worked side by side in
// 16-bit lanes of one word; (x + 1 + (x >> 8)) >> 8 is x / 255 exactly for every x up to
// 65534, and a lane never exceeds 255 * 255 + 127.
inline uint32_t Mix(uint32_t s, uint32_t d, uint32_t a)
{
    uint32_t b = 255 - a;
    uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * b + 0x7F007F;
    uint32_t g = ((s >> 8) & 255) * a + ((d >> 8) & 255) * b + 0x7F;
    rb = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = (g + 1 + (g >> 8)) >> 8;
    return rb | g << 8;
}

// One drawn pixel of colour s landing on d under the current brightness and blend.
inline uint32_t Ink(uint32_t s, uint32_t d)
{
    if (!drawState.fullBright)
        s = Shade(s);
    return drawState.alpha == 255 ? s : Mix(s, d, (uint32_t)drawState.alpha);
}

// Clamps a wide coordinate into [lo, hi].
inline long long ClampSpan(long long v, long long lo, long long hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Every writer of the back buffer reports the rectangle it may paint (clipped or not),
// so a watched area knows whether it still holds its pixels; then writes through ScreenBuffer().
void NoteScreenWrite(long long left, long long top, long long right, long long bottom);
uint32_t *ScreenBuffer();

// Set by a runner that needs only the game's logic: every draw then does nothing (blending
// reads as fully transparent until it is set back).
void SetDrawingSkipped(bool skipped);
