// decode_test.cpp -- every picture format read from small hand-built files, refused when cut or lying, and the writers read back
#include "platform/picture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A decoded result to compare against: width times height pixels, stored row by row.
struct Picture {
    int width;
    int height;
    std::vector<uint32_t> pixels;    // 0x00RRGGBB, rows top to bottom
};

// Writes the low 16 bits of v little-endian. Put32 below is two Put16 calls, low half first, so
// 0x12345678 becomes 78 56 34 12, the byte order the BMP, TGA and DDS fields use.
void Put16(Bytes &b, uint32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void Put32(Bytes &b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Turns 0x00RRGGBB into blue, green, red bytes, so 0x123456 is written as 56 34 12; the BMP, TGA
// and DDS pixel data all take this order.
void PutBgr(Bytes &b, uint32_t p)
{
    b.push_back((uint8_t)p);
    b.push_back((uint8_t)(p >> 8));
    b.push_back((uint8_t)(p >> 16));
}

// Overwrites four bytes in place, little-endian; the buffer must already reach at + 4.
void Set32(Bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + (size_t)i] = (uint8_t)(v >> (8 * i));
}

// The process id in the name keeps test processes that run at the same time from sharing files.
std::string TempPath(const std::string &name)
{
    return testing::TempDir() + "vortane_decode_" + std::to_string(getpid()) + "_" + name;
}

Bytes ReadFile(const std::string &path)
{
    Bytes bytes;
    // ReadWholeFile is limited to 1 << 24 bytes (16 MiB). A failed read is reported, but an empty
    // or partial buffer is still returned.
    EXPECT_EQ(ReadWholeFile(path.c_str(), bytes, 1 << 24), 0) << path;
    return bytes;
}

void WriteFile(const std::string &path, const Bytes &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Largest absolute difference over the red, green and blue bytes; the top byte is not compared.
// For example, 0x102030 against 0x0F2233 gives max(1, 2, 3) = 3.
int ChannelError(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = std::abs((int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF));
        worst = d > worst ? d : worst;
    }
    return worst;
}

// Compares a decoded picture with the expected one, each channel within tolerance.
void ExpectPicture(const DecodedPicture &got, const Picture &want, int tolerance, const std::string &what)
{
    // An ASSERT in a void helper only returns from the helper, so a size mismatch skips the pixel
    // loop for this fixture while the calling loop goes on to the next.
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    ASSERT_EQ(got.pixels.size(), want.pixels.size()) << what;
    // The message turns the flat index back into x (index mod width) and y (index div width).
    for (size_t i = 0; i < want.pixels.size(); i++)
        EXPECT_LE(ChannelError(got.pixels[i], want.pixels[i]), tolerance)
            << what << ": pixel (" << i % (size_t)want.width << ", " << i / (size_t)want.width << ") is "
            << std::hex << got.pixels[i] << ", wanted " << want.pixels[i];
}

// ---- the pictures the fixtures hold ----

// Six colours with a pure black among them; the BMP, DDS and PNG fixtures hold this one.
const Picture Small = {3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF}};

// Repeats laid so that run-length packets of every kind occur, one of them across rows.
const uint32_t A = 0x102030, B = 0x405060, C = 0x708090, D = 0xA0B0C0, E = 0xFFEEDD;
// Stored top first this is A B C C C D D E, so the run of three Cs crosses from row 0 into row 1.
// Stored bottom first it is C D D E A B C C.
const Picture Runs = {4, 2, {A, B, C, C, C, D, D, E}};

// ---- BMP ----

// A BMP with a 40-byte header; height < 0 stores the rows top to bottom.
Bytes MakeBmp(const Picture &p, int bits, bool topDown)
{
    // In the 8-bit case, Put32 of 0x00RRGGBB writes blue, green, red, 0, one four-byte palette
    // entry per pixel.
    Bytes palette, rows;
    if (bits == 8)
        for (uint32_t c : p.pixels)
            Put32(palette, c);    // the palette is the picture itself: pixel i has index i
    // Each row is padded up to a multiple of 4 bytes. For 3 pixels: 24 bits gives 9 bytes, padded
    // to 12; 8 bits gives 3, padded to 4; 32 bits gives 12, already a multiple.
    size_t stride = ((size_t)p.width * (size_t)bits / 8 + 3) / 4 * 4;
    for (int r = 0; r < p.height; r++) {
        // Row r of the file holds picture row y; unless topDown is set, the bottom row comes
        // first.
        int y = topDown ? r : p.height - 1 - r;
        size_t start = rows.size();
        for (int x = 0; x < p.width; x++) {
            uint32_t c = p.pixels[(size_t)(y * p.width + x)];
            if (bits == 8)
                rows.push_back((uint8_t)(y * p.width + x));
            else
                PutBgr(rows, c);
            if (bits == 32)
                rows.push_back((uint8_t)(x * 0x55 + y));    // alpha, which BMP pictures do not use
        }
        while (rows.size() - start < stride)
            rows.push_back(0);
    }
    // Layout: a 14-byte file header (signature, total size, reserved word, pixel offset), then the
    // 40-byte info header, then the palette, then the rows. offset is where the rows begin.
    Bytes b = {'B', 'M'};
    uint32_t offset = 14 + 40 + (uint32_t)palette.size();
    Put32(b, offset + (uint32_t)rows.size());
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, (uint32_t)p.width);
    // A negative height marks top-down rows; converting it to uint32_t stores its two's-complement
    // bits.
    Put32(b, (uint32_t)(topDown ? -p.height : p.height));
    Put16(b, 1);
    Put16(b, (uint32_t)bits);
    Put32(b, 0);
    Put32(b, (uint32_t)rows.size());
    Put32(b, 2835);
    Put32(b, 2835);
    // Colours used: 6 palette entries for the 8-bit Small fixture, 0 for 24 and 32 bits.
    Put32(b, (uint32_t)palette.size() / 4);
    Put32(b, 0);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// ---- PNG, made with libpng from raw rows ----

uint32_t Crc32(const uint8_t *p, size_t n)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// libpng's write callback. The io pointer is the Bytes that MakePng passed to png_set_write_fn,
// and each block libpng writes is appended to it.
void AppendPng(png_structp png, png_bytep data, size_t n)
{
    Bytes *out = (Bytes *)png_get_io_ptr(png);
    out->insert(out->end(), data, data + n);
}

// The settings for one PNG fixture. The rows must already be packed at the given depth and colour
// type.
struct PngRecipe {
    int width, height, colourType, depth;
    bool interlaced;
    Bytes rows;                  // the raw rows, packed as PNG stores them
    std::vector<png_color> palette;
    Bytes transparency;          // tRNS for palette pictures
};

