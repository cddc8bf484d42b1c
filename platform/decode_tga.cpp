// decode_tga.cpp -- Truevision TGA pictures: true colour, 24 or 32 bits, plain or run-length
//
// TGA has no magic number, so a file counts as TGA only when its header is one we can read:
// no colour map, image type 2 (plain) or 10 (run-length), 24 or 32 bits a pixel. The optional
// version 2 footer at the end is neither needed nor checked. Alpha is not used.
#include "platform/codec.h"
#include "platform/picture.h"

#include <vector>

static const size_t HeaderSize = 18;

// Reads count pixels of the run-length stream starting at byte at into dst; false when a packet
// runs past the data or past the picture.
static bool UnpackRuns(const uint8_t *bytes, size_t size, size_t at, size_t count, int bytesPerPixel,
                       std::vector<uint32_t> &dst)
{
    size_t done = 0;
    while (done < count) {
        if (at >= size)
            return false;
        uint8_t packet = bytes[at++];
        size_t length = (size_t)(packet & 0x7F) + 1;
        if (length > count - done)
            return false;
        if (packet & 0x80) {
            if ((size_t)bytesPerPixel > size - at)
                return false;
            uint32_t p = PackRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
            at += (size_t)bytesPerPixel;
            for (size_t i = 0; i < length; i++)
                dst[done++] = p;
        } else {
            if (length * (size_t)bytesPerPixel > size - at)
                return false;
            for (size_t i = 0; i < length; i++, at += (size_t)bytesPerPixel)
                dst[done++] = PackRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
        }
    }
    return true;
}

int DecodeTga(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    out = DecodedPicture();
    if (!bytes || size < HeaderSize)
        return -1;
    int idLength = bytes[0];
    int colourMapType = bytes[1];
    int imageType = bytes[2];
    long width = (long)ReadLe16(bytes + 12);
    long height = (long)ReadLe16(bytes + 14);
    int bits = bytes[16];
    int descriptor = bytes[17];
    int alphaBits = descriptor & 0x0F;
    if (colourMapType != 0 || (imageType != 2 && imageType != 10) || (bits != 24 && bits != 32))
        return -1;
    // Interleaved rows (bits 6 and 7) are obsolete; alpha bits must fit the pixel size.
    if ((descriptor & 0xC0) != 0 || (bits == 24 && alphaBits != 0) || (bits == 32 && alphaBits != 0 && alphaBits != 8))
        return -1;
    if (!DecodedSizeAllowed(width, height))
        return -1;
    int bytesPerPixel = bits / 8;
    size_t at = HeaderSize + (size_t)idLength;
    size_t count = (size_t)width * (size_t)height;
    if (at > size)
        return -1;
    // The pixels the header promises must be there before room is made for them: plain
    // pixels take their bytes each, and a run-length packet covers at most 128 pixels.
    size_t leastBytes = imageType == 2 ? count * (size_t)bytesPerPixel
                                       : (count + 127) / 128 * (size_t)(1 + bytesPerPixel);
    if (leastBytes > size - at)
        return -1;

    std::vector<uint32_t> stored(count);
    if (imageType == 2) {
        for (size_t i = 0; i < count; i++, at += (size_t)bytesPerPixel)
            stored[i] = PackRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
    } else if (!UnpackRuns(bytes, size, at, count, bytesPerPixel, stored)) {
        return -1;
    }

    // Stored rows start at the bottom unless bit 5 says top; bit 4 says right to left.
    bool topFirst = (descriptor & 0x20) != 0;
    bool rightFirst = (descriptor & 0x10) != 0;
    out.width = (int)width;
    out.height = (int)height;
    out.pixels.resize(count);
    for (long y = 0; y < height; y++) {
        const uint32_t *src = &stored[(size_t)(topFirst ? y : height - 1 - y) * (size_t)width];
        uint32_t *dst = &out.pixels[(size_t)y * (size_t)width];
        for (long x = 0; x < width; x++)
            dst[x] = src[rightFirst ? width - 1 - x : x];
    }
    return 0;
}
