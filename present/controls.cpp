// controls.cpp -- what the game tells a new player: the controls strip of the title and the stage hints
//
// Pad buttons are named by the usual face letters: 1 is A (south), 2 B (east), 4 Y
// (north), 5 LB (left shoulder), 10 START.
#include "present/controls.h"

#include "platform/platform.h"
#include "world/assets.h"

int fontHint = -1;

static constexpr int HintFontSize = 15;     // pixels of character height
static constexpr int StripTop = 436;        // the strip's two lines below the title's menu
static constexpr int LineHeight = 20;

void LoadHintFont() { fontHint = CreateFont("Arial Black", HintFontSize, 3, 2); }

const char *StageHint(int stage)
{
    const bool pad = PadConnected();
    switch (stage) {
    case 1:
        return pad ? "STICK LEFT / RIGHT: WALK.  TAKE THE KEY, THE DOOR OPENS."
                   : "LEFT / RIGHT: WALK.  TAKE THE KEY, THE DOOR OPENS.";
    case 2:
        return pad ? "STICK UP OR A: FLIP GRAVITY - STANDING, METER FULL, A CHARGE LEFT."
                   : "UP OR Z: FLIP GRAVITY - STANDING, METER FULL, A CHARGE LEFT.";
    case 3:
        return pad ? "B: TRY THE STAGE AGAIN.  START: BACK TO THE TITLE."
                   : "Q: TRY THE STAGE AGAIN.  ESCAPE: BACK TO THE TITLE.";
    case 4:
        return pad ? "HOLD LB TO SEE THE WHOLE STAGE." : "HOLD TAB TO SEE THE WHOLE STAGE.";
    default:
        return nullptr;
    }
}

// The platform tells no text widths; at 15 pixels the face advances about 7.5 pixels a
// character, near enough to centre a line.
static int TextWidthGuess(const char *text)
{
    int n = 0;
    while (text[n])
        n++;
    return n * 15 / 2;
}

void DrawStageHint(const char *hint)
{
    if (!hint)
        return;
    SetBlendMode(BlendAlpha, 160);
    DrawBox(0, 436, 480, 462, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    int x = (480 - TextWidthGuess(hint)) / 2;
    DrawText(x < 4 ? 4 : x, 441, hint, ColourFromRgb(255, 255, 255), fontHint);
}

void DrawControlsStrip()
{
    const int top = StripTop - 4;
    const int height = 480 - top;
    // The title picture again under the strip: the background, then the title's own
    // picture, which is drawn 20 pixels down with its transparent colour.
    DrawImagePart(0, top, 0, top, 640, height, titleBackImage, 0);
    DrawImagePart(0, top, 0, top - 20, 640, height, titleImage, 1);
    SetBlendMode(BlendAlpha, 170);
    DrawBox(0, top, 640, top + height, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);

    const bool pad = PadConnected();
    const char *lines[2];
    if (pad) {
        lines[0] = "Stick: walk     Stick up or A: flip (standing, meter full, a charge left)";
        lines[1] = "B: retry     hold LB: look     Y: pause     START: title     A: choose";
    } else {
        lines[0] = "Left / Right: walk     Up or Z: flip (standing, meter full, a charge left)";
        lines[1] = "Q: retry     hold Tab: look     P: pause     Esc: title     Enter: choose";
    }
    const uint32_t colour = ColourFromRgb(255, 240, 200);
    for (int i = 0; i < 2; i++) {
        int x = (640 - TextWidthGuess(lines[i])) / 2;
        DrawText(x < 4 ? 4 : x, StripTop + LineHeight * i, lines[i], colour, fontHint);
    }
}
