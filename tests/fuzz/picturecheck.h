// picturecheck.h -- what every picture decoder must give back when it says it read a picture
#pragma once

#include "fuzz.h"

#include "platform/codec.h"
#include "platform/picture.h"

// Runs a decoder on the bytes and checks its answer: a refusal leaves an empty picture, a
// success a picture within the size any file may claim, every pixel 0x00RRGGBB.
inline void CheckDecoder(int (*decode)(const uint8_t *, size_t, DecodedPicture &), const uint8_t *data,
                         size_t size)
{
    DecodedPicture picture;
    picture.width = 7;
    if (decode(data, size, picture) != 0) {
        if (picture.width != 0 || picture.height != 0 || !picture.pixels.empty())
            FuzzFinding("a refused picture left something behind");
        return;
    }
    if (!DecodedSizeAllowed(picture.width, picture.height))
        FuzzFinding("a picture of a size no file may claim was read");
    if (picture.pixels.size() != (size_t)picture.width * (size_t)picture.height)
        FuzzFinding("the pixels do not match the picture's size");
    for (uint32_t p : picture.pixels)
        if (p > 0xFFFFFF)
            FuzzFinding("a pixel with bits above its colour");
}
