// replay.cpp -- vortane-replay: runs the real game on the headless back end from a script of held keys
//
//   vortane-replay [options] SCRIPT      (SCRIPT '-' reads standard input)
//   --data DIR       the data folder the game reads (default data); never written
//   --save FILE      the save file to read and write; without it the game starts as if
//                    there were none and saves into a temporary file
//   --frame-ms N     virtual frame time (default 16): frameSeconds = N * 0.001
//   --seed N         seed of the game's random numbers (default 1)
//   --stage N        the first title menu returns at once with stage N (1 to 50), showing nothing
//   --max-frames N   stop after N presented frames
//   --until EVENT    stop right after the first event of that name
//   --state FILE     write the JSON state at the end ('-' standard output)
//   --shot N:FILE    write the picture presented at frame N (from 0) as PNG; repeatable
//   --verify         SCRIPT is a record: play it and say in one line whether it reaches
//                    its claim ("@clear-ms" or "@ending-ms") exactly; status 0 when it
//                    does, 1 when it does not or cannot be read
//
// The script's "@frame-ms", "@seed", "@stage" and "@pad" lines set what the options set;
// an option given on the command line wins. "@game-keys" passes the keys on without the
// player's bindings, and "@speed N" sets the game speed from where it stands. A condition step that never holds stops the
// run with a line on standard error, "scriptFailure" in the state and exit status 3.
#include "game/rungame.h"
#include "present/times.h"
#include "tools/lib/script_conditions.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "world/world.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

constexpr size_t MaxScriptBytes = 64u << 20;   // hours of recorded play take a few MiB

static std::string statePath;
static std::string tempFolder;
static std::string tempSave;

static void PrintDouble(FILE *f, double v)
{
    if (std::isfinite(v))
        fprintf(f, "%.17g", v);
    else
        fprintf(f, "null");
}

static void WriteState(FILE *f, int exited, int status)
{
    fprintf(f, "{\n  \"frames\": %ld,\n  \"exitCode\": ", HeadlessFrames());
    if (exited)
        fprintf(f, "%d", status);
    else
        fprintf(f, "null");
    fprintf(f, ",\n  \"stageNumber\": %d,\n  \"keysRequired\": %d,\n  \"keysCollected\": %d,\n",
            stageNumber, keysRequired, keysCollected);
    fprintf(f, "  \"gravityCharges\": %d,\n  \"powerMeter\": ", gravityCharges);
    PrintDouble(f, powerMeter);
    fprintf(f, ",\n  \"ultimateTime\": ");
    PrintDouble(f, ultimateTime);
    fprintf(f, ",\n  \"gravitySign\": %d,\n  \"exitColumn\": %d,\n  \"exitRow\": %d,\n", gravitySign,
            exitColumn, exitRow);
    fprintf(f, "  \"objectCount\": %d,\n  \"frameSeconds\": ", objectCount);
    PrintDouble(f, frameSeconds);
    fprintf(f, ",\n  \"stageTime\": ");
    PrintDouble(f, stageTime);
    fprintf(f, ",\n  \"runTime\": ");
    PrintDouble(f, runTime);
    fprintf(f, ",\n  \"runTimed\": %d", runTimed);
    fprintf(f, ",\n  \"objects\": [\n");
    for (int i = 0; i < SlotCount; i++) {
        const StageObject &o = objectTable[i];
        fprintf(f, "    {\"kind\": %d, \"x\": ", o.kind);
        PrintDouble(f, o.x);
        fprintf(f, ", \"y\": ");
        PrintDouble(f, o.y);
        fprintf(f, ", \"state\": %d, \"carriesKey\": %d, \"dir\": %d, \"timer\": ", o.state, o.carriesKey,
                o.dir);
        PrintDouble(f, o.timer);
        fprintf(f, "}%s\n", i + 1 < SlotCount ? "," : "");
    }
    fprintf(f, "  ],\n  \"tiles\": [\n");
    for (int r = 0; r < GridSize; r++) {
        char row[GridSize + 1];
        for (int c = 0; c < GridSize; c++) {
            int code = TileMap[c * GridSize + r];
            row[c] = code < 10 ? (char)('0' + code) : '?';
        }
        row[GridSize] = 0;
        fprintf(f, "    \"%s\"%s\n", row, r + 1 < GridSize ? "," : "");
    }
    fprintf(f, "  ],\n  \"events\": [");
    const auto &events = HeadlessEvents();
    for (size_t i = 0; i < events.size(); i++)
        fprintf(f, "%s\n    [%ld, \"%s\", %d]", i ? "," : "", events[i].frame, events[i].name.c_str(),
                events[i].value);
    fprintf(f, "%s],\n  \"sounds\": [", events.empty() ? "" : "\n  ");
    const auto &sounds = HeadlessSounds();
    for (size_t i = 0; i < sounds.size(); i++)
        fprintf(f, "%s\n    [%ld, %d, \"%s\"]", i ? "," : "", sounds[i].frame, sounds[i].sound, sounds[i].op);
    fprintf(f, "%s],\n  \"scriptLine\": %d,\n  \"scriptFailure\": ", sounds.empty() ? "" : "\n  ",
            HeadlessScriptLine());
    if (HeadlessScriptFailure().empty()) {
        fprintf(f, "null\n}\n");
    } else {
        fprintf(f, "\"");
        for (char c : HeadlessScriptFailure())
            fprintf(f, c == '"' || c == '\\' ? "\\%c" : "%c", c);
        fprintf(f, "\"\n}\n");
    }
}

