// soak.cpp -- vortane-soak: plays every stage for a long while with random held keys, checking the world after every frame
//
//   vortane-soak [--frames N] [--seed N] [--data DIR] [--first N] [--last N] [--frame-ms N] [--no-drawing]
//   --frames N     play frames per stage after its intro (default 100000)
//   --seed N       seed of the held keys and of the game's random numbers (default: from the clock)
//   --data DIR     the data folder (default data); the player's save is never read or written
//   --first/--last the stages to start on (default 1 and 50)
//   --frame-ms N   virtual frame time (default 16)
//   --no-drawing   the game's logic only (the blasts still advance): for long soaks
//
// Each stage is started as the title would start it and played from there: a clear goes on
// into the next stage, a miss or a retry reloads. After every frame: objectCount 1..30,
// positions finite and every present object inside the stage area, powerMeter and
// ultimateTime 0..100, tile codes 0..9. Prints the seed, one line per stage, and the first
// broken rule with its stage and frame; exits 1 when anything broke.
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "tools/lib/inprocess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

// fontconfig keeps its configuration from the first font lookup to the end of the program:
// not a leak of ours. Built in, so a soak under LeakSanitizer started from anywhere (not
// only by the suite, which names tests/lsan.supp) keeps its summary and its exit status.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

static long broken;                 // frames on which a rule was broken
static long stageBroken;            // the same, on the stage being soaked
static long checkedFrames;
static int currentStage;

static void CheckFrame(long frame)
{
    checkedFrames++;
    if (const char *why = BrokenInvariant(true)) {
        broken++;
        if (stageBroken++ == 0)
            printf("BROKEN stage %d, frame %ld: %s\n", currentStage, frame, why);
    }
}

static long Number(const char *option, const char *text, long low, long high)
{
    char *end;
    long v = strtol(text, &end, 10);
    if (end == text || *end || v < low || v > high) {
        fprintf(stderr, "vortane-soak: bad number for %s: '%s'\n", option, text);
        exit(2);
    }
    return v;
}

int main(int argc, char **argv)
{
    long frames = 100000;
    unsigned long seed = (unsigned long)std::chrono::system_clock::now().time_since_epoch().count() % 1000000007ul;
    int first = 1, last = 50;
    std::string data = "data";
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--no-drawing") {
            SetHeadlessDrawing(0);
            continue;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "vortane-soak: missing value for %s\n", arg.c_str());
            return 2;
        }
        const char *value = argv[++i];
        if (arg == "--frames")
            frames = Number("--frames", value, 1, 1000000000L);
        else if (arg == "--seed")
            seed = (unsigned long)Number("--seed", value, 0, 0x7fffffffL);
        else if (arg == "--data")
            data = value;
        else if (arg == "--first")
            first = (int)Number("--first", value, 1, 99);
        else if (arg == "--last")
            last = (int)Number("--last", value, 1, 99);
        else if (arg == "--frame-ms")
            SetHeadlessFrameMilliseconds((int)Number("--frame-ms", value, 1, 1000));
        else {
            fprintf(stderr, "vortane-soak: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    printf("seed %lu\n", seed);
    fflush(stdout);

    char folder[] = "/tmp/vortane-soak-XXXXXX";
    if (!mkdtemp(folder)) {
        fprintf(stderr, "vortane-soak: cannot make a temporary folder\n");
        return 2;
    }
    SetDataFolder(data.c_str());
    SetSaveFilePath((std::string(folder) + "/save.dat").c_str());

    // The calibration and the intro come before play reads any key.
    const long lead = 120;
    long total = 0;
    for (int stage = first; stage <= last; stage++) {
        currentStage = stage;
        long before = checkedFrames;
        stageBroken = 0;
        int status = 0;
        int ended = PlayInProcess(RandomKeys(seed * 100 + (unsigned long)stage, lead + frames, false), stage,
                                  seed + (unsigned long)stage, CheckFrame, &status);
        std::map<std::string, int> count;
        for (const RecordedEvent &e : HeadlessEvents())
            count[e.name]++;
        printf("stage %02d: %ld frames checked, %d loads, %d misses, %d retries, %d flips, %d gate turns, "
               "%d clears, %ld frames broken%s\n",
               stage, checkedFrames - before, count["stage"], count["miss"], count["retry"], count["flip"],
               count["gates"], count["clear"], stageBroken, ended ? " (the game ended)" : "");
        fflush(stdout);
        total += checkedFrames - before;
    }
    std::filesystem::remove_all(folder);
    printf("%ld frames checked in all, %ld broken\n", total, broken);
    return broken ? 1 : 0;
}
