// titlemenu.cpp -- the title menu, its exit path, and the 12-byte save file it reads and the stage clear writes
#include "game/titlemenu.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "world/assets.h"
#include "world/world.h"

enum { ItemStart, ItemContinue, ItemRecalculate, ItemExit, ItemCount };

constexpr int SaveFileSize = 12;       // int32 stage, then double frameSeconds, both little-endian
constexpr int LastStage = 50;
constexpr int NominalFrameMs = 16;     // the usual 60 Hz display, when a measurement is unusable

// Seconds per frame a saved value may hold: at least the 1 ms a calibration can give,
// and below 0.1, where a fall step reaches half a tile and landings go wrong.
static bool UsableFrameSeconds(double seconds) { return seconds >= 0.001 && seconds < 0.1; }

// Anything unreadable -- a short file, a stage outside 1..50, an unusable frame time,
// NaN included -- counts as no save file: a new game, and frameSeconds stays.
void ReadSaveFile(int mode)
{
    stageNumber = 1;
    FILE *file = std::fopen(SaveFilePath(), "rb");
    if (!file)
        return;
    uint8_t bytes[SaveFileSize];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got != sizeof bytes)
        return;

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
    if (mode != 2)
        frameSeconds = seconds;
}

void WriteSaveFile()
{
    uint8_t bytes[SaveFileSize];
    uint32_t stageBits = (uint32_t)stageNumber;
    // A frame time the reader would refuse must not cost the player his stage: the usual
    // refresh goes into the file instead.
    double seconds = UsableFrameSeconds(frameSeconds) ? frameSeconds : NominalFrameMs * 0.001;
    uint64_t secondsBits;
    std::memcpy(&secondsBits, &seconds, sizeof secondsBits);
    for (int i = 0; i < 4; i++)
        bytes[i] = (uint8_t)(stageBits >> (8 * i));
    for (int i = 0; i < 8; i++)
        bytes[4 + i] = (uint8_t)(secondsBits >> (8 * i));
    // A write that fails leaves the old file whole, and play goes on.
    WriteFileWhole(SaveFilePath(), bytes, SaveFileSize);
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
    // A platform whose present did not wait would measure 0 and freeze every motion and
    // sequence; a measurement of 100 ms or more would make a save that no later run
    // accepts. Either way the display's usual refresh stands in.
    int ms = MeasureFrameTime();
    if (ms < 1 || ms >= 100)
        ms = NominalFrameMs;
    frameSeconds = ms * 0.001;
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
    double fps = 1.0 / frameSeconds;
    DrawFormattedText(220, 370, white, fontMenu, "FPS: %d", fps >= 0 && fps < 1e9 ? (int)fps : 0);
    DrawText(200, 400, items[ItemExit], colours[ItemExit], fontMenu);
}

void TitleMenu(int mode)
{
    RecordEvent("title", mode);
    int forced = TakeStartStage();
    if (forced) {
        stageNumber = forced;
        return;
    }

    ReadSaveFile(mode);

    // The menu never clears the picture again: every pass draws over this one and over
    // the texts of the pass before.
    ClearScreen();
    DrawImage(0, 0, titleBackImage, 0);
    DrawImage(0, 20, titleImage, 1);
    PresentFrameKeepingPicture();

    // A player who left the stage with Escape or pad button 10 must let go first, or the
    // menu would end or choose at once.
    while (KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10))
        if (IdleFrame() == -1)
            LeaveGame();

    if (PumpMessages() == -1)
        LeaveGame();
    int selection = mode;
    int previous = 0;
    for (;;) {
        if (KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10) ||
            (ReadInputWord(InputPad1AndKeys) & InputButton1))
            break;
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
        DrawMenu(selection);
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
    if (selection == ItemStart) {
        stageNumber = 1;
    } else if (selection == ItemRecalculate) {
        Recalibrate();
        TitleMenu(2);
    }
    ClearScreen();
}
