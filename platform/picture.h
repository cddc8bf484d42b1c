// picture.h -- inside the platform: the picture store, the back buffer and the codecs' common form
//
// Every picture, the back buffer included, is kept as 32-bit pixels 0x00RRGGBB, rows top
// to bottom, no padding: the back buffer's own format, so opaque draws are row copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int MaxPictureSide = 16384;          // larger claims in a file are refused before allocating
constexpr long MaxPicturePixels = 64L << 20;   // 64 Mpixel, 256 MiB

// A decoded picture: width * height pixels 0x00RRGGBB.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The back buffer, ScreenWidth * ScreenHeight pixels, for writing anywhere: a watched area
// counts as written. ScreenPicture() only reads it.
uint32_t *ScreenPixels();
const uint32_t *ScreenPicture();

// Adds a picture to the store and gives its handle (or -1 when it cannot).
int StorePicture(int width, int height, const uint32_t *pixels);
// The pixels of a stored picture, or nullptr for an unknown handle.
uint32_t *PicturePixels(int image, int *width, int *height);
void ClearPictureStore();

// Decodes a whole file held in memory, recognising the format by its content
// (BMP, PNG, JPEG, TGA, DDS). 0, or -1 for anything unreadable, cut short or hostile.
int DecodePicture(const uint8_t *bytes, size_t size, DecodedPicture &out);
int DecodeBmp(const uint8_t *bytes, size_t size, DecodedPicture &out);
int DecodePng(const uint8_t *bytes, size_t size, DecodedPicture &out);
int DecodeJpeg(const uint8_t *bytes, size_t size, DecodedPicture &out);
int DecodeTga(const uint8_t *bytes, size_t size, DecodedPicture &out);
int DecodeDds(const uint8_t *bytes, size_t size, DecodedPicture &out);

// Writers, for screenshots and the tools that make the game's pictures: 0 or -1.
// Pixels are 0x00RRGGBB (the TGA and DDS writers can also take 0xAARRGGBB with alpha set).
int SavePng(const char *path, int width, int height, const uint32_t *pixels);
int SaveJpeg(const char *path, int width, int height, const uint32_t *pixels, int quality);
int SaveBmp(const char *path, int width, int height, const uint32_t *pixels);
int SaveTga(const char *path, int width, int height, const uint32_t *pixels, int runLength);
int SaveDds(const char *path, int width, int height, const uint32_t *pixels, int dxt1);

// Reads a whole regular file, refusing one larger than maxBytes, a FIFO, a device or a
// folder (said on standard error; a missing file is not): 0 or -1. Never blocks opening.
int ReadWholeFile(const char *path, std::vector<uint8_t> &out, size_t maxBytes);
// The same for a file only its start is wanted of: reads at most maxBytes, and gives 1
// when the file held more, 0 when it was read whole, -1 as ReadWholeFile.
int ReadFileStart(const char *path, std::vector<uint8_t> &out, size_t maxBytes);
