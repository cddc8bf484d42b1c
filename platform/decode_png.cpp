// decode_png.cpp -- PNG pictures through libpng, read from memory
//
// Every PNG becomes 8-bit RGB: palettes, grey and 16-bit samples are expanded or scaled.
// Alpha is dropped except for one meaning the game relies on: a fully transparent pixel
// becomes pure black, the colour sprites are drawn without.
#include "platform/codec.h"
#include "platform/picture.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

namespace {

// libpng jumps out of the two Read* steps below on any error; everything that must survive
// the jump lives here, in the caller's frame.
struct PngJob {
    const uint8_t *bytes = nullptr;
    size_t size = 0;
    size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

}

static void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
static void Ignore(png_structp, png_const_charp) {}

static void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    PngJob *job = (PngJob *)png_get_io_ptr(png);
    if (count > job->size - job->at)
        png_error(png, "cut short");
    memcpy(out, job->bytes + job->at, count);
    job->at += count;
}

// Deflate packs at most 1032 bytes into one, so compressed rows fewer than this fraction
// of what the header promises cannot hold the picture.
static const uint64_t MaxDeflateRatio = 1032;

// Walks the chunks before libpng sees them: every chunk must fit in the bytes left (a text
// chunk claiming 2 GiB would otherwise be allocated and zeroed before the short file is
// noticed), and the picture data must be enough for the size the header claims.
static bool ChunksPlausible(const uint8_t *bytes, size_t size)
{
    if (size < 8 + 12 + 13 || ReadBe32(bytes + 8) != 13 || memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    uint32_t width = ReadBe32(bytes + 16), height = ReadBe32(bytes + 20);
    int depth = bytes[24], colourType = bytes[25];
    int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    if (!DecodedSizeAllowed(width, height) || depth < 1 || depth > 16)
        return false;
    uint64_t pictureBytes = ((uint64_t)width * channels * depth + 7) / 8 * height;
    uint64_t dataBytes = 0;
    size_t at = 8;
    for (;;) {
        if (size - at < 12)
            return false;   // cut before the end chunk
        uint32_t length = ReadBe32(bytes + at);
        if (length > size - at - 12)
            return false;
        if (memcmp(bytes + at + 4, "IDAT", 4) == 0)
            dataBytes += length;
        if (memcmp(bytes + at + 4, "IEND", 4) == 0)
            break;
        at += 12 + (size_t)length;
    }
    return dataBytes * MaxDeflateRatio >= pictureBytes;
}

// Chunks that only describe the picture (text, colour profiles, times): skipped unread.
static const png_byte unusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                       "sBIT\0sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

// Reads the header and sets up the conversion to RGBA, 4 bytes a pixel.
static int ReadHeader(PngJob *job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return -1;
    png_set_read_fn(job->png, job, ReadFromMemory);
    png_set_user_limits(job->png, MaxDecodedSide, MaxDecodedSide);
    png_set_chunk_malloc_max(job->png, 1u << 20);
    png_set_chunk_cache_max(job->png, 64);
    png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, unusedChunks, (int)sizeof unusedChunks / 5);
    png_read_info(job->png, job->info);
    int depth = 0, colourType = 0;
    png_get_IHDR(job->png, job->info, &job->width, &job->height, &depth, &colourType, nullptr, nullptr,
                 nullptr);
    if (!DecodedSizeAllowed(job->width, job->height))
        return -1;
    png_set_expand(job->png);
    png_set_scale_16(job->png);
    png_set_gray_to_rgb(job->png);
    png_set_add_alpha(job->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    return png_get_rowbytes(job->png, job->info) == (size_t)job->width * 4 ? 0 : -1;
}

// Reads the rows and the rest of the file up to its end chunk, so a cut file is refused.
static int ReadRows(PngJob *job, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(job->png)))
        return -1;
    png_read_image(job->png, rows);
    png_read_end(job->png, nullptr);
    return 0;
}

int DecodePng(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    out = DecodedPicture();
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0 || !ChunksPlausible(bytes, size))
        return -1;
    PngJob job;
    job.bytes = bytes;
    job.size = size;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    if (!job.png)
        return -1;
    job.info = png_create_info_struct(job.png);
    int result = job.info ? ReadHeader(&job) : -1;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (result == 0) {
        try {
            rgba.resize((size_t)job.width * job.height * 4);
            rows.resize(job.height);
        } catch (const std::bad_alloc &) {
            result = -1;
        }
    }
    if (result == 0) {
        for (png_uint_32 y = 0; y < job.height; y++)
            rows[y] = rgba.data() + (size_t)y * job.width * 4;
        result = ReadRows(&job, rows.data());
    }
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (result != 0)
        return -1;

    out.width = (int)job.width;
    out.height = (int)job.height;
    out.pixels.resize((size_t)job.width * job.height);
    for (size_t i = 0; i < out.pixels.size(); i++) {
        const uint8_t *p = &rgba[4 * i];
        out.pixels[i] = p[3] == 0 ? 0 : PackRgb(p[0], p[1], p[2]);
    }
    return 0;
}
