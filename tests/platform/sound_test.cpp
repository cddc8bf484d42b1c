// sound_test.cpp -- the sound bank's buffer turns, sound numbers from file names, and the WAVE reader
#include "platform/soundbank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// WAVE fields are little-endian, so the low byte goes first: 0x1234 gives 0x34, 0x12.
void Put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

// The low half goes first, so 44100 (0xAC44) gives the bytes 44 AC 00 00.
void Put32(std::vector<uint8_t> &b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The size field counts the body without the pad byte that follows an odd body, so readers must
// add the pad themselves to reach the next chunk.
void PutChunk(std::vector<uint8_t> &b, const char *id, const std::vector<uint8_t> &body)
{
    b.insert(b.end(), id, id + 4);
    Put32(b, (uint32_t)body.size());
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
}

std::vector<uint8_t> FormatBody(int tag, int channels, int rate, int bits)
{
    std::vector<uint8_t> f;
    // Bytes per frame: 2 channels of 16 bits give 4, so the byte rate written below is 44100 * 4 =
    // 176400.
    int align = channels * bits / 8;
    Put16(f, (uint32_t)tag);
    Put16(f, (uint32_t)channels);
    Put32(f, (uint32_t)rate);
    Put32(f, (uint32_t)(rate * align));
    Put16(f, (uint32_t)align);
    Put16(f, (uint32_t)bits);
    return f;
}

// A whole file: RIFF header, then the chunks, with the RIFF size filled in last.
std::vector<uint8_t> Riff(const std::vector<std::pair<const char *, std::vector<uint8_t>>> &chunks)
{
    // The four zero bytes hold the place of the RIFF size until every chunk is in.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto &c : chunks)
        PutChunk(b, c.first, c.second);
    // The size covers everything after the 8-byte "RIFF" and size field, the "WAVE" tag included.
    uint32_t riff = (uint32_t)b.size() - 8;
    memcpy(b.data() + 4, &riff, 4);
    return b;
}

// 16-bit stereo, 44100 Hz, two frames: (1000, -1000), (32767, -32768).
std::vector<uint8_t> GoodStereo16()
{
    std::vector<uint8_t> d;
    // The casts give each value its 16-bit two's-complement pattern, so -1000 is written as 18 FC.
    for (int v : {1000, -1000, 32767, -32768})
        Put16(d, (uint32_t)(uint16_t)(int16_t)v);
    return Riff({{"fmt ", FormatBody(1, 2, 44100, 16)}, {"data", d}});
}

// Lets a case overwrite the RIFF size after the file is built, so that it no longer matches the
// bytes.
void SetRiffSize(std::vector<uint8_t> &b, uint32_t v) { memcpy(b.data() + 4, &v, 4); }

}  // namespace

class SoundBankTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps handles and buffer turns from one test out of the next.
    void SetUp() override { ClearSoundSlots(); }
    void TearDown() override { ClearSoundSlots(); }
};

TEST_F(SoundBankTest, EachPlayTakesTheNextBufferSoAFourthRestartsTheFirst)
{
    // The test keeps the returned handle, since FindSoundSlot takes that handle rather than the
    // sound number 5.
    int sound = AddSoundSlot(5, 3, nullptr);
    ASSERT_GE(sound, 0);
    SoundSlot *slot = FindSoundSlot(sound);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->number, 5);
    // The turn steps through 0, 1, 2 and then wraps, so with three buffers the fourth take lands
    // on 0 again.
    int first = TakeNextBuffer(*slot);
    int second = TakeNextBuffer(*slot);
    int third = TakeNextBuffer(*slot);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "a second quick play must overlap the first, not cut it";
    EXPECT_EQ(third, 2) << "three quick plays take three different buffers";
    EXPECT_EQ(TakeNextBuffer(*slot), 0) << "the fourth play restarts the first buffer";
}

