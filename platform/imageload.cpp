// imageload.cpp -- loading pictures and sprite sheets: format by content, decode, store
#include "platform/codec.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <cstring>
#include <new>
#include <vector>

static const size_t MaxPictureFileBytes = 64u << 20;

static int DecodeByContent(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    // A file that starts like a format and then fails is refused, not tried as TGA: TGA
    // needs a zero second byte, which none of the other signatures has.
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return DecodeBmp(bytes, size, out);
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && memcmp(bytes, pngSignature, 8) == 0)
        return DecodePng(bytes, size, out);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, size, out);
    if (size >= 4 && memcmp(bytes, "DDS ", 4) == 0)
        return DecodeDds(bytes, size, out);
    return DecodeTga(bytes, size, out);
}

int DecodePicture(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    out = DecodedPicture();
    if (!bytes)
        return -1;
    // The sizes are capped before anything is allocated, but a capped picture can still be
    // more than the memory left; that is a failed load too.
    try {
        return DecodeByContent(bytes, size, out);
    } catch (const std::bad_alloc &) {
        out = DecodedPicture();
        return -1;
    }
}

static int DecodeFile(const char *file, DecodedPicture &picture)
{
    std::vector<uint8_t> bytes;
    if (!file || ReadWholeFile(file, bytes, MaxPictureFileBytes) != 0)
        return -1;
    return DecodePicture(bytes.data(), bytes.size(), picture);
}

int LoadImage(const char *file)
{
    DecodedPicture picture;
    if (DecodeFile(file, picture) != 0)
        return -1;
    return StorePicture(picture.width, picture.height, picture.pixels.data());
}

int LoadImageSheet(const char *file, int count, int across, int down, int cellW, int cellH, int *handles)
{
    if (!handles || count <= 0 || across <= 0 || down <= 0 || cellW <= 0 || cellH <= 0)
        return -1;
    if ((long long)count > (long long)across * down)
        return -1;
    DecodedPicture picture;
    if (DecodeFile(file, picture) != 0)
        return -1;
    // The whole grid must lie inside the picture, even cells past count.
    if ((long long)across * cellW > picture.width || (long long)down * cellH > picture.height)
        return -1;

    std::vector<int> cut((size_t)count);
    std::vector<uint32_t> cell((size_t)cellW * (size_t)cellH);
    for (int i = 0; i < count; i++) {
        size_t left = (size_t)(i % across) * (size_t)cellW;
        size_t top = (size_t)(i / across) * (size_t)cellH;
        for (int y = 0; y < cellH; y++)
            memcpy(&cell[(size_t)y * (size_t)cellW],
                   &picture.pixels[(top + (size_t)y) * (size_t)picture.width + left], (size_t)cellW * 4);
        cut[(size_t)i] = StorePicture(cellW, cellH, cell.data());
        // Cells already stored stay in the store, unused; the caller's handles stay as they were.
        if (cut[(size_t)i] < 0)
            return -1;
    }
    memcpy(handles, cut.data(), (size_t)count * sizeof(int));
    return 0;
}
