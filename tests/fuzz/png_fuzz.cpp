// png_fuzz.cpp -- fuzz target: PNG pictures through libpng
#include "picturecheck.h"

FUZZ_TARGET
{
    CheckDecoder(DecodePng, data, size);
    return 0;
}
