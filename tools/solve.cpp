// solve.cpp -- vortane-solve: searches stages for a clear, plays thoughtless strategies, checks solutions
//
//   vortane-solve [--data DIR] --stage N|A-B [options]           search, print figures and a solution
//       --frame-ms N   frame time the search plays at (default 16)
//       --budget N     states expanded per search (default 40000)
//       --seconds S    processor time limit per search (default 120)
//       --grain G      walks stop at every multiple of G tiles (default 1)
//       --boss-waits W with a live boss: fixed (0.25 to 2 s), phase (to the boss's next
//                      phases) or both (default)
//       --quick        stop at the first clear (no first-move count)
//       --out DIR      write each solution to DIR/stageNN.txt
//   vortane-solve [--data DIR] --stage N|A-B --thoughtless [--max-delay S] [--frame-ms N]
//                  plays the family of thoughtless strategies; status 1 if any clears
//   vortane-solve [--data DIR] --stage N|A-B --prove [--budget N] [--seconds S]
//                  the fewest actions and flips only, cheapest first to the first clear:
//                  one line a stage with the states, the processor time and whether the
//                  minimum is proven (each search reached its clear within the budget)
//   vortane-solve [--data DIR] --stage N|A-B --without R [--without R...] [--budget N] [--seconds S]
//                  takes R from the stage (oN, a kind such as switch, walker, star or boss,
//                  tileN=block, tileN=empty, charge) and searches for any clear: prints
//                  "exhausted: no clear", "budget cut: ..." or "clears in N actions";
//                  status 1 unless exhausted
//   vortane-solve [--data DIR] --stage N|A-B --necessity-dir DIR [--budget N] [--seconds S]
//                  recomputes every check of DIR/stageNN.txt and writes the verdicts back
//   vortane-solve [--data DIR] --stage N --stage-hash
//                  the stage file's hash, as the verdict files hold it
//   vortane-solve [--data DIR] --stage N|A-B --random TRIES [--random-frames N] [--seed S]
//                  plays seeded random walks, waits and flips at 16 ms, each try until a
//                  clear, a miss or N frames (default 2400); status 1 if any try clears;
//                  with one stage, prints the first clearing try's keys as a script
//   vortane-solve [--data DIR] --stage N --check FILE
//   vortane-solve [--data DIR] --stage A-B --check-dir DIR       (DIR/stageNN.txt)
//                  plays solutions at 16 and 7 ms and with timed steps shifted by 2 frames
//                  at 16 ms; --every-step: also every condition step but a flip held 2
//                  frames longer and shorter; status 1 if any run does not clear
#include "tools/lib/inprocess_game.h"
#include "tools/lib/necessity.h"
#include "tools/lib/random_play.h"
#include "tools/lib/solution_check.h"
#include "tools/lib/solve_search.h"
#include "tools/lib/thoughtless.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

[[noreturn]] static void Usage(const std::string &why)
{
    fprintf(stderr,
            "vortane-solve: %s (usage: vortane-solve [--data DIR] --stage N|A-B [--frame-ms N] [--budget N] "
            "[--seconds S] [--grain G] [--boss-waits fixed|phase|both] [--quick] [--out DIR] | --prove | --without R | --necessity-dir DIR | --thoughtless [--max-delay S] | --random TRIES | --check FILE | "
            "--check-dir DIR)\n",
            why.c_str());
    exit(2);
}

static double Number(const std::string &option, const std::string &text, double low, double high)
{
    char *end;
    double v = strtod(text.c_str(), &end);
    if (text.empty() || *end || !(v >= low && v <= high))
        Usage("bad number for " + option + ": '" + text + "'");
    return v;
}

static bool ReadScript(const std::string &path, std::vector<ScriptStep> &steps, std::string *error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (ParseReplayScript(text.str(), steps, error) != 0)
        return false;
    return true;
}

static int Check(int stage, const std::string &path, bool everyStep)
{
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ReadScript(path, steps, &error)) {
        printf("stage %02d  FAIL  %s\n", stage, error.c_str());
        return 1;
    }
    int failed = 0;
    std::vector<CheckRun> runs = CheckSolution(stage, steps, everyStep);
    for (const CheckRun &r : runs)
        if (!r.cleared) {
            printf("stage %02d  FAIL  %s: %s\n", stage, r.name.c_str(), r.why.c_str());
            failed = 1;
        }
    if (!failed)
        printf("stage %02d  ok    %zu runs clear (16 ms, 7 ms, %zu shifted)\n", stage, runs.size(), runs.size() - 2);
    return failed;
}

static int Thoughtless(int stage, int ms, double maxDelay)
{
    std::vector<Strategy> all = PlayThoughtless(stage, ms, maxDelay);
    int clearing = 0;
    for (const Strategy &s : all)
        if (s.clears) {
            if (clearing < 12)
                printf("stage %02d  clears: %s (%ld frames)\n", stage, s.name.c_str(), s.frames);
            clearing++;
        }
    printf("stage %02d  %d of %zu thoughtless strategies clear\n", stage, clearing, all.size());
    return clearing > 0;
}

