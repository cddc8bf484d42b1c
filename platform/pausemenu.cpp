// pausemenu.cpp -- the pause menu over the dimmed game: PLAY ON, RETRY, CONTROLS, OPTIONS, TIMER, TITLE, and the pages behind them
//
// It is the platform's, like the pause itself: it shows while a present or a pump holds
// the game still, so it opens within a frame anywhere, even in the middle of a fade. What
// only the game can do (try the stage again, go back to the title) is handed to it as a
// choice it takes at its next frame pass (TakePauseChoice).
#include "platform/controls.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"

#include <cstdio>
#include <cstring>

namespace {

enum Page { PageMain, PageControls, PageOptions, PageKeys, PageCapture };

enum MainItem { MainPlayOn, MainRetry, MainControls, MainOptions, MainTimer, MainTitle };
// The first page, in order; an entry is added by a line here and a case in ChooseMain.
const struct {
    int item;
    const char *text;
    bool inPlayOnly;         // only while a stage is played
} mainItems[] = {
    {MainPlayOn, "PLAY ON", false},
    {MainRetry, "RETRY", true},
    {MainControls, "CONTROLS", false},
    {MainOptions, "OPTIONS", false},
    {MainTimer, "TIMER", false},         // drawn with its state: "TIMER: ON"
    {MainTitle, "TITLE", true},
};
constexpr int MainCount = sizeof mainItems / sizeof mainItems[0];

enum OptionItem { OptVolume, OptSound, OptFullScreen, OptPicture, OptSpeed, OptKeys, OptBack, OptCount };

// The actions whose keys can be rebound, in the keys page's order, then its two last lines.
const int keyActs[] = {ActWalkLeft, ActWalkRight, ActFlip, ActFlipChoose, ActFace, ActRetry, ActLook};
constexpr int KeyActCount = sizeof keyActs / sizeof keyActs[0];
constexpr int KeysReset = KeyActCount, KeysBack = KeyActCount + 1, KeysLines = KeyActCount + 2;

const int speeds[] = {100, 90, 80, 70, 60};   // percent
constexpr int SpeedCount = sizeof speeds / sizeof speeds[0];

int page = PageMain;
int selection[PageCapture + 1];
int inPlay;
int choice = PauseChoiceNone;
uint64_t previousHeld;
bool fresh;                  // the first keys seen since the menu opened: nothing held counts as pressed
const char *notice = "";     // a line under a page for what just happened ("THAT KEY IS IN USE")

int optionsRead;
int speed = 100;             // percent, one of speeds
int runSpeed;                // percent, a replay's "@speed" over the settings' speed; 0: none
int pictureMode;             // PictureAuto, PictureSharp or PictureFill
int timerOn;                 // 1: the runner's timer shows in play (the T key does the same)

uint64_t swallowed;          // keys that made a choice ending the pause, hidden from the game until let go

int titleFont = -1, itemFont = -1, rowFont = -1;
int fontsMade;

void ReadOptions()
{
    if (optionsRead)
        return;
    optionsRead = 1;
    int kept = runSpeed ? runSpeed : GetSetting("speed", 100);
    speed = 100;
    for (int s : speeds)
        if (s == kept)
            speed = s;
    kept = GetSetting("picture", PictureAuto);
    pictureMode = kept == PictureSharp || kept == PictureFill ? kept : PictureAuto;
    timerOn = GetSetting("timer", 0) == 1;
}

bool Offered(int i) { return inPlay || !mainItems[i].inPlayOnly; }

// The next line of a page from `from` in direction d, skipping what is not offered.
int Step(int from, int d, int count, bool main)
{
    int at = from;
    for (int n = 0; n < count; n++) {
        at = (at + d + count) % count;
        if (!main || Offered(at))
            return at;
    }
    return from;
}

void ChooseMain()
{
    // The key that chose must not go on to flip, walk or choose in the game.
    swallowed = previousHeld;
    switch (mainItems[selection[PageMain]].item) {
    case MainPlayOn: EndPause(); break;
    case MainRetry: choice = PauseChoiceRetry; EndPause(); break;
    case MainTitle: choice = PauseChoiceTitle; EndPause(); break;
    case MainControls: page = PageControls; break;
    case MainOptions: page = PageOptions; selection[PageOptions] = 0; break;
    case MainTimer:
        ToggleRunTimer();
        SetSetting("timer", timerOn);
        break;
    }
}

void ChangeOption(int item, int d, int nowMs)
{
    ReadOptions();
    switch (item) {
    case OptVolume: PressControls(d < 0 ? ControlQuieter : ControlLouder, nowMs); break;
    case OptSound: PressControls(ControlMute, nowMs); break;
    case OptFullScreen: PressControls(ControlFullScreen, nowMs); break;
    case OptPicture:
        pictureMode = (pictureMode + (d < 0 ? 2 : 1)) % 3;
        SetSetting("picture", pictureMode);
        ApplyPictureMode();
        break;
    case OptSpeed: {
        int at = 0;
        for (int i = 0; i < SpeedCount; i++)
            at = speeds[i] == speed ? i : at;
        // Right makes the game slower, down the list; the list does not wrap.
        at = at + (d < 0 ? -1 : 1);
        at = at < 0 ? 0 : at >= SpeedCount ? SpeedCount - 1 : at;
        speed = speeds[at];
        runSpeed = 0;
        SetSetting("speed", speed);
        break;
    }
    default: break;
    }
}

void Capture(int keyPressed, int padPressed)
{
    const int act = keyActs[selection[PageKeys]];
    int result = 1;
    if (keyPressed == ScanEscape) {
        notice = "";
    } else if (keyPressed) {
        result = ActRebindable(act) & 1 ? BindKey(act, keyPressed) : -1;
        notice = result == 0 ? "" : KeyName(keyPressed) ? "THAT KEY IS IN USE" : "THAT KEY CANNOT BE USED";
    } else if (padPressed) {
        result = ActRebindable(act) & 2 ? BindPadButton(act, padPressed) : -1;
        notice = result == 0 ? "" : "THAT BUTTON IS IN USE";
    } else {
        return;
    }
    page = PageKeys;
}

void DrawCentredText(const char *text, int font, int y, uint32_t colour)
{
    DrawText(ScreenWidth / 2 - TextWidth(text, font) / 2, y, text, colour, font);
}

uint32_t Yellow() { return ColourFromRgb(255, 255, 64); }
uint32_t White() { return ColourFromRgb(255, 255, 255); }
uint32_t Grey() { return ColourFromRgb(176, 176, 196); }

// A panel behind a page's lines, so they read over any picture.
void Panel(int top, int bottom)
{
    SetBlendMode(BlendAlpha, 200);
    DrawBox(24, top, ScreenWidth - 24, bottom, ColourFromRgb(12, 12, 28), 1);
    SetBlendMode(BlendNone, 0);
    DrawBox(24, top, ScreenWidth - 24, bottom, Grey(), 0);
}

void DrawMain()
{
    DrawCentredText("PAUSED", titleFont, 190, Yellow());
    int y = 268;
    for (int i = 0; i < MainCount; i++) {
        if (!Offered(i))
            continue;
        char text[32];
        snprintf(text, sizeof text, "%s%s", mainItems[i].text,
                 mainItems[i].item == MainTimer ? (timerOn ? ": ON" : ": OFF") : "");
        DrawCentredText(text, itemFont, y, i == selection[PageMain] ? Yellow() : White());
        y += 30;
    }
}

void DrawControls()
{
    const bool pad = PadConnected();
    Panel(16, 464);
    DrawCentredText("CONTROLS", itemFont, 24, Yellow());
    const int keyColumn = pad ? 300 : 360, padColumn = 470;
    DrawText(48, 64, "", Grey(), rowFont);
    DrawText(keyColumn, 64, "KEYBOARD", Grey(), rowFont);
    if (pad)
        DrawText(padColumn, 64, "GAME PAD", Grey(), rowFont);
    for (int a = 0; a < ActCount; a++) {
        const int y = 88 + 22 * a;  // 15 rows above the foot line at 436
        DrawText(48, y, ActName(a), White(), rowFont);
        DrawText(keyColumn, y, ActKeys(a), Yellow(), rowFont);
        if (pad)
            DrawText(padColumn, y, ActPad(a), Yellow(), rowFont);
    }
    DrawCentredText(pad ? "A OR ESC: BACK" : "ENTER OR ESC: BACK", rowFont, 436, Grey());
}

const char *PictureText()
{
    switch (pictureMode) {
    case PictureSharp: return "SHARP (WHOLE PIXELS)";
    case PictureFill: return "FILL";
    default: return "AUTO";
    }
}

void DrawOptions()
{
    ReadOptions();
    Panel(56, 424);
    DrawCentredText("OPTIONS", itemFont, 64, Yellow());
    char value[OptCount][48];
    snprintf(value[OptVolume], sizeof value[0], "< %d%% >", VolumeLevel());
    snprintf(value[OptSound], sizeof value[0], "%s", MutedNow() ? "OFF" : "ON");
    snprintf(value[OptFullScreen], sizeof value[0], "%s", FullScreenChosen() ? "ON" : "OFF");
    snprintf(value[OptPicture], sizeof value[0], "< %s >", PictureText());
    snprintf(value[OptSpeed], sizeof value[0], "< %d%% >", speed);
    value[OptKeys][0] = value[OptBack][0] = 0;
    static const char *const names[OptCount] = {"SOUND LEVEL", "SOUND", "FULL SCREEN", "PICTURE", "GAME SPEED",
                                                "KEYS...", "BACK"};
    for (int i = 0; i < OptCount; i++) {
        const int y = 110 + 40 * i;
        const uint32_t colour = i == selection[PageOptions] ? Yellow() : White();
        DrawText(64, y, names[i], colour, itemFont);
        DrawText(330, y, value[i], colour, itemFont);
    }
}

void DrawKeys()
{
    const bool pad = PadConnected();
    Panel(16, 464);
    DrawCentredText("KEYS", itemFont, 24, Yellow());
    DrawText(340, 64, "KEYBOARD", Grey(), rowFont);
    DrawText(470, 64, "GAME PAD", Grey(), rowFont);
    for (int i = 0; i < KeysLines; i++) {
        const int y = 92 + 30 * i;
        const bool chosen = i == selection[PageKeys];
        const uint32_t colour = chosen ? Yellow() : White();
        if (i == KeysReset) {
            DrawText(48, y, "RESET TO DEFAULTS", colour, rowFont);
            continue;
        }
        if (i == KeysBack) {
            DrawText(48, y, "BACK", colour, rowFont);
            continue;
        }
        const int act = keyActs[i];
        DrawText(48, y, ActName(act), colour, rowFont);
        DrawText(340, y, ActKeys(act), colour, rowFont);
        DrawText(470, y, ActPad(act), colour, rowFont);
    }
    if (page == PageCapture) {
        char line[96];
        snprintf(line, sizeof line, "PRESS A KEY%s FOR %s", pad ? " OR A PAD BUTTON" : "",
                 ActName(keyActs[selection[PageKeys]]));
        DrawCentredText(line, rowFont, 396, Yellow());
        DrawCentredText("ESC: KEEP IT AS IT IS", rowFont, 420, Grey());
    } else {
        DrawCentredText(notice, rowFont, 396, ColourFromRgb(255, 120, 96));
        DrawCentredText("ENTER: CHANGE     ESC: BACK", rowFont, 420, Grey());
    }
}

}  // namespace

