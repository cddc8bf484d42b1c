// imagewrite.cpp -- the picture writers: PNG and JPEG through their libraries, BMP, TGA and DDS by hand
//
// Screenshots and the art tool write through these. Output depends only on the pixels and
// the arguments (no time stamps, fixed compression settings), so the same picture always
// gives the same bytes.
#include "platform/codec.h"
#include "platform/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

// Every writer checks this first, before any buffer is sized or any file opened.
static bool WritableSize(int width, int height, const uint32_t *pixels)
{
    return pixels && PictureSizeAllowed(width, height);
}

// Pixels are 0xAARRGGBB; only the TGA and DDS writers read the top byte.
static uint32_t Red(uint32_t p) { return p >> 16 & 0xFF; }
static uint32_t Green(uint32_t p) { return p >> 8 & 0xFF; }
static uint32_t Blue(uint32_t p) { return p & 0xFF; }

static void PutLe16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

// Low half first, so 54 is written as 36 00 00 00.
static void PutLe32(std::vector<uint8_t> &out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// A file that could not be written whole is not left behind half written.
static int Finish(const char *path, int result)
{
    // A result is passed through unchanged; the file is removed only on failure.
    if (result != 0)
        remove(path);
    return result;
}

// The whole file is built in memory first. A short fwrite or a failing fclose, which may flush
// buffered bytes, both count as failure, and Finish then removes the file.
static int WriteBytes(const char *path, const std::vector<uint8_t> &bytes)
{
    FILE *f = fopen(path, "wb");
    if (!f)
        return -1;
    size_t put = fwrite(bytes.data(), 1, bytes.size(), f);
    int closed = fclose(f);
    return Finish(path, put == bytes.size() && closed == 0 ? 0 : -1);
}

// ---- PNG ----

static void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped; errors go through PngFail, which jumps back to the setjmp in
// WritePngStream.
static void PngIgnore(png_structp, png_const_charp) {}

// Everything libpng may jump out of happens in here; the row buffer belongs to the caller.
static int WritePngStream(FILE *f, int width, int height, const uint32_t *pixels, uint8_t *row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngIgnore);
    if (!png)
        return -1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return -1;
    }
    // The jump target is set only once both structs exist, so the error path can destroy both. No
    // C++ object with a destructor lives in this function, and a longjmp would skip its
    // destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return -1;
    }
    png_init_io(png, f);
    // The fixed level keeps the output bytes the same for the same picture.
    png_set_compression_level(png, 6);
    // Eight-bit RGB with no alpha channel, so the top byte of each pixel is dropped.
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row is packed as R, G, B into width * 3 bytes, the size SavePng gives the buffer.
    for (int y = 0; y < height; y++) {
        const uint32_t *src = pixels + (size_t)y * (size_t)width;
        for (int x = 0; x < width; x++) {
            row[3 * x] = (uint8_t)Red(src[x]);
            row[3 * x + 1] = (uint8_t)Green(src[x]);
            row[3 * x + 2] = (uint8_t)Blue(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

int SavePng(const char *path, int width, int height, const uint32_t *pixels)
{
    if (!WritableSize(width, height, pixels))
        return -1;
    // The row buffer lives here, outside the code libpng can jump out of, so its destructor always
    // runs.
    std::vector<uint8_t> row((size_t)width * 3);
    FILE *f = fopen(path, "wb");
    if (!f)
        return -1;
    int result = WritePngStream(f, width, height, pixels, row.data());
    // fclose is checked even after a good write, because buffered bytes reach the file only then.
    if (fclose(f) != 0)
        result = -1;
    return Finish(path, result);
}

// ---- JPEG ----

struct JpegTrap {
    // mgr must stay the first member, so that JpegFail can turn job->err back into the whole
    // JpegTrap.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// error_exit must not return to libjpeg, so it jumps to the setjmp in WriteJpegStream.
static void JpegFail(j_common_ptr info) { longjmp(((JpegTrap *)info->err)->jump, 1); }
static void JpegQuiet(j_common_ptr) {}

static int WriteJpegStream(FILE *f, int width, int height, const uint32_t *pixels, int quality,
                           uint8_t *row, jpeg_compress_struct *job, JpegTrap *trap)
{
    job->err = jpeg_std_error(&trap->mgr);
    trap->mgr.error_exit = JpegFail;
    trap->mgr.output_message = JpegQuiet;
    // This is set before jpeg_create_compress, so a failure even there destroys the job, which
    // SaveJpeg zeroed beforehand.
    if (setjmp(trap->jump)) {
        jpeg_destroy_compress(job);
        return -1;
    }
    jpeg_create_compress(job);
    jpeg_stdio_dest(job, f);
    job->image_width = (JDIMENSION)width;
    job->image_height = (JDIMENSION)height;
    job->input_components = 3;
    job->in_color_space = JCS_RGB;
    jpeg_set_defaults(job);
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(job, quality, TRUE);
    jpeg_start_compress(job, TRUE);
    for (int y = 0; y < height; y++) {
        const uint32_t *src = pixels + (size_t)y * (size_t)width;
        for (int x = 0; x < width; x++) {
            row[3 * x] = (uint8_t)Red(src[x]);
            row[3 * x + 1] = (uint8_t)Green(src[x]);
            row[3 * x + 2] = (uint8_t)Blue(src[x]);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(job, rows, 1);
    }
    jpeg_finish_compress(job);
    jpeg_destroy_compress(job);
    return 0;
}

int SaveJpeg(const char *path, int width, int height, const uint32_t *pixels, int quality)
{
    if (!WritableSize(width, height, pixels))
        return -1;
    // Clamped to 1..100, so 0 becomes 1 and 150 becomes 100.
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    std::vector<uint8_t> row((size_t)width * 3);
    jpeg_compress_struct job;
    JpegTrap trap;
    // The job is zeroed before any library call, so the error path never destroys uninitialised
    // memory.
    memset(&job, 0, sizeof job);
    FILE *f = fopen(path, "wb");
    if (!f)
        return -1;
    int result = WriteJpegStream(f, width, height, pixels, quality, row.data(), &job, &trap);
    if (fclose(f) != 0)
        result = -1;
    return Finish(path, result);
}

// ---- BMP ----

int SaveBmp(const char *path, int width, int height, const uint32_t *pixels)
{
    if (!WritableSize(width, height, pixels))
        return -1;
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, so a stride of 16.
    uint32_t stride = ((uint32_t)width * 3 + 3) & ~3u;
    uint32_t dataSize = stride * (uint32_t)height;
    std::vector<uint8_t> out;
    // 54 is the 14-byte file header plus the 40-byte info header.
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, 54 + dataSize);
    PutLe32(out, 0);
    PutLe32(out, 54);                 // pixel data right after the two headers
    // The info header's own size, 40.
    PutLe32(out, 40);
    PutLe32(out, (uint32_t)width);
    PutLe32(out, (uint32_t)height);   // positive: rows stored bottom-up
    // One plane, 24 bits per pixel.
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);                  // uncompressed
    PutLe32(out, dataSize);
    PutLe32(out, 2835);               // 72 dots per inch, in dots per metre
    PutLe32(out, 2835);
    // No palette, and every colour counts as important.
    PutLe32(out, 0);
    PutLe32(out, 0);
    // Bottom row first, each pixel as B, G, R.
    for (int y = height - 1; y >= 0; y--) {
        const uint32_t *src = pixels + (size_t)y * (size_t)width;
        for (int x = 0; x < width; x++) {
            out.push_back((uint8_t)Blue(src[x]));
            out.push_back((uint8_t)Green(src[x]));
            out.push_back((uint8_t)Red(src[x]));
        }
        // Zero bytes fill from width * 3 up to stride.
        for (uint32_t pad = (uint32_t)width * 3; pad < stride; pad++)
            out.push_back(0);
    }
    return WriteBytes(path, out);
}

// ---- TGA ----

static void PutTgaPixel(std::vector<uint8_t> &out, uint32_t p, int bytesPerPixel)
{
    out.push_back((uint8_t)Blue(p));
    out.push_back((uint8_t)Green(p));
    out.push_back((uint8_t)Red(p));
    // The alpha byte is written only for 4-byte output.
    if (bytesPerPixel == 4)
        out.push_back((uint8_t)(p >> 24));
}

// One row as run-length packets of at most 128 pixels; packets never cross rows.
static void PutTgaRunRow(std::vector<uint8_t> &out, const uint32_t *row, int width, int bytesPerPixel,
                         uint32_t keep)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        // keep masks out the top byte for 3-byte output, so pixels that differ only there still
        // join a run.
        while (x + run < width && run < 128 && (row[x + run] & keep) == (row[x] & keep))
            run++;
        // A run packet is 0x80 | (run - 1) followed by one pixel: 5 equal pixels give 0x84 and a
        // single pixel.
        if (run >= 2) {
            out.push_back((uint8_t)(0x80 | (run - 1)));
            PutTgaPixel(out, row[x], bytesPerPixel);
            x += run;
            continue;
        }
        int raw = 1;
        // A raw packet grows until the next two pixels are equal, which starts a run instead, or
        // until 128 pixels or the row's end. The row A B C C gives raw A B (header 0x01), then a
        // run of C.
        while (x + raw < width && raw < 128 &&
               !(x + raw + 1 < width && (row[x + raw] & keep) == (row[x + raw + 1] & keep)))
            raw++;
        out.push_back((uint8_t)(raw - 1));
        for (int i = 0; i < raw; i++)
            PutTgaPixel(out, row[x + i], bytesPerPixel);
        x += raw;
    }
}

int SaveTga(const char *path, int width, int height, const uint32_t *pixels, int runLength)
{
    if (!WritableSize(width, height, pixels))
        return -1;
    size_t count = (size_t)width * (size_t)height;
    bool alpha = false;
    // Any nonzero top byte makes the whole picture 32-bit; the scan stops at the first one.
    for (size_t i = 0; i < count && !alpha; i++)
        alpha = (pixels[i] >> 24) != 0;
    int bytesPerPixel = alpha ? 4 : 3;
    uint32_t keep = alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;

    std::vector<uint8_t> out;
    // This is an estimate: an 18-byte header, uncompressed pixel data and a 26-byte footer.
    // Run-length output can be smaller or larger.
    out.reserve(18 + count * (size_t)bytesPerPixel + 26);
    out.push_back(0);                           // no image ID
    out.push_back(0);                           // no colour map
    // Image type 10 is run-length true colour; 2 is uncompressed true colour.
    out.push_back(runLength ? 10 : 2);
    for (int i = 0; i < 5; i++)                 // colour map fields, unused
        out.push_back(0);
    // The x and y origin, both 0.
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, (uint32_t)width);
    PutLe16(out, (uint32_t)height);
    out.push_back((uint8_t)(bytesPerPixel * 8));
    // 0x20 puts the origin at the top left, and the low bits give 8 alpha bits or none.
    out.push_back((uint8_t)(0x20 | (alpha ? 8 : 0)));   // rows top to bottom; alpha bits
    for (int y = 0; y < height; y++) {
        const uint32_t *row = pixels + (size_t)y * (size_t)width;
        if (runLength) {
            PutTgaRunRow(out, row, width, bytesPerPixel, keep);
        } else {
            for (int x = 0; x < width; x++)
                PutTgaPixel(out, row[x], bytesPerPixel);
        }
    }
    // The version 2 footer: no extension area, no developer area.
    PutLe32(out, 0);
    PutLe32(out, 0);
    const char signature[] = "TRUEVISION-XFILE.";
    // sizeof includes the terminating zero, so 18 bytes are written, making the footer 8 + 18 = 26
    // bytes.
    out.insert(out.end(), signature, signature + sizeof signature);
    return WriteBytes(path, out);
}

