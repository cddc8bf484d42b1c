// tape.cpp -- the play tapes: the keys the game read in every frame since a stage or a run began, in fixed memory
//
// A tape holds runs of frames with the same keys. Its memory is set aside before the game
// starts, so a frame never allocates: a tape that fills up stops keeping frames and is no
// longer whole, and nothing is written from it.
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {
struct KeyRun {
    uint32_t count;
    uint64_t keys;
};

// A stage played for an hour at 144 Hz changing keys five times a second fits the
// stage tape; the run tape holds fifty such stages.
constexpr int StageTapeRuns = 1 << 15;
constexpr int RunTapeRuns = 1 << 18;
KeyRun stageRuns[StageTapeRuns];
KeyRun runRuns[RunTapeRuns];

struct Tape {
    KeyRun *runs;
    int capacity;
    int used;
    long frames;                 // frames kept
    long endFrame;               // -1: open; else frames after this many are not kept
    bool whole;
    bool skipNext;
    unsigned long seed;          // the session's seed, and the generator's state at the start
    unsigned long long chance;
};
Tape tapes[2] = {{stageRuns, StageTapeRuns, 0, 0, -1, false, false, 1, 0},
                 {runRuns, RunTapeRuns, 0, 0, -1, false, false, 1, 0}};
}

constexpr long MaxRecordBytes = 8L << 20;   // more than a full run tape written out

static Tape *TapeOf(int tape) { return tape == TapeStage || tape == TapeRun ? &tapes[tape] : nullptr; }

void RestartTape(int tape)
{
    Tape *t = TapeOf(tape);
    if (!t)
        return;
    t->used = 0;
    t->frames = 0;
    t->endFrame = -1;
    t->whole = true;
    t->skipNext = false;
    t->seed = ChanceSeed();
    t->chance = ChanceState();
}

void EndTape(int tape)
{
    Tape *t = TapeOf(tape);
    // The frame being played now is not on the tape yet: it goes on at its present.
    if (t && t->endFrame < 0)
        t->endFrame = t->frames + 1;
}

void SkipTapeFrame(int tape)
{
    if (Tape *t = TapeOf(tape))
        t->skipNext = true;
}

int TapeWhole(int tape)
{
    Tape *t = TapeOf(tape);
    return t && t->whole ? 1 : 0;
}

void TapeFrame(uint64_t keys)
{
    for (Tape &t : tapes) {
        if (!t.whole || (t.endFrame >= 0 && t.frames >= t.endFrame))
            continue;
        if (t.skipNext) {
            t.skipNext = false;
            continue;
        }
        if (t.used > 0 && t.runs[t.used - 1].keys == keys && t.runs[t.used - 1].count < 0xFFFFFFFFu) {
            t.runs[t.used - 1].count++;
        } else if (t.used < t.capacity) {
            t.runs[t.used++] = {1, keys};
        } else {
            t.whole = false;
            continue;
        }
        t.frames++;
    }
}

static std::string RecordsFolder() { return std::string(SaveFolderPath()) + "/records"; }

// The folder and its parents, as far as they are missing; failures show at the write.
static void MakeFolders(const std::string &folder)
{
    for (size_t at = 1; at <= folder.size(); at++)
        if (at == folder.size() || folder[at] == '/')
            mkdir(folder.substr(0, at).c_str(), 0700);
}

static bool PlainName(const char *name)
{
    if (!name || !*name)
        return false;
    for (const char *c = name; *c; c++)
        if (*c == '/' || (*c == '.' && c == name))
            return false;
    return true;
}

int WriteTapeRecord(int tape, const char *name, const char *header, int leadFrames)
{
    Tape *t = TapeOf(tape);
    if (!t || !t->whole || !PlainName(name) || (t->endFrame >= 0 && t->frames < t->endFrame))
        return -1;
    std::string text = header ? header : "";
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += "@seed " + std::to_string(t->seed) + "\n";
    if (t->chance != SeededChanceState(t->seed))
        text += "@chance " + std::to_string(t->chance) + "\n";
    if (leadFrames > 0)
        text += std::to_string(leadFrames) + " -\n";
    for (int i = 0; i < t->used; i++)
        text += std::to_string(t->runs[i].count) + " " + RecordedKeyNames(t->runs[i].keys) + "\n";
    if ((long)text.size() > MaxRecordBytes)
        return -1;
    const std::string folder = RecordsFolder();
    MakeFolders(folder);
    const std::string path = folder + "/" + name;
    return WriteFileWhole(path.c_str(), text.data(), (int)text.size()) == 0 ? 0 : -1;
}

int ReadRecordInfo(const char *name, RecordInfo *info)
{
    if (!PlainName(name) || !info)
        return -1;
    std::vector<uint8_t> bytes;
    const std::string path = RecordsFolder() + "/" + name;
    // A write cut short by a crash left its temporary file beside the old record, which stands.
    RemoveInterruptedWrite(path.c_str());
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return -2;
    if (ReadWholeFile(path.c_str(), bytes, (size_t)MaxRecordBytes) != 0)
        return -1;
    std::vector<ScriptStep> steps;
    ScriptSettings settings;
    if (ParseReplayScript(std::string(bytes.begin(), bytes.end()), steps, nullptr, &settings) != 0)
        return -1;
    // A record claims one thing, from a known stage at a known frame time.
    if ((settings.clearMs < 0) == (settings.endingMs < 0) || settings.stage <= 0 || settings.frameMs <= 0)
        return -1;
    info->stage = settings.stage;
    info->frameMs = settings.frameMs;
    info->clearMs = (int32_t)settings.clearMs;
    info->endingMs = (int32_t)settings.endingMs;
    return 0;
}