int PlaySpeedPercent()
{
    ReadOptions();
    // A recording plays at the speed it was made at, whatever the player chose.
    return PlaybackActive() ? PlaybackSpeed() : speed;
}

int RunTimerChosen()
{
    ReadOptions();
    return timerOn;
}

void ToggleRunTimer()
{
    ReadOptions();
    timerOn = !timerOn;
}

int PictureModeChosen()
{
    ReadOptions();
    return pictureMode;
}

void ForgetOptions() { optionsRead = 0; }

void SetRunSpeed(int percent)
{
    runSpeed = 0;
    for (int s : speeds)
        runSpeed = s == percent ? s : runSpeed;
    optionsRead = 0;   // read again at the next use, the run's speed over the settings'
}

uint64_t SwallowChosenKeys(uint64_t held)
{
    swallowed &= held;
    return held & ~swallowed;
}

int PlayOffered() { return inPlay; }

void OfferPlayChoices(int offered)
{
    inPlay = offered ? 1 : 0;
    if (!inPlay)
        choice = PauseChoiceNone;
}

int TakePauseChoice()
{
    int taken = choice;
    choice = PauseChoiceNone;
    if (taken != PauseChoiceNone)
        NotePauseChoiceTaken(taken);
    return taken;
}

void OpenPauseMenu(int controlsPage)
{
    page = controlsPage ? PageControls : PageMain;
    selection[PageMain] = 0;
    notice = "";
    fresh = true;
}

