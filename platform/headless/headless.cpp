// headless.cpp -- the back end without window or sound card: virtual clock, scripted input, recorded calls
#include "platform/headless/headless.h"
#include "platform/controls.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/soundbank.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

static std::vector<ScriptStep> script;
static bool haveScript;                  // false: no script, never stops on its own
static size_t stepIndex;                 // the step holding now; script.size() once past the end
static long stepStart;                   // the frame that step began at
static std::string scriptFailure;
static std::vector<long> stepEnds;
static double (*conditionReader)(int variable, int slot);
static void (*eventHook)(const char *name, int value);
static int frameMilliseconds = 16;
static unsigned long seedGiven = 1;
static int startStage;
static int padConnected;
static int gameKeys;                     // 1: the script's keys are the game's own, bound already
static long maxFrames;
static std::string untilEvent;
static std::vector<std::pair<long, std::string>> shots;
static std::vector<std::pair<long, int>> stalls;   // frame, extra milliseconds
static void (*stopAction)(int exited, int status);
static void (*frameAction)(long frame);

static long frames;                      // presents so far (idle frames too)
static long clockMilliseconds;
static bool windowClosed;
static std::vector<RecordedEvent> events;
static std::vector<RecordedSound> sounds;
static int controlsHeld;                 // the platform's own controls held at the last frame

static bool AdvanceScript();

void SetHeadlessScript(const std::vector<ScriptStep> &steps)
{
    script = steps;
    haveScript = true;
    stepIndex = 0;
    stepStart = frames;
    scriptFailure.clear();
    stepEnds.clear();
    // A speed set by an earlier script's "@speed" goes; this one's own is set as it is reached.
    SetRunSpeed(0);
    // Room for every step's end now, so that noting one during play never allocates.
    stepEnds.reserve(steps.size());
    AdvanceScript();
}
void SetHeadlessConditionReader(double (*reader)(int, int)) { conditionReader = reader; }
void SetHeadlessEventHook(void (*hook)(const char *, int)) { eventHook = hook; }
void SetHeadlessDrawing(int on) { SetDrawingSkipped(!on); }
const std::string &HeadlessScriptFailure() { return scriptFailure; }
int HeadlessScriptLine() { return stepIndex < script.size() ? script[stepIndex].line : 0; }
const std::vector<long> &HeadlessStepEnds() { return stepEnds; }
void SetHeadlessFrameMilliseconds(int ms) { frameMilliseconds = ms; }
void SetHeadlessSeed(unsigned long seed)
{
    seedGiven = seed;
    SeedChance(seed);
}
void SetHeadlessStartStage(int stage) { startStage = stage; }
void SetHeadlessPadConnected(int connected) { padConnected = connected ? 1 : 0; }
void SetHeadlessGameKeys(int asRead) { gameKeys = asRead ? 1 : 0; }
void SetHeadlessMaxFrames(long n) { maxFrames = n; }
void SetHeadlessUntilEvent(const std::string &name) { untilEvent = name; }
void AddHeadlessShot(long frame, const std::string &path) { shots.push_back({frame, path}); }
void AddHeadlessStall(long frame, int ms) { stalls.push_back({frame, ms}); }
void SetHeadlessStopAction(void (*action)(int, int)) { stopAction = action; }
void SetHeadlessFrameAction(void (*action)(long)) { frameAction = action; }
long HeadlessFrames() { return frames; }
const std::vector<RecordedEvent> &HeadlessEvents() { return events; }
const std::vector<RecordedSound> &HeadlessSounds() { return sounds; }

void ResetHeadless()
{
    frames = 0;
    stepIndex = 0;
    stepStart = 0;
    scriptFailure.clear();
    stepEnds.clear();
    clockMilliseconds = 0;
    windowClosed = false;
    stalls.clear();
    events.clear();
    sounds.clear();
    controlsHeld = 0;
    EndPause();
    AdvanceScript();
}

[[noreturn]] static void StopRun(int exited, int status)
{
    FinishRecording();
    if (stopAction)
        stopAction(exited, status);
    fflush(nullptr);
    // _exit, not exit: the run may stop deep inside a game loop, and nothing of it
    // needs tearing down; the output is flushed above.
    _exit(scriptFailure.empty() ? 0 : 3);
}

// ---- the script's steps ----
static bool ClauseHolds(const ScriptClause &c)
{
    double v;
    // Below full speed the script's time is the world's: a wait means the same at any speed.
    if (c.variable == ScriptTime && PlaySpeedPercent() != 100)
        v = (frames - stepStart) * frameMilliseconds * 0.001 * PlaySpeedPercent() / 100.0;
    else if (c.variable == ScriptTime)
        v = (frames - stepStart) * frameMilliseconds * 0.001;
    else
        v = conditionReader ? conditionReader(c.variable, c.slot) : 0.0;
    bool holds = false;
    switch (c.compare) {
    case CompareTrue: holds = v != 0; break;
    case CompareEqual: holds = v == c.value; break;
    case CompareNotEqual: holds = v != c.value; break;
    case CompareLess: holds = v < c.value; break;
    case CompareLessEqual: holds = v <= c.value; break;
    case CompareGreater: holds = v > c.value; break;
    case CompareGreaterEqual: holds = v >= c.value; break;
    }
    return holds != c.negated;
}