Bytes MakePng(const PngRecipe &s)
{
    Bytes out;
    // Assumes every row has the same length. For example, a 3 x 2 RGB picture in 18 bytes gives 9
    // bytes per row.
    size_t rowBytes = s.rows.size() / (size_t)s.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < s.height; y++)
        rows.push_back(const_cast<uint8_t *>(s.rows.data()) + (size_t)y * rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error. The structs are then freed and an empty byte vector is
    // returned after the failure is recorded.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, (png_uint_32)s.width, (png_uint_32)s.height, s.depth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS are only written when the recipe has them.
    if (!s.palette.empty())
        png_set_PLTE(png, info, s.palette.data(), (int)s.palette.size());
    if (!s.transparency.empty())
        png_set_tRNS(png, info, s.transparency.data(), (int)s.transparency.size(), nullptr);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A 9 x 9 picture (big enough for every interlace pass) as 8-bit RGB rows.
Picture Gradient(Bytes &rows)
{
    // Red is x * 28 and green is y * 28, reaching 224 at index 8. Blue is (x * y * 3) & 0xFF, so
    // pixel (8, 8) has blue 192. Each pixel goes into the expected picture and the raw RGB rows at
    // the same time, so the two always agree.
    Picture p = {9, 9, {}};
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 9; x++) {
            uint32_t r = (uint32_t)(x * 28), g = (uint32_t)(y * 28), b = (uint32_t)((x * y * 3) & 0xFF);
            p.pixels.push_back(r << 16 | g << 8 | b);
            rows.insert(rows.end(), {(uint8_t)r, (uint8_t)g, (uint8_t)b});
        }
    return p;
}

// ---- TGA ----

struct TgaShape {
    int type;          // 2 plain, 10 run-length
    int bits;          // 24 or 32
    bool topFirst;     // descriptor bit 5
    bool rightFirst;   // descriptor bit 4
    int idLength;
    bool footer;
};

// The pixels in the order the file stores them.
std::vector<uint32_t> StoredOrder(const Picture &p, bool topFirst, bool rightFirst)
{
    std::vector<uint32_t> order;
    for (int r = 0; r < p.height; r++)
        for (int c = 0; c < p.width; c++) {
            // Stored row r and column c come from source row y and column x: y is flipped when
            // rows run bottom first, and x is flipped when columns run right first.
            int y = topFirst ? r : p.height - 1 - r, x = rightFirst ? p.width - 1 - c : c;
            order.push_back(p.pixels[(size_t)(y * p.width + x)]);
        }
    return order;
}

Bytes MakeTga(const Picture &p, const TgaShape &s)
{
    // The 18-byte header: id length, colour-map type, image type and five colour-map bytes (all
    // zero), then a zero origin, the width at byte 12, the height at byte 14, the bits per pixel
    // at byte 16 and the descriptor at byte 17. The lying-header tests change these offsets.
    Bytes b = {(uint8_t)s.idLength, 0, (uint8_t)s.type, 0, 0, 0, 0, 0};
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, (uint32_t)p.width);
    Put16(b, (uint32_t)p.height);
    b.push_back((uint8_t)s.bits);
    // The descriptor's low bits count alpha bits (8 for 32-bit pixels); 0x20 means rows run top
    // first and 0x10 means columns run right first.
    b.push_back((uint8_t)((s.topFirst ? 0x20 : 0) | (s.rightFirst ? 0x10 : 0) | (s.bits == 32 ? 8 : 0)));
    // The id text 'a', 'b', 'c', ... comes between the header and the pixels, so the decoder has
    // to skip idLength bytes.
    for (int i = 0; i < s.idLength; i++)
        b.push_back((uint8_t)('a' + i));
    // Every 32-bit pixel gets alpha 0x80; the expected picture ignores it.
    auto pixel = [&](uint32_t c) {
        PutBgr(b, c);
        if (s.bits == 32)
            b.push_back(0x80);
    };
    std::vector<uint32_t> order = StoredOrder(p, s.topFirst, s.rightFirst);
    if (s.type == 2) {
        for (uint32_t c : order)
            pixel(c);
    } else {
        // Repeats become run packets; the pixels between them one raw packet.
        size_t i = 0;
        // Bottom first, Runs encodes as raw [C] (header 0x00), run D x2 (0x81), raw [E A B]
        // (0x02), run C x2 (0x81). Top first it gives raw [A B] (0x01), run C x3 (0x82), run D x2
        // (0x81), raw [E] (0x00).
        while (i < order.size()) {
            size_t run = 1;
            while (i + run < order.size() && order[i + run] == order[i])
                run++;
            if (run > 1) {
                // A run header is 0x80 | (count - 1). Counts are not capped at 128 here, since
                // every fixture is 8 pixels.
                b.push_back((uint8_t)(0x80 | (run - 1)));
                pixel(order[i]);
                i += run;
                continue;
            }
            size_t raw = 1;
            // A raw packet stops one pixel short of the next repeat, so that repeat starts a run
            // packet.
            while (i + raw < order.size() && !(i + raw + 1 < order.size() && order[i + raw] == order[i + raw + 1]))
                raw++;
            b.push_back((uint8_t)(raw - 1));
            for (size_t k = 0; k < raw; k++)
                pixel(order[i + k]);
            i += raw;
        }
    }
    // The footer is two zero offsets, then the signature including its terminating NUL (sizeof
    // counts it), 26 bytes in all.
    if (s.footer) {
        Put32(b, 0);
        Put32(b, 0);
        const char signature[] = "TRUEVISION-XFILE.";
        b.insert(b.end(), signature, signature + sizeof signature);
    }
    return b;
}

// ---- DDS ----

struct DdsFormat {
    uint32_t flags;    // 0x4 four-character code, 0x40 RGB, 0x1 alpha mask present
    const char *fourCc;
    // bits is the size of one little-endian pixel; each mask selects the bits of one channel
    // within it.
    uint32_t bits, red, green, blue, alpha;
};