void PauseMenuKeys(uint64_t held, int keyPressed, int padPressed)
{
    const uint64_t wasHeld = fresh ? held : previousHeld;
    fresh = false;
    previousHeld = held;
    auto pressed = [&](uint64_t bits) { return (held & bits) && !(wasHeld & bits); };
    const bool enter = (held & (HeldEnter | HeldKeypadEnter)) && !(held & HeldAlt);
    const bool enterBefore = (wasHeld & (HeldEnter | HeldKeypadEnter)) && !(wasHeld & HeldAlt);
    const bool choose = pressed(HeldZ | HeldSpace | HeldPadButton1) || (enter && !enterBefore);
    const bool back = pressed(HeldEsc | (HeldPadButton1 << 9));
    const int d = pressed(HeldUp | HeldPadUp) ? -1 : pressed(HeldDown | HeldPadDown) ? 1 : 0;
    const int side = pressed(HeldLeft | HeldPadLeft) ? -1 : pressed(HeldRight | HeldPadRight) ? 1 : 0;
    const int nowMs = NowMilliseconds();

    switch (page) {
    case PageMain:
        // Escape and pad button 10 leave the pause, and the game then sees them as it
        // always does: back to the title.
        if (back) {
            EndPause();
            return;
        }
        if (d)
            selection[PageMain] = Step(selection[PageMain], d, MainCount, true);
        if (choose)
            ChooseMain();
        break;
    case PageControls:
        if (back || choose)
            page = PageMain;
        break;
    case PageOptions:
        if (back) {
            page = PageMain;
            break;
        }
        if (d)
            selection[PageOptions] = Step(selection[PageOptions], d, OptCount, false);
        if (side && selection[PageOptions] < OptKeys)
            ChangeOption(selection[PageOptions], side, nowMs);
        if (choose) {
            if (selection[PageOptions] == OptKeys) {
                page = PageKeys;
                selection[PageKeys] = 0;
                notice = "";
            } else if (selection[PageOptions] == OptBack) {
                page = PageMain;
            } else {
                ChangeOption(selection[PageOptions], 1, nowMs);
            }
        }
        break;
    case PageKeys:
        if (back) {
            page = PageOptions;
            break;
        }
        if (d) {
            selection[PageKeys] = Step(selection[PageKeys], d, KeysLines, false);
            notice = "";
        }
        if (choose) {
            if (selection[PageKeys] == KeysReset) {
                ResetBindings();
                notice = "THE KEYS ARE AS THEY CAME";
            } else if (selection[PageKeys] == KeysBack) {
                page = PageOptions;
            } else {
                page = PageCapture;
                notice = "";
            }
        }
        break;
    case PageCapture:
        // The key that chose the line is still down: only a fresh press is taken.
        if (keyPressed || padPressed)
            Capture(keyPressed, padPressed);
        break;
    }
}

void DrawPauseMenu()
{
    if (!fontsMade) {
        fontsMade = 1;
        titleFont = CreateFont("Impact", 64, 3, 2);
        itemFont = CreateFont("Arial Black", 24, 3, 2);
        rowFont = CreateFont("Arial Black", 16, 3, 2);
    }
    switch (page) {
    case PageMain: DrawMain(); break;
    case PageControls: DrawControls(); break;
    case PageOptions: DrawOptions(); break;
    default: DrawKeys(); break;
    }
}
