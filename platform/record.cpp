// record.cpp -- writing a played run as a replay script: run settings, then the held keys of every frame, run-length
//
// The first title menu's own frames are left out: the script starts on the stage chosen
// there ("@stage"), so it replays the same whatever the save file of the player said.
#include "platform/controls.h"
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Run {
    long count;
    uint64_t keys;
};
std::string path;
int recording;
unsigned long seed;
int pad;
int frameMs;
int stage;                       // 0 until the first stage starts
long titleFrame = -1;            // frames kept when the first title menu began
long frames;
std::vector<Run> runs;
}

int StartRecording(const char *file, unsigned long runSeed, int padConnected)
{
    FILE *f = fopen(file, "w");
    if (!f)
        return -1;
    fclose(f);
    path = file;
    recording = 1;
    seed = runSeed;
    pad = padConnected;
    return 0;
}

int Recording() { return recording; }

void RecordFrame(uint64_t held)
{
    TapeFrame(RecordedKeys(held));
    if (!recording)
        return;
    uint64_t keys = RecordedKeys(held);
    if (!runs.empty() && runs.back().keys == keys)
        runs.back().count++;
    else
        runs.push_back({1, keys});
    frames++;
}

// Forgets the frames from frame on.
static void DropFramesFrom(long frame)
{
    long at = 0;
    for (size_t i = 0; i < runs.size(); i++) {
        if (at + runs[i].count > frame) {
            runs[i].count = frame - at;
            runs.resize(runs[i].count > 0 ? i + 1 : i);
            break;
        }
        at += runs[i].count;
    }
    frames = frame;
}

void NoteRecordingEvent(const char *name, int value, int ms)
{
    if (!recording || stage)
        return;
    if (strcmp(name, "title") == 0 && titleFrame < 0) {
        titleFrame = frames;
    } else if (strcmp(name, "stage") == 0) {
        stage = value;
        frameMs = ms;
        if (titleFrame >= 0)
            DropFramesFrom(titleFrame);
    }
}

std::string RecordedKeyNames(uint64_t keys)
{
    static const struct {
        uint64_t bit;
        const char *name;
    } names[] = {
        {HeldLeft, "Left"}, {HeldRight, "Right"}, {HeldUp, "Up"}, {HeldDown, "Down"}, {HeldZ, "Z"},
        {HeldX, "X"}, {HeldQ, "Q"}, {HeldEsc, "Esc"}, {HeldSpace, "Space"}, {HeldPadLeft, "PadLeft"},
        {HeldPadRight, "PadRight"}, {HeldPadUp, "PadUp"}, {HeldPadDown, "PadDown"}, {HeldTab, "Tab"},
        {HeldEnter, "Enter"}, {HeldKeypadEnter, "KpEnter"}, {HeldClose, "Close"},
    };
    char text[256] = "";
    size_t used = 0;
    auto add = [&](const char *name) {
        used += (size_t)snprintf(text + used, sizeof text - used, "%s%s", used ? "+" : "", name);
    };
    for (const auto &n : names)
        if (keys & n.bit)
            add(n.name);
    static const char *const pads[] = {"Pad1", "Pad2", "Pad3", "Pad4", "Pad5", "Pad6", "Pad7", "Pad8", "Pad9", "Pad10"};
    for (int k = 0; k < 10; k++)
        if (keys & (HeldPadButton1 << k))
            add(pads[k]);
    return used ? text : "-";
}

void FinishRecording()
{
    if (!recording)
        return;
    recording = 0;
    FILE *f = fopen(path.c_str(), "w");
    if (!f) {
        fprintf(stderr, "vortane: cannot write the recording to %s\n", path.c_str());
        return;
    }
    fprintf(f, "# a run of Vortane: vortane-replay FILE plays it again\n");
    if (frameMs > 0)
        fprintf(f, "@frame-ms %d\n", frameMs);
    fprintf(f, "@seed %lu\n", seed);
    if (stage > 0)
        fprintf(f, "@stage %d\n", stage);
    if (pad)
        fprintf(f, "@pad\n");
    for (const Run &r : runs)
        fprintf(f, "%ld %s\n", r.count, RecordedKeyNames(r.keys).c_str());
    fclose(f);
}