static bool StepOver(const ScriptStep &s)
{
    if (s.until.empty())
        return frames - stepStart >= s.count;
    for (const ScriptClause &c : s.until)
        if (!ClauseHolds(c))
            return false;
    return true;
}

// At a frame boundary (program start, and after every present or idle frame, before the
// next input read): every step that is over gives way to the next, so a condition that
// already holds when its step begins takes no frame. A condition step that has not held
// within its limit stops the run as failed. Returns true once the script is done.
static bool AdvanceScript()
{
    if (!haveScript)
        return false;
    while (stepIndex < script.size()) {
        const ScriptStep &s = script[stepIndex];
        if (!StepOver(s)) {
            // The limit is in frames of 16 ms, so a script means the same at every frame time.
            // Below full speed a step takes more frames for the same world time.
            const long worldMs = (long)frameMilliseconds * PlaySpeedPercent();
            long limit = PlaySpeedPercent() == 100 ? (s.maxFrames * 16 + frameMilliseconds - 1) / frameMilliseconds
                                                   : (s.maxFrames * 1600 + worldMs - 1) / worldMs;
            if (!s.until.empty() && frames - stepStart >= limit) {
                scriptFailure = "script line " + std::to_string(s.line) + " (" + FormatScriptStep(s) +
                                ") did not hold within " + std::to_string(limit) + " frames, at frame " +
                                std::to_string(frames);
                events.push_back({frames, "stuck", s.line});
                StopRun(0, 0);
            }
            return false;
        }
        if (s.speed)
            SetRunSpeed(s.speed);
        stepIndex++;
        stepStart = s.until.empty() ? stepStart + s.count : frames;
        stepEnds.push_back(stepStart);
    }
    return true;
}

// The keys of the step holding, as the script names them.
static uint64_t StepKeys()
{
    if (PlaybackActive())
        return PlaybackKeys();
    return stepIndex < script.size() ? script[stepIndex].keys : 0;
}

// The script's own keys: while a recording is watched, the watching player's.
static uint64_t WatcherKeys() { return stepIndex < script.size() ? script[stepIndex].keys : 0; }

// The keys held for an input read made now: the step's, through the player's bindings;
// a recording's or a record's keys are the game's own already, bound when they were played.
static uint64_t HeldKeys()
{
    const uint64_t keys = StepKeys();
    return SwallowChosenKeys(gameKeys || PlaybackActive() ? keys : BoundKeys(keys));
}

// A Close covering the frame about to be presented closes the window for good, whether
// or not anything pumps during that frame: a real window's close stays queued until the
// next pump, however many presents come first.
static void NoteWindowState()
{
    if (HeldKeys() & HeldClose)
        windowClosed = true;   // closed from then on
}

static void CountFrame()
{
    frames++;
    clockMilliseconds += frameMilliseconds;
    for (const auto &stall : stalls)
        if (stall.first == frames)
            clockMilliseconds += stall.second;
    if (frameAction)
        frameAction(frames);
    if (AdvanceScript() || (maxFrames > 0 && frames >= maxFrames))
        StopRun(0, 0);
}

// ---- window and life cycle ----
void SetWindowTitle(const char *) {}
void SetWindowScale(double) {}
void SetWindowIcon(int) {}
void SetWindowedMode(int) {}
void SetFullScreen(int on) { RecordEvent("fullscreen", on ? 1 : 0); }
void ApplyPictureMode() { RecordEvent("picture", PictureModeChosen()); }
void SetPlatformLog(int) {}

int StartPlatform()
{
    // The options and bindings of the settings beside the save the runner chose.
    ForgetOptions();
    ForgetBindings();
    // A test's way to record a run as the window does with --record.
    const char *record = getenv("VORTANE_RECORD");
    if (record && *record && !Recording() && StartRecording(record, seedGiven, padConnected) != 0)
        fprintf(stderr, "vortane-replay: cannot write the recording to %s\n", record);
    if (AdvanceScript())
        StopRun(0, 0);
    return 0;
}

void ShutDownPlatform() {}

int PumpMessages()
{
    if (PlaybackQuiet())
        return PlaybackOver() ? -1 : 0;
    NoteWindowState();
    return windowClosed ? -1 : 0;
}

static void ShowFrame(const uint32_t *pixels)
{
    for (const auto &shot : shots)
        if (shot.first == frames)
            SavePng(shot.second.c_str(), ScreenWidth, ScreenHeight, pixels);
    CountFrame();
}

// The controls pressed since the frame before (P, M, minus, plus, F11, Alt+Enter...).
static int ControlsPressed()
{
    int held = ControlsIn(HeldKeys());
    int pressed = held & ~controlsHeld;
    controlsHeld = held;
    return pressed;
}

