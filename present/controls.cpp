// controls.cpp -- what the game tells a new player: the controls strip of the title and the stage hints
//
// Every key and pad button named here comes from the platform's table of controls
// (ActKeys, ActPad), the same one the pause menu's controls page shows, so a key the
// player rebinds is the key the hints name.
#include "present/controls.h"

#include "platform/platform.h"
#include "world/assets.h"
#include "world/world.h"

#include <cstdio>

int fontHint = -1;
double hintTime;

static constexpr int HintFontSize = 15;     // pixels of character height
static constexpr int StripTop = 446;        // the strip's one line below the title's menu
static constexpr double HintSeconds = 8.0;  // of play after each start of a stage that has a hint

void LoadHintFont() { fontHint = CreateFont("Arial Black", HintFontSize, 3, 2); }

const char *StageHint(int stage)
{
    static char line[160];
    const bool pad = PadConnected();
    switch (stage) {
    case 1:
        if (pad)
            snprintf(line, sizeof line, "STICK LEFT / RIGHT: WALK.  TAKE THE KEY, THE DOOR OPENS.");
        else
            snprintf(line, sizeof line, "%s / %s: WALK.  TAKE THE KEY, THE DOOR OPENS.", ActKeys(ActWalkLeft),
                     ActKeys(ActWalkRight));
        return line;
    case 2:
        snprintf(line, sizeof line, "%s OR %s: FLIP GRAVITY - STANDING, METER FULL, A CHARGE LEFT.",
                 pad ? ActPad(ActFlip) : ActKeys(ActFlip), pad ? ActPad(ActFlipChoose) : ActKeys(ActFlipChoose));
        return line;
    case 3:
        snprintf(line, sizeof line, "%s: TRY THE STAGE AGAIN.  %s: BACK TO THE TITLE.",
                 pad ? ActPad(ActRetry) : ActKeys(ActRetry), pad ? ActPad(ActTitle) : ActKeys(ActTitle));
        return line;
    case 4:
        snprintf(line, sizeof line, "HOLD %s TO SEE THE WHOLE STAGE.", pad ? ActPad(ActLook) : ActKeys(ActLook));
        return line;
    default:
        return nullptr;
    }
}

// The x that centres a line of the hint font over the span from left to left + width,
// by the line's measured width; never left of a small margin.
static int CentredX(const char *text, int left, int width)
{
    int x = left + (width - TextWidth(text, fontHint)) / 2;
    return x < left + 4 ? left + 4 : x;
}

void DrawStageHint(const char *hint)
{
    if (!hint)
        return;
    SetBlendMode(BlendAlpha, 160);
    DrawBox(0, 436, 480, 462, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    DrawText(CentredX(hint, 0, 480), 441, hint, ColourFromRgb(255, 255, 255), fontHint);
}

void RestartStageHint() { hintTime = StageHint(stageNumber) ? HintSeconds : 0.0; }

void DrawPlayHint()
{
    if (hintTime <= 0)
        return;
    DrawStageHint(StageHint(stageNumber));
    hintTime -= frameSeconds;
}

void DrawControlsStrip()
{
    const int top = StripTop - 14;
    const int height = 480 - top;
    // The title picture again under the strip: the background, then the title's own
    // picture, which is drawn 20 pixels down with its transparent colour.
    DrawImagePart(0, top, 0, top, 640, height, titleBackImage, 0);
    DrawImagePart(0, top, 0, top - 20, 640, height, titleImage, 1);
    SetBlendMode(BlendAlpha, 170);
    DrawBox(0, top, 640, top + height, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);

    // The keys that choose on this screen, and where every other control is told.
    const bool pad = PadConnected();
    char line[160];
    if (pad)
        snprintf(line, sizeof line, "STICK: MOVE     %s OR START: CHOOSE     %s: CONTROLS AND OPTIONS", ActPad(ActFlipChoose),
                 ActPad(ActPause));
    else
        snprintf(line, sizeof line, "%s / %s: MOVE     ENTER: CHOOSE     %s: CONTROLS AND OPTIONS", ActKeys(ActFlip),
                 ActKeys(ActFace), ActKeys(ActPause));
    DrawText(CentredX(line, 0, 640), StripTop, line, ColourFromRgb(255, 240, 200), fontHint);
}
