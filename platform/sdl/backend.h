// backend.h -- what the window, input and sound files of the SDL back end tell each other
#pragma once

#include <SDL.h>

#include <cstdint>

// Sound (sound.cpp). Opening may fail: the game then runs silent, sounds still get handles.
void OpenSoundDevice();                  // at the player's kept sound level
void CloseSoundDevice();                 // frees every sound too
void PauseSoundDevice(int paused);       // 1 while the game is paused, 0 to go on
int SoundDevicePaused();                 // 1 while the device is stopped (paused or minimised)

// Input (input.cpp).
void StartInput();                       // opens the pads already plugged in
void StopInput();
// Key taps, pads plugged in or pulled out; gives the platform's own controls a key or
// button press stands for (ControlPause...), or 0.
int HandleInputEvent(const SDL_Event &event);
void ForgetTaps(int keepEscape);         // keys pressed and released again count no more
void NoteWindowClosed(int closed);
uint64_t KeysNow();                      // held now, as a script step's bits, through the bindings
// The key (PC scan code, -1 for one without a name) and pad button pressed last since the
// last call, 0 for none: what the pause menu binds.
int TakePressedKey(int *padButton);
// At the end of a frame: the keys the game read in it. The next read takes them afresh,
// and a tap counts for the one frame after it only.
uint64_t EndInputFrame();

// Pad mappings (padmappings.cpp). The file is read once (a regular file of at most 4 MiB):
// the number of lines for this system kept, or -1. A pad's line, found by its GUID as
// SDL writes it (null if none), is handed to SDL when the pad is seen: AddPadMapping
// before asking whether a device is a game controller.
int LoadPadMappings(const char *path);
const char *PadMappingFor(const char *guid);
void AddPadMapping(int deviceIndex);
