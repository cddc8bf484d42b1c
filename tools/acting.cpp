// acting.cpp -- vortane-acting: how much of a stage's solution the player spends acting, not waiting
//
//   vortane-acting [--data DIR] [--frame-ms N] --stage N|A-B [--solutions DIR]
//
// Plays each stage's solution (DIR/stageNN.txt, default tests/fixtures/solutions) in this
// process up to its clear and counts the play frames: the frames whose picture the frame
// pass drew itself (flip and gate animations, the intro and the clear sequence are not
// play). A play frame is acting when the keys held for it walk or flip (Left, Right, Up,
// Z, or the pad's left, right, up or button 1); the rest is waiting. A second figure
// counts only the play frames in which the player's column changed: keys held against a
// wall or in the air do not move him.
#include "game/rungame.h"
#include "tools/lib/inprocess_game.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

static const uint64_t actingKeys = HeldLeft | HeldRight | HeldUp | HeldZ | HeldPadLeft | HeldPadRight | HeldPadUp |
                                   HeldPadButton1;

static std::map<int, uint64_t> keysOfLine;   // script line -> keys its step holds
static long playFrames, actingFrames, walkingFrames;
static double lastX;                          // the player's column at the last play frame, tiles

// Runs after every present, before the script moves on: the step holding is the one whose
// keys this frame's pass read (a flip's own last picture is counted with the step after it).
static void Count(long)
{
    if (!presentingPlay)
        return;
    playFrames++;
    auto step = keysOfLine.find(HeadlessScriptLine());
    if (step != keysOfLine.end() && (step->second & actingKeys))
        actingFrames++;
    if (objectTable[0].x != lastX)
        walkingFrames++;
    lastX = objectTable[0].x;
}

int main(int argc, char **argv)
{
    std::string data = "data", folder = "tests/fixtures/solutions";
    int first = 0, last = 0, frameMs = 16;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], v = argv[i + 1];
        if (arg == "--data")
            data = v;
        else if (arg == "--solutions")
            folder = v;
        else if (arg == "--frame-ms")
            frameMs = atoi(v.c_str());
        else if (arg == "--stage") {
            first = atoi(v.c_str());
            size_t dash = v.find('-');
            last = dash == std::string::npos ? first : atoi(v.c_str() + dash + 1);
        }
    }
    if (first < 1 || last < first || frameMs < 1 || argc % 2 == 0) {
        fprintf(stderr, "usage: vortane-acting [--data DIR] [--frame-ms N] --stage N|A-B [--solutions DIR]\n");
        return 2;
    }
    if (OpenGameInProcess(data) != 0) {
        fprintf(stderr, "vortane-acting: cannot make a temporary folder\n");
        return 2;
    }
    int status = 0;
    for (int stage = first; stage <= last; stage++) {
        char name[32];
        snprintf(name, sizeof name, "/stage%02d.txt", stage);
        std::ifstream in(folder + name);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ScriptStep> steps;
        std::string error;
        if (!in || ParseReplayScript(text.str(), steps, &error) != 0) {
            printf("stage %02d  cannot read %s%s %s\n", stage, folder.c_str(), name, error.c_str());
            status = 1;
            continue;
        }
        keysOfLine.clear();
        for (const ScriptStep &s : steps)
            keysOfLine[s.line] = s.keys;
        playFrames = actingFrames = walkingFrames = 0;
        lastX = -1;
        SetHeadlessFrameAction(Count);
        ScriptResult r = PlayScript(steps, stage, frameMs);
        SetHeadlessFrameAction(nullptr);
        if (r.outcome != ScriptResult::Cleared) {
            printf("stage %02d  not cleared: %s\n", stage, DescribeScriptResult(r).c_str());
            status = 1;
            continue;
        }
        printf("stage %02d  play frames %5ld  acting %5ld (%3.0f%%)  walking %5ld (%3.0f%%)  %.1f s\n", stage,
               playFrames, actingFrames, 100.0 * actingFrames / playFrames, walkingFrames,
               100.0 * walkingFrames / playFrames, playFrames * frameMs * 0.001);
    }
    return status;
}