// Layout: "DDS ", a header size of 124 at byte 4, flags at 8, height at 12, width at 16. The
// pixel-format block starts at 76 with its size, then flags at 80, the four-character code at 84,
// bit count at 88, and masks at 92, 96, 100 and 104. Pixel data begins at 128.
Bytes MakeDds(int width, int height, const DdsFormat &f, const Bytes &data)
{
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    Put32(b, 0x1007);
    Put32(b, (uint32_t)height);
    Put32(b, (uint32_t)width);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    for (int i = 0; i < 11; i++)
        Put32(b, 0);
    Put32(b, 32);
    Put32(b, f.flags);
    if (f.fourCc)
        b.insert(b.end(), f.fourCc, f.fourCc + 4);
    else
        Put32(b, 0);
    Put32(b, f.bits);
    Put32(b, f.red);
    Put32(b, f.green);
    Put32(b, f.blue);
    Put32(b, f.alpha);
    Put32(b, 0x1000);
    for (int i = 0; i < 4; i++)
        Put32(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Two 5:6:5 endpoints, then 32 bits of 2-bit codes with pixel 0 in the lowest bits. Read two bits
// at a time from the bottom, 0xE4 gives 0 1 2 3 and 0x1B gives 3 2 1 0.
void PutColourBlock(Bytes &b, uint32_t c0, uint32_t c1, uint32_t codes)
{
    Put16(b, c0);
    Put16(b, c1);
    Put32(b, codes);
}

// A DXT5 alpha block: two endpoints, then sixteen 3-bit codes packed little-endian.
void PutAlphaBlock(Bytes &b, uint8_t a0, uint8_t a1, const std::array<int, 16> &codes)
{
    b.push_back(a0);
    b.push_back(a1);
    // Code i sits at bit 3 * i, giving 48 bits that are written as six bytes, low byte first.
    uint64_t packed = 0;
    for (int i = 0; i < 16; i++)
        packed |= (uint64_t)codes[(size_t)i] << (3 * i);
    for (int i = 0; i < 6; i++)
        b.push_back((uint8_t)(packed >> (8 * i)));
}

// The 5:6:5 values of full red, blue and green.
const uint32_t Red565 = 0xF800, Blue565 = 0x001F, Green565 = 0x07E0;

// ---- JPEG ----

// Two flat 16 x 16 halves: JPEG keeps flat areas close to exact. They differ by the same
// amount in red, green and blue, so only brightness changes at the seam; a change of hue
// there would be blurred over a few pixels by the halved colour resolution.
Picture Halves()
{
    // Each channel on the right is 0x60 below the left: 0xC0 to 0x60, 0x60 to 0x20, 0x80 to 0x40.
    Picture p = {32, 16, {}};
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++)
            p.pixels.push_back(x < 16 ? 0xC06080u : 0x602040u);
    return p;
}

// ---- every fixture ----

struct Fixture {
    // tolerance is the largest per-channel error allowed; it is 0 for every lossless format.
    std::string name;
    Bytes bytes;
    Picture want;
    int tolerance;
};

std::vector<Fixture> AllFixtures()
{
    std::vector<Fixture> all;
    all.push_back({"bmp 24-bit bottom-up", MakeBmp(Small, 24, false), Small, 0});
    all.push_back({"bmp 32-bit top-down", MakeBmp(Small, 32, true), Small, 0});
    all.push_back({"bmp 8-bit palette", MakeBmp(Small, 8, false), Small, 0});

    // Small as R, G, B bytes, 9 bytes per row.
    Bytes rgb;
    for (uint32_t c : Small.pixels)
        rgb.insert(rgb.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c});
    // The braces fill PngRecipe in order: width, height, colour type, depth, interlaced, rows,
    // palette, transparency.
    all.push_back({"png rgb", MakePng({3, 2, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}}), Small, 0});
    // Alpha 0 turns any colour into the see-through black; partial alpha keeps the colour.
    Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 1, 0, 0, 255, 128, 0x12, 0x34, 0x56, 255, 9, 9, 9, 0, 255, 255, 255, 255};
    all.push_back({"png rgba", MakePng({3, 2, PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}}), Small, 0});
    // Two bits an index; index 3 is fully transparent, index 1 half.
    std::vector<png_color> palette = {{0x12, 0x34, 0x56}, {0xFF, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x77, 0x77, 0x77}};
    // At 2 bits per index, the leftmost pixel takes the top two bits, and the last two bits of
    // each row byte are padding.
    Bytes indices = {0b01000010, 0b00111000};    // row 0: 1 0 0; row 1: 0 3 2
    // Index 1 is red with alpha 100 and keeps its colour; index 3 has alpha 0 and becomes black.
    // The expected row 1 (0 3 2) is therefore 0x123456, black, white.
    all.push_back({"png palette 2-bit with transparency",
                   MakePng({3, 2, PNG_COLOR_TYPE_PALETTE, 2, false, indices, palette, {255, 100, 255, 0}}),
                   {3, 2, {0xFF0000, 0x123456, 0x123456, 0x123456, 0x000000, 0xFFFFFF}}, 0});
    all.push_back({"png grey 8-bit", MakePng({3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 0x7F, 0xFF}, {}, {}}),
                   {3, 1, {0x000000, 0x7F7F7F, 0xFFFFFF}}, 0});
    // 16-bit samples are scaled to 8 bits.
    all.push_back({"png grey 16-bit", MakePng({2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0xFF, 0xFF, 0x40, 0x40}, {}, {}}),
                   {2, 1, {0xFFFFFF, 0x404040}}, 0});
    // Grey 0x99 with alpha 0 becomes black; 0x66 with full alpha stays 0x666666.
    all.push_back({"png grey with alpha",
                   MakePng({2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {0x99, 0, 0x66, 0xFF}, {}, {}}),
                   {2, 1, {0x000000, 0x666666}}, 0});
    Bytes gradientRows;
    Picture gradient = Gradient(gradientRows);
    // A 9 x 9 picture gives every Adam7 pass at least one pixel, so the decoder has to place the
    // pixels of all seven passes.
    all.push_back({"png interlaced", MakePng({9, 9, PNG_COLOR_TYPE_RGB, 8, true, gradientRows, {}, {}}), gradient, 0});

    std::string jpegPath = TempPath("fixture.jpg");
    Picture halves = Halves();
    // The JPEG fixture comes from this module's own writer at quality 95, saved to disk and read
    // back; its tolerance is 8 per channel.
    EXPECT_EQ(SaveJpeg(jpegPath.c_str(), halves.width, halves.height, halves.pixels.data(), 95), 0);
    all.push_back({"jpeg", ReadFile(jpegPath), halves, 8});
    remove(jpegPath.c_str());

    // Fields: type, bits, top first, right first, id length, footer. Between them the shapes cover
    // both types, both depths, both row orders, one right-first file, and ids of 3 and 5 bytes.
    const TgaShape tgaShapes[] = {
        {2, 24, false, false, 0, false}, {2, 24, true, false, 0, false}, {2, 32, false, false, 0, false},
        {2, 32, true, false, 3, false},  {10, 24, false, false, 0, false}, {10, 24, true, false, 0, false},
        {10, 32, false, false, 5, false}, {10, 32, true, false, 0, false}, {10, 24, true, true, 0, false},
    };
    for (const TgaShape &s : tgaShapes)
        all.push_back({"tga type " + std::to_string(s.type) + " " + std::to_string(s.bits) + "-bit " +
                           (s.topFirst ? "top" : "bottom") + (s.rightFirst ? " right" : "") + " first" +
                           (s.idLength ? " with id" : ""),
                       MakeTga(Runs, s), Runs, 0});

    Bytes rgb24;
    for (uint32_t c : Small.pixels)
        PutBgr(rgb24, c);
    // With red in the high mask, each B G R triple read little-endian gives back 0x00RRGGBB.
    all.push_back({"dds rgb 24-bit", MakeDds(3, 2, {0x40, nullptr, 24, 0xFF0000, 0xFF00, 0xFF, 0}, rgb24), Small, 0});
    // Red in the low byte; the alpha-0 pixel becomes black, any other alpha keeps its colour.
    Bytes abgr;
    // The red mask is 0xFF, so 0xFF3366CC gives red 0xCC, green 0x66, blue 0x33, i.e. 0xCC6633.
    // Pixel 0x80000010 has red 0x10, giving 0x100000.
    for (uint32_t v : {0xFF3366CCu, 0x00FFFFFFu, 0x80000010u, 0x01ABCDEFu})
        Put32(abgr, v);
    all.push_back({"dds rgba 32-bit red low", MakeDds(2, 2, {0x41, nullptr, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}, abgr),
                   {2, 2, {0xCC6633, 0x000000, 0x100000, 0xEFCDAB}}, 0});
    // Ten bits a channel, widened with rounding; the two top bits are not alpha without the flag.
    Bytes wide;
    // 1023 widens to 255 and 512 to 512 * 255 / 1023 = 127.6, rounded to 0x80. In the second pixel
    // blue 4 gives 0.997, rounded to 1, and green 1023 gives 0xFF.
    Put32(wide, 1023u << 20 | 512u << 10 | 0u);
    Put32(wide, 0xC0000000u | 0u << 20 | 1023u << 10 | 4u);
    // The flags are 0x40 without 0x1, so the alpha mask 0xC0000000 is not used and the set top
    // bits do not blacken the second pixel.
    all.push_back({"dds 10-bit channels", MakeDds(2, 1, {0x40, nullptr, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, wide),
                   {2, 1, {0xFF8000, 0x00FF01}}, 0});

    // Block 0: red over blue, four colours. Block 1: blue under red, three colours, whose
    // code 3 is the see-through black. Only the two left columns of block 1 are inside.
    Bytes dxt1;
    // Red 0xF800 is above blue 0x001F, so this block has four colours. Code 2 is 2/3 red + 1/3
    // blue = 0xAA0055, and code 3 is 1/3 red + 2/3 blue = 0x5500AA.
    PutColourBlock(dxt1, Red565, Blue565, 0xE4E4E4E4);    // each row codes 0 1 2 3
    // With blue first, the block has three colours. Its x = 0 pixel has code 3 and becomes black;
    // its x = 1 pixel has code 2, the midpoint 0x7F007F.
    PutColourBlock(dxt1, Blue565, Red565, 0x1B1B1B1B);    // each row codes 3 2 1 0
    // A 6 x 3 picture takes two blocks across and one down; the fourth row of both blocks and the
    // last two columns of block 1 fall outside.
    Picture dxt1Want = {6, 3, {}};
    for (int y = 0; y < 3; y++)
        for (uint32_t c : {0xFF0000u, 0x0000FFu, 0xAA0055u, 0x5500AAu, 0x000000u, 0x7F007Fu})
            dxt1Want.pixels.push_back(c);
    all.push_back({"dds dxt1", MakeDds(6, 3, {0x4, "DXT1", 0, 0, 0, 0, 0}, dxt1), dxt1Want, 0});

    // Explicit alpha: only pixel 0 is clear. The colour block is blue under red, which DXT3
    // still reads as four colours, so code 3 is a colour here, not black.
    Bytes dxt3 = {0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    PutColourBlock(dxt3, Blue565, Red565, 0xE4E4E4E4);
    Picture dxt3Want = {4, 4, {}};
    for (int y = 0; y < 4; y++)
        for (uint32_t c : {0x0000FFu, 0xFF0000u, 0x5500AAu, 0xAA0055u})
            dxt3Want.pixels.push_back(c);
    dxt3Want.pixels[0] = 0;
    all.push_back({"dds dxt3", MakeDds(4, 4, {0x4, "DXT3", 0, 0, 0, 0, 0}, dxt3), dxt3Want, 0});

    // Left block, eight levels from 5 to 0: codes 0 1 7 6 give 5, 0, 5/7 -> 0, 10/7 -> 1.
    // Right block, six levels from 0 to 255 with 6 = 0 and 7 = 255: codes 0 1 6 7, then 1s.
    Bytes dxt5;
    // a0 = 5 is above a1 = 0, so this block has eight levels: code 7 is 5/7 and code 6 is 10/7,
    // truncated to 0 and 1. Only an alpha of 0 turns a pixel black, so the pixel with code 6 stays
    // green.
    PutAlphaBlock(dxt5, 5, 0, {0, 1, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PutColourBlock(dxt5, Green565, Green565, 0);
    // a0 = 0 is not above a1 = 255, so this block has six levels: codes 0 1 6 7 give 0, 255, 0,
    // 255, and pixels x = 4 and x = 6 become black.
    PutAlphaBlock(dxt5, 0, 255, {0, 1, 6, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    PutColourBlock(dxt5, Green565, Green565, 0);
    // Both colour blocks have green at both ends and all codes 0, so every pixel is green unless
    // its alpha is 0.
    Picture dxt5Want = {8, 4, std::vector<uint32_t>(32, 0x00FF00)};
    for (int x : {1, 2, 4, 6})
        dxt5Want.pixels[(size_t)x] = 0;
    all.push_back({"dds dxt5", MakeDds(8, 4, {0x4, "DXT5", 0, 0, 0, 0, 0}, dxt5), dxt5Want, 0});
    return all;
}

TEST(Decode, EveryFixtureByContent)
{
    // ASSERT ends the test at the first fixture that is refused, because later fixtures would add
    // nothing to the report.
    for (const Fixture &f : AllFixtures()) {
        DecodedPicture got;
        ASSERT_EQ(DecodePicture(f.bytes.data(), f.bytes.size(), got), 0) << f.name;
        ExpectPicture(got, f.want, f.tolerance, f.name);
    }
}

TEST(Decode, TgaVersionTwoFooterIsIgnored)
{
    // Run-length, bottom first, with a 2-byte id; the 26 footer bytes after the pixels must not be
    // read as more pixel data.
    Bytes withFooter = MakeTga(Runs, {10, 24, false, false, 2, true});
    DecodedPicture got;
    ASSERT_EQ(DecodePicture(withFooter.data(), withFooter.size(), got), 0);
    ExpectPicture(got, Runs, 0, "tga with its version 2 footer");
}

TEST(Decode, EveryShorterCopyIsRefused)
{
    for (const Fixture &f : AllFixtures()) {
        // Every prefix, from empty up to one byte short, must give -1, so a fixture of n bytes is
        // decoded n times.
        for (size_t cut = 0; cut < f.bytes.size(); cut++) {
            DecodedPicture got;
            ASSERT_EQ(DecodePicture(f.bytes.data(), cut, got), -1) << f.name << " cut to " << cut << " bytes";
            // A refusal must also leave got.pixels empty.
            EXPECT_TRUE(got.pixels.empty()) << f.name << ": a refused picture leaves nothing behind";
        }
    }
}

// Any single damaged byte gives either a refusal or a picture whose size and pixels agree;
// the AddressSanitizer build checks nothing is read or written outside.
TEST(Decode, EveryDamagedByteIsSafe)
{
    for (const Fixture &f : AllFixtures()) {
        for (size_t at = 0; at < f.bytes.size(); at++) {
            // At each position the byte is flipped three ways: all bits, only the top bit, and
            // only the low bit.
            for (uint8_t mask : {0xFF, 0x80, 0x01}) {
                Bytes damaged = f.bytes;
                damaged[at] ^= mask;
                DecodedPicture got;
                int result = DecodePicture(damaged.data(), damaged.size(), got);
                ASSERT_TRUE(result == 0 || result == -1) << f.name;
                if (result == 0) {
                    // A successful decode must have exactly width * height pixels, each with a
                    // zero top byte.
                    ASSERT_EQ(got.pixels.size(), (size_t)got.width * (size_t)got.height) << f.name << " byte " << at;
                    for (uint32_t p : got.pixels)
                        ASSERT_EQ(p >> 24, 0u) << f.name << " byte " << at << ": pixels are 0x00RRGGBB";
                }
            }
        }
    }
}

// A fixture with one header field altered so that decoding has to return -1.
struct Lie {
    const char *what;
    Bytes bytes;
};

// These helpers take the buffer by value, so each lie is an altered copy and the base fixtures
// stay unchanged.
Bytes WithByte(Bytes b, size_t at, uint8_t v)
{
    b[at] = v;
    return b;
}

Bytes With32(Bytes b, size_t at, uint32_t v)
{
    Set32(b, at, v);
    return b;
}

// Writes 16 bits big-endian, the byte order of JPEG's marker fields.
Bytes With16Be(Bytes b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
    return b;
}

// A PNG whose header chunk says something else, with its check sum made right again so
// that only the claim itself can refuse it.
Bytes PngClaiming(Bytes b, uint32_t width, uint32_t height)
{
    // In IHDR the width is at byte 16 and the height at byte 20, both big-endian, after the 8-byte
    // signature and the chunk's 4-byte length and 4-byte type.
    for (int i = 0; i < 4; i++) {
        b[16 + (size_t)i] = (uint8_t)(width >> (24 - 8 * i));
        b[20 + (size_t)i] = (uint8_t)(height >> (24 - 8 * i));
    }
    // The check sum covers the type and the 13 data bytes, 17 bytes from offset 12, and it is
    // stored right after them at 29.
    uint32_t crc = Crc32(&b[12], 17);
    for (int i = 0; i < 4; i++)
        b[29 + (size_t)i] = (uint8_t)(crc >> (24 - 8 * i));
    return b;
}

// Returns the offset of the first 0xFF 0xC0 pair from byte 2 on. Within that frame header the
// height is at +5 and the width at +7, both 16-bit big-endian. Returns 0 after recording a failure
// if there is no such pair.
size_t JpegFrameAt(const Bytes &b)
{
    for (size_t i = 2; i + 1 < b.size(); i++)
        if (b[i] == 0xFF && b[i + 1] == 0xC0)
            return i;
    ADD_FAILURE() << "no baseline frame header";
    return 0;
}

TEST(Decode, LyingHeadersAreRefused)
{
    Bytes bmp = MakeBmp(Small, 24, false);
    Bytes bmp8 = MakeBmp(Small, 8, false);
    Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Bytes png = MakePng({3, 2, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}});
    Picture halves = Halves();
    std::string jpegPath = TempPath("lie.jpg");
    ASSERT_EQ(SaveJpeg(jpegPath.c_str(), halves.width, halves.height, halves.pixels.data(), 90), 0);
    Bytes jpeg = ReadFile(jpegPath);
    remove(jpegPath.c_str());
    size_t frame = JpegFrameAt(jpeg);
    Bytes tga = MakeTga(Runs, {2, 24, false, false, 0, false});
    Bytes tgaRuns = MakeTga(Runs, {10, 24, false, false, 0, false});
    Bytes dds = MakeDds(4, 4, {0x4, "DXT1", 0, 0, 0, 0, 0}, Bytes(8, 0));
    Bytes ddsRgb = MakeDds(1, 1, {0x40, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0}, Bytes(4, 0));

    // BMP offsets: 10 is the pixel offset, 14 the info-header size, 18 the width, 22 the height,
    // 26 the planes, 28 the bits, 30 the compression, 46 the colours used. A count of 200 colours
    // in bmp8 asks for an 800-byte palette that the file does not hold.
    const Lie lies[] = {
        {"bmp data offset past the end", With32(bmp, 10, 5000)},
        {"bmp wider than its data", With32(bmp, 18, 5)},
        {"bmp huge width", With32(bmp, 18, 0x7FFFFFFF)},
        {"bmp most negative height", With32(bmp, 22, 0x80000000)},
        {"bmp zero height", With32(bmp, 22, 0)},
        {"bmp 7 bits a pixel", WithByte(bmp, 28, 7)},
        {"bmp run-length", WithByte(bmp, 30, 1)},
        {"bmp unknown header size", With32(bmp, 14, 99)},
        {"bmp two planes", WithByte(bmp, 26, 2)},
        {"bmp more colours than 8 bits hold", With32(bmp8, 46, 257)},
        {"bmp palette past the end", With32(bmp8, 46, 200)},
        {"png damaged check sum", WithByte(png, 17, 0x10)},
        {"png huge width", PngClaiming(png, 1u << 20, 2)},
        {"png over the pixel limit", PngClaiming(png, 16384, 16384)},
        {"png zero height", PngClaiming(png, 3, 0)},
        {"png damaged image data", WithByte(png, png.size() - 20, (uint8_t)(png[png.size() - 20] ^ 0x55))},
        {"jpeg huge size", With16Be(With16Be(jpeg, frame + 5, 0xFFFF), frame + 7, 0xFFFF)},
        {"jpeg zero height", With16Be(jpeg, frame + 5, 0)},
        {"jpeg lossless frame, not supported", WithByte(jpeg, frame + 1, 0xC3)},
        {"tga colour mapped", WithByte(tga, 2, 1)},
        {"tga colour map present", WithByte(tga, 1, 1)},
        {"tga 16 bits a pixel", WithByte(tga, 16, 16)},
        {"tga zero width", WithByte(tga, 12, 0)},
        {"tga interleaved rows", WithByte(tga, 17, 0x40)},
        {"tga image id past the end", WithByte(tga, 0, 255)},
        {"tga run of 128 in 8 pixels", WithByte(tgaRuns, 18, 0xFF)},
        {"tga raw packet of 128 in 8 pixels", WithByte(tgaRuns, 18, 0x7F)},
        {"dds header size", With32(dds, 4, 100)},
        {"dds pixel format size", With32(dds, 76, 24)},
        {"dds huge width", With32(dds, 16, 0x10000000)},
        {"dds over the pixel limit", With32(With32(dds, 16, 16384), 12, 16384)},
        {"dds wider than its blocks", With32(dds, 16, 8)},
        {"dds unknown four-character code", WithByte(dds, 87, '2')},
        {"dds neither blocks nor rgb", With32(dds, 80, 0)},
        {"dds 16 bits a pixel", With32(ddsRgb, 88, 16)},
        {"dds scattered mask", With32(ddsRgb, 92, 0x00F0F000)},
        {"dds no colour masks", With32(With32(With32(ddsRgb, 92, 0), 96, 0), 100, 0)},
    };
    // EXPECT rather than ASSERT, so every lie that is accepted is reported, not only the first.
    for (const Lie &lie : lies) {
        DecodedPicture got;
        EXPECT_EQ(DecodePicture(lie.bytes.data(), lie.bytes.size(), got), -1) << lie.what;
    }
    DecodedPicture got;
    // A null pointer with a non-zero size must also be refused.
    EXPECT_EQ(DecodePicture(nullptr, 10, got), -1) << "no bytes at all";
}

// The peak memory of this process, in KiB, since the last ResetPeakMemory.
long PeakMemoryKiB(const char *field = "VmHWM:")
{
    // Returns the KiB figure of the named field in /proc/self/status (VmHWM, the peak resident
    // size, by default), or -1 if the file cannot be opened or the field is not found. atol skips
    // the spaces after the field name.
    FILE *f = fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, field, strlen(field)) == 0)
            kib = atol(line + strlen(field));
    if (f)
        fclose(f);
    return kib;
}

void ResetPeakMemory()
{
    // On Linux, writing 5 to clear_refs sets the peak resident size back to the current one. If
    // the file cannot be opened, nothing is reset.
    FILE *f = fopen("/proc/self/clear_refs", "w");
    if (f) {
        fputs("5", f);
        fclose(f);
    }
}

// The length field is written from claimedLength, not from the size of the data, so a chunk can
// promise more than it carries. The check sum is still correct for the type and data it actually
// has.
Bytes PngChunk(const char *kind, const Bytes &data, uint32_t claimedLength)
{
    Bytes b;
    for (int i = 3; i >= 0; i--)
        b.push_back((uint8_t)(claimedLength >> (8 * i)));
    Bytes named(kind, kind + 4);
    named.insert(named.end(), data.begin(), data.end());
    b.insert(b.end(), named.begin(), named.end());
    uint32_t crc = Crc32(named.data(), named.size());
    for (int i = 3; i >= 0; i--)
        b.push_back((uint8_t)(crc >> (8 * i)));
    return b;
}

Bytes PngHeader(uint32_t width, uint32_t height)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    for (uint32_t v : {width, height})
        for (int i = 3; i >= 0; i--)
            ihdr.push_back((uint8_t)(v >> (8 * i)));
    // Depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Bytes chunk = PngChunk("IHDR", ihdr, 13);
    b.insert(b.end(), chunk.begin(), chunk.end());
    return b;
}

// Small files whose headers promise far more than they hold: each must be refused before
// room is made for what it promises (these took 0.3 to 2 GiB and up to 10 s at start-up).
TEST(Decode, HeadersPromisingMoreThanTheFileAreRefusedBeforeAllocating)
{
    // 57 bytes: a text chunk claiming nearly 2 GiB.
    Bytes pngText = PngHeader(1, 1);
    // The chunk's length and type, then 16 of the bytes it claims.
    Bytes text = PngChunk("tEXt", {'a', 0, 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'}, 0x7FFFFFF0);
    // Keeps the 4-byte length, the 4-byte type and the first 16 data bytes; the check sum and the
    // rest of the promised bytes are missing.
    pngText.insert(pngText.end(), text.begin(), text.begin() + 24);
    // 68 bytes: 4096 x 2048 with a few bytes of picture data, no end.
    Bytes pngBig = PngHeader(4096, 2048);
    Bytes idat = PngChunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}, 9);
    // The data chunk stops two bytes short of its check sum, and no IEND follows.
    pngBig.insert(pngBig.end(), idat.begin(), idat.end() - 2);
    // 18 bytes: a TGA header alone, plain and run-length.
    Bytes tga = MakeTga(Runs, {2, 24, false, false, 0, false});
    tga.resize(18);
    // Little-endian: bytes 12 and 13 give width 0x1000 = 4096, and bytes 14 and 15 give height
    // 0x0800 = 2048.
    tga = WithByte(WithByte(WithByte(WithByte(tga, 12, 0), 13, 0x10), 14, 0), 15, 0x08);    // 4096 x 2048
    // The same header with image type 10, run-length.
    Bytes tgaRuns = WithByte(tga, 2, 10);
    // 785 bytes of a real JPEG whose frame header claims 4096 x 2048.
    Picture halves = Halves();
    std::string jpegPath = TempPath("promise.jpg");
    ASSERT_EQ(SaveJpeg(jpegPath.c_str(), halves.width, halves.height, halves.pixels.data(), 90), 0);
    Bytes jpeg = ReadFile(jpegPath);
    remove(jpegPath.c_str());
    size_t frame = JpegFrameAt(jpeg);
    // The frame header now says height 2048 and width 4096, while the data still encodes 32 x 16.
    jpeg = With16Be(With16Be(jpeg, frame + 5, 2048), frame + 7, 4096);
    jpeg.resize(std::min<size_t>(jpeg.size(), 785));
    // Over what any game picture could be: 16384 x 4096.
    Bytes tgaHuge = WithByte(WithByte(tga, 13, 0x40), 15, 0x10);
    Bytes jpegHuge = With16Be(With16Be(jpeg, frame + 5, 4096), frame + 7, 16384);

    const Lie lies[] = {
        {"png text chunk longer than the file", pngText}, {"png header with almost no data", pngBig},
        {"tga header alone", tga},                        {"run-length tga header alone", tgaRuns},
        {"jpeg cut to 785 bytes", jpeg},                  {"tga of 16384 x 4096", tgaHuge},
        {"jpeg of 16384 x 4096", jpegHuge},
    };
    for (const Lie &lie : lies) {
        // The peak is reset to the current resident size, and before is read from VmRSS, so grown
        // is how far the peak rose during this decode alone.
        ResetPeakMemory();
        long before = PeakMemoryKiB("VmRSS:");
        DecodedPicture got;
        EXPECT_EQ(DecodePicture(lie.bytes.data(), lie.bytes.size(), got), -1) << lie.what;
        long grown = PeakMemoryKiB() - before;
        // The check is skipped when /proc cannot be read (before is -1). The limit is 8 MiB, far
        // below the buffers these headers promise.
        if (before > 0) {
            EXPECT_LT(grown, 8 * 1024) << lie.what << ": the peak grew by " << grown << " KiB";
        }
    }

    // The game's largest picture, the ending, is still read.
    Bytes ending = ReadFile(VORTANE_SOURCE_DIR "/data/ending.dat");
    DecodedPicture got;
    ASSERT_EQ(DecodePicture(ending.data(), ending.size(), got), 0);
    EXPECT_EQ(got.width, 1400);
    EXPECT_EQ(got.height, 480);
}

// ---- the writers ----

// Seven by five (odd, so BMP rows are padded and DXT blocks cut), with pure black in it.
Picture Lossless()
{
    // A linear congruential sequence seeded with 12345 supplies pixels from bits 8 to 31 of each
    // value. Every sixth index (0, 6, ..., 30) is pure black, and the same picture comes out on
    // every call.
    Picture p = {7, 5, {}};
    uint32_t seed = 12345;
    for (int i = 0; i < 35; i++) {
        seed = seed * 1103515245 + 12345;
        p.pixels.push_back(i % 6 == 0 ? 0 : seed >> 8 & 0xFFFFFF);
    }
    return p;
}

// Rows longer than one run-length packet holds: one flat, one with no repeats, one in bands.
Picture Long()
{
    // All 300 pixels of a row are more than the 128 a single TGA packet can count. Row 0 is flat,
    // row 1 alternates two colours, and row 2 is six bands of 50, x / 50 * 0x102030.
    Picture p = {300, 3, {}};
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 300; x++)
            p.pixels.push_back(y == 0 ? 0x336699u : y == 1 ? (x & 1 ? 0x112233u : 0x445566u) : (uint32_t)(x / 50 * 0x102030));
    return p;
}

