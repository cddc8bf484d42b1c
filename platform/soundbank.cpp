// soundbank.cpp -- the loaded sounds, their play buffers and whose turn each buffer has
#include "platform/soundbank.h"

#include <cstring>

// The game loads 14; the cap keeps a runaway loader from asking the mixer for
// thousands of channels.
constexpr int MaxSounds = 256;
constexpr int MaxBuffers = 8;

static std::vector<SoundSlot> slots;

int AddSoundSlot(int number, int buffers, void *platformData)
{
    if (buffers < 1 || buffers > MaxBuffers || (int)slots.size() >= MaxSounds)
        return -1;
    slots.push_back(SoundSlot{number, buffers, 0, platformData});
    return (int)slots.size() - 1;
}

SoundSlot *FindSoundSlot(int sound)
{
    if (sound < 0 || sound >= (int)slots.size())
        return nullptr;
    return &slots[(size_t)sound];
}

int TakeNextBuffer(SoundSlot &slot)
{
    int buffer = slot.nextBuffer;
    if (buffer < 0 || buffer >= slot.buffers)
        buffer = 0;
    slot.nextBuffer = (buffer + 1) % slot.buffers;
    return buffer;
}

int SoundSlotCount() { return (int)slots.size(); }

void ClearSoundSlots() { slots.clear(); }

static int IsSeparator(char c) { return c == '/' || c == '\\'; }

int SoundNumberFromPath(const char *path)
{
    if (!path)
        return -1;
    const char *name = path;
    for (const char *p = path; *p; p++)
        if (IsSeparator(*p))
            name = p + 1;
    if (strncmp(name, "snd", 3) != 0)
        return -1;
    const char *digit = name + 3;
    int number = 0;
    int digits = 0;
    // Four digits at most, so the number can never overflow.
    while (digit[digits] >= '0' && digit[digits] <= '9' && digits < 4) {
        number = number * 10 + (digit[digits] - '0');
        digits++;
    }
    if (digits == 0 || strcmp(digit + digits, ".wav") != 0)
        return -1;
    return number;
}
