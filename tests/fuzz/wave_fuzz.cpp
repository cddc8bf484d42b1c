// wave_fuzz.cpp -- fuzz target: the RIFF WAVE reader every sound goes through
#include "fuzz.h"

#include "platform/soundbank.h"

// An accepted sound must have one or two channels, a positive rate, whole frames and no more
// samples than the input has bytes.
FUZZ_TARGET
{
    WaveData wave;
    if (DecodeWave(data, size, wave) != 0) {
        // A refusal is checked only for channels and samples; sampleRate is not looked at.
        if (wave.channels != 0 || !wave.samples.empty())
            FuzzFinding("a refused sound left something behind");
        return 0;
    }
    if (wave.channels < 1 || wave.channels > 2 || wave.sampleRate < 1)
        FuzzFinding("a sound of a shape the mixer never takes was read");
    if (wave.samples.size() % (size_t)wave.channels != 0)
        FuzzFinding("a sound ends in the middle of a frame");
    if (wave.samples.size() > size)
        FuzzFinding("more samples than the file has bytes");
    return 0;
}
