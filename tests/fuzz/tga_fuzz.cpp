// tga_fuzz.cpp -- fuzz target: Truevision TGA pictures
#include "picturecheck.h"

FUZZ_TARGET
{
    CheckDecoder(DecodeTga, data, size);
    return 0;
}
