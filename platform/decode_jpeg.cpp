// decode_jpeg.cpp -- JPEG pictures through libjpeg, read from memory
//
// libjpeg's own error handling ends the process; here every error, and every warning about
// damaged data as well, jumps back out so that a broken file simply fails to load.
#include "platform/codec.h"
#include "platform/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

struct JpegTrap {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Lives in the caller's frame so it survives a jump out of the Read* steps below.
struct JpegJob {
    jpeg_decompress_struct info;
    JpegTrap trap;
};

}

static void Fail(j_common_ptr info) { longjmp(((JpegTrap *)info->err)->jump, 1); }

// Level -1 is a warning about corrupt data (libjpeg would fill the gap with grey); such a
// picture is refused rather than shown damaged.
static void Warn(j_common_ptr info, int level)
{
    if (level < 0)
        longjmp(((JpegTrap *)info->err)->jump, 1);
}

static void Quiet(j_common_ptr) {}

// Room libjpeg may take for itself (a progressive picture keeps all its coefficients, two
// bytes a sample): enough for the largest picture a file may claim.
static const long MaxJpegMemory = 160l << 20;

// Whether the file can hold what its header promises. Huffman coding spends at least one bit
// on every block of 32 x 32 pixels or less (an MCU is at most 4 x 4 blocks), so a header
// claiming more blocks than the file has bits is refused before anything is allocated.
static bool DataPlausible(const jpeg_decompress_struct &info, size_t size)
{
    if (!DecodedSizeAllowed(info.image_width, info.image_height))
        return false;
    if (info.arith_code)
        return true;
    uint64_t leastBits = (uint64_t)((info.image_width + 31) / 32) * ((info.image_height + 31) / 32);
    return (uint64_t)size * 8 >= leastBits;
}

static int ReadHeader(JpegJob *job, const uint8_t *bytes, size_t size)
{
    if (setjmp(job->trap.jump))
        return -1;
    jpeg_create_decompress(&job->info);
    job->info.mem->max_memory_to_use = MaxJpegMemory;
    jpeg_mem_src(&job->info, bytes, (unsigned long)size);
    jpeg_read_header(&job->info, TRUE);
    if (!DataPlausible(job->info, size))
        return -1;
    job->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job->info);
    if (job->info.output_components != 3 || job->info.output_width != job->info.image_width ||
        job->info.output_height != job->info.image_height)
        return -1;
    return 0;
}

static int ReadRows(JpegJob *job, uint8_t *row, uint32_t *pixels)
{
    if (setjmp(job->trap.jump))
        return -1;
    size_t width = job->info.output_width;
    while (job->info.output_scanline < job->info.output_height) {
        size_t y = job->info.output_scanline;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&job->info, rows, 1) != 1)
            return -1;
        for (size_t x = 0; x < width; x++)
            pixels[y * width + x] = PackRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&job->info);
    return 0;
}

int DecodeJpeg(const uint8_t *bytes, size_t size, DecodedPicture &out)
{
    out = DecodedPicture();
    if (!bytes || size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return -1;
    JpegJob job;
    memset(&job, 0, sizeof job);
    job.info.err = jpeg_std_error(&job.trap.mgr);
    job.trap.mgr.error_exit = Fail;
    job.trap.mgr.emit_message = Warn;
    job.trap.mgr.output_message = Quiet;
    int result = ReadHeader(&job, bytes, size);
    DecodedPicture picture;
    std::vector<uint8_t> row;
    if (result == 0) {
        picture.width = (int)job.info.output_width;
        picture.height = (int)job.info.output_height;
        try {
            picture.pixels.resize((size_t)picture.width * (size_t)picture.height);
            row.resize((size_t)picture.width * 3);
        } catch (const std::bad_alloc &) {
            result = -1;
        }
    }
    if (result == 0)
        result = ReadRows(&job, row.data(), picture.pixels.data());
    jpeg_destroy_decompress(&job.info);   // also safe when creation itself failed: nothing was allocated
    if (result != 0)
        return -1;
    out = std::move(picture);
    return 0;
}
