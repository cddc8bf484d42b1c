// titlemenu.cpp -- the title menu, its exit path, and the 12-byte save file it reads and the stage clear writes
#include "game/titlemenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "game/records.h"
#include "present/controls.h"
#include "present/times.h"
#include "world/assets.h"
#include "world/world.h"

enum { ItemStart, ItemContinue, ItemRecalculate, ItemExit, ItemCount };
constexpr int ChoiceWatch = ItemCount;   // X on the CONTINUE line: watch the picked stage's best
static int watchedPick;                  // the stage whose best was just watched, 0 for none

constexpr int SaveFileSize = 12;       // int32 stage, then double frameSeconds, both little-endian
constexpr double PickRepeatDelay = 0.4;   // s a held Left or Right waits before it repeats
constexpr double PickRepeatPeriod = 0.08; // s between repeats
// The furthest stage the player has reached, kept in the settings file beside the save.
static const char *const FurthestSetting = "furthest";

double measuredFrameSeconds;
static int appliedSpeed = 100;           // percent

void ApplyPlaySpeed()
{
    // A recording keeps where the speed changed: its replay changes it at the same frame.
    if (PlaySpeedPercent() != appliedSpeed)
        RecordEvent("speed", PlaySpeedPercent());
    appliedSpeed = PlaySpeedPercent();
    if (measuredFrameSeconds > 0)
        frameSeconds = appliedSpeed == 100 ? measuredFrameSeconds : measuredFrameSeconds * appliedSpeed / 100.0;
}

int AppliedPlaySpeed() { return appliedSpeed; }

double SpeedlessFrameSeconds() { return appliedSpeed == 100 ? frameSeconds : measuredFrameSeconds; }

static int ClampStage(int stage) { return stage < 1 ? 1 : stage > LastStage ? LastStage : stage; }

// The furthest of what the settings file remembers and what the save says now, so a save
// made before the setting existed (or a START that overwrote it) still counts.
static int FurthestStage(int saved)
{
    int furthest = ClampStage(GetSetting(FurthestSetting, 1));
    if (saved > furthest) {
        furthest = saved;
        SetSetting(FurthestSetting, furthest);   // written with the next stage clear
    }
    return furthest;
}

void RememberFurthestStage()
{
    if (stageNumber >= 1 && stageNumber <= LastStage && stageNumber > GetSetting(FurthestSetting, 1))
        SetSetting(FurthestSetting, stageNumber);
    SaveSettings();
}

// Seconds per frame a saved value may hold to count as a save: at least the 1 ms a
// calibration can give, and below 0.1. Play then holds it to PlayableFrameSeconds, so a
// save from a slower display keeps its stage and plays at the longest safe frame.
static bool UsableFrameSeconds(double seconds) { return seconds >= 0.001 && seconds < 0.1; }

constexpr long MaxSaveFileBytes = 4096;   // a save is 12 bytes; anything much larger is not one

// A save a failed write could not keep: it stands in for the file until a write succeeds.
static uint8_t unsavedBytes[SaveFileSize];
static int unsaved;

// Anything unreadable -- a short file, a stage outside 1..50, an unusable frame time,
// NaN included -- counts as no save file: a new game, and frameSeconds stays.
void ReadSaveFile(int mode)
{
    stageNumber = 1;
    // A stage clear whose save failed is tried again; if it still fails, this run goes on
    // from what it reached rather than from the older file.
    if (unsaved && WriteFileWhole(SaveFilePath(), unsavedBytes, SaveFileSize) == 0)
        unsaved = 0;
    uint8_t bytes[SaveFileSize];
    if (unsaved) {
        std::memcpy(bytes, unsavedBytes, sizeof bytes);
    } else {
        FILE *file = OpenFileToRead(SaveFilePath(), MaxSaveFileBytes);
        if (!file)
            return;
        size_t got = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        if (got != sizeof bytes)
            return;
    }

    uint32_t stageBits = 0;
    uint64_t secondsBits = 0;
    for (int i = 3; i >= 0; i--)
        stageBits = (stageBits << 8) | bytes[i];
    for (int i = 11; i >= 4; i--)
        secondsBits = (secondsBits << 8) | bytes[i];
    int32_t stage = (int32_t)stageBits;
    double seconds;
    std::memcpy(&seconds, &secondsBits, sizeof seconds);
    if (stage < 1 || stage > LastStage || !UsableFrameSeconds(seconds))
        return;

    stageNumber = stage;
    // A menu shown again after a re-calibration keeps the value just measured.
    if (mode != 2) {
        measuredFrameSeconds = PlayableFrameSeconds(seconds);
        ApplyPlaySpeed();
    }
}