// ---- DDS ----

enum : uint32_t {
    // Header flags: which header fields are valid.
    DdsCaps = 0x1, DdsHeight = 0x2, DdsWidth = 0x4, DdsPitch = 0x8, DdsPixelFormat = 0x1000,
    // Pixel-format flags, then DdsTexture for the caps field.
    DdsLinearSize = 0x80000, DdsAlphaPixels = 0x1, DdsFourCc = 0x4, DdsRgb = 0x40, DdsTexture = 0x1000,
};

// Packs to 5-6-5 by dropping low bits: (255, 128, 0) gives 31 << 11 | 32 << 5 | 0, or 0xFC00.
static uint32_t To565(uint32_t p) { return (Red(p) >> 3) << 11 | (Green(p) >> 2) << 5 | Blue(p) >> 3; }

// The weights sum to 1000, so the largest value, 255000, fits in an int.
static int Luminance(uint32_t p) { return (int)(299 * Red(p) + 587 * Green(p) + 114 * Blue(p)); }

static int Distance(uint32_t a, uint32_t b)
{
    // Squared RGB distance; alpha is ignored.
    int dr = (int)Red(a) - (int)Red(b), dg = (int)Green(a) - (int)Green(b), db = (int)Blue(a) - (int)Blue(b);
    return dr * dr + dg * dg + db * db;
}

