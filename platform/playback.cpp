// playback.cpp -- a recorded run played back into the game in place of the player's keys: watched, or checked unseen
//
// While a playback runs, every read of the keys answers from the script's frame, and each
// present or idle frame moves it on. A quiet playback (checking a record) draws, sounds
// and waits nothing and puts nothing on the tapes, so the world pass runs at full speed;
// its end reads as the window closed, which makes the game's loops leave play.
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"

#include <string>
#include <vector>

namespace {
std::vector<ScriptStep> steps;
size_t stepIndex;
long inStep;                     // frames played of the step holding
bool active, quiet, over;
bool stopped;                    // the watching player ended it (Escape)
bool paused, stepTaken;          // held still by the watching player; one frame asked for
int speed = 1;                   // frames played per frame shown: 1, 2 or 4
long shownCount;                 // frames of the watching, to show every speed-th
uint64_t watchHeld;              // the watching player's keys at the last look
bool drawingBefore;
unsigned long long chanceBefore;
int playSpeed = 100;             // percent: the game speed the recording was played at
int lead;                        // frames at the script's head to pass over before the game's own
}

constexpr long MaxPlaybackBytes = 8L << 20;

// A "@speed" step passed over sets the game speed the recording's play goes on at.
static void SkipEmptySteps()
{
    while (stepIndex < steps.size() && inStep >= steps[stepIndex].count) {
        if (steps[stepIndex].speed)
            playSpeed = steps[stepIndex].speed;
        stepIndex++;
        inStep = 0;
    }
    over = stepIndex >= steps.size();
}

static void AdvanceFrames(long frames)
{
    for (long i = 0; i < frames && !over; i++) {
        inStep++;
        SkipEmptySteps();
    }
}

static int Start(const std::string &path, int quietly, int skipFrames, RecordInfo *info)
{
    if (active)
        return -1;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path.c_str(), bytes, (size_t)MaxPlaybackBytes) != 0)
        return -1;
    ScriptSettings settings;
    std::vector<ScriptStep> read;
    if (ParseReplayScript(std::string(bytes.begin(), bytes.end()), read, nullptr, &settings) != 0)
        return -1;
    // Only steps of counted frames: a record never waits on the world.
    for (const ScriptStep &s : read)
        if (!s.until.empty())
            return -1;
    if (settings.stage <= 0 || settings.frameMs <= 0)
        return -1;
    if (info) {
        info->stage = settings.stage;
        info->frameMs = settings.frameMs;
        info->clearMs = (int32_t)settings.clearMs;
        info->endingMs = (int32_t)settings.endingMs;
    }
    steps = std::move(read);
    stepIndex = 0;
    inStep = 0;
    playSpeed = 100;
    active = true;
    quiet = quietly != 0;
    over = false;
    stopped = paused = stepTaken = false;
    speed = 1;
    shownCount = 0;
    watchHeld = ~0ull;   // keys held as it starts (the Enter that chose it) do nothing
    lead = skipFrames;
    chanceBefore = ChanceState();
    SeedChance(settings.seed >= 0 ? (unsigned long)settings.seed : 1);
    if (settings.haveChance)
        SetChanceState(settings.chance);
    SkipEmptySteps();
    AdvanceFrames(lead);
    drawingBefore = PictureIsDrawn() != 0;
    if (quiet)
        SetDrawingSkipped(true);
    return 0;
}

int StartRecordPlayback(const char *name, int quietly, int skipFrames, RecordInfo *info)
{
    if (!name || !*name || name[0] == '.' || std::string(name).find('/') != std::string::npos)
        return -1;
    return Start(std::string(SaveFolderPath()) + "/records/" + name, quietly, skipFrames, info);
}

int StartFilePlayback(const char *path, int quietly, int skipFrames, RecordInfo *info)
{
    return path ? Start(path, quietly, skipFrames, info) : -1;
}

void EndPlayback()
{
    if (!active)
        return;
    active = false;
    if (quiet)
        SetDrawingSkipped(!drawingBefore);
    quiet = false;
    SetChanceState(chanceBefore);
    steps.clear();
    steps.shrink_to_fit();
}

int PlaybackActive() { return active ? 1 : 0; }
int PlaybackQuiet() { return active && quiet ? 1 : 0; }
int PlaybackOver() { return active && over ? 1 : 0; }

// A watched recording that is spent (or ended by the player) holds Escape: the game
// leaves play as the player would, and goes back to the title.
uint64_t PlaybackKeys()
{
    if (!active)
        return 0;
    if (over)
        return quiet ? 0 : (uint64_t)HeldEsc;
    return steps[stepIndex].keys;
}

void WatchKeys(uint64_t held)
{
    if (!active || quiet)
        return;
    const uint64_t pressed = held & ~watchHeld;
    watchHeld = held;
    if (pressed & HeldEsc) {
        over = stopped = true;
        paused = false;
    }
    if (over)
        return;
    if (pressed & (HeldP | HeldSpace))
        paused = !paused;
    if (paused && (pressed & HeldRight))
        stepTaken = true;
    if (pressed & HeldUp)
        speed = speed < 4 ? speed * 2 : 4;
    if (pressed & HeldDown)
        speed = speed > 1 ? speed / 2 : 1;
}

int WatchPaused() { return active && !quiet && paused && !over ? 1 : 0; }

int WatchStepTaken()
{
    const bool taken = stepTaken;
    stepTaken = false;
    return taken ? 1 : 0;
}

int WatchFrameShown()
{
    if (!active || quiet)
        return 1;
    return paused || shownCount++ % speed == 0 ? 1 : 0;
}

int WatchSpeed() { return speed; }
int PlaybackSpeed() { return active ? playSpeed : 100; }
int Watching() { return active && !quiet ? 1 : 0; }

void PlaybackFrame()
{
    if (active)
        AdvanceFrames(1);
}