void WriteSaveFile()
{
    uint8_t bytes[SaveFileSize];
    uint32_t stageBits = (uint32_t)stageNumber;
    // A frame time the reader would refuse must not cost the player his stage: the usual
    // refresh goes into the file instead.
    const double speedless = SpeedlessFrameSeconds();
    double seconds = UsableFrameSeconds(speedless) ? speedless : NominalFrameMilliseconds * 0.001;
    uint64_t secondsBits;
    std::memcpy(&secondsBits, &seconds, sizeof secondsBits);
    for (int i = 0; i < 4; i++)
        bytes[i] = (uint8_t)(stageBits >> (8 * i));
    for (int i = 0; i < 8; i++)
        bytes[4 + i] = (uint8_t)(secondsBits >> (8 * i));
    // A write that fails leaves the old file whole and is said aloud by the platform;
    // play goes on, and the bytes are kept for the next try.
    unsaved = WriteFileWhole(SaveFilePath(), bytes, SaveFileSize) != 0;
    if (unsaved)
        std::memcpy(unsavedBytes, bytes, sizeof bytes);
}

// Alt+Enter toggles full screen, so Enter with Alt held is not a choice.
static int ConfirmKeyDown()
{
    return (KeyDown(ScanEnter) && !KeyDown(ScanLeftAlt)) || KeyDown(ScanKeypadEnter) || KeyDown(ScanSpace);
}

[[noreturn]] static void LeaveGame()
{
    FreeAllSounds();
    FreeAllFonts();
    FreeAllImages();
    ShutDownPlatform();
    EndProgram(0);
}

static void Recalibrate()
{
    // MeasureFrameTime never gives below 1 ms; a display slower than 20 frames a second
    // plays at MaxFrameSeconds.
    measuredFrameSeconds = PlayableFrameSeconds(MeasureFrameTime() * 0.001);
    ApplyPlaySpeed();
}

// The stage CONTINUE starts, right of the word, with arrows while Left and Right can move
// it. The title picture is put back under it first, as the number changes.
static void DrawPickedStage(int selection, int picked, int furthest)
{
    const int left = 350;
    const int top = 300;
    const int width = 150;
    const int height = 40;
    DrawImagePart(left, top, left, top, width, height, titleBackImage, 0);
    DrawImagePart(left, top, left, top - 20, width, height, titleImage, 1);
    const bool choosing = selection == ItemContinue && furthest > 1;
    DrawFormattedText(left, top, choosing ? ColourFromRgb(255, 255, 64) : ColourFromRgb(255, 255, 255), fontMenu,
                      choosing ? "< %02d >" : "  %02d", picked);
    // Beside it, the picked stage's proven best, and the key that watches it.
    const int bestLeft = left + width, bestWidth = 640 - bestLeft;   // to the picture's right edge
    DrawImagePart(bestLeft, top, bestLeft, top, bestWidth, height, titleBackImage, 0);
    DrawImagePart(bestLeft, top, bestLeft, top - 20, bestWidth, height, titleImage, 1);
    const int32_t best = picked >= 1 && picked <= TimedStages ? stageBestMs[picked] : -1;
    if (best < 0)
        return;
    char time[32];
    FormatPlayTime(time, sizeof time, best);
    const uint32_t white = ColourFromRgb(255, 255, 255);
    DrawFormattedText(bestLeft, top, white, fontSmall, "BEST %s", time);
    if (selection == ItemContinue)
        DrawText(bestLeft, top + 18, "X: WATCH IT", ColourFromRgb(255, 255, 64), fontSmall);
}

static void DrawMenu(int selection)
{
    static const char *const items[ItemCount] = {"START", "CONTINUE", "RECALCULATE FPS", "EXIT"};
    uint32_t white = ColourFromRgb(255, 255, 255);
    uint32_t colours[ItemCount];
    for (int i = 0; i < ItemCount; i++)
        colours[i] = i == selection ? ColourFromRgb(255, 255, 64) : white;

    DrawText(400, 200, "(C) 2026 VORTANE TEAM", white, fontSmall);
    for (int i = ItemStart; i <= ItemRecalculate; i++)
        DrawText(200, 250 + 50 * i, items[i], colours[i], fontMenu);
    // The FPS line overlaps its neighbours' character cells; this order decides what
    // shows on top.
    double fps = 1.0 / SpeedlessFrameSeconds();
    DrawFormattedText(220, 370, white, fontMenu, "FPS: %d", fps >= 0 && fps < 1e9 ? (int)fps : 0);
    DrawText(200, 400, items[ItemExit], colours[ItemExit], fontMenu);
}