// One 4x4 block from its 16 pixels. The endpoints are the darkest and brightest colours; a block
// holding pure black uses the three-colour mode, whose fourth code is the see-through black, so
// sprites keep their transparent pixels exactly.
static void PutDxt1Block(std::vector<uint8_t> &out, const uint32_t block[16])
{
    // Pure black pixels, RGB 0, are left out of the endpoint search.
    bool hasBlack = false;
    int low = -1, high = -1;
    for (int i = 0; i < 16; i++) {
        if ((block[i] & 0xFFFFFF) == 0) {
            hasBlack = true;
            continue;
        }
        if (low < 0 || Luminance(block[i]) < Luminance(block[low]))
            low = i;
        if (high < 0 || Luminance(block[i]) > Luminance(block[high]))
            high = i;
    }
    uint32_t c0 = 0, c1 = 0;
    // low stays -1 only when all 16 pixels are black; both endpoints then stay 0, and every code
    // becomes 3.
    if (low >= 0) {
        c0 = To565(block[high]);
        c1 = To565(block[low]);
        // A dark colour must not round to 0, which would decode as the see-through black.
        c0 = c0 ? c0 : 1;
        c1 = c1 ? c1 : 1;
    }
    // In DXT1, c0 > c1 selects four colours and c0 <= c1 selects three, plus transparent black.
    // Blocks with black are ordered for the second mode, the others for the first.
    if (hasBlack ? c0 > c1 : c0 < c1) {
        uint32_t t = c0;
        c0 = c1;
        c1 = t;
    }
    uint32_t palette[4];
    // Equal endpoints are decoded as three-colour mode whatever the block holds.
    bool threeColour = hasBlack || c0 == c1;
    DxtPalette(c0, c1, threeColour, palette);
    int choices = threeColour ? 3 : 4;
    uint32_t codes = 0;
    for (int i = 0; i < 16; i++) {
        // Black pixels take code 3. Each other pixel takes the nearest of the first choices
        // entries, with ties going to the lower code.
        int best = 3;
        if ((block[i] & 0xFFFFFF) != 0) {
            best = 0;
            for (int k = 1; k < choices; k++)
                if (Distance(block[i], palette[k]) < Distance(block[i], palette[best]))
                    best = k;
        }
        // Pixel i takes two bits at 2 * i, so the first pixel is in the lowest bits.
        codes |= (uint32_t)best << (2 * i);
    }
    PutLe16(out, c0);
    PutLe16(out, c1);
    PutLe32(out, codes);
}

