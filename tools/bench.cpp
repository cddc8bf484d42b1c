// bench.cpp -- vortane-bench: what one frame of play costs, beside the cost of copying a frame
//
// Usage: vortane-bench [frames] [data folder]; vortane-bench --solver [data folder]: only the solver's figures
// On the stage of data/ with the most objects, and on the same stage filled with 29
// objects around the player, it times in one run: the whole frame (a pass of play, its
// picture and the headless present), the pass of play alone, the status panel alone
// (unchanged and left on the screen, copied with a bar moved, and composed afresh), and a
// plain copy of one 640x480 frame, the floor any picture costs. Then start-up to the first
// title picture and the peak memory of a vortane-replay run beside this program. Times are
// this thread's processor time per frame: the median of short rounds, and their best. Last,
// the solver's rate: states a second of its search for the fewest actions on two stages.
// A measurement, not a test.
#include "game/rungame.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "tools/lib/inprocess_game.h"
#include "tools/lib/solve_search.h"
#include "world/assets.h"
#include "world/blast.h"
#include "world/stage.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RoundFrames = 30;   // half a second of play; the world is put back after each

double CpuMicroseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double WallMilliseconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figure {
    double median, best;   // microseconds per frame
};

// Runs body once per frame in rounds of RoundFrames, the world put back before each
// round (outside the timing), and gives the median and the best round per frame.
template <typename Body> Figure Time(const WorldSnapshot &start, int frames, Body body)
{
    std::vector<double> rounds;
    for (int done = 0; done < frames; done += RoundFrames) {
        RestoreSnapshot(start);
        const double t0 = CpuMicroseconds();
        for (int n = 0; n < RoundFrames; n++)
            body();
        rounds.push_back((CpuMicroseconds() - t0) / RoundFrames);
    }
    std::sort(rounds.begin(), rounds.end());
    return {rounds[rounds.size() / 2], rounds.front()};
}

uint32_t copyTarget[ScreenWidth * ScreenHeight];

int CountObjects(const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    int count = 0;
    int c;
    int lines = 0;
    while ((c = fgetc(f)) != EOF) {
        lines += c == '\n';
        if (lines > 0 && strchr("BCDEIJKLMijkl", c))
            count++;
    }
    fclose(f);
    return count;
}

// 29 objects of every kind but the boss, in view, two or more tiles off the player's
// row and column, so that in half a second none reaches him.
void FillObjects()
{
    static const uint8_t kinds[] = {KindWalker, KindLedgeWalker, KindFlyer, KindFallingKey, KindFloatingKey,
                                    KindChaser, KindSwitchItem, KindUltimateItem};
    const StageObject &player = objectTable[0];
    int slot = 1;
    for (int dy = -4; dy <= 4 && slot < SlotCount; dy++) {
        for (int dx = -4; dx <= 4 && slot < SlotCount; dx++) {
            if (std::abs(dx) < 2 || std::abs(dy) < 2)
                continue;
            StageObject &o = objectTable[slot];
            o = StageObject{};
            o.kind = kinds[slot % 8];
            o.x = player.x + dx;
            o.y = player.y + dy;
            o.state = StateLive;
            o.dir = slot % 2 ? 1 : -1;
            if (o.kind == KindChaser)
                o.kind = KindWalker;   // a chaser would come for the player
            o.carriesKey = (uint8_t)(slot % 5 == 0 && o.kind >= KindWalker);
            slot++;
        }
    }
    objectCount = slot;
}

void CopyFrame()
{
    std::memcpy(copyTarget, ScreenPixels(), sizeof copyTarget);
    __asm__ volatile("" : : "r"(copyTarget) : "memory");   // the copy is kept
}

