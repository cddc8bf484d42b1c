// records.cpp -- best times kept with the recordings that prove them: checked by playing them, written at a clear
//
// A record is a replay script of the play that made the time, with the stage, frame time,
// seed and claimed time in its header; vortane-replay --verify plays it and says whether
// it reaches the claim. The game plays it the same way, unseen, before it shows a best.
#include "game/records.h"

#include "game/rungame.h"
#include "game/titlemenu.h"
#include "platform/platform.h"
#include "present/times.h"
#include "world/assets.h"
#include "world/stage.h"
#include "world/world.h"

#include <cmath>
#include <cstdio>
#include <cstring>

enum { PlayingNone, PlayingChecked, PlayingWatched };

static int playing;                      // PlayingNone, or how a record is being played
static int playedStage;                  // the record's "@stage"
static int playedRun;                    // 1: the record claims the whole run
static int32_t reachedMs;                // what it reached: the decisive clear's time, ms; -1 none yet

void RecordName(char *out, int size, int stage)
{
    if (stage == RunRecord)
        snprintf(out, (size_t)size, "run.txt");
    else
        snprintf(out, (size_t)size, "stage%02d.txt", stage);
}

int PlayingRecord() { return playing != PlayingNone; }

// The frame time as whole milliseconds, or 0 when it is not a whole number of them: a
// replay could not reproduce such a run, so it makes no record.
static int WholeFrameMilliseconds()
{
    const long ms = std::lround(frameSeconds * 1000.0);
    return ms >= 1 && ms <= 1000 && ms * 0.001 == frameSeconds ? (int)ms : 0;
}

// Everything of the world and the game a played record changes, kept to be put back.
struct KeptGame {
    uint8_t tiles[GridSize * GridSize];
    StageObject objects[SlotCount];
    int32_t objectCount, stageNumber, keysRequired, keysCollected, gravityCharges;
    double powerMeter, ultimateTime;
    int32_t exitColumn, exitRow, gravitySign, stageDamaged, runTimed, clearWasBest, presentingPlay;
    double frameSeconds, measuredFrameSeconds, stageTime, runTime;
};
static KeptGame kept;                    // one played record at a time

static void KeepGame()
{
    std::memcpy(kept.tiles, TileMap, sizeof TileMap);
    std::memcpy((void *)kept.objects, objectTable, sizeof objectTable);
    kept.objectCount = objectCount;
    kept.stageNumber = stageNumber;
    kept.keysRequired = keysRequired;
    kept.keysCollected = keysCollected;
    kept.gravityCharges = gravityCharges;
    kept.powerMeter = powerMeter;
    kept.ultimateTime = ultimateTime;
    kept.exitColumn = exitColumn;
    kept.exitRow = exitRow;
    kept.gravitySign = gravitySign;
    kept.stageDamaged = stageDamaged;
    kept.runTimed = runTimed;
    kept.clearWasBest = clearWasBest;
    kept.presentingPlay = presentingPlay;
    kept.frameSeconds = frameSeconds;
    kept.measuredFrameSeconds = measuredFrameSeconds;
    kept.stageTime = stageTime;
    kept.runTime = runTime;
}

static void PutGameBack()
{
    std::memcpy(TileMap, kept.tiles, sizeof TileMap);
    std::memcpy((void *)objectTable, kept.objects, sizeof objectTable);
    objectCount = kept.objectCount;
    stageNumber = kept.stageNumber;
    keysRequired = kept.keysRequired;
    keysCollected = kept.keysCollected;
    gravityCharges = kept.gravityCharges;
    powerMeter = kept.powerMeter;
    ultimateTime = kept.ultimateTime;
    exitColumn = kept.exitColumn;
    exitRow = kept.exitRow;
    gravitySign = kept.gravitySign;
    stageDamaged = kept.stageDamaged;
    runTimed = kept.runTimed;
    clearWasBest = kept.clearWasBest;
    presentingPlay = kept.presentingPlay;
    measuredFrameSeconds = kept.measuredFrameSeconds;
    frameSeconds = kept.frameSeconds;
    stageTime = kept.stageTime;
    runTime = kept.runTime;
    // The player's own speed again (a record plays at its own frame time, at full speed).
    if (measuredFrameSeconds > 0 && AppliedPlaySpeed() != PlaySpeedPercent())
        ApplyPlaySpeed();
}

