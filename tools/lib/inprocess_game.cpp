// inprocess_game.cpp -- the real game run in this process without drawing: stages, passes, scripts
#include "tools/lib/inprocess_game.h"

#include "game/rungame.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tools/lib/script_conditions.h"
#include "world/assets.h"
#include "world/stage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static bool opened;
static std::string foundFolder;
static std::string foundSave;
static std::string tempFolder;
static std::string tempSave;

// Nothing held and no end: the pass drivers give their input directly.
static const std::vector<ScriptStep> idleScript = {{1L << 40, 0}};

static void RemoveTemporarySave()
{
    if (tempSave.empty())
        return;
    unlink(tempSave.c_str());
    unlink((tempSave + ".tmp").c_str());
    rmdir(tempFolder.c_str());
}

int OpenGameInProcess(const std::string &dataFolder)
{
    if (!opened) {
        foundFolder = DataFolder();
        foundSave = SaveFilePath();
        char folder[] = "/tmp/vortane-solve-XXXXXX";
        if (!mkdtemp(folder))
            return -1;
        tempFolder = folder;
        tempSave = tempFolder + "/save.dat";
        atexit(RemoveTemporarySave);
    }
    SetDataFolder(dataFolder.c_str());
    SetSaveFilePath(tempSave.c_str());
    SetHeadlessDrawing(0);
    SetHeadlessConditionReader(ReadWorldForScript);
    SetHeadlessScript(idleScript);
    if (!opened) {
        StartPlatform();
        // The kind table's hit boxes and the sounds; the pictures and fonts of
        // LoadStartupAssets only draw, and drawing is off.
        FreeAllSounds();
        InitKindTable();
        opened = true;
    }
    return 0;
}

void CloseGameInProcess()
{
    if (!opened)
        return;
    SetHeadlessDrawing(1);
    SetHeadlessConditionReader(nullptr);
    SetHeadlessEventHook(nullptr);
    SetHeadlessStopAction(nullptr);
    SetHeadlessScript(idleScript);
    SetDataFolder(foundFolder.c_str());
    SetSaveFilePath(foundSave.c_str());
}

bool StageFileExists(int stage)
{
    char path[1024];
    MakeDataPath(path, sizeof path, "stage%02d.dat", stage);
    return access(path, R_OK) == 0;
}

void ResetGame(int frameMs, unsigned long seed)
{
    ResetHeadless();
    SetHeadlessFrameMilliseconds(frameMs);
    SetHeadlessSeed(seed);
    WorldSnapshot start;
    memset((void *)&start, 0, sizeof start);
    start.stageNumber = 1;
    // As RunGame sets it from the calibration, which measures exactly the virtual frame time.
    start.frameSeconds = PlayableFrameSeconds(frameMs * 0.001);
    start.random = HeadlessRandomState();
    RestoreSnapshot(start);
    presentingPlay = 0;
}

int LoadStageFresh(int stage, int frameMs)
{
    ResetGame(frameMs);
    if (!StageFileExists(stage))
        return -1;
    stageNumber = stage;
    LoadStage(stage, &objectTable[0].x, &objectTable[0].y);
    return 0;
}

// ---- one pass ----
static jmp_buf passJump;
static int passOutcome;
static bool passGuard;

static void PassEvents(const char *name, int)
{
    if (!passGuard)
        return;
    if (strcmp(name, "miss") == 0)
        passOutcome = PassMissed;
    else if (strcmp(name, "clear") == 0)
        passOutcome = PassCleared;
    else
        return;
    passGuard = false;
    // Nothing on the way out needs tearing down: the game's routines hold only plain locals.
    longjmp(passJump, 1);
}

int StepPass(int input, long *frames)
{
    static long before;
    before = HeadlessFrames();
    passOutcome = PassGoesOn;
    SetHeadlessEventHook(PassEvents);
    if (setjmp(passJump) == 0) {
        passGuard = true;
        RunFramePass(input, 0);
    }
    passGuard = false;
    if (frames)
        *frames = HeadlessFrames() - before;
    return passOutcome;
}

// ---- whole scripts ----
static jmp_buf scriptJump;
static bool scriptGuard;
static ScriptResult *result;
static const std::vector<std::vector<ScriptStep>> *chain;
static size_t chainAt;
static bool chainToEnd;                  // the last clear does not stop the run
static bool stageUnplayable;             // a stage file was missing or damaged: play has left