// Six by six, each 4 x 4 block two colours and some pure black: what the DXT1 writer keeps well.
Picture TwoTone()
{
    Picture p = {6, 6, {}};
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 6; x++) {
            uint32_t c;
            // Pixels where (x + y) % 5 == 0 are black, one or more in each block.
            if ((x + y) % 5 == 0)
                c = 0;
            else if (x < 4 && y < 4)
                c = (x + y) & 1 ? 0xE0C040 : 0x203080;
            else if (y < 4)
                c = y & 1 ? 0x40FF40 : 0xFF40FF;
            else if (x < 4)
                c = x & 1 ? 0x808080 : 0x030303;    // so dark it rounds to 0 in 5:6:5
            else
                c = 0x030303;
            p.pixels.push_back(c);
        }
    return p;
}

// save writes source to a path; want is what decoding the file must give, within tolerance.
struct WriterCase {
    const char *name;
    std::function<int(const char *, const Picture &)> save;
    Picture source;
    Picture want;
    int tolerance;
};

Picture WithAlpha(Picture p)
{
    // Alpha is 0 at indices 1, 4, 7, ... and 0x80 + i elsewhere, which reaches 0xA2 at most, so it
    // is never 0 there.
    for (size_t i = 0; i < p.pixels.size(); i++)
        p.pixels[i] |= (uint32_t)(i % 3 == 1 ? 0 : 0x80 + i) << 24;
    return p;
}

