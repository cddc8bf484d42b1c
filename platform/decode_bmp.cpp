// decode_bmp.cpp -- Windows BMP pictures, checked here and then read by SDL's own BMP reader
//
// SDL's reader trusts the sizes in the headers (it allocates whatever width and height it is
// told), so every header field it uses is checked first, and so is every byte it will read.
// Run-length BMPs are refused: nothing of the game uses them.
#include "platform/codec.h"
#include "platform/picture.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include <SDL.h>

static const size_t FileHeaderSize = 14;

enum { Uncompressed = 0, BitFields = 3 };

// Whether the headers describe a picture SDL reads correctly, with all its bytes present.
static bool Plausible(const uint8_t *bytes, size_t size)
{
    if (size < FileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    uint32_t dataOffset = ReadLe32(bytes + 10);
    uint32_t infoSize = ReadLe32(bytes + 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
        infoSize != 124)
        return false;
    if (infoSize > size - FileHeaderSize)
        return false;
    const uint8_t *info = bytes + FileHeaderSize;
    long long width, height;
    uint32_t planes, bits, compression = Uncompressed, coloursUsed = 0;
    if (infoSize == 12) {
        width = ReadLe16(info + 4);
        height = ReadLe16(info + 6);
        planes = ReadLe16(info + 8);
        bits = ReadLe16(info + 10);
    } else {
        width = (int32_t)ReadLe32(info + 4);
        height = (int32_t)ReadLe32(info + 8);    // negative: rows stored top to bottom
        planes = ReadLe16(info + 12);
        bits = ReadLe16(info + 14);
        compression = ReadLe32(info + 16);
        coloursUsed = ReadLe32(info + 32);
    }
    if (height < 0)
        height = -height;
    if (!DecodedSizeAllowed(width, height) || planes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (compression != Uncompressed && !(compression == BitFields && (bits == 16 || bits == 32)))
        return false;

    // The palette, or the three masks that follow a 40-byte header, must be in the file.
    size_t extra = 0;
    if (bits <= 8) {
        uint32_t most = 1u << bits;
        if (coloursUsed > most)
            return false;
        extra = (size_t)(coloursUsed ? coloursUsed : most) * (infoSize == 12 ? 3 : 4);
    } else if (compression == BitFields && infoSize == 40) {
        extra = 12;
    }
    if (extra > size - FileHeaderSize - infoSize)
        return false;

    // Every row SDL reads must be there; rows are padded to 4 bytes.
    size_t stride = ((size_t)width * bits + 31) / 32 * 4;
    size_t need = stride * (size_t)height;
    return dataOffset >= FileHeaderSize + infoSize && dataOffset <= size && need <= size - dataOffset;
}

int DecodeBmp(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    out = DecodedPicture();
    if (!bytes || size > INT_MAX || !Plausible(bytes, size))
        return -1;
    SDL_RWops *source = SDL_RWFromConstMem(bytes, (int)size);
    if (!source)
        return -1;
    SDL_Surface *read = SDL_LoadBMP_RW(source, 1);
    if (!read)
        return -1;
    SDL_Surface *rgb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(read);
    if (!rgb)
        return -1;
    DecodedPicture picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    try {
        picture.pixels.resize((size_t)rgb->w * (size_t)rgb->h);
    } catch (const std::bad_alloc &) {
        SDL_FreeSurface(rgb);
        return -1;
    }
    const uint8_t *row = (const uint8_t *)rgb->pixels;
    for (int y = 0; y < rgb->h; y++, row += rgb->pitch) {
        uint32_t *dst = &picture.pixels[(size_t)y * (size_t)rgb->w];
        memcpy(dst, row, (size_t)rgb->w * 4);
        for (int x = 0; x < rgb->w; x++)
            dst[x] &= 0xFFFFFF;
    }
    SDL_FreeSurface(rgb);
    out = std::move(picture);
    return 0;
}
