// headless.h -- what the replay runner and the tests set and read on the headless back end
//
// The headless back end has no window and no sound card: presents advance a virtual
// millisecond clock by a set frame time, waits advance it too, input comes from a
// script, sound calls are recorded, and pictures stay in memory.
#pragma once

#include <string>
#include <vector>

#include <cstdint>

// Keys of one script step, as bits.
enum : uint64_t {
    HeldLeft = 1u << 0, HeldRight = 1u << 1, HeldUp = 1u << 2, HeldDown = 1u << 3,
    HeldZ = 1u << 4, HeldX = 1u << 5, HeldQ = 1u << 6, HeldEsc = 1u << 7, HeldSpace = 1u << 8,
    HeldPadLeft = 1u << 9, HeldPadRight = 1u << 10, HeldPadUp = 1u << 11, HeldPadDown = 1u << 12,
    HeldClose = 1u << 13,
    HeldPadButton1 = 1u << 16,          // Pad1..Pad10 are bits 16..25
    // Keys the game reads only by scan code, beyond the ones above.
    HeldP = 1ull << 32, HeldTab = 1ull << 33, HeldEnter = 1ull << 34, HeldKeypadEnter = 1ull << 35,
    HeldM = 1ull << 36, HeldMinus = 1ull << 37, HeldPlus = 1ull << 38, HeldF11 = 1ull << 39,
    HeldAlt = 1ull << 40, HeldKeypadMinus = 1ull << 41, HeldKeypadPlus = 1ull << 42,
};

struct ScriptStep {
    long count;                         // presented frames this step holds for
    uint64_t keys;
};

struct RecordedEvent {
    long frame;
    std::string name;
    int value;
};

struct RecordedSound {
    long frame;
    int sound;                          // the sound's file number
    const char *op;                     // "play", "loop" or "stop"
    int buffer;                         // the play buffer taken (-1 for stop)
};

// Parses a script text: 0, or -1 with a one-line reason in *error.
int ParseReplayScript(const std::string &text, std::vector<ScriptStep> &steps, std::string *error);

void SetHeadlessScript(const std::vector<ScriptStep> &steps);
void SetHeadlessFrameMilliseconds(int ms);
void SetHeadlessSeed(unsigned long seed);
void SetHeadlessStartStage(int stage);
void SetHeadlessPadConnected(int connected);   // what PadConnected answers (default 0)
void SetHeadlessMaxFrames(long frames);     // 0: no limit but the script's
void SetHeadlessUntilEvent(const std::string &name);
void AddHeadlessShot(long frame, const std::string &path);
// Called once when the run stops (script done, frame limit, awaited event, or the game
// ending with a status; exited is 0 then 1). The run then ends the process with status 0.
void SetHeadlessStopAction(void (*action)(int exited, int status));
// Called after every presented (or idle) frame, before a run may stop: tools that watch the
// world frame by frame (the soak driver) read it here.
void SetHeadlessFrameAction(void (*action)(long frame));

long HeadlessFrames();
const std::vector<RecordedEvent> &HeadlessEvents();
const std::vector<RecordedSound> &HeadlessSounds();
// Forgets frames, clock, events and sounds (for tests that run the game's routines in-process).
void ResetHeadless();