Picture WithoutAlpha(Picture p, bool clearMeansBlack)
{
    // Drops the alpha byte. With clearMeansBlack, a pixel whose alpha is 0 becomes black. The TGA
    // cases expect the colour to be kept and the uncompressed DDS case expects black.
    for (uint32_t &c : p.pixels)
        c = clearMeansBlack && c >> 24 == 0 ? 0 : c & 0xFFFFFF;
    return p;
}

TEST(Decode, WritersReadBack)
{
    Picture plain = Lossless(), alpha = WithAlpha(Lossless()), halves = Halves(), twoTone = TwoTone();
    Picture longRows = Long();
    // save wraps a four-argument writer. saveWith binds the fifth argument: the run-length flag
    // for TGA, the DXT1 flag for DDS, or the quality for JPEG.
    auto save = [](int (*writer)(const char *, int, int, const uint32_t *)) {
        return [writer](const char *path, const Picture &p) { return writer(path, p.width, p.height, p.pixels.data()); };
    };
    auto saveWith = [](int (*writer)(const char *, int, int, const uint32_t *, int), int option) {
        return [writer, option](const char *path, const Picture &p) {
            return writer(path, p.width, p.height, p.pixels.data(), option);
        };
    };
    const WriterCase cases[] = {
        {"png", save(SavePng), plain, plain, 0},
        {"bmp", save(SaveBmp), plain, plain, 0},
        {"tga plain", saveWith(SaveTga, 0), plain, plain, 0},
        {"tga run-length", saveWith(SaveTga, 1), plain, plain, 0},
        {"tga run-length flat", saveWith(SaveTga, 1), halves, halves, 0},
        {"tga run-length long rows", saveWith(SaveTga, 1), longRows, longRows, 0},
        {"tga 32-bit", saveWith(SaveTga, 0), alpha, WithoutAlpha(alpha, false), 0},
        {"tga 32-bit run-length", saveWith(SaveTga, 1), alpha, WithoutAlpha(alpha, false), 0},
        {"dds uncompressed", saveWith(SaveDds, 0), plain, plain, 0},
        {"dds uncompressed with alpha", saveWith(SaveDds, 0), alpha, WithoutAlpha(alpha, true), 0},
        {"dds dxt1", saveWith(SaveDds, 1), twoTone, twoTone, 8},
        {"jpeg", saveWith(SaveJpeg, 95), halves, halves, 8},
    };
    for (const WriterCase &c : cases) {
        // Writing the same picture twice must give identical files; the first file is then decoded
        // and compared.
        std::string first = TempPath("first"), second = TempPath("second");
        ASSERT_EQ(c.save(first.c_str(), c.source), 0) << c.name;
        ASSERT_EQ(c.save(second.c_str(), c.source), 0) << c.name;
        Bytes bytes = ReadFile(first);
        EXPECT_EQ(bytes, ReadFile(second)) << c.name << ": the same picture gives the same bytes";
        DecodedPicture got;
        ASSERT_EQ(DecodePicture(bytes.data(), bytes.size(), got), 0) << c.name;
        ExpectPicture(got, c.want, c.tolerance, c.name);
        // Lossy or not, the see-through black stays exactly black and nothing else turns into it.
        for (size_t i = 0; i < c.want.pixels.size() && i < got.pixels.size(); i++)
            EXPECT_EQ(got.pixels[i] == 0, c.want.pixels[i] == 0) << c.name << ": pixel " << i;
        remove(first.c_str());
        remove(second.c_str());
    }
}

