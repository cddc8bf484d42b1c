// soundbank.h -- inside the platform: loaded sounds, their play buffers and the turn they take
//
// Both back ends share this bookkeeping; the window's mixer plays what it says, the
// headless back end records it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A RIFF WAVE file decoded to 16-bit signed samples.
struct WaveData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;      // interleaved
};

// Parses a RIFF WAVE file in memory (PCM 8/16-bit, mono or stereo): 0, or -1 when
// malformed, truncated or lying about its sizes.
int DecodeWave(const uint8_t *bytes, size_t size, WaveData &out);

struct SoundSlot {
    int number;                        // the sound's file number (sndNN), or -1
    int buffers;                       // 1..8 play buffers
    int nextBuffer;                    // the buffer the next play takes
    void *platformData;                // the back end's own (mixer chunk), may be null
};

// Registers a loaded sound; its handle, or -1.
int AddSoundSlot(int number, int buffers, void *platformData);
SoundSlot *FindSoundSlot(int sound);   // nullptr for -1 or an unknown handle
// Takes the buffer the next play of this sound uses and advances the turn.
int TakeNextBuffer(SoundSlot &slot);
int SoundSlotCount();
void ClearSoundSlots();
// The file number of "…/sndNN.wav", or -1.
int SoundNumberFromPath(const char *path);