// One showing of the menu, from reading the save to a choice: the item chosen, with
// *picked the stage CONTINUE would start. EXIT, Escape and a closed window end the program.
static int ShowMenu(int mode, int *picked)
{
    ReadSaveFile(mode);
    const int furthest = FurthestStage(stageNumber);
    *picked = stageNumber;

    // The menu never clears the picture again: every pass draws over this one and over
    // the texts of the pass before.
    ClearScreen();
    DrawImage(0, 0, titleBackImage, 0);
    DrawImage(0, 20, titleImage, 1);
    int stripForPad = PadConnected();
    DrawControlsStrip();
    PresentFrameKeepingPicture();

    // A player who left the stage with Escape or pad button 10 must let go first, or the
    // menu would end or choose at once.
    while (KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10))
        if (IdleFrame() == -1)
            LeaveGame();

    if (PumpMessages() == -1)
        LeaveGame();
    int selection = mode;
    // Back from watching a best: the CONTINUE line again, on the stage it was picked on.
    if (watchedPick >= 1 && watchedPick <= furthest) {
        selection = ItemContinue;
        *picked = watchedPick;
    }
    watchedPick = 0;
    int previous = 0;
    // Enter, keypad Enter and Space choose too, but only pressed on this screen: one
    // still held from before does not.
    int confirmHeld = ConfirmKeyDown();
    int watchHeld = KeyDown(ScanX);
    int previousPick = 0;
    double pickHeld = 0.0;   // s the pick direction has been held
    for (;;) {
        if (KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10) ||
            (ReadInputWord(InputPad1AndKeys) & InputButton1))
            break;
        const int confirm = ConfirmKeyDown();
        if (confirm && !confirmHeld)
            break;
        confirmHeld = confirm;
        // X pressed on the CONTINUE line watches the picked stage's best run, when it has one.
        const int watch = KeyDown(ScanX);
        if (watch && !watchHeld && selection == ItemContinue && *picked >= 1 && *picked <= TimedStages &&
            stageBestMs[*picked] >= 0) {
            PlaySound(soundHandles[snd10], PlayOnce);
            return ChoiceWatch;
        }
        watchHeld = watch;
        int word = ReadInputWord(InputPad1AndKeys);
        int d = (word & InputUp) ? -1 : (word & InputDown) ? 1 : 0;
        // A held direction moves once; it moves again after a release, or at once when
        // the other direction takes over.
        if (d != previous && d != 0) {
            PlaySound(soundHandles[snd09], PlayOnce);
            selection += d;
        }
        if (selection >= ItemCount)
            selection = ItemStart;
        else if (selection < 0)
            selection = ItemExit;

        // On the CONTINUE line Left and Right pick any stage up to the furthest reached;
        // held, they repeat after a moment.
        int pick = 0;
        if (word & InputLeft)
            pick = -1;
        if (word & InputRight)
            pick = 1;
        if (selection == ItemContinue && pick != 0) {
            bool move = pick != previousPick;
            if (move) {
                pickHeld = 0.0;
            } else {
                const double before = pickHeld;
                pickHeld += frameSeconds;
                // The first repeat at the delay, then one every period.
                move = pickHeld >= PickRepeatDelay &&
                       (before < PickRepeatDelay || (int)((pickHeld - PickRepeatDelay) / PickRepeatPeriod) !=
                                                        (int)((before - PickRepeatDelay) / PickRepeatPeriod));
            }
            int next = ClampStage(*picked + pick);
            if (next > furthest)
                next = furthest;
            if (move && next != *picked) {
                PlaySound(soundHandles[snd09], PlayOnce);
                *picked = next;
            }
        }
        previousPick = selection == ItemContinue ? pick : 0;

        if (PadConnected() != stripForPad) {
            stripForPad = PadConnected();
            DrawControlsStrip();
        }
        DrawMenu(selection);
        DrawPickedStage(selection, *picked, furthest);
        PresentFrame();
        previous = d;
        if (PumpMessages() == -1)
            LeaveGame();
    }

    // Escape also sets InputButton9 of the combined word, so it ends the program
    // whatever is selected.
    if ((ReadInputWord(InputPad1AndKeys) & InputButton9) || selection == ItemExit)
        LeaveGame();

    PlaySound(soundHandles[snd10], PlayOnce);
    return selection;
}

void TitleMenu(int mode)
{
    // RECALCULATE measures and shows the menu again in mode 2, reading only the stage from
    // the save, until START or CONTINUE is chosen.
    for (;; mode = 2) {
        RecordEvent("title", mode);
        int forced = TakeStartStage();
        if (forced) {
            stageNumber = forced;
            return;
        }
        int picked = 1;
        const int selection = ShowMenu(mode, &picked);
        if (selection == ChoiceWatch) {
            WatchRecording(nullptr, picked);
            watchedPick = picked;
            continue;
        }
        if (selection == ItemRecalculate) {
            Recalibrate();
            continue;
        }
        stageNumber = selection == ItemStart ? 1 : picked;
        ClearScreen();
        return;
    }
}