TEST(Decode, WriterFormatChoices)
{
    Picture plain = Lossless(), alpha = WithAlpha(Lossless()), halves = Halves();
    std::string path = TempPath("choice");
    // In the header, byte 2 is the image type and byte 16 the bits per pixel.
    ASSERT_EQ(SaveTga(path.c_str(), plain.width, plain.height, plain.pixels.data(), 0), 0);
    Bytes b = ReadFile(path);
    EXPECT_EQ(b[2], 2) << "plain TGA is type 2";
    EXPECT_EQ(b[16], 24) << "no alpha bits anywhere: 24 bits a pixel";
    // The alpha picture has non-zero alpha bytes, so the writer has to keep them at 32 bits.
    ASSERT_EQ(SaveTga(path.c_str(), alpha.width, alpha.height, alpha.pixels.data(), 1), 0);
    b = ReadFile(path);
    EXPECT_EQ(b[2], 10) << "run-length TGA is type 10";
    EXPECT_EQ(b[16], 32) << "alpha bits set: 32 bits a pixel";
    ASSERT_EQ(SaveTga(path.c_str(), halves.width, halves.height, halves.pixels.data(), 1), 0);
    // Halves is 32 x 16, with two flat stretches of 16 per row.
    EXPECT_LT(ReadFile(path).size(), 200u) << "flat rows pack into a few run packets";

    // A block with pure black uses the three-colour mode (first endpoint not above the second)
    // and code 3 for the black pixels.
    uint32_t block[16];
    for (int i = 0; i < 16; i++)
        block[i] = i == 5 ? 0 : i < 8 ? 0x3060C0 : 0xC06030;
    ASSERT_EQ(SaveDds(path.c_str(), 4, 4, block, 1), 0);
    b = ReadFile(path);
    // 128 bytes of header ("DDS " plus 124), then one 8-byte block for a 4 x 4 picture.
    ASSERT_EQ(b.size(), 128u + 8u);
    EXPECT_EQ(memcmp(&b[84], "DXT1", 4), 0);
    // Endpoints are 16-bit little-endian at 128 and 130, and the codes are 32-bit at 132.
    uint32_t c0 = b[128] | b[129] << 8, c1 = b[130] | b[131] << 8;
    EXPECT_LE(c0, c1) << "three-colour mode where the block holds black";
    uint32_t codes = b[132] | b[133] << 8 | b[134] << 16 | (uint32_t)b[135] << 24;
    // With 2 bits per pixel, pixel 5's code sits at bits 10 and 11.
    EXPECT_EQ(codes >> 10 & 3, 3u) << "the black pixel takes the see-through code";
    remove(path.c_str());
}