// The world as the program starts it, so a record plays here exactly as vortane-replay
// plays it in a process of its own: nothing left over from the play before counts.
static void FreshWorld(const RecordInfo &info)
{
    std::memset(TileMap, 0, sizeof TileMap);
    std::memset((void *)objectTable, 0, sizeof objectTable);
    objectCount = keysRequired = keysCollected = gravityCharges = 0;
    powerMeter = ultimateTime = 0;
    exitColumn = exitRow = gravitySign = stageDamaged = 0;
    clearWasBest = presentingPlay = 0;
    measuredFrameSeconds = frameSeconds = info.frameMs * 0.001;
    ApplyPlaySpeed();   // a played record is always at full speed
}

// Plays the record that playback has begun, from its stage's intro, as `how`; the world
// and the game are as they were afterwards. The time it reached, -1 when none.
static int32_t PlayRecord(const RecordInfo &info, int how)
{
    KeepGame();
    FreshWorld(info);
    playing = how;
    playedStage = info.stage;
    playedRun = info.endingMs >= 0;
    reachedMs = -1;
    PlayRunFrom(info.stage, 0);
    EndPlayback();
    playing = PlayingNone;
    PutGameBack();
    return reachedMs;
}

// What a record claims, if it can claim it: a stage from 1 to 50 (1 for a whole run).
static int32_t ClaimOf(const RecordInfo &info)
{
    if (info.frameMs < 1 || info.frameMs > 100 || info.stage < 1 || info.stage > TimedStages)
        return -1;
    if (info.endingMs >= 0)
        return info.stage == 1 && info.clearMs < 0 ? info.endingMs : -1;
    return info.clearMs;
}

// Plays records/NAME unseen: its claim when it reaches it exactly, else -1 (said on
// standard error when the record is there but does not hold).
static int32_t ProvenTime(const char *name, int stage)
{
    RecordInfo info;
    const int read = ReadRecordInfo(name, &info);
    if (read == -2)
        return -1;   // no record yet
    if (read != 0) {
        fprintf(stderr, "vortane: records/%s is damaged: it is not shown as a best\n", name);
        return -1;
    }
    const int32_t claim = ClaimOf(info);
    const bool fits = claim >= 0 && (stage == RunRecord ? info.endingMs >= 0 : info.stage == stage && info.clearMs >= 0);
    if (!fits) {
        fprintf(stderr, "vortane: records/%s claims no time of its own: it is not shown as a best\n", name);
        return -1;
    }
    if (StartRecordPlayback(name, 1, MeasurePresents, &info) != 0) {
        fprintf(stderr, "vortane: records/%s cannot be played: it is not shown as a best\n", name);
        return -1;
    }
    const int32_t reached = PlayRecord(info, PlayingChecked);
    if (reached != claim) {
        char time[32];
        FormatPlayTime(time, sizeof time, claim);
        fprintf(stderr, "vortane: records/%s does not reach its claim of %s when played: it is not shown as a best\n",
                name, time);
        return -1;
    }
    return claim;
}

void LoadBestTimes()
{
    char name[32];
    for (int stage = 1; stage <= TimedStages; stage++) {
        RecordName(name, sizeof name, stage);
        stageBestMs[stage] = ProvenTime(name, stage);
    }
    RecordName(name, sizeof name, RunRecord);
    runBestMs = ProvenTime(name, RunRecord);
}

static int clearMs;                      // the time of the clear being shown, ms
static int recordable;                   // 1: the clear's tape can be written as a record

int NoteStageClear()
{
    if (playing) {
        clearWasBest = 0;
        // A stage record is decided by its first clear, a run's by the clear of the last stage.
        if (!playedRun && reachedMs < 0)
            reachedMs = stageNumber == playedStage ? PlayMilliseconds(stageTime) : -2;
        else if (playedRun && stageNumber == TimedStages && runTimed)
            reachedMs = PlayMilliseconds(runTime);
        return playing == PlayingChecked && (!playedRun || stageNumber == TimedStages);
    }
    EndTape(TapeStage);
    // The run goes on through every clear but the last.
    if (stageNumber == TimedStages)
        EndTape(TapeRun);
    clearMs = PlayMilliseconds(stageTime);
    recordable = stageNumber >= 1 && stageNumber <= TimedStages && WholeFrameMilliseconds() > 0 && TapeWhole(TapeStage);
    const int32_t best = recordable ? stageBestMs[stageNumber] : -1;
    clearWasBest = recordable && (best < 0 || clearMs < best);
    return 0;
}

