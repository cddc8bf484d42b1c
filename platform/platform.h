// platform.h -- every operation the game asks of its platform: window, frame, images, text, sound, input, time
//
// Two back ends implement this header and are chosen when linking: the SDL window
// (platform/sdl/) and the headless one (platform/headless/) that tests and tools use. Drawing, images and text are shared by both: everything is
// drawn into a 640 by 480 picture in memory, which the window back end shows magnified.
// Handles are small ints; -1 means a load failed, and drawing or playing -1 (or any
// handle never given out) does nothing.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- window and life cycle ----
void SetWindowTitle(const char *title);
void SetWindowScale(double rate);        // 2.0: the 640x480 picture shown doubled
void SetWindowIcon(int resourceId);      // the game's own icon (106)
void SetWindowedMode(int windowed);      // the game asks for 1; the player's F11 or Alt+Enter decides
void SetFullScreen(int on);              // 1: the whole display, largest whole magnification, black borders
void SetPlatformLog(int on);             // the platform writes no log file either way
int StartPlatform();                     // 0, or -1: no window, or another copy is running
void ShutDownPlatform();                 // closes the window
int PumpMessages();                      // 0 while the window exists, -1 from the moment it was closed
int IdleFrame();                         // waits one refresh without presenting; -1 once closed
[[noreturn]] void EndProgram(int status);

// ---- frame ----
void SelectBackBuffer();
void ClearScreen();                      // the whole picture black
void PresentFrame();                     // shows the picture, waits for the vertical blank; picture stays
void PresentFrameKeepingPicture();
// Starts noting whether anything draws into the rectangle; ScreenAreaWritten() then says 1
// if anything may have (or the drawing state is not plain, then or now), 0 if it still
// holds exactly the pixels it held at the watch. One area at a time.
void WatchScreenArea(int left, int top, int right, int bottom);
int ScreenAreaWritten();
// 0 while the picture is switched off (a solver's search): drawers without side effects may skip.
int PictureIsDrawn();

// ---- images ----
int LoadImage(const char *file);         // BMP, PNG, JPEG, TGA or DDS by content; handle or -1
// Cuts a picture into count cells of cellW x cellH, across x down, numbered row by row.
// Writes count handles and returns 0, or returns -1 and leaves handles unchanged.
int LoadImageSheet(const char *file, int count, int across, int down, int cellW, int cellH, int *handles);
int MakeOffscreenImage(int width, int height);
int GetImageSize(int image, int *width, int *height);   // 0, or -1 for an unknown handle
void CaptureScreen(int left, int top, int right, int bottom, int image);
void DrawImage(int x, int y, int image, int transparent);
// Maps the picture onto the corners (x1, y1) and (x2, y2) in the order given: x2 < x1
// mirrors it sideways, y2 < y1 turns it upside down.
void DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);
// Centre at (cx, cy), scaled, turned clockwise by angle radians, optionally mirrored.
void DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent, int mirrored);
void DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int image, int transparent);
void FreeAllImages();

// ---- primitives and drawing state ----
uint32_t ColourFromRgb(int r, int g, int b);
void DrawBox(int left, int top, int right, int bottom, uint32_t colour, int filled);
void DrawCircle(int x, int y, int radius, uint32_t colour, int filled);
enum { BlendNone = 0, BlendAlpha = 1 };
void SetBlendMode(int mode, int alpha);  // (1, a): later drawing mixed at a/255; (0, 0): opaque
void SetDrawBrightness(int r, int g, int b);

