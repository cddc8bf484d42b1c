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
    HeldAlt = 1ull << 40, HeldKeypadMinus = 1ull << 41, HeldKeypadPlus = 1ull << 42, HeldF1 = 1ull << 43,
    HeldT = 1ull << 44,                 // the runner's timer on and off
};

// What a step's condition reads. The headless back end knows only ScriptTime; everything
// else comes from the reader the runner registers (SetHeadlessConditionReader).
enum ScriptVariable : int {
    ScriptX, ScriptY,                   // the player's position, tiles
    ScriptKeys, ScriptCharges, ScriptMeter, ScriptSign, ScriptUltimate, ScriptStage,
    ScriptStanding,                     // 1: the next frame pass would find ground under the player
    ScriptPlay,                         // 1: the picture just presented was the frame pass's own
    ScriptResting,                      // 1: standing, or on spikes the star makes harmless
    ScriptObjectX, ScriptObjectY,       // object slot `slot`
    ScriptObjectLive, ScriptObjectDir, ScriptObjectKey, ScriptObjectKind,
    ScriptTime,                         // seconds of presented frames since the step began
};

enum ScriptCompare : int { CompareTrue, CompareEqual, CompareNotEqual, CompareLess, CompareLessEqual,
                           CompareGreater, CompareGreaterEqual };

struct ScriptClause {
    int variable;                       // ScriptVariable
    int slot;                           // object slot for the ScriptObject* variables
    int compare;                        // CompareTrue: the value is not 0
    double value;
    bool negated;                       // a leading '!'
};

struct ScriptStep {
    long count;                         // presented frames this step holds for (counted steps)
    uint64_t keys;
    // Condition steps ("KEYS until COND [max N]"): held until every clause holds at a frame
    // boundary; at most maxFrames frames of 16 ms (scaled to the frame time) or the run fails.
    std::vector<ScriptClause> until = {};
    long maxFrames = 0;
    int line = 0;                       // line of the script text, for messages
    // A "@speed N" line: a step of no frames that sets the game speed (percent) from the
    // next frame on; 0 for every other step.
    int speed = 0;
};

// What a script's "@" lines ask for; 0 or -1 where a line did not say.
struct ScriptSettings {
    int frameMs = 0;
    long seed = -1;
    int stage = 0;
    int pad = -1;
    // A record's lines: the random generator's state where its play begins (when it is not
    // what "@seed" starts at), and what it claims: its stage cleared in clearMs of stage
    // time, or (begun at stage 1) stage 50 cleared in endingMs of run time.
    bool haveChance = false;
    unsigned long long chance = 0;
    long clearMs = -1;
    long endingMs = -1;
    // "@game-keys": the steps hold the keys as the game read them, after the player's own
    // bindings (a recording), so the runner does not bind them again.
    bool gameKeys = false;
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

// Parses a script text: 0, or -1 with a one-line reason in *error. "@" lines fill *settings
// when it is given and are otherwise only checked. Lines end at LF, CR LF or a lone CR.
int ParseReplayScript(const std::string &text, std::vector<ScriptStep> &steps, std::string *error,
                      ScriptSettings *settings = nullptr);
// 1 when the steps can play no frame at all: no count above 0 and no "until" step (which
// may hold at once, but says its writer meant to play until something happens).
int ScriptPlaysNothing(const std::vector<ScriptStep> &steps);
// text with control bytes (below 32, and 127) written as \xNN, so a message quoting a
// script or an argument prints on one line and in full. Escaping twice changes nothing.
std::string EscapeControlBytes(const std::string &text);
// The step's keys and condition written back as script text ("Right until x>=12 max 600").
std::string FormatScriptStep(const ScriptStep &step);
// A condition step's default limit, in frames of 16 ms.
constexpr long DefaultStepLimit = 1200;

void SetHeadlessScript(const std::vector<ScriptStep> &steps);
void SetHeadlessFrameMilliseconds(int ms);
void SetHeadlessSeed(unsigned long seed);
void SetHeadlessStartStage(int stage);
void SetHeadlessPadConnected(int connected);   // what PadConnected answers (default 0)
// 1: the script's keys reach the game as they stand, not through the player's bindings.
void SetHeadlessGameKeys(int asRead);
void SetHeadlessMaxFrames(long frames);     // 0: no limit but the script's
void SetHeadlessUntilEvent(const std::string &name);
void AddHeadlessShot(long frame, const std::string &path);
// The present that makes the frame count reach frame comes ms late, as on a busy machine.
void AddHeadlessStall(long frame, int ms);
// Called once when the run stops (script done, frame limit, awaited event, or the game
// ending with a status; exited is 0 then 1). The run then ends the process with status 0
// (3 after a script failure).
void SetHeadlessStopAction(void (*action)(int exited, int status));
// Called after every presented (or idle) frame, before a run may stop: tools that watch the
// world frame by frame (the soak driver) read it here.
void SetHeadlessFrameAction(void (*action)(long frame));

// The runner's reader of the world for conditions: the value of a variable (slot for the
// object ones). Without one every variable but ScriptTime reads 0.
void SetHeadlessConditionReader(double (*reader)(int variable, int slot));
// Empty while the script runs as written; else why it stopped (a condition step that never
// held), and the run ends the process with status 3 instead of 0.
const std::string &HeadlessScriptFailure();
// The script line of the step holding now (0 past the end or without a script).
int HeadlessScriptLine();
// The frame at which each finished step of the script ended, in order.
const std::vector<long> &HeadlessStepEnds();

// Called with every event right after it is recorded; a tool that branches runs may leave
// the run from here (the solver does on a miss or a clear).
void SetHeadlessEventHook(void (*hook)(const char *name, int value));
// The random generator's state, for a tool that saves a run and takes it up again.
unsigned long long HeadlessRandomState();
void SetHeadlessRandomState(unsigned long long state);
// 0: every drawing call does nothing, for tools that need only the game's logic (which
// runs the same: the blasts advance with the picture off too). 1 (the default): drawing.
void SetHeadlessDrawing(int on);

long HeadlessFrames();
const std::vector<RecordedEvent> &HeadlessEvents();
const std::vector<RecordedSound> &HeadlessSounds();
// Forgets frames, clock, stalls, events and sounds (for tests that run the game's routines in-process).
void ResetHeadless();
