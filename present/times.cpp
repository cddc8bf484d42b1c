// times.cpp -- play times on the screen: under STAGE CLEAR!, on the ending, and the runner's timer on the panel
#include "present/times.h"

#include "platform/platform.h"
#include "present/controls.h"
#include "world/assets.h"
#include "world/world.h"

#include <cmath>
#include <cstdio>

int32_t stageBestMs[TimedStages + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int32_t runBestMs = -1;
int32_t clearWasBest;

// Longer than any run anyone plays (about 24 days); it keeps the int and the text bounded.
static constexpr double LongestTime = 2.0e6;

int32_t PlayMilliseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return (int32_t)std::lround((seconds < LongestTime ? seconds : LongestTime) * 1000.0);
}

void FormatPlayTime(char *out, int size, int32_t ms)
{
    if (ms < 0)
        ms = 0;
    int32_t hundredths = ms / 10;
    snprintf(out, (size_t)size, "%d:%02d.%02d", (int)(hundredths / 6000), (int)(hundredths / 100 % 60),
             (int)(hundredths % 100));
}

static uint32_t White() { return ColourFromRgb(255, 255, 255); }
static uint32_t Yellow() { return ColourFromRgb(255, 255, 64); }

// The time, then the best or word of a new one, left-aligned under a banner at (x, y).
static void DrawTimeAndBest(int x, int y, int32_t ms, int32_t best, int beaten)
{
    // A dark band keeps the lines readable over any tiles or picture.
    const int lines = beaten || best >= 0 ? 2 : 1;
    SetBlendMode(BlendAlpha, 150);
    DrawBox(x - 10, y - 4, x + 270, y + 40 * lines - 2, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    char text[32];
    FormatPlayTime(text, sizeof text, ms);
    DrawFormattedText(x, y, White(), fontMenu, "TIME %s", text);
    if (beaten) {
        DrawText(x, y + 40, "NEW BEST!", Yellow(), fontMenu);
    } else if (best >= 0) {
        FormatPlayTime(text, sizeof text, best);
        DrawFormattedText(x, y + 40, White(), fontMenu, "BEST %s", text);
    }
}

void DrawClearTime()
{
    const int32_t best = stageNumber >= 1 && stageNumber <= TimedStages ? stageBestMs[stageNumber] : -1;
    DrawTimeAndBest(150, 300, PlayMilliseconds(stageTime), best, clearWasBest);
}

void DrawEndingTime()
{
    if (!runTimed)
        return;
    const int32_t ms = PlayMilliseconds(runTime);
    DrawTimeAndBest(180, 300, ms, runBestMs, clearWasBest);
}

// The panel's foot below the ULTIMATE bar, clear of the bar's outline.
static constexpr int TimerLeft = 488, TimerTop = 428, TimerRight = 632, TimerBottom = 474;

void DrawRunTimer()
{
    if (!RunTimerChosen())
        return;
    SetBlendMode(BlendAlpha, 235);
    DrawBox(TimerLeft, TimerTop, TimerRight, TimerBottom, ColourFromRgb(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    char text[32];
    FormatPlayTime(text, sizeof text, PlayMilliseconds(stageTime));
    DrawFormattedText(TimerLeft + 6, TimerTop + 4, White(), fontHint, "STAGE %s", text);
    if (runTimed) {
        FormatPlayTime(text, sizeof text, PlayMilliseconds(runTime));
        DrawFormattedText(TimerLeft + 6, TimerTop + 24, White(), fontHint, "RUN   %s", text);
    } else {
        DrawText(TimerLeft + 6, TimerTop + 24, "RUN   -", White(), fontHint);
    }
}
