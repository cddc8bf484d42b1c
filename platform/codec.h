// codec.h -- inside the picture codecs: the size limit every decoder checks and little-endian byte access
#pragma once

#include "platform/picture.h"

#include <cstddef>
#include <cstdint>

// Whether a picture of width x height may be allocated at all; checked before any allocation,
// with the sizes as the file claims them.
inline bool PictureSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}

// What a file may claim for the decoders to try it. The game's largest picture, the ending,
// is 1400 x 480; the tools' contact sheet of every picture (1440 x 5294) is read through the
// same loader. Claims beyond this are broken or hostile headers.
constexpr long long MaxDecodedSide = 8192;
constexpr long long MaxDecodedPixels = 16ll << 20;   // 16 Mpixel, 64 MiB decoded

inline bool DecodedSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= MaxDecodedSide && height <= MaxDecodedSide &&
           width * height <= MaxDecodedPixels;
}

inline uint32_t ReadBe32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}
inline uint32_t ReadLe16(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
inline uint32_t ReadLe32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline uint32_t PackRgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// A 5:6:5 colour widened to 8 bits a channel by repeating its top bits.
inline uint32_t Expand565(uint32_t c)
{
    uint32_t r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
    return PackRgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

// The four colours of a DXT colour block. In the three-colour mode (DXT1 with c0 <= c1) the
// third is the midpoint and the fourth the see-through black; otherwise the two are at thirds.
inline void DxtPalette(uint32_t c0, uint32_t c1, bool threeColour, uint32_t palette[4])
{
    uint32_t e0 = Expand565(c0), e1 = Expand565(c1);
    palette[0] = e0;
    palette[1] = e1;
    palette[2] = 0;
    palette[3] = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t a = e0 >> shift & 0xFF, b = e1 >> shift & 0xFF;
        if (threeColour) {
            palette[2] |= (a + b) / 2 << shift;
        } else {
            palette[2] |= (2 * a + b) / 3 << shift;
            palette[3] |= (a + 2 * b) / 3 << shift;
        }
    }
}
