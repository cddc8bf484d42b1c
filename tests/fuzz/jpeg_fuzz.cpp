// jpeg_fuzz.cpp -- fuzz target: JPEG pictures through libjpeg
#include "picturecheck.h"

FUZZ_TARGET
{
    CheckDecoder(DecodeJpeg, data, size);
    return 0;
}
