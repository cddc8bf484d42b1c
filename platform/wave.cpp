// wave.cpp -- reading RIFF WAVE sound files (8 and 16-bit PCM) without trusting a size in them
#include "platform/soundbank.h"

#include <cstring>

// Highest sample rate taken as real; anything above is a broken header.
constexpr uint32_t MaxSampleRate = 384000;

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

static uint16_t Read16(const uint8_t *p) { return (uint16_t)(p[0] | (p[1] << 8)); }

static uint32_t Read32(const uint8_t *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

struct Chunk {
    const uint8_t *data = nullptr;
    uint32_t size = 0;
};

// The format chunk's fields the decoder needs: 0, or -1 when it is not plain PCM of a
// kind the game plays.
static int ReadFormat(const Chunk &fmt, int &channels, int &sampleRate, int &bits)
{
    if (fmt.size < 16)
        return -1;
    const uint8_t *p = fmt.data;
    uint16_t tag = Read16(p);
    channels = Read16(p + 2);
    uint32_t rate = Read32(p + 4);
    uint16_t blockAlign = Read16(p + 12);
    bits = Read16(p + 14);
    if (tag == FormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two
        // bytes carry the real format tag.
        if (fmt.size < 40 || Read16(p + 16) < 22)
            return -1;
        tag = Read16(p + 24);
    }
    if (tag != FormatPcm)
        return -1;
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16))
        return -1;
    if (rate < 1 || rate > MaxSampleRate)
        return -1;
    if (blockAlign != channels * bits / 8)
        return -1;
    sampleRate = (int)rate;
    return 0;
}

int DecodeWave(const uint8_t *bytes, size_t size, WaveData &out)
{
    out = WaveData{};
    if (!bytes || size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t riffSize = Read32(bytes + 4);
    // The RIFF size counts everything after its own field; a file shorter than it claims
    // was cut off on the way.
    if (riffSize < 4 || (uint64_t)riffSize + 8 > size)
        return -1;
    size_t end = (size_t)riffSize + 8;

    Chunk fmt, data;
    int sawFmt = 0, sawData = 0;
    size_t at = 12;
    while (at < end) {
        if (end - at < 8)
            return -1;
        uint32_t chunkSize = Read32(bytes + at + 4);
        if (chunkSize > end - at - 8)
            return -1;
        Chunk chunk{bytes + at + 8, chunkSize};
        if (memcmp(bytes + at, "fmt ", 4) == 0) {
            if (sawFmt++)
                return -1;
            fmt = chunk;
        } else if (memcmp(bytes + at, "data", 4) == 0) {
            if (sawData++)
                return -1;
            data = chunk;
        }
        at += 8 + (size_t)chunkSize;
        // Chunks start on even offsets; writers often leave out the pad after an odd
        // last chunk, so a missing final pad byte is forgiven.
        if ((chunkSize & 1) && at < end)
            at++;
    }
    if (!sawFmt || !sawData)
        return -1;

    int channels = 0, sampleRate = 0, bits = 0;
    if (ReadFormat(fmt, channels, sampleRate, bits) != 0)
        return -1;
    size_t bytesPerSample = (size_t)bits / 8;
    size_t frameBytes = bytesPerSample * (size_t)channels;
    // A half-written last frame is dropped rather than read past.
    size_t frames = data.size / frameBytes;
    size_t count = frames * (size_t)channels;

    out.channels = channels;
    out.sampleRate = sampleRate;
    out.samples.resize(count);
    const uint8_t *p = data.data;
    for (size_t i = 0; i < count; i++) {
        if (bits == 8)
            out.samples[i] = (int16_t)(((int)p[i] - 128) * 256);   // 8-bit WAVE is unsigned, centred on 128
        else
            out.samples[i] = (int16_t)Read16(p + 2 * i);
    }
    return 0;
}