TEST(Decode, WritersRefuseBadArguments)
{
    uint32_t pixel = 0x123456;
    std::string path = TempPath("refused");
    const char *nowhere = "/nonexistent-folder/picture";
    // SavePng and SaveBmp are taken as they are; the others are wrapped with a fixed option.
    const std::function<int(const char *, int, int, const uint32_t *)> writers[] = {
        SavePng, SaveBmp,
        [](const char *p, int w, int h, const uint32_t *px) { return SaveJpeg(p, w, h, px, 90); },
        [](const char *p, int w, int h, const uint32_t *px) { return SaveTga(p, w, h, px, 1); },
        [](const char *p, int w, int h, const uint32_t *px) { return SaveDds(p, w, h, px, 1); },
    };
    for (size_t i = 0; i < std::size(writers); i++) {
        EXPECT_EQ(writers[i](path.c_str(), 0, 1, &pixel), -1) << "writer " << i << ": zero width";
        EXPECT_EQ(writers[i](path.c_str(), 1, -1, &pixel), -1) << "writer " << i << ": negative height";
        // MaxPictureSide is the widest side accepted, so one more must be refused.
        EXPECT_EQ(writers[i](path.c_str(), MaxPictureSide + 1, 1, &pixel), -1) << "writer " << i << ": too wide";
        EXPECT_EQ(writers[i](path.c_str(), 1, 1, nullptr), -1) << "writer " << i << ": no pixels";
        EXPECT_EQ(writers[i](nowhere, 1, 1, &pixel), -1) << "writer " << i << ": folder missing";
        // path is never created, so the file would only exist if a refused call had written it.
        EXPECT_EQ(access(path.c_str(), F_OK), -1) << "writer " << i << ": nothing written on refusal";
    }
}