static void PutDdsHeader(std::vector<uint8_t> &out, int width, int height, bool dxt1)
{
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    // 124, the header's size, not counting the magic.
    PutLe32(out, 124);
    PutLe32(out, DdsCaps | DdsHeight | DdsWidth | DdsPixelFormat | (dxt1 ? DdsLinearSize : DdsPitch));
    PutLe32(out, (uint32_t)height);
    PutLe32(out, (uint32_t)width);
    // For DXT1 this field is the linear size: 10x6 gives 3 * 2 blocks, so 48 bytes. Otherwise it
    // is the row pitch, width * 4.
    uint32_t blocks = (uint32_t)((width + 3) / 4) * (uint32_t)((height + 3) / 4);
    PutLe32(out, dxt1 ? blocks * 8 : (uint32_t)width * 4);
    PutLe32(out, 0);                             // depth
    PutLe32(out, 0);                             // mipmap count: one level only
    // Eleven reserved words.
    for (int i = 0; i < 11; i++)
        PutLe32(out, 0);
    PutLe32(out, 32);                            // pixel format size
    if (dxt1) {
        PutLe32(out, DdsFourCc);
        out.insert(out.end(), {'D', 'X', 'T', '1'});
        for (int i = 0; i < 5; i++)
            PutLe32(out, 0);
    } else {
        // 32-bit masks in the same ARGB order as the pixels, with the alpha flag always set.
        PutLe32(out, DdsRgb | DdsAlphaPixels);
        PutLe32(out, 0);
        PutLe32(out, 32);
        PutLe32(out, 0x00FF0000);
        PutLe32(out, 0x0000FF00);
        PutLe32(out, 0x000000FF);
        PutLe32(out, 0xFF000000);
    }
    PutLe32(out, DdsTexture);
    for (int i = 0; i < 4; i++)                  // caps 2 to 4, reserved
        PutLe32(out, 0);
}