// At a frame the game ends: acts on the player's own controls, and while the pause holds,
// shows the dimmed picture frame after frame (they are frames of the script, not of the
// game) until P again, Escape, pad button 10 or Close. The game then goes on with the
// keys of the frame the pause ended on. Returns 1 when it paused.
static int HoldWhilePaused()
{
    RecordFrame(HeldKeys());
    PressControls(ControlsPressed(), NowMilliseconds());
    if (!PausedByKey())
        return 0;
    uint64_t before = StepKeys();
    while (PausedByKey()) {
        ShowFrame(OutputPicture(1, NowMilliseconds()));
        NoteWindowState();
        if (windowClosed) {
            EndPause();
            break;
        }
        PressControls(ControlsPressed(), NowMilliseconds());
        if (!PausedByKey())
            break;
        // What was pressed at this frame, by the script's own names: a key to be bound.
        const uint64_t raw = StepKeys(), now = raw & ~before;
        before = raw;
        int key = 0, button = 0;
        for (int bit = 0; bit < 64 && !key && !button; bit++) {
            const uint64_t b = 1ull << bit;
            if (!(now & b))
                continue;
            if (b >= HeldPadButton1 && b <= (HeldPadButton1 << 9))
                button = bit - 15;
            else
                key = HeldKeyOf(b);
        }
        PauseMenuKeys(HeldKeys(), key, button);
    }
    return 1;
}

int IdleFrame()
{
    if (PlaybackQuiet()) {
        PlaybackFrame();
        return PlaybackOver() ? -1 : 0;
    }
    if (Watching())
        PlaybackFrame();
    NoteWindowState();
    if (!HoldWhilePaused())
        CountFrame();
    NoteWindowState();
    return windowClosed ? -1 : 0;
}

// Every way the program ends passes here, so here is where its exit event is recorded.
void EndProgram(int status)
{
    events.push_back({frames, "exit", status});
    StopRun(1, status);
}

// ---- frame ----
// A watched recording held still: its picture is shown frame after frame of the script
// until the script's keys play on, ask for one frame, or end it.
static void HoldWhileWatchPaused()
{
    WatchKeys(BoundKeys(WatcherKeys()));
    while (WatchPaused() && !windowClosed) {
        ShowFrame(OutputPicture(0, NowMilliseconds()));
        if (WatcherKeys() & HeldClose)
            windowClosed = true;
        WatchKeys(BoundKeys(WatcherKeys()));
        if (WatchStepTaken())
            break;
    }
}

static void Present()
{
    if (PlaybackQuiet()) {
        PlaybackFrame();   // unseen and uncounted: the run's own frames stand still
        return;
    }
    if (Watching()) {
        PlaybackFrame();
        HoldWhileWatchPaused();
    }
    NoteWindowState();
    if (!HoldWhilePaused())
        ShowFrame(OutputPicture(0, NowMilliseconds()));
}

void PresentFrame() { Present(); }
void PresentFrameKeepingPicture() { Present(); }

// ---- sound: every call is recorded with the buffer it takes ----
int LoadSound(const char *file, int buffers)
{
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(file, bytes, 64u << 20) != 0)
        return -1;
    WaveData wave;
    if (DecodeWave(bytes.data(), bytes.size(), wave) != 0)
        return -1;
    return AddSoundSlot(SoundNumberFromPath(file), buffers, nullptr);
}

void PlaySound(int sound, int mode)
{
    if (PlaybackQuiet())
        return;
    SoundSlot *slot = FindSoundSlot(sound);
    if (!slot)
        return;
    int buffer = TakeNextBuffer(*slot);
    sounds.push_back({frames, slot->number, mode == PlayLoop ? "loop" : "play", buffer});
}

void StopSound(int sound)
{
    if (PlaybackQuiet())
        return;
    SoundSlot *slot = FindSoundSlot(sound);
    if (!slot)
        return;
    sounds.push_back({frames, slot->number, "stop", -1});
}

void FreeAllSounds() { ClearSoundSlots(); }

// Recorded with the level in place of the sound's number.
void SetSoundVolume(int percent) { sounds.push_back({frames, percent, "volume", -1}); }

// ---- input ----
int KeyDown(int scanCode) { return KeyDownIn(HeldKeys(), scanCode); }

int PadConnected() { return padConnected; }

int ReadInputWord(int source) { return InputWordIn(HeldKeys(), source); }

// ---- time and chance ----
void WaitMilliseconds(int ms)
{
    if (PlaybackQuiet())
        return;
    NoteWindowState();
    if (ms > 0 && !windowClosed)
        clockMilliseconds += ms;
}

int NowMilliseconds() { return (int)(clockMilliseconds & 0x7fffffff); }

unsigned long long HeadlessRandomState() { return ChanceState(); }
void SetHeadlessRandomState(unsigned long long state) { SetChanceState(state); }

// ---- replay hooks ----
void RecordEvent(const char *name, int value)
{
    // A record checked unseen is not part of the run.
    if (PlaybackQuiet())
        return;
    NoteRecordingEvent(name, value, frameMilliseconds);
    events.push_back({frames, name, value});
    if (eventHook)
        eventHook(name, value);
    if (!untilEvent.empty() && untilEvent == name)
        StopRun(0, 0);
}

int TakeStartStage()
{
    int stage = startStage;
    startStage = 0;
    return stage;
}
