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
    ControlHelp = 32,        // F1: the pause menu's controls page
};
// The controls held with these keys (bits above).
int ControlsIn(uint64_t held);
// Reads the kept sound level and full-screen choice: once, before the first use.
void StartControls();
int HeardVolume();                       // percent, 0 while muted
int VolumeLevel();                       // percent, muted or not
int MutedNow();                          // 1 while the sound is off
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

// ---- the controls' table and its bindings (actions.cpp) ----
const char *KeyName(int scan);           // "A", "LEFT"...; nullptr for a key the game has no name for
const char *PadButtonName(int button);   // "A", "LB"...; nullptr outside 1..12
void ReadBindings();                     // from the settings, once
void ForgetBindings();                   // read them afresh at the next use (a runner moved the save)
int ActionKey(int act);                  // the PC scan code bound, 0 for an action with fixed keys
int ActionPadButton(int act);            // the pad button bound, 0 for none
uint64_t ActionKeyBit(int act);          // the held bit that key sets (HeldLeft...), 0 for fixed keys
uint64_t ActionPadBit(int act);
int ActRebindable(int act);              // 1 its key, 2 its pad button, 3 both, 0 neither
// Binds a key (button) to an action and keeps it in the settings: 0, or -1 when the key has
// no name, does something of its own (Escape, Enter, P...) or another action has it.
int BindKey(int act, int scan);
int BindPadButton(int act, int button);
void ResetBindings();
// The held keys the game sees for the keys held: each action's bit from the key bound to
// it; a key bound to an action sets nothing else. Both back ends pass their keys through it.
uint64_t BoundKeys(uint64_t held);
uint64_t HeldBitOfKey(int scanCode);     // the script's bit for a key, 0 for one scripts cannot hold
int HeldKeyOf(uint64_t bit);             // the key of a script's bit, 0 for none

// ---- the pause menu (pausemenu.cpp) ----
// The menu's answer to the keys of one moment while paused: moves, pages, choices,
// rebinding; it ends the pause itself (PLAY ON, RETRY, TITLE, P, Escape on its first page).
// keyPressed (a PC scan code) and padPressed (a pad button) are what was pressed just
// now, before the bindings, 0 for nothing: a key or button to be bound.
void PauseMenuKeys(uint64_t held, int keyPressed, int padPressed);
void OpenPauseMenu(int controlsPage);    // as P does; 1 opens straight on the controls page
void DrawPauseMenu();                    // over the dimmed picture
int PlayOffered();                       // 1 while the game says a stage is played (OfferPlayChoices)
// The keys the game sees: without those that chose in the menu, until they are let go.
uint64_t SwallowChosenKeys(uint64_t held);
// How the picture fills the window or screen, as chosen in the options: whole pixels, or
// as large as fits keeping its shape (magnified by the next whole number, then smoothly
// down); auto fills where whole pixels would leave more than a third of the room unused.
enum { PictureAuto = 0, PictureSharp = 1, PictureFill = 2 };
int PictureModeChosen();
// A replay's "@speed": the game speed from now on for this run only, the settings left as
// they are (0: the settings' again). The menu's own choice replaces it.
void SetRunSpeed(int percent);
void ApplyPictureMode();                 // each back end: shows the picture the new way
void ForgetOptions();                    // read the kept options afresh at the next use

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
// The game's events: the first stage chosen ("stage") starts the recorded play, and frameMs
// is the frame time the game runs with at that moment, before the speed; "speed" (the
// game speed applied, percent) goes into the recording where it happened.
void NoteRecordingEvent(const char *name, int value, int frameMs);
// A choice of the pause menu (PauseChoiceRetry, PauseChoiceTitle) the game took in the
// frame being played: recorded as the key that does the same there (Q, Escape), so the
// recording and the play tapes replay it without the menu.
void NotePauseChoiceTaken(int choice);
void FinishRecording();                  // writes the file; once
// The keys as a script step names them: "Left+Z", or "-" for none.
std::string RecordedKeyNames(uint64_t keys);

// ---- playback (playback.cpp): what the back ends ask while a recorded run is played back ----
int PlaybackActive();
int PlaybackQuiet();                     // 1: nothing drawn, sounded or waited
int PlaybackOver();                      // 1: its frames are spent
uint64_t PlaybackKeys();                 // the keys of the frame being played
void PlaybackFrame();                    // a frame ended: the next one's keys
int PlaybackSpeed();                     // the game speed its "@speed" lines set, percent (100)
// Watching a recording in the window: the player's own keys at each frame (P or Space
// pauses and goes on, Right while paused plays one frame, Up and Down the speed, Escape
// ends it), whether the picture holds still, a frame asked for while it does (once), and
// whether this frame is shown (at 2x and 4x only every second or fourth one is).
int Watching();
void WatchKeys(uint64_t held);
int WatchPaused();
int WatchStepTaken();
int WatchFrameShown();
int WatchSpeed();                        // 1, 2 or 4

// ---- the play tapes (tape.cpp) ----
// Every frame's recorded keys go onto the tapes (RecordFrame does it), except while a
// recording is being played back into the game.
void TapeFrame(uint64_t keys);
// The seed SeedChance was last given (the session's seed for records).
unsigned long ChanceSeed();
// The state SeedChance(seed) starts the generator at.
unsigned long long SeededChanceState(unsigned long seed);