TEST_F(SoundBankTest, SoundsKeepTheirOwnTurnsAndUnknownHandlesFindNothing)
{
    int a = AddSoundSlot(0, 3, nullptr);
    int b = AddSoundSlot(1, 2, nullptr);
    ASSERT_NE(a, b);
    TakeNextBuffer(*FindSoundSlot(a));
    EXPECT_EQ(TakeNextBuffer(*FindSoundSlot(b)), 0) << "playing one sound must not move another's turn";
    EXPECT_EQ(TakeNextBuffer(*FindSoundSlot(b)), 1);
    EXPECT_EQ(TakeNextBuffer(*FindSoundSlot(b)), 0) << "a two-buffer sound wraps after two";
    EXPECT_EQ(SoundSlotCount(), 2);

    EXPECT_EQ(FindSoundSlot(-1), nullptr) << "a failed load's -1 plays nothing";
    EXPECT_EQ(FindSoundSlot(2), nullptr);
    EXPECT_EQ(AddSoundSlot(2, 0, nullptr), -1) << "a sound needs at least one buffer";
    EXPECT_EQ(AddSoundSlot(2, 9, nullptr), -1) << "more than eight buffers is refused";

    ClearSoundSlots();
    EXPECT_EQ(FindSoundSlot(a), nullptr) << "freeing all sounds forgets every handle";
    EXPECT_EQ(SoundSlotCount(), 0);
}

TEST(SoundNumberFromPath, ReadsTheNumberOfSndNNWav)
{
    struct Case {
        const char *path;
        int number;
    } cases[] = {
        {"data/snd00.wav", 0},
        {"data/snd13.wav", 13},
        {"data\\snd07.wav", 7},
        {"snd5.wav", 5},
        {"/tmp/x/snd102.wav", 102},
        {"data/snd.wav", -1},
        {"data/snd01.wav.bak", -1},
        {"data/snd01.ogg", -1},
        {"data/xsnd01.wav", -1},
        {"data/snd1x.wav", -1},
        {"data/snd99999.wav", -1},
        {"snd07/noise.wav", -1},
        {"", -1},
    };
    // Only names of the form "snd", then digits, then ".wav" count, and only in the last path
    // element, after either '/' or '\'; a number too long, as in 99999, is refused too.
    for (const Case &c : cases)
        EXPECT_EQ(SoundNumberFromPath(c.path), c.number) << c.path;
    EXPECT_EQ(SoundNumberFromPath(nullptr), -1);
}

TEST(DecodeWave, ReadsSixteenBitStereo)
{
    std::vector<uint8_t> file = GoodStereo16();
    WaveData wave;
    ASSERT_EQ(DecodeWave(file.data(), file.size(), wave), 0);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.sampleRate, 44100);
    EXPECT_EQ(wave.samples, (std::vector<int16_t>{1000, -1000, 32767, -32768}));
}

