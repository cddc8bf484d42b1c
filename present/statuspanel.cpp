// statuspanel.cpp -- the panel right of the play field: stage, keys, flips left, the two meters
//
// Everything but the two bars changes only when the stage, the keys or the charges do, so
// it is composed once into an off-screen picture and copied from there until then; the
// bars, two opaque boxes each that nothing later overlaps, are drawn over the copy. The
// background covers the whole panel, so this gives exactly the pixels of a fresh drawing
// in the usual order. And while neither bar has changed and nothing has drawn into the
// panel since (the play field stops at its edge), the last frame's panel is still on the
// screen, pixel for pixel, and is left there.
#include "present/statuspanel.h"

#include "platform/platform.h"
#include "present/panellayout.h"
#include "present/times.h"
#include "world/assets.h"
#include "world/world.h"

#include <cstring>

static constexpr int PanelLeft = 480;
static constexpr int PanelWidth = 160;
static constexpr int PanelHeight = 480;
// Icons past these counts lie wholly outside the window: the ninth key starts at x 655,
// the ninth row of flips at y 490. A number from a stage file never drives a longer loop.
static constexpr int KeyIconsShown = 8;
static constexpr int FlipIconsShown = 48;

// What the composed picture shows; any difference means composing it again.
struct PanelKey {
    int32_t stage, keysCollected, keysRequired, charges;
    int background, icons[3], fontSmall, fontMenu, cache;
};
static PanelKey composed;
static bool composedValid;
static int panelCache = -1;                  // the composed panel, or -1 before the first
static int shownMeters[2];                   // the bars' values on the screen at the last drawing

// A meter beyond any real value (a broken stage file) is held where its int and the
// bar's arithmetic cannot overflow; the bar and colour are long clipped by then.
static int MeterValue(double value)
{
    if (!(value > -1e6))
        return value < 0 ? -1000000 : 0;   // NaN shows as empty
    return value > 1e6 ? 1000000 : (int)value;
}

static int Shown(int count, int limit) { return count < limit ? count : limit; }

// A bar 130 pixels long at 100, from yellow when empty to orange when full. Both the value
// and the division truncate, so 99.9 shows as 99, 128 pixels.
static void DrawMeter(int top, int bottom, int v, uint32_t white)
{
    DrawBox(495, top, 495 + (v * 130) / 100, bottom, ColourFromRgb(255, 200 - v, 0), 1);
    DrawBox(495, top, 625, bottom, white, 0);
}

static void DrawMeters(uint32_t white)
{
    DrawMeter(345, 365, MeterValue(powerMeter), white);
    DrawMeter(400, 420, MeterValue(ultimateTime), white);
}

// All but the bars.
static void ComposePanel(const PanelKey &key)
{
    const uint32_t white = ColourFromRgb(255, 255, 255);
    const uint32_t black = ColourFromRgb(0, 0, 0);

    DrawImage(PanelLeft, 0, statusImage, 0);

    // Darken the background behind the key row, the flip icons and the two bars.
    SetBlendMode(BlendAlpha, 64);
    for (const PanelBox &box : panelShadedBoxes)
        DrawBox(box.left, box.top, box.right, box.bottom, black, 1);
    SetBlendMode(BlendNone, 0);

    DrawFormattedText(495, 120, white, fontMenu, "STAGE %02d", key.stage);

    // Icons 30 pixels wide at a pitch of 20: each later one covers the right of the one
    // before. More keys than the stage needs show as collected keys only.
    DrawText(495, 160, "KEY", white, fontSmall);
    const int collected = Shown(key.keysCollected, KeyIconsShown);
    for (int i = 0; i < collected; i++)
        DrawImage(495 + 20 * i, 185, statusItemImages[0], 1);
    for (int i = collected < 0 ? 0 : collected; i < Shown(key.keysRequired, KeyIconsShown); i++)
        DrawImage(495 + 20 * i, 185, statusItemImages[1], 1);

    DrawText(495, 225, "GRAVITY", white, fontSmall);
    for (int i = 0; i < Shown(key.charges, FlipIconsShown); i++)
        DrawImage(495 + 20 * (i % 6), 250 + 30 * (i / 6), statusItemImages[2], 1);

    DrawText(495, 320, "PWR METER", white, fontSmall);
    DrawText(495, 375, "ULTIMATE", white, fontSmall);
}

// Only a background that covers the whole panel makes the panel independent of what lies
// under it; without one (a missing picture) it is drawn afresh over the play field.
int StatusPanelIsOpaque()
{
    int w = 0;
    int h = 0;
    return GetImageSize(statusImage, &w, &h) == 0 && w >= PanelWidth && h >= PanelHeight;
}

static void PaintPanel()
{
    PanelKey key;
    std::memset(&key, 0, sizeof key);   // padding too: keys are compared whole
    key.stage = stageNumber;
    key.keysCollected = keysCollected;
    key.keysRequired = keysRequired;
    key.charges = gravityCharges;
    key.background = statusImage;
    std::memcpy(key.icons, statusItemImages, sizeof key.icons);
    key.fontSmall = fontSmall;
    key.fontMenu = fontMenu;

    const uint32_t white = ColourFromRgb(255, 255, 255);
    if (!StatusPanelIsOpaque()) {
        ComposePanel(key);
        DrawMeters(white);
        return;
    }
    // The cache has a size no other picture has, so a handle that names some other
    // picture after the store was emptied (tests do that) is noticed and made anew.
    int w = 0;
    int h = 0;
    if (panelCache < 0 || GetImageSize(panelCache, &w, &h) != 0 || w != PanelWidth || h != PanelHeight + 1) {
        panelCache = MakeOffscreenImage(PanelWidth, PanelHeight + 1);
        composedValid = false;
    }
    key.cache = panelCache;
    const int meters[2] = {MeterValue(powerMeter), MeterValue(ultimateTime)};
    if (panelCache < 0 || !composedValid || std::memcmp(&key, &composed, sizeof key) != 0) {
        ComposePanel(key);
        CaptureScreen(PanelLeft, 0, PanelLeft + PanelWidth, PanelHeight, panelCache);
        composed = key;
        composedValid = panelCache >= 0 && PictureIsDrawn();   // nothing was composed with the picture off
    } else if (meters[0] == shownMeters[0] && meters[1] == shownMeters[1] && !ScreenAreaWritten()) {
        return;
    } else {
        DrawImagePart(PanelLeft, 0, 0, 0, PanelWidth, PanelHeight, panelCache, 0);
    }
    DrawMeters(white);
    shownMeters[0] = meters[0];
    shownMeters[1] = meters[1];
    WatchScreenArea(PanelLeft, 0, PanelLeft + PanelWidth, PanelHeight);
}

void DrawStatusPanel()
{
    PaintPanel();
    // Over the panel, after its watch began: while the timer shows, every frame paints the
    // panel afresh from its composed copy.
    DrawRunTimer();
}
