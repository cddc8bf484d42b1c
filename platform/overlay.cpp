// overlay.cpp -- the player's own controls (pause, sound level, full screen) and the picture shown over the game's
//
// The game relies on its back buffer keeping every pixel between presents, so whatever
// the platform shows over the game is composed into a separate output picture at present
// time and never drawn into the back buffer.
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"

#include <algorithm>
#include <cstring>

constexpr int VolumeStep = 10;          // percent per press of minus or plus
constexpr int BannerMilliseconds = 1500;
constexpr int NoticeMilliseconds = 4000;   // "PROGRESS NOT SAVED" after a failed write
constexpr int DimAlpha = 144;           // the black laid over a paused picture, of 255

static int started;
static int pausedByKey;
static int volume = 100;                // percent, in steps of VolumeStep
static int muted;
static int fullScreen;
static int bannerShown;
static int bannerUntil;                 // NowMilliseconds when the banner goes
static int noticeStreak;                // the streak of failed writes last told on the screen
static int noticeShown;
static int noticeUntil;                 // NowMilliseconds when the notice goes

static int bigFont = -1, smallFont = -1;
static int watchFont = -1;             // the marks of a watched recording
static int fontsMade;
static uint32_t output[ScreenWidth * ScreenHeight];

void StartControls()
{
    if (started)
        return;
    started = 1;
    volume = GetSetting("volume", 100);
    volume = volume < 0 ? 0 : volume > 100 ? 100 : volume / VolumeStep * VolumeStep;
    muted = GetSetting("muted", 0) ? 1 : 0;
    fullScreen = GetSetting("fullscreen", 0) ? 1 : 0;
}

int HeardVolume()
{
    StartControls();
    return muted ? 0 : volume;
}

int VolumeLevel()
{
    StartControls();
    return volume;
}

int MutedNow()
{
    StartControls();
    return muted;
}

int FullScreenChosen()
{
    StartControls();
    return fullScreen;
}

int PausedByKey() { return pausedByKey; }

void EndPause()
{
    if (!pausedByKey)
        return;
    pausedByKey = 0;
    RecordEvent("pause", 0);
    SaveSettings();
}

void PressControls(int pressed, int nowMs)
{
    if (!pressed)
        return;
    StartControls();
    if (pressed & ControlPause) {
        if (pausedByKey) {
            EndPause();
        } else {
            pausedByKey = 1;
            OpenPauseMenu(0);
            RecordEvent("pause", 1);
        }
    }
    if (pressed & ControlHelp) {
        if (!pausedByKey) {
            pausedByKey = 1;
            RecordEvent("pause", 1);
        }
        OpenPauseMenu(1);
    }
    if (pressed & (ControlMute | ControlQuieter | ControlLouder)) {
        if (pressed & ControlMute)
            muted = !muted;
        // A change of level is meant to be heard: it turns the sound back on.
        if (pressed & ControlQuieter) {
            volume = volume > VolumeStep ? volume - VolumeStep : 0;
            muted = 0;
        }
        if (pressed & ControlLouder) {
            volume = volume < 100 - VolumeStep ? volume + VolumeStep : 100;
            muted = 0;
        }
        SetSetting("volume", volume);
        SetSetting("muted", muted);
        SetSoundVolume(HeardVolume());
        bannerShown = 1;
        bannerUntil = nowMs + BannerMilliseconds;
    }
    if (pressed & ControlFullScreen) {
        fullScreen = !fullScreen;
        SetSetting("fullscreen", fullScreen);
        SetFullScreen(fullScreen);
    }
}

// A new streak of failed writes is told once, for a moment, whatever else is on show.
static void NoteWriteFailures(int nowMs)
{
    int streaks = WriteFailureStreaks();
    if (streaks == noticeStreak)
        return;
    noticeStreak = streaks;
    RecordEvent("notsaved", streaks);
    noticeShown = 1;
    noticeUntil = nowMs + NoticeMilliseconds;
}

int BannerMillisecondsLeft(int nowMs)
{
    NoteWriteFailures(nowMs);
    int left = -1;
    if (bannerShown)
        left = bannerUntil - nowMs > 0 ? bannerUntil - nowMs : 0;
    if (noticeShown) {
        int notice = noticeUntil - nowMs > 0 ? noticeUntil - nowMs : 0;
        left = left < 0 || notice < left ? notice : left;
    }
    return left;
}

// The columns the ink of text covers when drawn at x 0, found by drawing it on black.
static void InkSpan(const char *text, int font, int *left, int *right)
{
    uint32_t *screen = ScreenPixels();
    memset(screen, 0, sizeof(uint32_t) * ScreenWidth * 100);
    DrawText(0, 0, text, ColourFromRgb(255, 255, 255), font);
    *left = ScreenWidth;
    *right = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < ScreenWidth; x++)
            if (screen[y * ScreenWidth + x]) {
                *left = x < *left ? x : *left;
                *right = x + 1 > *right ? x + 1 : *right;
            }
    if (*left > *right)
        *left = *right = 0;
}

