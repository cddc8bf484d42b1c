// sequences.cpp -- the fades and the scenes between stretches of play: intro, miss, stage clear, ending
//
// Each runs its own loop of drawing and presenting and returns when done. Meanwhile no
// input is read (only the ending can be cut short) and nothing of the world moves, but
// the blasts, which advance once per DrawObjects.
#include "present/sequences.h"

#include "platform/platform.h"
#include "present/controls.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "world/assets.h"
#include "world/stage.h"
#include "world/world.h"

#include <cstdio>

static uint32_t White() { return ColourFromRgb(255, 255, 255); }

void Fade(int direction)
{
    CaptureScreen(0, 0, FieldSize, FieldSize, playFieldImage);
    // Fading in starts at 1, not 0; fading out stops at the last step within 0..255, so
    // its final picture can be a little brighter than black.
    double b = 128 - 127 * direction;
    do {
        const int k = (int)b;
        SetDrawBrightness(k, k, k);
        DrawImage(0, 0, playFieldImage, 0);
        SetDrawBrightness(255, 255, 255);
        DrawStatusPanel();   // at full brightness: the panel never fades
        PresentFrame();
        b += direction * 400.0 * frameSeconds;
    } while (!(b < 0.0 || b > 255.0));
}

// One character at a time on a fixed 30-pixel pitch, whatever its width.
static void DrawBannerLetters(const char *line, int first, int last, int y, uint32_t colour)
{
    for (int i = first; i <= last; i++)
        DrawFormattedText(180 + 30 * i, y, colour, fontBanner, "%c", line[i]);
}

void StageIntro()
{
    // Only the first eight characters of either line are ever drawn: stage 7's eighth is
    // its blank, stage 12's trailing blank is the ninth and never shows.
    char line1[32];
    char line2[32];
    snprintf(line1, sizeof line1, "STAGE %d ", stageNumber);
    snprintf(line2, sizeof line2, " START! ");
    const uint32_t orange = ColourFromRgb(255, 180, 0);
    // The stages that bring in a control say how to use it, under the lettering.
    const char *hint = StageHint(stageNumber);

    // Nothing is drawn first: what fades in is whatever the play field last held (blank
    // after the title, the faded last picture after a clear); the new stage shows from
    // the reveal on.
    Fade(+1);

    // Line 1 grows leftwards from its end, line 2 rightwards one pass behind.
    for (int n = 0; n <= 7; n++) {
        DrawGamePicture(0);
        SetBlendMode(BlendAlpha, 180);
        DrawBannerLetters(line1, 7 - n, 7, 170, orange);
        DrawBannerLetters(line2, 0, n - 1, 260, orange);
        SetBlendMode(BlendNone, 0);
        DrawStageHint(hint);
        PresentFrame();
        WaitMilliseconds(100);
    }
    WaitMilliseconds(500);

    // The lines part, up and down at 200 pixels a second, fading as they go.
    double o = 0.0;
    do {
        DrawGamePicture(0);
        const int c = (int)o;
        SetBlendMode(BlendAlpha, 180 - 2 * c);
        DrawBannerLetters(line1, 0, 7, 170 - c, orange);
        DrawBannerLetters(line2, 0, 7, 260 + c, orange);
        SetBlendMode(BlendNone, 0);
        DrawStageHint(hint);
        PresentFrame();
        o += 200.0 * frameSeconds;
    } while (o < 90.0);
    RestartStageHint();
}

static constexpr int MissPictureSize = 96;   // centred on the player

static void DrawMissImage()
{
    SetBlendMode(BlendAlpha, 128);
    DrawImage(FieldCentre - MissPictureSize / 2, FieldCentre - MissPictureSize / 2, missImage, 1);
    SetBlendMode(BlendNone, 0);
}

void PlayMiss(int cause)
{
    RecordEvent("miss", cause);
    // Caught by an enemy, the miss picture and the text lie over the objects and under
    // the player; after a hazard the picture lies under everything and the text on top.
    if (cause == 1) {
        PlaySound(soundHandles[snd01], PlayOnce);
        DrawTiles();
        DrawObjects();
        DrawMissImage();
        DrawText(180, 150, "MISS!", White(), fontBanner);
        DrawPlayer(0);
        DrawStatusPanel();
    } else {
        PlaySound(soundHandles[snd04], PlayOnce);
        DrawTiles();
        DrawMissImage();
        DrawObjects();
        DrawPlayer(0);
        DrawText(180, 150, "MISS!", White(), fontBanner);
        DrawStatusPanel();
    }
    PresentFrameKeepingPicture();
    WaitMilliseconds(1000);
    Fade(-1);

    // The same stage again from its file, with no intro; the player keeps his facing.
    ReloadStage();
    DrawGamePicture(0);
    Fade(+1);
    RestartStageHint();
}

void ShowStageClear()
{
    // The player stands in the door for a second, then is gone from the picture that fades.
    DrawTiles();
    DrawObjects();
    DrawText(150, 150, "STAGE CLEAR!", White(), fontBanner);
    DrawPlayer(0);
    DrawStatusPanel();
    PresentFrameKeepingPicture();
    WaitMilliseconds(1000);

    DrawTiles();
    DrawObjects();
    DrawText(150, 150, "STAGE CLEAR!", White(), fontBanner);
    DrawStatusPanel();
    PresentFrameKeepingPicture();
    Fade(-1);
}

void ShowAllClear()
{
    RecordEvent("allclear", 0);
    // Loaded afresh each time the ending runs and never released: the one load outside
    // start-up.
    char path[256];
    MakeDataPath(path, sizeof path, "ending.dat");
    endingImage = LoadImage(path);
    PlaySound(soundHandles[snd11], PlayOnce);

    // A 640 by 480 window pans right over the picture at 20 pixels a second up to 760.
    // The keys are read after each present, so the first picture always shows.
    double o = 0.0;
    for (;;) {
        DrawImagePart(0, 0, (int)o, 0, 640, 480, endingImage, 0);
        DrawText(180, 150, "ALL CLEAR!", White(), fontBanner);
        PresentFrame();
        o += 20.0 * frameSeconds;
        if (o >= 760.0 || KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10))
            return;
    }
}
