// decode_dds.cpp -- DirectDraw Surface pictures: uncompressed 24/32-bit with any channel masks, DXT1/3/5
//
// Only the first (largest) level is read; mipmaps and cube faces after it are ignored.
// Where the picture has alpha, a fully transparent pixel becomes pure black, the colour
// sprites are drawn without; other alpha values are dropped.
#include "platform/codec.h"
#include "platform/picture.h"

#include <utility>
#include <vector>

static const size_t HeaderSize = 128;    // "DDS " and the 124-byte header

enum : uint32_t { AlphaPixels = 0x1, FourCc = 0x4, Rgb = 0x40 };

namespace {

// One colour channel of an uncompressed pixel: where its bits are and how many.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t top = 0;    // the largest value the channel holds; 0 when absent
};

}

static bool MakeChannel(uint32_t mask, Channel &c)
{
    c = Channel();
    if (mask == 0)
        return true;
    c.mask = mask;
    while (!(mask >> c.shift & 1))
        c.shift++;
    c.top = mask >> c.shift;
    return (c.top & (c.top + 1)) == 0;    // the bits must lie together
}

static uint32_t Widen(uint32_t p, const Channel &c)
{
    if (c.top == 0)
        return 0;
    return (uint32_t)(((uint64_t)((p & c.mask) >> c.shift) * 255 + c.top / 2) / c.top);
}

static int DecodeUncompressed(const uint8_t *data, size_t available, const uint8_t *format, DecodedPicture &out)
{
    uint32_t flags = ReadLe32(format + 4);
    uint32_t bits = ReadLe32(format + 12);
    if (bits != 24 && bits != 32)
        return -1;
    Channel red, green, blue, alpha;
    if (!MakeChannel(ReadLe32(format + 16), red) || !MakeChannel(ReadLe32(format + 20), green) ||
        !MakeChannel(ReadLe32(format + 24), blue) ||
        !MakeChannel(flags & AlphaPixels ? ReadLe32(format + 28) : 0, alpha))
        return -1;
    if (red.top == 0 && green.top == 0 && blue.top == 0)
        return -1;
    size_t bytesPerPixel = bits / 8;
    size_t count = (size_t)out.width * (size_t)out.height;
    if (count > available / bytesPerPixel)
        return -1;
    out.pixels.resize(count);
    for (size_t i = 0; i < count; i++, data += bytesPerPixel) {
        uint32_t p = bytesPerPixel == 4 ? ReadLe32(data) : ReadLe16(data) | (uint32_t)data[2] << 16;
        bool clear = alpha.top != 0 && (p & alpha.mask) == 0;
        out.pixels[i] = clear ? 0 : PackRgb(Widen(p, red), Widen(p, green), Widen(p, blue));
    }
    return 0;
}

// The colours of one 8-byte colour block; DXT3 and DXT5 always use the four-colour mode.
static void ColourBlock(const uint8_t *block, bool mayBeThreeColour, uint32_t colours[16])
{
    uint32_t c0 = ReadLe16(block), c1 = ReadLe16(block + 2), codes = ReadLe32(block + 4);
    uint32_t palette[4];
    DxtPalette(c0, c1, mayBeThreeColour && c0 <= c1, palette);
    for (int i = 0; i < 16; i++)
        colours[i] = palette[codes >> (2 * i) & 3];
}

// DXT3: sixteen explicit 4-bit alphas.
static void ExplicitAlphaBlock(const uint8_t *block, uint32_t alphas[16])
{
    for (int i = 0; i < 16; i++)
        alphas[i] = (uint32_t)(block[i / 2] >> (4 * (i % 2)) & 15) * 17;
}

// DXT5: two alpha endpoints and sixteen 3-bit codes between them.
static void InterpolatedAlphaBlock(const uint8_t *block, uint32_t alphas[16])
{
    uint32_t a0 = block[0], a1 = block[1];
    uint32_t levels[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        for (uint32_t k = 2; k < 8; k++)
            levels[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
    } else {
        for (uint32_t k = 2; k < 6; k++)
            levels[k] = ((6 - k) * a0 + (k - 1) * a1) / 5;
    }
    uint64_t codes = 0;
    for (int i = 0; i < 6; i++)
        codes |= (uint64_t)block[2 + i] << (8 * i);
    for (int i = 0; i < 16; i++)
        alphas[i] = levels[codes >> (3 * i) & 7];
}

static int DecodeBlocks(const uint8_t *data, size_t available, uint32_t fourCc, DecodedPicture &out)
{
    int kind = fourCc == 0x31545844 ? 1 : fourCc == 0x33545844 ? 3 : fourCc == 0x35545844 ? 5 : 0;
    if (kind == 0)
        return -1;
    size_t blockBytes = kind == 1 ? 8 : 16;
    size_t across = ((size_t)out.width + 3) / 4, down = ((size_t)out.height + 3) / 4;
    if (across * down > available / blockBytes)
        return -1;
    out.pixels.resize((size_t)out.width * (size_t)out.height);
    for (size_t by = 0; by < down; by++) {
        for (size_t bx = 0; bx < across; bx++, data += blockBytes) {
            uint32_t colours[16], alphas[16];
            if (kind == 1) {
                ColourBlock(data, true, colours);
                for (int i = 0; i < 16; i++)
                    alphas[i] = 255;
            } else {
                ColourBlock(data + 8, false, colours);
                if (kind == 3)
                    ExplicitAlphaBlock(data, alphas);
                else
                    InterpolatedAlphaBlock(data, alphas);
            }
            for (size_t i = 0; i < 16; i++) {
                size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < (size_t)out.width && y < (size_t)out.height)
                    out.pixels[y * (size_t)out.width + x] = alphas[i] == 0 ? 0 : colours[i];
            }
        }
    }
    return 0;
}

int DecodeDds(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    out = DecodedPicture();
    if (!bytes || size < HeaderSize || ReadLe32(bytes) != 0x20534444)    // "DDS "
        return -1;
    if (ReadLe32(bytes + 4) != 124 || ReadLe32(bytes + 76) != 32)
        return -1;
    uint32_t height = ReadLe32(bytes + 12), width = ReadLe32(bytes + 16);
    if (!DecodedSizeAllowed(width, height))
        return -1;
    const uint8_t *format = bytes + 76;
    uint32_t flags = ReadLe32(format + 4);
    DecodedPicture picture;
    picture.width = (int)width;
    picture.height = (int)height;
    int result = -1;
    if (flags & FourCc)
        result = DecodeBlocks(bytes + HeaderSize, size - HeaderSize, ReadLe32(format + 8), picture);
    else if (flags & Rgb)
        result = DecodeUncompressed(bytes + HeaderSize, size - HeaderSize, format, picture);
    if (result != 0)
        return -1;
    out = std::move(picture);
    return 0;
}
