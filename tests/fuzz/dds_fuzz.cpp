// dds_fuzz.cpp -- fuzz target: DirectDraw Surface pictures
#include "picturecheck.h"

FUZZ_TARGET
{
    CheckDecoder(DecodeDds, data, size);
    return 0;
}
