// gravityflip.cpp -- reversing gravity: the field squeezed flat, the objects shifted, reopened upside down
#include "game/gravityflip.h"

#include <cmath>

#include "platform/platform.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "world/assets.h"
#include "world/world.h"

constexpr int BandCount = 5;           // 48-pixel bands of the half-height, each ticks once per phase
constexpr double SqueezeSpeed = 480;   // pixels of half-height per second

static void CaptureField()
{
    // The player stays out of the capture; he is drawn full size over the squeezed field.
    DrawTiles();
    DrawObjects();
    CaptureScreen(0, 0, FieldSize, FieldSize, playFieldImage);
}

static void DrawSqueezed(double s, int step)
{
    DrawBox(0, 0, FieldSize, FieldSize, ColourFromRgb(0, 0, 0), 1);
    // A negative m (the first opening pass) gives a rectangle whose top lies below its
    // bottom: the picture is drawn upside down into that thin strip, as intended.
    int m = (int)s;
    DrawImageStretched(0, FieldCentre - m, FieldSize, FieldCentre + m, playFieldImage, 0);
    DrawPlayer(step);
    DrawStatusPanel();
    PresentFrame();
}

// ticked holds a bit per band, so no band number, however far out, is written anywhere.
static void TickBand(double s, unsigned *ticked)
{
    // s = 240 exactly (band 5) or s <= -48 (below 10 frames a second) lies outside the
    // five bands: no tick for it.
    double band = std::trunc(s / TilePixels);
    if (band < 0 || band >= BandCount)
        return;
    const unsigned bit = 1u << (int)band;
    if (!(*ticked & bit)) {
        PlaySound(soundHandles[snd05], PlayOnce);
        *ticked |= bit;
    }
}

void FlipGravity(int step)
{
    powerMeter = 0;
    gravityCharges -= 1;
    RecordEvent("flip", gravityCharges);

    CaptureField();
    double s = 239;
    unsigned ticked = 0;
    while (s > 0) {
        DrawSqueezed(s, step);
        TickBand(s, &ticked);
        s -= SqueezeSpeed * frameSeconds;
    }

    // Every slot moves, empty ones too, by twice its hit box offset in the old direction
    // of gravity, so the box sits the same way on the floor that is now the ceiling.
    for (int j = 1; j < objectCount && j < SlotCount; j++) {
        int kind = objectTable[j].kind;
        if (kind < 10)
            objectTable[j].y += gravitySign * kindTable[kind].hitOffY * 0.041666666666666664;   // 2/48: twice the offset, in tiles
    }
    gravitySign = -gravitySign;

    CaptureField();
    ticked = 0;
    while (s <= FieldCentre) {
        DrawSqueezed(s, step);
        TickBand(s, &ticked);
        s += SqueezeSpeed * frameSeconds;
    }
    StopSound(soundHandles[snd05]);
}