// ---- text ----
int CreateFont(const char *face, int size, int thickness, int type);  // handle or -1
void DrawText(int x, int y, const char *text, uint32_t colour, int font);
void DrawFormattedText(int x, int y, uint32_t colour, int font, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void FreeAllFonts();
int TextWidth(const char *text, int font);   // pixels the pen advances over the text; 0 for no font

// ---- sound ----
enum { PlayOnce = 1, PlayLoop = 3 };
int LoadSound(const char *file, int buffers);   // RIFF WAVE; handle or -1
void PlaySound(int sound, int mode);     // from the start, on the next of its buffers in turn
void StopSound(int sound);               // every buffer of the sound
void FreeAllSounds();
// Every sound's loudness, percent: the player's M, minus and plus keys set it through
// the platform itself, which keeps it in the settings file.
void SetSoundVolume(int percent);

// ---- input ----
enum {
    InputDown = 0x1, InputLeft = 0x2, InputRight = 0x4, InputUp = 0x8,
    InputButton1 = 0x10, InputButton2 = 0x20,
    InputButton9 = 0x1000, InputButton10 = 0x2000,
};
enum { InputPad1 = 1, InputPad1AndKeys = 0x1001 };
enum { ScanEscape = 1, ScanQ = 16 };
// Keys read only by the additions around the game (pause, look, sound, full screen, menus).
enum {
    ScanMinus = 12, ScanEquals = 13, ScanTab = 15, ScanT = 20, ScanP = 25, ScanEnter = 28, ScanZ = 44, ScanX = 45,
    ScanM = 50, ScanLeftAlt = 56, ScanSpace = 57, ScanKeypadMinus = 74, ScanKeypadPlus = 78,
    ScanF1 = 59, ScanF11 = 87, ScanKeypadEnter = 0x9C, ScanUp = 0xC8, ScanLeft = 0xCB, ScanRight = 0xCD, ScanDown = 0xD0,
};
int KeyDown(int scanCode);               // PC scan codes: 1 Escape, 16 Q
int ReadInputWord(int source);
int PadConnected();                      // 1 while game pad 1 is plugged in, else 0

// ---- the player's controls: one table for the controls page, the title strip, the stage
// hints and the README ----
enum {
    ActWalkLeft, ActWalkRight, ActFlip, ActFlipChoose, ActFace, ActRetry, ActLook, ActPause, ActControls,
    ActTitle, ActChoose, ActSound, ActVolume, ActFullScreen, ActTimer, ActCount
};
const char *ActName(int act);            // "WALK LEFT"
const char *ActKeys(int act);            // the keyboard's key for it now, as the player bound it: "LEFT", "F11 / ALT+ENTER"
const char *ActPad(int act);             // game pad 1's: "STICK UP", "A"; "" where the pad has none

// ---- the pause menu (P, pad button 4, F1, or the window losing focus) ----
enum { PauseChoiceNone = 0, PauseChoiceRetry = 1, PauseChoiceTitle = 2 };
// 1 while a stage is played: the pause menu then offers RETRY and TITLE as well.
void OfferPlayChoices(int inPlay);
// RETRY or TITLE when the player chose it in the pause menu since the last call (once),
// else PauseChoiceNone.
int TakePauseChoice();

// The game's speed the player chose, percent: 100, 90, 80, 70 or 60. The world is meant to
// advance by that share of each frame's time, for players who need more time.
int PlaySpeedPercent();
// The runner's timer (stage and run time beside the play field), on or off: the T key and
// the pause menu's TIMER turn it over. The menu keeps it in the settings at once; the game
// keeps a T press when play ends (never inside a frame pass).
int RunTimerChosen();
void ToggleRunTimer();

// ---- time and chance ----
void WaitMilliseconds(int ms);           // handles window events; returns at once once closed
int NowMilliseconds();                   // non-negative
int RandomUpTo(int n);                   // uniform 0..n inclusive

// ---- files ----
// Chooses the data folder at start-up: given (the --data option) when not null, else
// ./data, else the data installed with the program (../share/vortane from its bin
// folder). A folder counts when it holds stage01.dat. 0; or -1 with the places looked
// at written into looked. The save goes beside the data when the player may write there
// and the data is not the installed copy; otherwise into $XDG_DATA_HOME/vortane
// (~/.local/share/vortane), made on the first write.
int FindDataFolder(const char *given, char *looked, int size);
const char *DataFolder();                // "data" until FindDataFolder or a runner chose another
// Formats a file name inside the data folder.
void MakeDataPath(char *out, int size, const char *format, ...) __attribute__((format(printf, 3, 4)));
const char *SaveFolderPath();            // the folder of the save and settings.txt (may not exist yet)
// Makes SaveFolderPath() when it is missing (the player's folder with its parents,
// private); a write of the save or the settings does so by itself. 0, or -1.
int MakeSaveFolder();
const char *SaveFilePath();              // where the save file lives: save.dat in SaveFolderPath()
// Opens a file to read as a text stream if it is a regular file of at most maxBytes; a
// FIFO, a device, a folder or a larger file is refused (said on standard error) without
// ever waiting. The stream, or null.
FILE *OpenFileToRead(const char *path, long maxBytes);
// Replaces path by size bytes so that a crash mid-write never leaves a cut file: 0 or -1.
// A path that is a symbolic link is written through to its target. A failure is said on
// standard error (which file, and why) and once on the screen until a write succeeds.
int WriteFileWhole(const char *path, const void *bytes, int size);
// Removes what a WriteFileWhole of path cut short by a crash left beside it; never path itself.
void RemoveInterruptedWrite(const char *path);

// ---- player settings (a small text file beside the save; the save itself is never touched) ----
// Settings are read once, on first use; a missing or damaged file gives the fallbacks.
int GetSetting(const char *name, int fallback);
void SetSetting(const char *name, int value);   // kept in memory; SaveSettings writes
void SaveSettings();                     // writes the file if anything changed (never in a frame pass)

// ---- the play tapes: the keys the game read in every frame, in fixed memory ----
// The stage tape holds the frames since the stage began, the run tape those since the
// run began; a record written from one replays that play exactly in vortane-replay.
enum { TapeStage = 0, TapeRun = 1 };
// Empties the tape: it keeps the frames from the next present on, and the random
// generator's state now.
void RestartTape(int tape);
// The tape stops keeping frames after the one being played now (a clear).
void EndTape(int tape);
// The tape leaves out the next frame: one a replay of the tape's play does not have.
void SkipTapeFrame(int tape);
// 1 while everything since the restart is on the tape (it has room for a long stage).
int TapeWhole(int tape);
// Writes the tape as a replay script to records/NAME in the save's folder (made when
// missing), crash-safely: the header lines given, the seed (and the generator's state
// when it had moved on), leadFrames frames without keys, then the tape's steps.
// 0, or -1: the tape is not whole or the write failed.
int WriteTapeRecord(int tape, const char *name, const char *header, int leadFrames);
// What a record claims, as its header lines say.
struct RecordInfo {
    int stage;               // "@stage": where its play begins
    int frameMs;             // "@frame-ms"
    int32_t clearMs;         // "@clear-ms": it clears its stage in this stage time, ms; -1: no such claim
    int32_t endingMs;        // "@ending-ms": begun at stage 1, it clears stage 50 in this run time; -1: none
};
// Reads records/NAME in the save's folder: 0 with info filled, -2 when there is no such
// file, or -1 when it is too large, not a replay script, or claims nothing (or both).
int ReadRecordInfo(const char *name, RecordInfo *info);

// ---- playing a recorded run back into the game, in place of the player's keys ----
// Reads the replay script records/NAME beside the save (or the file at path), and from
// then on every read of the keys answers from its frames, skipFrames of its head passed
// over; the random generator starts where the script's play did. quietly: nothing is
// drawn, sounded or waited, to check a record unseen. Once its frames are spent the
// window reads as closed. 0 with info filled, or -1 (unreadable, not counted steps only,
// no "@stage" or "@frame-ms", or a playback already running).
int StartRecordPlayback(const char *name, int quietly, int skipFrames, RecordInfo *info);
int StartFilePlayback(const char *path, int quietly, int skipFrames, RecordInfo *info);
// Gives the keys back to the player and the random generator its state from before.
void EndPlayback();

// ---- replay hooks (nothing happens in the window) ----
void RecordEvent(const char *name, int value);
int TakeStartStage();                    // a stage the runner asked to start on, once; else 0
