// backend.h -- what the window, input and sound files of the SDL back end tell each other
#pragma once

#include <SDL.h>

// Sound (sound.cpp). Opening may fail: the game then runs silent, sounds still get handles.
void OpenSoundDevice();
void CloseSoundDevice();                 // frees every sound too
void PauseSoundDevice(int paused);       // 1 while the window is inactive, 0 to go on

// Input (input.cpp).
void StartInput();                       // opens the pads already plugged in
void StopInput();
void HandleInputEvent(const SDL_Event &event);   // key taps, pads plugged in or pulled out
void ForgetTaps();                       // at each pump: taps count for one pass only