// ---- loading into the picture store ----

class PictureLoad : public testing::Test {
protected:
    // The store is cleared before and after each test, so handles from one test never reach
    // another; TearDown also deletes the temporary file.
    void SetUp() override { ClearPictureStore(); }
    void TearDown() override
    {
        ClearPictureStore();
        remove(path.c_str());
    }
    std::string path = TempPath("sheet");
};

// A 7 x 4 picture whose pixel (x, y) is 0x0100 * (x + 1) + (y + 1); the last column is spare.
Picture Sheet()
{
    // Each value is its position: pixel (2, 1) is 0x100 * 3 + 2 = 0x302, so a wrong cell shows up
    // as a wrong value.
    Picture p = {7, 4, {}};
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 7; x++)
            p.pixels.push_back((uint32_t)(0x100 * (x + 1) + y + 1));
    return p;
}

TEST_F(PictureLoad, LoadImageKnowsTheFormatByContent)
{
    Picture p = Lossless();
    std::string misnamed = path + ".bmp";
    ASSERT_EQ(SavePng(misnamed.c_str(), p.width, p.height, p.pixels.data()), 0);
    // The file is a PNG with a .bmp name, and LoadImage must read it by its content.
    int image = LoadImage(misnamed.c_str());
    remove(misnamed.c_str());
    ASSERT_GE(image, 0) << "a PNG named .bmp loads";
    int w = 0, h = 0;
    uint32_t *pixels = PicturePixels(image, &w, &h);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(w, p.width);
    ASSERT_EQ(h, p.height);
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + w * h), p.pixels);

    EXPECT_EQ(LoadImage((path + ".missing").c_str()), -1) << "a missing file";
    // Forty bytes of 0x55 match none of the formats.
    WriteFile(path, Bytes(40, 0x55));
    EXPECT_EQ(LoadImage(path.c_str()), -1) << "a file of no known format";
}

TEST_F(PictureLoad, SheetCellsAreNumberedRowByRow)
{
    Picture p = Sheet();
    ASSERT_EQ(SaveBmp(path.c_str(), p.width, p.height, p.pixels.data()), 0);
    // Slots start at -7, so any slot the loader writes can be told from one it leaves alone.
    int handles[6] = {-7, -7, -7, -7, -7, -7};
    // Five cells of 2 x 2, three across and two down. Cell i is at column i % 3 and row i / 3, so
    // cell 4 begins at (2, 2). The grid covers 6 of the 7 columns.
    ASSERT_EQ(LoadImageSheet(path.c_str(), 5, 3, 2, 2, 2, handles), 0);
    EXPECT_EQ(handles[5], -7) << "only count handles are written";
    for (int i = 0; i < 5; i++) {
        int w = 0, h = 0;
        uint32_t *cell = PicturePixels(handles[i], &w, &h);
        ASSERT_TRUE(cell) << "cell " << i;
        ASSERT_EQ(w, 2);
        ASSERT_EQ(h, 2);
        int left = i % 3 * 2, top = i / 3 * 2;
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 2; x++)
                EXPECT_EQ(cell[y * 2 + x], p.pixels[(size_t)((top + y) * 7 + left + x)])
                    << "cell " << i << " pixel (" << x << ", " << y << ")";
    }
}

TEST_F(PictureLoad, FailedSheetLeavesHandlesAlone)
{
    Picture p = Sheet();
    ASSERT_EQ(SaveBmp(path.c_str(), p.width, p.height, p.pixels.data()), 0);
    struct Cut {
        const char *what;
        const char *file;
        int count, across, down, cellW, cellH;
    };
    std::string broken = path + ".broken";
    Bytes bytes = ReadFile(path);
    // Dropping the last byte makes the BMP one byte shorter than its header promises.
    bytes.resize(bytes.size() - 1);
    WriteFile(broken, bytes);
    // Fields: count, across, down, cell width, cell height. 7 cells are more than 3 x 2 = 6; 4
    // across at width 2 needs 8 columns of the 7; 3 down at height 2 needs 6 rows of the 4.
    const Cut cuts[] = {
        {"more cells than the grid", path.c_str(), 7, 3, 2, 2, 2},
        {"grid wider than the picture", path.c_str(), 4, 4, 1, 2, 2},
        {"grid taller than the picture", path.c_str(), 3, 1, 3, 2, 2},
        {"zero cell width", path.c_str(), 2, 2, 1, 0, 2},
        {"negative count", path.c_str(), -1, 2, 1, 2, 2},
        {"zero cells across", path.c_str(), 1, 0, 1, 2, 2},
        {"missing file", "/nonexistent-folder/sheet.bmp", 2, 2, 1, 2, 2},
        {"cut file", broken.c_str(), 2, 2, 1, 2, 2},
    };
    for (const Cut &c : cuts) {
        // All eight slots must keep 1 to 8 after every failure, so the loader must not write a
        // handle until the whole call has succeeded.
        int handles[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(LoadImageSheet(c.file, c.count, c.across, c.down, c.cellW, c.cellH, handles), -1) << c.what;
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(handles[i], i + 1) << c.what << ": handle " << i;
    }
    remove(broken.c_str());
}

} // namespace