// The top rows the measuring draws over are kept in measureRows meanwhile.
static uint32_t measureRows[ScreenWidth * 100];

static void DrawCentred(const char *text, int font, int y, uint32_t colour)
{
    int left, right;
    memcpy(measureRows, ScreenPixels(), sizeof measureRows);
    InkSpan(text, font, &left, &right);
    memcpy(ScreenPixels(), measureRows, sizeof measureRows);
    DrawText(ScreenWidth / 2 - (left + right) / 2, y, text, colour, font);
}

static void DrawPause(int byKey)
{
    uint32_t black = ColourFromRgb(0, 0, 0);
    SetBlendMode(BlendAlpha, DimAlpha);
    DrawBox(0, 0, ScreenWidth, ScreenHeight, black, 1);
    SetBlendMode(BlendNone, 0);
    if (byKey) {
        DrawPauseMenu();
        return;
    }
    DrawCentred("PAUSED", bigFont, 190, ColourFromRgb(255, 255, 64));
}

static void DrawBanner()
{
    uint32_t white = ColourFromRgb(255, 255, 255);
    DrawBox(8, 8, 232, 48, ColourFromRgb(24, 24, 40), 1);
    DrawBox(8, 8, 232, 48, white, 0);
    DrawText(16, 12, muted ? "SOUND OFF" : "SOUND", white, smallFont);
    if (muted)
        return;
    // One bar per step of the level, lit up to it.
    for (int i = 0; i < 100 / VolumeStep; i++) {
        int x = 112 + i * 11;
        uint32_t colour = (i + 1) * VolumeStep <= volume ? ColourFromRgb(255, 255, 64) : ColourFromRgb(72, 72, 96);
        DrawBox(x, 38 - 2 * i, x + 8, 42, colour, 1);
    }
}

static void DrawNotice()
{
    const char *text = "PROGRESS NOT SAVED";
    int left, right;
    memcpy(measureRows, ScreenPixels(), sizeof measureRows);
    InkSpan(text, smallFont, &left, &right);
    memcpy(ScreenPixels(), measureRows, sizeof measureRows);
    uint32_t yellow = ColourFromRgb(255, 255, 64);
    // Under the sound banner's place, clear of the hints along the bottom.
    DrawBox(8, 56, 8 + (right - left) + 24, 96, ColourFromRgb(96, 16, 16), 1);
    DrawBox(8, 56, 8 + (right - left) + 24, 96, yellow, 0);
    DrawText(20 - left, 60, text, yellow, smallFont);
}

// Along the foot of the play field while a recording is watched: that it is one, its
// speed, and the keys that hold it still, step it and end it.
static void DrawWatchMarks()
{
    if (watchFont < 0)
        watchFont = CreateFont("Arial Black", 14, 3, 2);
    const uint32_t yellow = ColourFromRgb(255, 255, 64), white = ColourFromRgb(255, 255, 255);
    SetBlendMode(BlendAlpha, 210);
    DrawBox(4, 452, 476, 476, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    DrawBox(4, 452, 476, 476, yellow, 0);
    char mark[32];
    snprintf(mark, sizeof mark, WatchPaused() ? "RECORDING  PAUSED" : "RECORDING  %dX", WatchSpeed());
    DrawText(12, 455, mark, yellow, watchFont);
    DrawText(196, 455, WatchPaused() ? "RIGHT: ONE FRAME  P: PLAY  ESC: END" : "P: PAUSE  UP/DOWN: SPEED  ESC: END",
             white, watchFont);
}

const uint32_t *OutputPicture(int dimmed, int nowMs)
{
    int banner = bannerShown && nowMs - bannerUntil < 0;
    if (bannerShown && !banner) {
        bannerShown = 0;
        SaveSettings();
    }
    NoteWriteFailures(nowMs);
    int notice = noticeShown && nowMs - noticeUntil < 0;
    if (noticeShown && !notice)
        noticeShown = 0;
    const int watched = Watching();
    if (!dimmed && !banner && !notice && !watched)
        return ScreenPicture();
    if (!fontsMade) {
        fontsMade = 1;
        bigFont = CreateFont("Impact", 64, 3, 2);
        smallFont = CreateFont("Arial Black", 24, 3, 2);
    }
    // Drawn into the back buffer with the drawing state of the moment put aside, after
    // a copy of the game's picture is taken; the two then change places, and the state
    // is put back as the game left it.
    uint32_t *screen = ScreenPixels();
    memcpy(output, screen, sizeof output);
    DrawState state = drawState;
    SetBlendMode(BlendNone, 0);
    SetDrawBrightness(255, 255, 255);
    if (dimmed)
        DrawPause(dimmed == 1);
    if (banner)
        DrawBanner();
    if (notice)
        DrawNotice();
    if (watched)
        DrawWatchMarks();
    std::swap_ranges(screen, screen + ScreenWidth * ScreenHeight, output);
    drawState = state;
    return output;
}