static int Prove(int stage, SolveOptions options)
{
    options.exhaustive = false;
    options.figuresOnly = true;
    SolveReport r = SolveStage(stage, options);
    const double rate = r.seconds > 0 ? r.statesExplored / r.seconds : 0;
    if (!r.solved) {
        printf("stage %02d  no minimum: %s  states %ld  cpu %.2f s  states/s %.0f\n", stage, r.note.c_str(),
               r.statesExplored, r.seconds, rate);
        return 1;
    }
    printf("stage %02d  actions %d  flips %d  states %ld  cpu %.2f s  states/s %.0f  %s\n", stage, r.fewestActions,
           r.fewestFlips, r.statesExplored, r.seconds, rate,
           r.flipsProven ? "proven" : "actions proven, flips not (budget)");
    return r.flipsProven ? 0 : 1;
}

static bool Removals(const std::vector<std::string> &names, std::vector<Removal> &out, std::string *error)
{
    for (const std::string &name : names) {
        Removal r;
        if (!ParseRemoval(name, &r, error))
            return false;
        out.push_back(r);
    }
    return true;
}

static int Without(int stage, const std::vector<std::string> &names, const SolveOptions &options)
{
    std::vector<Removal> removals;
    std::string error;
    if (!Removals(names, removals, &error)) {
        printf("stage %02d  %s\n", stage, error.c_str());
        return 1;
    }
    NecessityVerdict v = ProveNecessity(stage, removals, options);
    std::string what;
    for (const std::string &n : names)
        what += " " + n;
    printf("stage %02d  without%s: %s  (%ld states, %.1f s)\n", stage, what.c_str(), DescribeVerdict(v).c_str(),
           v.states, v.seconds);
    return v.kind != NecessityVerdict::Exhausted;
}

static int NecessityFile(int stage, const std::string &folder, const SolveOptions &options)
{
    char name[32];
    snprintf(name, sizeof name, "/stage%02d.txt", stage);
    std::string path = folder + name;
    std::ifstream in(path);
    if (!in)
        return 0;   // no checks for this stage
    std::stringstream text;
    text << in.rdbuf();
    std::vector<NecessityCheck> checks;
    std::string error;
    if (!ParseNecessityFile(text.str(), checks, &error)) {
        printf("stage %02d  %s: %s\n", stage, path.c_str(), error.c_str());
        return 1;
    }
    int status = 0;
    std::string out = "# vortane-solve --without, each line's verdict recomputed by tools/prove-stages.sh\n";
    for (NecessityCheck &c : checks) {
        std::vector<Removal> removals;
        if (!Removals(c.removals, removals, &error)) {
            printf("stage %02d  %s: %s\n", stage, path.c_str(), error.c_str());
            return 1;
        }
        NecessityVerdict v = ProveNecessity(stage, removals, options);
        c.verdict = DescribeVerdict(v);
        c.states = v.states;
        c.stageHash = StageFileHash(stage);
        status |= v.kind != NecessityVerdict::Exhausted;
        printf("stage %02d  %s  (%.1f s)\n", stage, FormatNecessityCheck(c).c_str(), v.seconds);
        out += FormatNecessityCheck(c) + "\n";
    }
    std::ofstream(path) << out;
    return status;
}

static int Random(int stage, int tries, long frames, unsigned long long seed, bool showKeys)
{
    RandomPlayResult r = PlayRandomly(stage, tries, frames, seed);
    if (r.clears == 0) {
        printf("stage %02d  random play: no clear in %d tries of %ld frames\n", stage, r.tries, frames);
        return 0;
    }
    printf("stage %02d  random play: %d of %d tries clear (first: try %d, %ld frames)\n", stage, r.clears, r.tries,
           r.firstClear, r.firstClearFrames);
    if (showKeys) {
        std::vector<ScriptStep> steps = r.firstClearKeys;
        steps.insert(steps.begin(), ScriptStep{0, 0, {{ScriptPlay, 0, CompareTrue, 0, false}}, DefaultStepLimit});
        ScriptResult replay = PlayScript(steps, stage, 16);
        printf("# these keys played again by the script runner: %s\n%s", DescribeScriptResult(replay).c_str(),
               SolutionText(stage, steps).c_str());
    }
    return 1;
}

