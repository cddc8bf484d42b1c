// bmp_fuzz.cpp -- fuzz target: Windows BMP pictures, checked here and read by SDL
#include "picturecheck.h"

FUZZ_TARGET
{
    CheckDecoder(DecodeBmp, data, size);
    return 0;
}
