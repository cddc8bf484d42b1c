// statuspanel.cpp -- the panel right of the play field: stage, keys, flips left, the two meters
#include "present/statuspanel.h"

#include "platform/platform.h"
#include "present/panellayout.h"
#include "world/assets.h"
#include "world/world.h"

// The counts come from the stage file and may be anything; the icons past these lie wholly
// outside the window (key icon 8 would start at x 655, flip row 8 at y 490), so drawing
// stops there and a huge count costs no more than a full row.
static const int keyIconsShown = 8;
static const int flipIconsShown = 48;

// A bar 130 pixels long at 100, from yellow when empty to orange when full. Both the value
// and the division truncate, so 99.9 shows as 99, 128 pixels.
static void DrawMeter(int top, int bottom, double value, uint32_t white)
{
    const int v = (int)value;
    DrawBox(495, top, 495 + (v * 130) / 100, bottom, ColourFromRgb(255, 200 - v, 0), 1);
    DrawBox(495, top, 625, bottom, white, 0);
}

void DrawStatusPanel()
{
    const uint32_t white = ColourFromRgb(255, 255, 255);
    const uint32_t black = ColourFromRgb(0, 0, 0);

    DrawImage(480, 0, statusImage, 0);

    // Darken the background behind the key row, the flip icons and the two bars.
    SetBlendMode(BlendAlpha, 64);
    for (const PanelBox &box : panelShadedBoxes)
        DrawBox(box.left, box.top, box.right, box.bottom, black, 1);
    SetBlendMode(BlendNone, 0);

    DrawFormattedText(495, 120, white, fontMenu, "STAGE %02d", stageNumber);

    // Icons 30 pixels wide at a pitch of 20: each later one covers the right of the one
    // before. More keys than the stage needs show as collected keys only.
    DrawText(495, 160, "KEY", white, fontSmall);
    for (int i = 0; i < keysCollected && i < keyIconsShown; i++)
        DrawImage(495 + 20 * i, 185, statusItemImages[0], 1);
    for (int i = keysCollected; i < keysRequired && i < keyIconsShown; i++)
        DrawImage(495 + 20 * i, 185, statusItemImages[1], 1);

    DrawText(495, 225, "GRAVITY", white, fontSmall);
    for (int i = 0; i < gravityCharges && i < flipIconsShown; i++)
        DrawImage(495 + 20 * (i % 6), 250 + 30 * (i / 6), statusItemImages[2], 1);

    DrawText(495, 320, "PWR METER", white, fontSmall);
    DrawMeter(345, 365, powerMeter, white);
    DrawText(495, 375, "ULTIMATE", white, fontSmall);
    DrawMeter(400, 420, ultimateTime, white);
}