static int Solve(int stage, const SolveOptions &options, const std::string &outFolder)
{
    std::clock_t started = std::clock();
    SolveReport r = SolveStage(stage, options);
    double seconds = double(std::clock() - started) / CLOCKS_PER_SEC;   // processor time
    if (!r.solved) {
        printf("stage %02d  no solution: %s (%ld states, %.1f s)\n", stage, r.note.c_str(), r.statesExplored, seconds);
        return 1;
    }
    printf("stage %02d  actions %d  flips %d  frames %ld  states %ld%s  first moves %d of %d (%s)  %.1f s\n", stage,
           r.fewestActions, r.fewestFlips, r.shortestFrames, r.statesExplored, r.complete ? "" : "+",
           r.firstMovesClearing, r.firstMoves, r.firstMoveKinds.c_str(), seconds);
    std::string text = SolutionText(stage, r.solution);
    text = "# found by vortane-solve: " + std::to_string(r.solutionActions) + " actions, " +
           std::to_string(r.solutionFlips) + " flips, " + std::to_string(r.solutionFrames) + " play frames at " +
           std::to_string(options.frameMs) + " ms\n" + text;
    if (outFolder.empty()) {
        printf("%s\n", text.c_str());
    } else {
        char name[32];
        snprintf(name, sizeof name, "/stage%02d.txt", stage);
        std::ofstream(outFolder + name) << text;
    }
    return 0;
}

int main(int argc, char **argv)
{
    std::string data = "data", checkFile, checkDir, outFolder;
    int first = 0, last = 0;
    bool thoughtless = false, everyStep = false;
    double maxDelay = 4.0;
    int randomTries = 0;
    long randomFrames = 2400;
    unsigned long long seed = 1;
    bool prove = false, stageHash = false;
    std::vector<std::string> without;
    std::string necessityDir;
    SolveOptions options;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage("missing value for " + arg);
            return argv[++i];
        };
        if (arg == "--data")
            data = value();
        else if (arg == "--stage") {
            std::string v = value();
            size_t dash = v.find('-');
            first = (int)Number("--stage", v.substr(0, dash), 1, 99);
            last = dash == std::string::npos ? first : (int)Number("--stage", v.substr(dash + 1), first, 99);
        } else if (arg == "--frame-ms")
            options.frameMs = (int)Number(arg, value(), 1, 1000);
        else if (arg == "--budget")
            options.budget = (long)Number(arg, value(), 1, 1e9);
        else if (arg == "--seconds")
            options.seconds = Number(arg, value(), 0.1, 1e6);
        else if (arg == "--grain")
            options.grain = Number(arg, value(), 0.125, 20);
        else if (arg == "--resolution")
            options.resolution = Number(arg, value(), 0.25, 64);
        else if (arg == "--boss-waits") {
            std::string w = value();
            if (w == "fixed")
                options.bossWaits = BossWaitsFixed;
            else if (w == "phase")
                options.bossWaits = BossWaitsPhase;
            else if (w == "both")
                options.bossWaits = BossWaitsBoth;
            else {
                fprintf(stderr, "vortane-solve: --boss-waits takes fixed, phase or both\n");
                return 2;
            }
        } else if (arg == "--quick")
            options.exhaustive = false;
        else if (arg == "--out")
            outFolder = value();
        else if (arg == "--thoughtless")
            thoughtless = true;
        else if (arg == "--max-delay")
            maxDelay = Number(arg, value(), 0, 60);
        else if (arg == "--stage-hash")
            stageHash = true;
        else if (arg == "--prove")
            prove = true;
        else if (arg == "--without")
            without.push_back(value());
        else if (arg == "--necessity-dir")
            necessityDir = value();
        else if (arg == "--random")
            randomTries = (int)Number(arg, value(), 1, 1e6);
        else if (arg == "--random-frames")
            randomFrames = (long)Number(arg, value(), 1, 1e8);
        else if (arg == "--seed")
            seed = (unsigned long long)Number(arg, value(), 0, 1e15);
        else if (arg == "--check")
            checkFile = value();
        else if (arg == "--check-dir")
            checkDir = value();
        else if (arg == "--every-step")
            everyStep = true;
        else
            Usage("unknown option " + arg);
    }
    if (first == 0)
        Usage("no --stage");
    if (!checkFile.empty() && first != last)
        Usage("--check takes one stage; use --check-dir for several");
    if (OpenGameInProcess(data) != 0) {
        fprintf(stderr, "vortane-solve: cannot make a temporary folder\n");
        return 2;
    }
    int status = 0;
    for (int stage = first; stage <= last; stage++) {
        if (!StageFileExists(stage)) {
            printf("stage %02d  no file in %s\n", stage, data.c_str());
            status = 1;
            continue;
        }
        if (!checkFile.empty())
            status |= Check(stage, checkFile, everyStep);
        else if (!checkDir.empty()) {
            char name[32];
            snprintf(name, sizeof name, "/stage%02d.txt", stage);
            status |= Check(stage, checkDir + name, everyStep);
        } else if (stageHash)
            printf("%s\n", StageFileHash(stage).c_str());
        else if (!without.empty())
            status |= Without(stage, without, options);
        else if (!necessityDir.empty())
            status |= NecessityFile(stage, necessityDir, options);
        else if (prove)
            status |= Prove(stage, options);
        else if (randomTries > 0)
            status |= Random(stage, randomTries, randomFrames, seed, first == last);
        else if (thoughtless)
            status |= Thoughtless(stage, options.frameMs, maxDelay);
        else
            status |= Solve(stage, options, outFolder);
        fflush(stdout);
    }
    return status;
}
