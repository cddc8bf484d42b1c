// records.cpp -- best times kept with the recordings that prove them: read at start-up, written at a clear
//
// A record is a replay script of the play that made the time, with the stage, frame time,
// seed and claimed time in its header; vortane-replay --verify plays it and says whether
// it reaches the claim. The game shows a best only when its record holds.
#include "game/records.h"

#include "game/titlemenu.h"
#include "platform/platform.h"
#include "present/times.h"
#include "world/world.h"

#include <cmath>
#include <cstdio>

void RecordName(char *out, int size, int stage)
{
    if (stage == RunRecord)
        snprintf(out, (size_t)size, "run.txt");
    else
        snprintf(out, (size_t)size, "stage%02d.txt", stage);
}

// The frame time as whole milliseconds, or 0 when it is not a whole number of them: a
// replay could not reproduce such a run, so it makes no record.
static int WholeFrameMilliseconds()
{
    const long ms = std::lround(frameSeconds * 1000.0);
    return ms >= 1 && ms <= 1000 && ms * 0.001 == frameSeconds ? (int)ms : 0;
}

void LoadBestTimes()
{
    char name[32];
    RecordInfo info;
    for (int stage = 1; stage <= TimedStages; stage++) {
        stageBestMs[stage] = -1;
        RecordName(name, sizeof name, stage);
        if (ReadRecordInfo(name, &info) == 0 && info.stage == stage && info.clearMs >= 0)
            stageBestMs[stage] = info.clearMs;
    }
    runBestMs = -1;
    RecordName(name, sizeof name, RunRecord);
    if (ReadRecordInfo(name, &info) == 0 && info.stage == 1 && info.endingMs >= 0)
        runBestMs = info.endingMs;
}

static int clearMs;                      // the time of the clear being shown, ms
static int recordable;                   // 1: the clear's tape can be written as a record

void NoteStageClear()
{
    EndTape(TapeStage);
    // The run goes on through every clear but the last.
    if (stageNumber == TimedStages)
        EndTape(TapeRun);
    clearMs = PlayMilliseconds(stageTime);
    recordable = stageNumber >= 1 && stageNumber <= TimedStages && WholeFrameMilliseconds() > 0 && TapeWhole(TapeStage);
    const int32_t best = recordable ? stageBestMs[stageNumber] : -1;
    clearWasBest = recordable && (best < 0 || clearMs < best);
}

static void WriteRecord(int tape, int stage, const char *claimLine, int32_t ms, const char *what)
{
    char name[32];
    RecordName(name, sizeof name, stage == RunRecord ? RunRecord : stage);
    char time[32];
    FormatPlayTime(time, sizeof time, ms);
    char header[512];
    snprintf(header, sizeof header,
             "# a record of Vortane: %s in %s -- vortane-replay --verify FILE plays it to prove it\n"
             "@frame-ms %d\n@stage %d\n%s %d\n",
             what, time, WholeFrameMilliseconds(), stage == RunRecord ? 1 : stage, claimLine, (int)ms);
    if (WriteTapeRecord(tape, name, header, MeasurePresents) != 0)
        return;
    if (stage == RunRecord)
        runBestMs = ms;
    else
        stageBestMs[stage] = ms;
}

void KeepStageRecord()
{
    if (!clearWasBest)
        return;
    char what[32];
    snprintf(what, sizeof what, "stage %d cleared", stageNumber);
    WriteRecord(TapeStage, stageNumber, "@clear-ms", clearMs, what);
}

void NoteRunEnd()
{
    const int32_t ms = PlayMilliseconds(runTime);
    clearWasBest = runTimed && WholeFrameMilliseconds() > 0 && TapeWhole(TapeRun) && (runBestMs < 0 || ms < runBestMs);
    if (clearWasBest)
        WriteRecord(TapeRun, RunRecord, "@ending-ms", ms, "the whole run played");
}