int SaveDds(const char *path, int width, int height, const uint32_t *pixels, int dxt1)
{
    if (!WritableSize(width, height, pixels))
        return -1;
    size_t count = (size_t)width * (size_t)height;
    std::vector<uint8_t> out;
    PutDdsHeader(out, width, height, dxt1 != 0);
    if (dxt1) {
        // Eight bytes per 4x4 block.
        out.reserve(out.size() + (size_t)((width + 3) / 4) * (size_t)((height + 3) / 4) * 8);
        for (int by = 0; by < height; by += 4) {
            for (int bx = 0; bx < width; bx += 4) {
                // Blocks past the right or bottom edge repeat the last column or row.
                uint32_t block[16];
                for (int i = 0; i < 16; i++) {
                    // Clamping to width - 1 and height - 1 repeats the edge pixels.
                    int x = bx + i % 4 < width ? bx + i % 4 : width - 1;
                    int y = by + i / 4 < height ? by + i / 4 : height - 1;
                    block[i] = pixels[(size_t)y * (size_t)width + (size_t)x];
                }
                PutDxt1Block(out, block);
            }
        }
    } else {
        // Plain 0x00RRGGBB pixels carry no alpha at all: they are written opaque.
        bool alpha = false;
        for (size_t i = 0; i < count && !alpha; i++)
            alpha = (pixels[i] >> 24) != 0;
        out.reserve(out.size() + count * 4);
        // With no alpha anywhere, 0xFF000000 is ORed into every pixel.
        for (size_t i = 0; i < count; i++)
            PutLe32(out, alpha ? pixels[i] : pixels[i] | 0xFF000000u);
    }
    return WriteBytes(path, out);
}
