// controls.h -- inside the platform: what both back ends share beyond drawing: held keys, chance, the player's own controls over the picture, and recording a run
#pragma once

#include <cstdint>
#include <string>

// ---- held keys (heldkeys.cpp), as the bits of a replay script step ----
// The keys as the game sees them: Alt+Enter toggles full screen and never confirms.
uint64_t GameKeys(uint64_t held);
// What KeyDown and ReadInputWord answer while these keys are held.
int KeyDownIn(uint64_t held, int scanCode);
int InputWordIn(uint64_t held, int source);
// The keys a recording keeps: the ones play reads, not the platform's own nor the timer key.
uint64_t RecordedKeys(uint64_t held);

// ---- the platform's own controls (overlay.cpp) ----
enum {
    ControlPause = 1,        // P, pad button 4
    ControlMute = 2,         // M
    ControlQuieter = 4,      // minus, keypad minus
    ControlLouder = 8,       // plus (the = key), keypad plus
    ControlFullScreen = 16,  // F11, Alt+Enter
};
// The controls held with these keys (bits above).
int ControlsIn(uint64_t held);
// Reads the kept sound level and full-screen choice: once, before the first use.
void StartControls();
int HeardVolume();                       // percent, 0 while muted
int FullScreenChosen();                  // 1: the player chose full screen
// Acts on controls just pressed: pause, the sound level (SetSoundVolume, with a banner
// shown for a moment) and full screen (SetFullScreen). nowMs dates the banner.
void PressControls(int pressed, int nowMs);
int PausedByKey();
void EndPause();                         // Escape while paused, or the window closed
// The picture to show for the back buffer now: the back buffer itself when nothing is
// over it, else a separate picture with the game dimmed under "PAUSED" (dimmed 1) and the
// sound banner, and "PROGRESS NOT SAVED" for a moment when writes of the player's files
// have started failing; the back buffer is never changed. When the banner has gone it
// writes the settings file.
const uint32_t *OutputPicture(int dimmed, int nowMs);
// Milliseconds until the banner or the notice goes and the output changes by itself, or -1.
int BannerMillisecondsLeft(int nowMs);

// ---- chance (chance.cpp): splitmix64, the same on every machine and in both back ends ----
void SeedChance(unsigned long seed);
unsigned long long ChanceState();        // all the generator holds, to put back later
void SetChanceState(unsigned long long state);

// ---- recording a run as a replay script (record.cpp) ----
// 0 when path may take a recording: a regular file or none yet, in a folder that exists,
// and not the save, the settings or a file in the data folder; else -1, said on standard error.
int CheckRecordingPath(const char *path);
// Starts keeping the keys of every frame for path (written when the run ends, by
// FinishRecording, crash-safely): 0, or -1 when CheckRecordingPath refuses it.
int StartRecording(const char *path, unsigned long seed, int padConnected);
int Recording();
// At the end of every frame the game saw (not those of a pause): the keys it read.
void RecordFrame(uint64_t held);
// The game's "title" and "stage" events: the first stage chosen starts the recorded play,
// and frameMs is the frame time the game runs with at that moment.
void NoteRecordingEvent(const char *name, int value, int frameMs);
void FinishRecording();                  // writes the file; once
// The keys as a script step names them: "Left+Z", or "-" for none.
std::string RecordedKeyNames(uint64_t keys);

// ---- playback (playback.cpp): what the back ends ask while a recorded run is played back ----
int PlaybackActive();
int PlaybackQuiet();                     // 1: nothing drawn, sounded or waited
int PlaybackOver();                      // 1: its frames are spent
uint64_t PlaybackKeys();                 // the keys of the frame being played
void PlaybackFrame();                    // a frame ended: the next one's keys

// ---- the play tapes (tape.cpp) ----
// Every frame's recorded keys go onto the tapes (RecordFrame does it), except while a
// recording is being played back into the game.
void TapeFrame(uint64_t keys);
// The seed SeedChance was last given (the session's seed for records).
unsigned long ChanceSeed();
// The state SeedChance(seed) starts the generator at.
unsigned long long SeededChanceState(unsigned long seed);
