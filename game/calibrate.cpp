// calibrate.cpp -- measuring the display's refresh interval, the game's one time constant
#include "game/titlemenu.h"
#include "platform/platform.h"

static const int timedPresents = 30;
static_assert(timedPresents + 1 == MeasurePresents, "one present, then the timed ones");

// The middle value of n small non-negative intervals (the upper one of the middle two).
static int MedianInterval(const int *intervals, int n)
{
    int sorted[timedPresents];
    for (int i = 0; i < n; i++) {
        int j = i;
        for (; j > 0 && sorted[j - 1] > intervals[i]; j--)
            sorted[j] = sorted[j - 1];
        sorted[j] = intervals[i];
    }
    return sorted[n / 2];
}

int MeasureFrameTime()
{
    WaitMilliseconds(100);
    PresentFrame();
    int intervals[timedPresents];
    int t = NowMilliseconds();
    for (int i = 0; i < timedPresents; i++) {
        PresentFrame();
        int u = NowMilliseconds();
        intervals[i] = u - t;
        t = u;
    }
    // The result is the average interval, as always, but over the presents that kept
    // the display's pace: one that stalled (a busy machine, a missed blank) or hurried
    // to catch up after a stall would pull the average off for the whole run. The
    // millisecond clock makes a steady 60 Hz read 16 and 17 in turn, so only intervals
    // far from the median count as off-pace, and on a steady clock every one counts.
    int median = MedianInterval(intervals, timedPresents);
    int sum = 0, kept = 0;
    for (int v : intervals)
        if (2 * v >= median && 2 * v <= 3 * median + 2) {
            sum += v;
            kept++;
        }
    int measured = kept > 0 ? sum / kept : 0;
    // Presents that never waited would give 0, and a frame time of 0 freezes every
    // motion and every sequence for ever: fall back to the nominal refresh instead.
    if (measured <= 0)
        return NominalFrameMilliseconds;
    return measured;
}
