// record.cpp -- writing a played run as a replay script: run settings, then the held keys of every frame, run-length
//
// The first title menu's own frames are left out: the script starts on the stage chosen
// there ("@stage"), so it replays the same whatever the save file of the player said.
// What the pause menu did to play goes in as play itself: its RETRY and TITLE as the keys
// that do the same in the frame the game took them, a new game speed as a "@speed" line
// before the frame it was applied in. The keys are the game's own, after the player's
// bindings ("@game-keys"), so the replay does not depend on the bindings it finds.
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {
struct Run {
    long count;
    uint64_t keys;
    int speed;                   // > 0: not frames but the game speed from here on, percent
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
int appliedSpeed = 100;          // percent: the game's speed as its last "speed" event said
int startSpeed = 100;            // the speed when the recorded play began
uint64_t choiceKeys;             // keys standing for a pause-menu choice taken in this frame
}

// The full name of path as it would be written: through its links when it exists, else
// its folder's full name and its own; empty when its folder does not exist.
static std::string FullName(const char *file)
{
    char *full = realpath(file, nullptr);
    if (!full) {
        std::string name = file;
        size_t slash = name.rfind('/');
        std::string folder = slash == std::string::npos ? "." : name.substr(0, slash ? slash : 1);
        full = realpath(folder.c_str(), nullptr);
        if (!full)
            return {};
        name = std::string(full) + "/" + name.substr(slash == std::string::npos ? 0 : slash + 1);
        free(full);
        return name;
    }
    std::string name = full;
    free(full);
    return name;
}

int CheckRecordingPath(const char *file)
{
    struct stat info;
    if (stat(file, &info) == 0 && !S_ISREG(info.st_mode)) {
        fprintf(stderr, "vortane: %s is not a regular file: no recording is written there\n", file);
        return -1;
    }
    std::string name = FullName(file);
    if (name.empty()) {
        fprintf(stderr, "vortane: the folder of %s does not exist: no recording is written there\n", file);
        return -1;
    }
    // Never over the player's progress or the game itself.
    std::string data = FullName(DataFolder());
    std::string settings = std::string(SaveFolderPath()) + "/settings.txt";
    if (name == FullName(SaveFilePath()) || name == FullName(settings.c_str()) ||
        (!data.empty() && name.compare(0, data.size() + 1, data + "/") == 0)) {
        fprintf(stderr, "vortane: %s is the save, the settings or a file of the game's data: no recording is "
                        "written there\n", file);
        return -1;
    }
    return 0;
}

int StartRecording(const char *file, unsigned long runSeed, int padConnected)
{
    // The file is written only when the run ends, beside it and then renamed over it: a
    // refused start or a crash leaves an older recording whole.
    if (CheckRecordingPath(file) != 0)
        return -1;
    path = file;
    recording = 1;
    seed = runSeed;
    pad = padConnected;
    return 0;
}

int Recording() { return recording; }

void NotePauseChoiceTaken(int choice)
{
    if (choice == PauseChoiceRetry)
        choiceKeys |= HeldQ;
    else if (choice == PauseChoiceTitle)
        choiceKeys |= HeldEsc;
}

void RecordFrame(uint64_t held)
{
    const uint64_t keys = RecordedKeys(held) | choiceKeys;
    choiceKeys = 0;
    TapeFrame(keys);
    if (!recording)
        return;
    if (!runs.empty() && runs.back().keys == keys && !runs.back().speed)
        runs.back().count++;
    else
        runs.push_back({1, keys, 0});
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
    if (strcmp(name, "speed") == 0) {
        appliedSpeed = value;
        if (recording && stage)
            runs.push_back({0, 0, value});
        return;
    }
    if (!recording || stage)
        return;
    if (strcmp(name, "title") == 0 && titleFrame < 0) {
        titleFrame = frames;
    } else if (strcmp(name, "stage") == 0) {
        stage = value;
        frameMs = ms;
        startSpeed = appliedSpeed;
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
    std::string text = "# a run of Vortane: vortane-replay FILE plays it again\n";
    if (frameMs > 0)
        text += "@frame-ms " + std::to_string(frameMs) + "\n";
    text += "@seed " + std::to_string(seed) + "\n";
    if (stage > 0)
        text += "@stage " + std::to_string(stage) + "\n";
    if (pad)
        text += "@pad\n";
    text += "@game-keys\n";
    text += "@speed " + std::to_string(startSpeed) + "\n";
    for (const Run &r : runs)
        text += r.speed ? "@speed " + std::to_string(r.speed) + "\n"
                        : std::to_string(r.count) + " " + RecordedKeyNames(r.keys) + "\n";
    int error = ReplaceFile(path.c_str(), text.data(), text.size());
    if (error)
        fprintf(stderr, "vortane: cannot write the recording to %s: %s\n", path.c_str(), strerror(error));
}
