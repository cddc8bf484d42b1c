// calibrate.cpp -- measuring the display's refresh interval, the game's one time constant
#include "game/titlemenu.h"
#include "platform/platform.h"

int MeasureFrameTime()
{
    WaitMilliseconds(100);
    PresentFrame();
    int t = NowMilliseconds();
    int sum = 0;
    for (int i = 0; i < 30; i++) {
        PresentFrame();
        int u = NowMilliseconds();
        sum += u - t;
        t = u;
    }
    int measured = sum / 30;
    // Presents that never waited would give 0, and a frame time of 0 freezes every
    // motion and every sequence for ever: fall back to the nominal refresh instead.
    if (measured <= 0)
        return NominalFrameMilliseconds;
    return measured;
}