static void FinishRun(int exited, int status)
{
    if (!HeadlessScriptFailure().empty())
        fprintf(stderr, "vortane-replay: FAILED: %s\n", HeadlessScriptFailure().c_str());
    if (!statePath.empty()) {
        FILE *f = statePath == "-" ? stdout : fopen(statePath.c_str(), "w");
        if (f) {
            WriteState(f, exited, status);
            if (f != stdout)
                fclose(f);
        } else {
            fprintf(stderr, "vortane-replay: cannot write state to %s\n", statePath.c_str());
        }
    }
    if (!tempFolder.empty()) {
        // Ours alone: the save, the settings the player's own keys may have written, and
        // the records a clear writes beside them.
        std::error_code ignored;
        std::filesystem::remove_all(tempFolder, ignored);
        tempFolder.clear();
    }
}

// ---- --verify: a record played to its claim ----
static ScriptSettings claim;
static int titlesSeen;

[[noreturn]] static void Verdict(bool proven, const std::string &what)
{
    printf("%s: %s\n", proven ? "verified" : "refused", what.c_str());
    FinishRun(0, 0);
    fflush(nullptr);
    _exit(proven ? 0 : 1);
}

static std::string TimeText(long ms)
{
    char text[32];
    FormatPlayTime(text, sizeof text, (int32_t)ms);
    return std::string(text) + " (" + std::to_string(ms) + " ms)";
}

// The record's play begins at the forced title; any later title means it left play, and
// its first clear decides: the claimed stage (or stage 50 for a run) in the claimed time.
static void VerifyEvent(const char *name, int value)
{
    const std::string event = name;
    if (event == "title" && ++titlesSeen > 1)
        Verdict(false, "the record leaves play for the title");
    if (event != "clear")
        return;
    if (claim.clearMs >= 0) {
        const long ms = PlayMilliseconds(stageTime);
        if (value != claim.stage)
            Verdict(false, "the record clears stage " + std::to_string(value) + ", not stage " +
                               std::to_string(claim.stage));
        if (ms != claim.clearMs)
            Verdict(false, "stage " + std::to_string(value) + " is cleared in " + TimeText(ms) + ", not in the " +
                               TimeText(claim.clearMs) + " claimed");
        Verdict(true, "stage " + std::to_string(value) + " cleared in " + TimeText(ms));
    }
    if (value < TimedStages)
        return;
    const long ms = PlayMilliseconds(runTime);
    if (!runTimed)
        Verdict(false, "the run did not begin at stage 1");
    if (ms != claim.endingMs)
        Verdict(false, "the run reaches the ending in " + TimeText(ms) + ", not in the " + TimeText(claim.endingMs) +
                           " claimed");
    Verdict(true, "the whole run played to the ending in " + TimeText(ms));
}

[[noreturn]] static void Usage(const std::string &why)
{
    fprintf(stderr, "vortane-replay: %s (usage: vortane-replay [--data DIR] [--save FILE] [--frame-ms N] "
                    "[--seed N] [--stage N] [--max-frames N] [--until EVENT] [--state FILE] "
                    "[--shot N:FILE.png] SCRIPT, or vortane-replay [--data DIR] [--state FILE] --verify RECORD)\n",
            EscapeControlBytes(why).c_str());
    exit(2);
}

static long Number(const char *option, const char *text, long low, long high)
{
    char *end;
    errno = 0;
    long v = strtol(text, &end, 10);
    if (end == text || *end || errno || v < low || v > high)
        Usage(std::string("bad number for ") + option + ": '" + text + "'");
    return v;
}

