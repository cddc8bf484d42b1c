// inprocess.cpp -- playing the real game inside a tool run after run, and what must hold of its world
#include "tools/lib/inprocess.h"

#include "game/rungame.h"
#include "platform/platform.h"
#include "world/world.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>

static jmp_buf back;
static int ended, endStatus;
static void (*watcher)(long frame);
static size_t eventsSeen;
static bool stageLoaded;

// Before the first stage of a run is loaded the world is whatever the last run left (or
// all zero), so the watcher starts with the first load.
static void Watch(long frame)
{
    const auto &events = HeadlessEvents();
    for (; !stageLoaded && eventsSeen < events.size(); eventsSeen++)
        stageLoaded = events[eventsSeen].name == "stage";
    if (stageLoaded)
        watcher(frame);
}

// The headless back end calls this where the replay runner would end the process. Jumping
// back over the game's loops is safe: none of them holds anything that needs tearing down,
// and every run starts the game afresh.
static void Stop(int exited, int status)
{
    ended = exited;
    endStatus = status;
    longjmp(back, 1);
}

int PlayInProcess(const std::vector<ScriptStep> &steps, int stage, unsigned long seed,
                  void (*eachFrame)(long frame), int *status)
{
    // Whatever a run loaded is freed after it, as the game's own exit path would; and before
    // it, in case the game was started some other way first.
    FreeAllSounds();
    FreeAllFonts();
    FreeAllImages();
    ResetHeadless();
    SetHeadlessScript(steps);
    SetHeadlessSeed(seed);
    SetHeadlessStartStage(stage);
    watcher = eachFrame;
    eventsSeen = 0;
    stageLoaded = false;
    SetHeadlessFrameAction(eachFrame ? Watch : nullptr);
    SetHeadlessStopAction(Stop);
    ended = 0;
    endStatus = 0;
    if (setjmp(back) == 0) {
        RunGame();   // comes back only when the platform cannot start
        ended = 1;
        endStatus = -1;
    }
    SetHeadlessFrameAction(nullptr);
    SetHeadlessStopAction(nullptr);
    FreeAllSounds();
    FreeAllFonts();
    FreeAllImages();
    if (status)
        *status = endStatus;
    return ended;
}

std::vector<ScriptStep> RandomKeys(unsigned long long seed, long frames, bool leaveKeys)
{
    static const uint64_t keys[] = {0, HeldLeft, HeldRight, HeldUp, HeldZ, HeldDown, HeldLeft | HeldZ,
                                    HeldRight | HeldUp, HeldLeft | HeldRight, HeldPadLeft, HeldPadRight,
                                    HeldPadButton1};
    const int keyCount = sizeof keys / sizeof keys[0];
    unsigned long long state = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<ScriptStep> steps;
    long total = 0;
    while (total < frames) {
        uint64_t roll = next();
        long count = 1 + (long)(roll % 90);
        if (count > frames - total)
            count = frames - total;
        uint64_t held = keys[(roll >> 8) % keyCount];
        if ((roll >> 24) % 64 == 0)
            held = HeldQ;
        else if (leaveKeys && (roll >> 24) % 64 == 1)
            held = HeldEsc;
        steps.push_back({count, held});
        total += count;
    }
    return steps;
}

static bool Inside(double v) { return v >= StageFirst - 0.5 && v < StageLast + 0.5; }

const char *BrokenInvariant(bool insideStage)
{
    static char why[160];
    if (objectCount < 1 || objectCount > SlotCount) {
        snprintf(why, sizeof why, "objectCount %d outside 1..30", objectCount);
        return why;
    }
    if (!(powerMeter >= 0 && powerMeter <= 100) || !(ultimateTime >= 0 && ultimateTime <= 100)) {
        snprintf(why, sizeof why, "powerMeter %g or ultimateTime %g outside 0..100", powerMeter, ultimateTime);
        return why;
    }
    for (int i = 0; i < GridSize * GridSize; i++) {
        if (TileMap[i] > 9) {
            snprintf(why, sizeof why, "tile (%d, %d) holds code %d", i / GridSize, i % GridSize, TileMap[i]);
            return why;
        }
    }
    for (int i = 0; i < objectCount; i++) {
        const StageObject &o = objectTable[i];
        // Slot 29 is the boss's memory unless it holds an object; slots emptied by a pick-up
        // or a blast may keep any position.
        if (i > 0 && !IsPresent(o))
            continue;
        if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
            snprintf(why, sizeof why, "slot %d at (%g, %g)", i, o.x, o.y);
            return why;
        }
        if (insideStage && (!Inside(o.x) || !Inside(o.y))) {
            snprintf(why, sizeof why, "slot %d (kind %d) at (%.3f, %.3f), outside the stage area", i, o.kind,
                     o.x, o.y);
            return why;
        }
    }
    return nullptr;
}