TEST(DecodeWave, WidensUnsignedEightBitAroundTheMiddle)
{
    // Eight-bit samples are unsigned with 128 as silence, and they widen as (v - 128) * 256: 0
    // gives -32768, 128 gives 0, and 255 gives 32512.
    std::vector<uint8_t> file = Riff({{"fmt ", FormatBody(1, 1, 11025, 8)}, {"data", {0, 128, 255}}});
    WaveData wave;
    ASSERT_EQ(DecodeWave(file.data(), file.size(), wave), 0);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.sampleRate, 11025);
    EXPECT_EQ(wave.samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(DecodeWave, SkipsUnknownChunksAndTakesChunksInAnyOrder)
{
    // Read little-endian, these two bytes are the single sample 16.
    std::vector<uint8_t> d = {0x10, 0x00};
    std::vector<uint8_t> file =
        Riff({{"LIST", {'a', 'b', 'c'}}, {"data", d}, {"fact", {1, 0, 0, 0}}, {"fmt ", FormatBody(1, 1, 8000, 16)}});
    WaveData wave;
    ASSERT_EQ(DecodeWave(file.data(), file.size(), wave), 0) << "an odd chunk is padded; data may precede fmt";
    EXPECT_EQ(wave.samples, (std::vector<int16_t>{16}));
}

TEST(DecodeWave, AcceptsExtensiblePcmAndDropsAHalfFrame)
{
    // Tag 0xFFFE is the extensible format, where the real encoding is named by the sub-format
    // field appended below; mono at 16 bits keeps the block align at 2.
    std::vector<uint8_t> fmt = FormatBody(0xFFFE, 1, 22050, 16);
    Put16(fmt, 22);                       // cbSize
    Put16(fmt, 16);                       // valid bits
    Put32(fmt, 4);                        // channel mask
    Put16(fmt, 1);                        // sub-format: PCM
    for (int i = 0; i < 14; i++)
        fmt.push_back(0);
    // Five data bytes at two bytes per mono frame make two whole samples and one stray byte.
    std::vector<uint8_t> file = Riff({{"fmt ", fmt}, {"data", {1, 0, 2, 0, 3}}});
    // The RIFF body ends on the odd data chunk without its pad byte: writers do that.
    file.pop_back();
    // The RIFF size is set again after the pop, so it matches the shortened file rather than the
    // padded one.
    SetRiffSize(file, (uint32_t)file.size() - 8);
    WaveData wave;
    ASSERT_EQ(DecodeWave(file.data(), file.size(), wave), 0);
    EXPECT_EQ(wave.samples, (std::vector<int16_t>{1, 2})) << "the cut last sample is dropped, not read past";
}

TEST(DecodeWave, RefusesBrokenAndLyingFiles)
{
    // The layout of good sets the offsets used below: the "fmt " size is at byte 16, its body runs
    // from 20 to 36, and the data size is at 40.
    std::vector<uint8_t> good = GoodStereo16();
    // One stereo frame or two mono samples of silence, a valid body, so each case fails only on
    // the fault it names.
    std::vector<uint8_t> d16 = {0, 0, 0, 0};
    struct Case {
        const char *what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", {good.begin(), good.begin() + 11}},
        {"cut mid data", {good.begin(), good.end() - 3}},
        {"cut mid chunk header", {good.begin(), good.begin() + 16}},
        {"not RIFF", [&] { auto f = good; f[0] = 'X'; return f; }()},
        {"not WAVE", [&] { auto f = good; f[8] = 'A'; return f; }()},
        {"RIFF size beyond the file", [&] { auto f = good; SetRiffSize(f, (uint32_t)f.size()); return f; }()},
        {"RIFF size 0xFFFFFFFF", [&] { auto f = good; SetRiffSize(f, 0xFFFFFFFFu); return f; }()},
        {"data size beyond the file", [&] { auto f = good; uint32_t s = 0x7FFFFFF0; memcpy(f.data() + 40, &s, 4); return f; }()},
        {"fmt size beyond the file", [&] { auto f = good; uint32_t s = 0xFFFFFFFF; memcpy(f.data() + 16, &s, 4); return f; }()},
        {"no fmt", Riff({{"data", d16}})},
        {"no data", Riff({{"fmt ", FormatBody(1, 2, 44100, 16)}})},
        {"two data chunks", Riff({{"fmt ", FormatBody(1, 1, 8000, 16)}, {"data", d16}, {"data", d16}})},
        {"short fmt", Riff({{"fmt ", {1, 0, 1, 0}}, {"data", d16}})},
        {"compressed (ADPCM)", Riff({{"fmt ", FormatBody(2, 1, 8000, 16)}, {"data", d16}})},
        {"float", Riff({{"fmt ", FormatBody(3, 1, 8000, 32)}, {"data", d16}})},
        {"24-bit", Riff({{"fmt ", FormatBody(1, 1, 8000, 24)}, {"data", d16}})},
        {"no channels", Riff({{"fmt ", FormatBody(1, 0, 8000, 16)}, {"data", d16}})},
        {"six channels", Riff({{"fmt ", FormatBody(1, 6, 8000, 16)}, {"data", d16}})},
        {"rate 0", Riff({{"fmt ", FormatBody(1, 1, 0, 16)}, {"data", d16}})},
        {"block align lies", [&] { auto f = FormatBody(1, 2, 8000, 16); f[12] = 1; return Riff({{"fmt ", f}, {"data", d16}}); }()},
        {"extensible but not PCM",
         [&] {
             auto f = FormatBody(0xFFFE, 1, 8000, 16);
             Put16(f, 22); Put16(f, 16); Put32(f, 4); Put16(f, 3);
             for (int i = 0; i < 14; i++) f.push_back(0);
             return Riff({{"fmt ", f}, {"data", d16}});
         }()},
    };
    for (const Case &c : cases) {
        WaveData wave;
        // Set to a nonzero value before the call, so the check below shows that a refusal resets
        // the field instead of leaving what was there.
        wave.channels = 7;
        EXPECT_EQ(DecodeWave(c.file.data(), c.file.size(), wave), -1) << c.what;
        EXPECT_TRUE(wave.samples.empty() && wave.channels == 0) << c.what << ": a refused file leaves nothing behind";
    }
}