int main(int argc, char **argv)
{
    std::string scriptPath, savePath;
    bool givenFrameMs = false, givenSeed = false, givenStage = false, verify = false, givenRunOption = false;
    static const char *eventNames[] = {"stage", "miss", "retry", "flip", "gates", "clear", "allclear",
                                       "title", "exit"};
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                Usage("missing value for " + arg);
            return argv[++i];
        };
        if (arg == "--data")
            SetDataFolder(value());
        else if (arg == "--verify")
            verify = true;
        else if (arg == "--save")
            savePath = value();
        else if (arg == "--frame-ms") {
            SetHeadlessFrameMilliseconds((int)Number("--frame-ms", value(), 1, 1000));
            givenFrameMs = true;
        } else if (arg == "--seed") {
            SetHeadlessSeed((unsigned long)Number("--seed", value(), 0, 0x7fffffffL));
            givenSeed = true;
        } else if (arg == "--stage") {
            SetHeadlessStartStage((int)Number("--stage", value(), 1, LastStage));
            givenStage = true;
        }
        else if (arg == "--max-frames" && (givenRunOption = true))
            SetHeadlessMaxFrames(Number("--max-frames", value(), 1, 1000000000L));
        else if (arg == "--until" && (givenRunOption = true)) {
            std::string name = value();
            bool known = false;
            for (const char *n : eventNames)
                known = known || name == n;
            if (!known)
                Usage("unknown event '" + name + "'");
            SetHeadlessUntilEvent(name);
        } else if (arg == "--state")
            statePath = value();
        else if (arg == "--shot" && (givenRunOption = true)) {
            std::string shot = value();
            size_t colon = shot.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == shot.size())
                Usage("--shot wants N:FILE.png");
            AddHeadlessShot(Number("--shot", shot.substr(0, colon).c_str(), 0, 1000000000L),
                            shot.substr(colon + 1));
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
            Usage("unknown option " + arg);
        else if (scriptPath.empty())
            scriptPath = arg;
        else
            Usage("more than one script");
    }
    if (scriptPath.empty())
        Usage("no script");
    // A record says itself how it is played; nothing may play it otherwise.
    if (verify && (givenFrameMs || givenSeed || givenStage || givenRunOption || !savePath.empty()))
        Usage("--verify takes only --data and --state beside the record");

    std::vector<uint8_t> bytes;
    if (scriptPath == "-") {
        // Standard input may be a pipe: read up to the limit, and refuse what is longer.
        uint8_t chunk[65536];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, stdin)) > 0 && bytes.size() <= MaxScriptBytes)
            bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > MaxScriptBytes)
            Usage("the script on standard input is longer than " + std::to_string(MaxScriptBytes) + " bytes");
    } else if (ReadWholeFile(scriptPath.c_str(), bytes, MaxScriptBytes) != 0) {
        Usage("cannot read script " + scriptPath);
    }
    std::vector<ScriptStep> steps;
    std::string error;
    ScriptSettings settings;
    if (ParseReplayScript(std::string(bytes.begin(), bytes.end()), steps, &error, &settings) != 0) {
        if (verify) {
            printf("refused: %s\n", EscapeControlBytes(error).c_str());
            return 1;
        }
        Usage(error);
    }
    // A script of settings and comments only (or of counts of 0) would end at once with
    // status 0, and a mistyped script would pass as played.
    if (ScriptPlaysNothing(steps)) {
        if (verify) {
            printf("refused: the record plays no frame\n");
            return 1;
        }
        Usage("the script plays no frame");
    }
    if (verify) {
        if ((settings.clearMs < 0) == (settings.endingMs < 0)) {
            printf("refused: a record claims one time, \"@clear-ms\" or \"@ending-ms\"\n");
            return 1;
        }
        if (settings.stage <= 0 || settings.frameMs <= 0 || settings.seed < 0 ||
            (settings.endingMs >= 0 && settings.stage != 1)) {
            printf("refused: a record names its \"@stage\" (1 for a whole run), \"@frame-ms\" and \"@seed\"\n");
            return 1;
        }
        claim = settings;
        SetHeadlessEventHook(VerifyEvent);
    }
    if (settings.frameMs > 0 && !givenFrameMs)
        SetHeadlessFrameMilliseconds(settings.frameMs);
    if (settings.seed >= 0 && !givenSeed)
        SetHeadlessSeed((unsigned long)settings.seed);
    if (settings.haveChance && !givenSeed)
        SetHeadlessRandomState(settings.chance);   // where a record's play found the generator
    if (settings.stage > 0 && !givenStage)
        SetHeadlessStartStage(settings.stage);
    if (settings.pad > 0)
        SetHeadlessPadConnected(1);
    SetHeadlessGameKeys(settings.gameKeys);
    SetHeadlessConditionReader(ReadWorldForScript);
    SetHeadlessScript(steps);

    if (savePath.empty()) {
        char folder[] = "/tmp/vortane-replay-XXXXXX";
        if (!mkdtemp(folder)) {
            fprintf(stderr, "vortane-replay: cannot make a temporary folder\n");
            return 2;
        }
        tempFolder = folder;
        tempSave = tempFolder + "/save.dat";
        savePath = tempSave;
    }
    SetSaveFilePath(savePath.c_str());
    SetHeadlessStopAction(FinishRun);

    if (verify)
        SetHeadlessStopAction([](int, int) {
            Verdict(false, std::string("the record ends before its claim: ") +
                               (HeadlessScriptFailure().empty() ? "no clear" : HeadlessScriptFailure()));
        });
    int status = RunGame();
    FinishRun(1, status);
    return 0;
}