static void ScriptEvents(const char *name, int)
{
    if (!scriptGuard)
        return;
    if (strcmp(name, "miss") == 0) {
        result->outcome = ScriptResult::Missed;
    } else if (strcmp(name, "clear") == 0) {
        if (chain && chainAt + 1 < chain->size()) {
            SetHeadlessScript((*chain)[++chainAt]);
            return;
        }
        if (chainToEnd)
            return;
        result->outcome = ScriptResult::Cleared;
    } else if (strcmp(name, "missing") == 0 || strcmp(name, "damaged") == 0) {
        // No stage to play on: the game says so and goes back to the title, saving a
        // clear that led there first, so the run goes on to its end.
        stageUnplayable = true;
        return;
    } else {
        return;
    }
    scriptGuard = false;
    longjmp(scriptJump, 1);
}

static void ScriptStops(int exited, int)
{
    if (!scriptGuard)
        return;
    scriptGuard = false;
    if (exited || stageUnplayable)
        result->outcome = ScriptResult::Left;
    else
        result->outcome = HeadlessScriptFailure().empty() ? ScriptResult::Ended : ScriptResult::Stuck;
    longjmp(scriptJump, 1);
}

static ScriptResult RunChain(const std::vector<std::vector<ScriptStep>> &scripts, int stage, int frameMs,
                             unsigned long seed, bool toEnd)
{
    static ScriptResult out;
    out = ScriptResult{};
    out.outcome = ScriptResult::Left;
    out.stage = stage;
    if (scripts.empty() || !StageFileExists(stage)) {
        out.outcome = ScriptResult::Stuck;
        out.failure = "no stage file or no script";
        return out;
    }
    ResetGame(frameMs, seed);
    unlink(tempSave.c_str());   // as a fresh run's temporary save: no file yet
    result = &out;
    chain = &scripts;
    chainAt = 0;
    chainToEnd = toEnd;
    stageUnplayable = false;
    SetHeadlessScript(scripts[0]);
    SetHeadlessStartStage(stage);
    SetHeadlessEventHook(ScriptEvents);
    SetHeadlessStopAction(ScriptStops);
    if (setjmp(scriptJump) == 0) {
        scriptGuard = true;
        // RunGame's start-up, the loading done once in OpenGameInProcess, then one turn of
        // its loop.
        StartPlatform();
        MeasureFrameSeconds();
        PlayFromTitle();
        out.outcome = ScriptResult::Left;
    }
    scriptGuard = false;
    SetHeadlessEventHook(nullptr);
    SetHeadlessStopAction(nullptr);
    out.frames = HeadlessFrames();
    out.stage = stageNumber;
    out.failure = HeadlessScriptFailure();
    out.events = HeadlessEvents();
    out.stepEnds = HeadlessStepEnds();
    SetHeadlessStartStage(0);
    SetHeadlessScript(idleScript);
    chain = nullptr;
    return out;
}

ScriptResult PlayScript(const std::vector<ScriptStep> &steps, int stage, int frameMs, unsigned long seed)
{
    return RunChain({steps}, stage, frameMs, seed, false);
}

ScriptResult PlayScriptsInOrder(const std::vector<std::vector<ScriptStep>> &scripts, int first, int frameMs)
{
    return RunChain(scripts, first, frameMs, 1, true);
}

int SavedStage()
{
    FILE *f = fopen(SaveFilePath(), "rb");
    if (!f)
        return 0;
    uint8_t bytes[4] = {};
    size_t got = fread(bytes, 1, 4, f);
    fclose(f);
    if (got != 4)
        return 0;
    return (int)(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24);
}

std::string DescribeScriptResult(const ScriptResult &r)
{
    switch (r.outcome) {
    case ScriptResult::Cleared: return "cleared";
    case ScriptResult::Missed: return "missed at frame " + std::to_string(r.frames);
    case ScriptResult::Stuck: return r.failure;
    case ScriptResult::Ended: return "the script ended at frame " + std::to_string(r.frames) + " before the clear";
    case ScriptResult::Left: return "left the stage";
    }
    return "";
}
