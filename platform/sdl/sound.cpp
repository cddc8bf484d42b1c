// sound.cpp -- sounds through SDL_mixer: one mixer channel per play buffer, so plays overlap in turn
#include "platform/controls.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/picture.h"
#include "platform/soundbank.h"

#include <SDL_mixer.h>

// Larger sound files are refused unread; the game's longest is a few seconds.
constexpr size_t MaxSoundFileBytes = 64u << 20;

// What the mixer holds for one loaded sound. Buffer b of the sound always plays on
// channel firstChannel + b, so playing it again restarts that copy alone.
struct MixerSound {
    Mix_Chunk *chunk;                    // null when there is no sound device
    int firstChannel;
};

static int deviceOpen;                   // 1 once Mix_OpenAudio succeeded
static int channelsUsed;                 // by the sounds loaded so far
static int channelsAllocated;            // the mixer's channel count, only ever grows

void OpenSoundDevice()
{
    if (deviceOpen)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    // Every sound of the game is mono: a mono mix keeps them at half the memory, and the
    // device plays it on both speakers.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    deviceOpen = 1;
    channelsAllocated = Mix_AllocateChannels(-1);
    SetSoundVolume(HeardVolume());
}

void SetSoundVolume(int percent)
{
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (deviceOpen)
        Mix_MasterVolume(percent * MIX_MAX_VOLUME / 100);
}

void CloseSoundDevice()
{
    FreeAllSounds();
    if (!deviceOpen)
        return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = 0;
    channelsAllocated = 0;
}

void PauseSoundDevice(int paused)
{
    if (!deviceOpen)
        return;
    // The device itself stops too: paused channels alone would still be mixed, as
    // silence, a few milliseconds of every second.
    if (paused) {
        Mix_Pause(-1);
        SDL_PauseAudio(1);
    } else {
        SDL_PauseAudio(0);
        Mix_Resume(-1);
    }
}

int SoundDevicePaused() { return deviceOpen && SDL_GetAudioStatus() == SDL_AUDIO_PAUSED; }

int LoadSound(const char *file, int buffers)
{
    if (!file || buffers < 1)
        return -1;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(file, bytes, MaxSoundFileBytes) != 0)
        return -1;
    // Our own reader decides what is a sound file, the same in every back end; the
    // mixer only ever sees files that passed it.
    WaveData wave;
    if (DecodeWave(bytes.data(), bytes.size(), wave) != 0)
        return -1;

    Mix_Chunk *chunk = nullptr;
    if (deviceOpen) {
        SDL_RWops *rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
        if (rw)
            chunk = Mix_LoadWAV_RW(rw, 1);
        // A file the mixer refuses after all stays a silent sound: its handle works.
    }
    MixerSound *mixer = new MixerSound{chunk, channelsUsed};
    int sound = AddSoundSlot(SoundNumberFromPath(file), buffers, mixer);
    if (sound < 0) {
        if (chunk)
            Mix_FreeChunk(chunk);
        delete mixer;
        return -1;
    }
    channelsUsed += buffers;
    if (deviceOpen && channelsUsed > channelsAllocated)
        channelsAllocated = Mix_AllocateChannels(channelsUsed);
    return sound;
}

void PlaySound(int sound, int mode)
{
    SoundSlot *slot = FindSoundSlot(sound);
    if (!slot)
        return;
    int buffer = TakeNextBuffer(*slot);
    const MixerSound *mixer = (const MixerSound *)slot->platformData;
    if (!deviceOpen || !mixer || !mixer->chunk || mixer->firstChannel + buffer >= channelsAllocated)
        return;
    // A channel given explicitly is halted and restarted if it still plays.
    Mix_PlayChannel(mixer->firstChannel + buffer, mixer->chunk, mode == PlayLoop ? -1 : 0);
}

void StopSound(int sound)
{
    SoundSlot *slot = FindSoundSlot(sound);
    if (!slot || !deviceOpen)
        return;
    const MixerSound *mixer = (const MixerSound *)slot->platformData;
    if (!mixer)
        return;
    for (int b = 0; b < slot->buffers && mixer->firstChannel + b < channelsAllocated; b++)
        Mix_HaltChannel(mixer->firstChannel + b);
}

void FreeAllSounds()
{
    if (deviceOpen)
        Mix_HaltChannel(-1);
    for (int i = 0; i < SoundSlotCount(); i++) {
        MixerSound *mixer = (MixerSound *)FindSoundSlot(i)->platformData;
        if (!mixer)
            continue;
        if (mixer->chunk)
            Mix_FreeChunk(mixer->chunk);
        delete mixer;
    }
    ClearSoundSlots();
    channelsUsed = 0;
}