// Whole frames and frame copies in turn, round by round, so that the machine's load
// weighs on both alike: the median of the rounds' ratios.
double PairedRatio(const WorldSnapshot &start, int frames)
{
    std::vector<double> ratios;
    int step = 0;
    for (int done = 0; done < frames; done += RoundFrames) {
        RestoreSnapshot(start);
        double t0 = CpuMicroseconds();
        for (int n = 0; n < RoundFrames; n++)
            if (StepPlay(&step) == PassDraw) {
                DrawGamePicture(step);
                PresentFrame();
            }
        const double whole = CpuMicroseconds() - t0;
        t0 = CpuMicroseconds();
        for (int n = 0; n < RoundFrames; n++)
            CopyFrame();
        ratios.push_back(whole / (CpuMicroseconds() - t0));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

void Report(const char *scene, const WorldSnapshot &start, int frames)
{
    int step = 0;
    const Figure whole = Time(start, frames, [&] {
        if (StepPlay(&step) == PassDraw) {
            DrawGamePicture(step);
            PresentFrame();
        }
    });
    // Play as it goes on with the picture off: the pass, then the blasts' clocks.
    const Figure logic = Time(start, frames, [&] {
        if (StepPlay(&step) == PassDraw)
            AdvanceBlasts();
    });
    const Figure tiles = Time(start, frames, [] { DrawTiles(); });
    const Figure objects = Time(start, frames, [] {
        DrawObjects();
        DrawPlayer(0);
    });
    const Figure panel = Time(start, frames, [] { DrawStatusPanel(); });
    const Figure bar = Time(start, frames, [] {
        powerMeter = powerMeter < 50 ? 60 : 40;   // a bar longer or shorter every frame
        DrawStatusPanel();
    });
    const Figure composed = Time(start, frames, [] {
        keysCollected ^= 1;   // a key taken or given back every frame
        DrawStatusPanel();
    });
    const Figure copy = Time(start, frames, [] { CopyFrame(); });
    const double paired = PairedRatio(start, frames);
    int live = 0;
    for (int i = 1; i < start.objectCount; i++)
        live += start.objects[i].state != StateEmpty;
    printf("%s: stage %d, %d objects\n", scene, start.stageNumber, live);
    printf("  %-34s %8.2f us  (best %.2f)\n", "whole frame (play, picture, present)", whole.median, whole.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "play logic only", logic.median, logic.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "tiles", tiles.median, tiles.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "objects and the player", objects.median, objects.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "status panel, unchanged (kept)", panel.median, panel.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "status panel, a bar moved (copied)", bar.median, bar.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "status panel, composed afresh", composed.median, composed.best);
    printf("  %-34s %8.2f us  (best %.2f)\n", "floor: copy of one 640x480 frame", copy.median, copy.best);
    printf("  whole frame / floor: %.2f (medians), %.2f (bests), %.2f (median of paired rounds)\n",
           whole.median / copy.median, whole.best / copy.best, paired);
}

// Launch of vortane-replay to the end of its first title picture (its 32nd present, after
// the 31 of the calibration), and that process's peak memory.
void StartUp(const char *self, const char *data)
{
    std::string runner = self;
    size_t slash = runner.rfind('/');
    runner = (slash == std::string::npos ? std::string() : runner.substr(0, slash + 1)) + "vortane-replay";
    FILE *script = tmpfile();
    if (!script || access(runner.c_str(), X_OK) != 0) {
        printf("start-up: no %s to run\n", runner.c_str());
        return;
    }
    fputs("100 -\n", script);
    fflush(script);
    std::vector<double> times;
    long peakKb = 0;
    for (int run = 0; run < 5; run++) {
        rewind(script);
        const double t0 = WallMilliseconds();
        pid_t child = fork();
        if (child == 0) {
            dup2(fileno(script), 0);
            execl(runner.c_str(), runner.c_str(), "--data", data, "--max-frames", "32", "-", (char *)nullptr);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            printf("start-up: the replay runner failed\n");
            return;
        }
        times.push_back(WallMilliseconds() - t0);
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::sort(times.begin(), times.end());
    printf("start-up to the first title picture (headless, wall clock): %.1f ms median of 5 (best %.1f)\n",
           times[2], times[0]);
    printf("peak memory of that run: %.1f MB\n", peakKb / 1024.0);
}

// The solver's search for the fewest actions, as --prove runs it: stage 22 to its proof,
// and the boss's stage 43 for a fixed number of states (its proof takes minutes). Each
// state is a decision reached and expanded: every action from it played, frame by frame.
void SolverFigures(const char *data)
{
    if (OpenGameInProcess(data) != 0) {
        printf("solver: the game cannot be opened in this process\n");
        return;
    }
    static const struct {
        int stage;
        long budget;
    } runs[] = {{22, 1000000000}, {43, 20000}};
    for (const auto &run : runs) {
        if (!StageFileExists(run.stage))
            continue;
        SolveOptions options;
        options.exhaustive = false;
        options.figuresOnly = true;
        options.budget = run.budget;
        options.seconds = 600;
        const SolveReport r = SearchFewestActions(run.stage, options);
        const std::string what = r.solved ? "fewest actions " + std::to_string(r.fewestActions)
                                          : "none with fewer than " + std::to_string(r.reachedActions) + " actions";
        printf("solver, stage %d (%s): %ld states in %.2f s of processor time, %.0f states/s\n", run.stage,
               what.c_str(), r.statesExplored, r.seconds, r.seconds > 0 ? r.statesExplored / r.seconds : 0.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--solver") == 0) {
        SolverFigures(argc > 2 ? argv[2] : "data");
        return 0;
    }
    int frames = argc > 1 ? atoi(argv[1]) : 3000;
    if (frames < RoundFrames)
        frames = 3000;
    const char *data = argc > 2 ? argv[2] : "data";
    SetDataFolder(data);

    int busiest = 0;
    int most = -1;
    for (int stage = 1; stage <= 50; stage++) {
        char path[512];
        MakeDataPath(path, sizeof path, "stage%02d.dat", stage);
        int count = CountObjects(path);
        if (count >= most) {
            most = count;
            busiest = stage;
        }
    }
    if (most < 0) {
        fprintf(stderr, "bench: no stage files under %s\n", data);
        return 1;
    }

    frameSeconds = 0.016;
    InitKindTable();
    LoadStartupAssets();
    stageNumber = busiest;
    LoadStage(busiest, &objectTable[0].x, &objectTable[0].y);
    // The player stands where he starts: let him land first, outside the timing.
    for (int n = 0; n < 60; n++) {
        int step;
        StepPlay(&step);
    }
    WorldSnapshot stage, filled;
    TakeSnapshot(stage);
    FillObjects();
    TakeSnapshot(filled);
    DrawGamePicture(0);   // first touch of every page, outside the timing

    Report("busiest stage", stage, frames);
    Report("filled fixture", filled, frames);
    StartUp(argv[0], data);

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    printf("peak memory of this benchmark: %.1f MB\n", self.ru_maxrss / 1024.0);
    // A miss or a clear would have timed a sequence instead of play: say so.
    long sequences = 0;
    for (const RecordedEvent &e : HeadlessEvents())
        sequences += e.name == "miss" || e.name == "clear" || e.name == "retry";
    if (sequences > 0)
        printf("warning: %ld sequences ran during the timing; the figures include them\n", sequences);
    // In a process of its own: this one has drawn and timed, and the solver wants the game
    // as vortane-solve opens it, drawing off from the start.
    fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        execl(argv[0], argv[0], "--solver", data, (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        printf("solver: the figures could not be taken\n");
    return sequences == 0 ? 0 : 1;
}