// Writes the tape as the record of stage (or the run), then plays it: the best only when it holds.
static void WriteRecord(int tape, int stage, const char *claimLine, int32_t ms, const char *what)
{
    char name[32];
    RecordName(name, sizeof name, stage);
    char time[32];
    FormatPlayTime(time, sizeof time, ms);
    char header[512];
    snprintf(header, sizeof header,
             "# a record of Vortane: %s in %s -- vortane-replay --verify FILE plays it to prove it\n"
             "@frame-ms %d\n@stage %d\n%s %d\n",
             what, time, WholeFrameMilliseconds(), stage == RunRecord ? 1 : stage, claimLine, (int)ms);
    if (WriteTapeRecord(tape, name, header, MeasurePresents) != 0)
        return;
    const int32_t proven = ProvenTime(name, stage);
    if (stage == RunRecord)
        runBestMs = proven;
    else
        stageBestMs[stage] = proven;
}

int KeepStageRecord()
{
    if (playing)
        return playing == PlayingWatched && !playedRun;
    if (!clearWasBest)
        return 0;
    char what[32];
    snprintf(what, sizeof what, "stage %d cleared", stageNumber);
    WriteRecord(TapeStage, stageNumber, "@clear-ms", clearMs, what);
    return 0;
}

void NoteRunEnd()
{
    if (playing) {
        clearWasBest = 0;
        return;
    }
    const int32_t ms = PlayMilliseconds(runTime);
    clearWasBest = runTimed && WholeFrameMilliseconds() > 0 && TapeWhole(TapeRun) && (runBestMs < 0 || ms < runBestMs);
    if (clearWasBest) {
        WriteRecord(TapeRun, RunRecord, "@ending-ms", ms, "the whole run played");
        clearWasBest = runBestMs == ms;   // only a record that holds is a new best
    }
}

// Says on screen, for a moment, that a recording cannot be watched.
static void ShowCannotWatch()
{
    ClearScreen();
    DrawText(40, 200, "THIS RECORDING CANNOT BE WATCHED", ColourFromRgb(255, 255, 255), fontMenu);
    DrawText(40, 250, "IT IS DAMAGED OR IS NO RECORDING OF PLAY", ColourFromRgb(255, 255, 255), fontSmall);
    PresentFrame();
    WaitMilliseconds(2000);
}

// A recording starts on a stage that exists, at a frame time play can have.
static bool Watchable(const RecordInfo &info)
{
    return info.stage >= 1 && info.stage <= TimedStages && info.frameMs >= 1 && info.frameMs <= 100;
}

int CheckRecordingFile(const char *path, char *error, int errorSize)
{
    RecordInfo info;
    if (StartFilePlayback(path, 1, 0, &info) != 0) {
        snprintf(error, (size_t)errorSize, "%s cannot be read as a recording of play", path);
        return -1;
    }
    EndPlayback();
    if (!Watchable(info)) {
        snprintf(error, (size_t)errorSize, "%s names no stage from 1 to 50 or no frame time from 1 to 100 ms", path);
        return -1;
    }
    return 0;
}

int WatchRecording(const char *path, int stage)
{
    char name[32];
    RecordName(name, sizeof name, stage);
    RecordInfo info;
    const int started = path ? StartFilePlayback(path, 0, MeasurePresents, &info)
                             : StartRecordPlayback(name, 0, MeasurePresents, &info);
    if (started != 0 || !Watchable(info)) {
        if (started == 0)
            EndPlayback();
        fprintf(stderr, "vortane: %s%s cannot be watched: it is damaged or no recording of play\n",
                path ? "" : "records/", path ? path : name);
        ShowCannotWatch();
        return -1;
    }
    ClearScreen();
    PlayRecord(info, PlayingWatched);
    ClearScreen();
    return 0;
}
