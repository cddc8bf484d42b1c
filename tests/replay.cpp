// replay.cpp -- test helpers that drive vortane-replay as a separate program
#include "replay.h"

#include "world/world.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Every folder MakeTempFolder has created, so RemoveMade can delete each one when the program
// exits.
static std::vector<fs::path> made;

// Runs from std::atexit. The error_code overload keeps a folder that is already gone, or cannot be
// removed, from throwing while the program exits.
static void RemoveMade()
{
    std::error_code ignored;
    for (const fs::path &p : made)
        fs::remove_all(p, ignored);
}

// Registers the cleanup on the first call only, then creates a new uniquely named directory. It
// returns an empty path when mkdtemp fails, and a failed folder is never recorded for removal.
static fs::path MakeTempFolder()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(RemoveMade);
    }
    // mkdtemp rewrites the six X's in place, so this must be a writable array and not a pointer to
    // a literal.
    char folder[] = "/tmp/vortane-test-XXXXXX";
    if (!mkdtemp(folder))
        return {};
    made.push_back(folder);
    return folder;
}

// Each call makes its own folder, so equal names from two calls never collide. Only the folder
// exists; the file is left for the runner to write.
std::string TempPath(const std::string &name)
{
    return (MakeTempFolder() / name).string();
}

std::string MakeStageFolder(const std::map<int, std::string> &stages)
{
    fs::path folder = MakeTempFolder();
    fs::path data = fs::path(VORTANE_SOURCE_DIR) / "data";
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(data, ignored)) {
        std::string name = entry.path().filename().string();
        // rfind(..., 0) == 0 is a prefix test, so it skips stage01.dat and every other name
        // starting with "stage".
        if (name.rfind("stage", 0) == 0 || name == "save.dat")
            continue;   // only the test's own stages, and never the player's save
        fs::create_symlink(entry.path(), folder / name, ignored);
    }
    for (const auto &[number, text] : stages) {
        char name[32];
        // %02d pads the number, so stage 3 becomes stage03.dat.
        snprintf(name, sizeof name, "stage%02d.dat", number);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any run reads it.
        std::ofstream(folder / name) << text;
    }
    return folder.string();
}

ReplayRun RunReplay(const std::string &args, const std::string &script)
{
    fs::path folder = MakeTempFolder();
    fs::path scriptFile = folder / "script.txt";
    fs::path stateFile = folder / "state.json";
    fs::path errorFile = folder / "errors.txt";
    std::ofstream(scriptFile) << script;
    // Paths are wrapped in single quotes for the shell. args goes in unquoted so a caller can pass
    // several options with its own quoting. --state comes after args, and the script path comes
    // last.
    std::string command = std::string("'") + VORTANE_BINARY_DIR + "/vortane-replay' " + args + " --state '" +
                          stateFile.string() + "' '" + scriptFile.string() + "' 2>'" + errorFile.string() +
                          "' </dev/null";
    int raw = std::system(command.c_str());
    ReplayRun run;
    // std::system returns a wait status. A child killed by a signal has no exit status and is
    // reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream stateIn(stateFile);
    if (stateIn) {
        std::stringstream text;
        text << stateIn.rdbuf();
        // With exceptions off, bad JSON gives a discarded value instead of throwing. A missing
        // file leaves state at its default null.
        run.state = nlohmann::json::parse(text.str(), nullptr, false);
    }
    std::stringstream errors;
    // A missing error file leaves errors empty.
    errors << std::ifstream(errorFile).rdbuf();
    run.errors = errors.str();
    return run;
}

// Worked at 0.016 s per pass: b grows 6.4 a pass and first exceeds 255 after 40 passes (257),
// giving 71; plus 8 gives 79. o grows 3.2 a pass and reaches 90 after 29 passes (92.8), giving
// 108.
int FirstPlayFrame(int frameMs)
{
    const double frameSeconds = PlayableFrameSeconds(frameMs * 0.001);
    int frames = 31;   // the start-up calibration: one present, then thirty measured
    // The intro's fade-in from brightness 1 at 400 per second, until past 255.
    double b = 1;
    do {
        frames++;
        b = b + 1 * 400 * frameSeconds;
    } while (!(b < 0 || b > 255));
    frames += 8;   // the reveal, one character a pass
    // The slide-out at 200 pixels per second to 90.
    double o = 0;
    do {
        frames++;
        o = o + 200 * frameSeconds;
    } while (o < 90);
    return frames;
}

// 16u << 20 caps the file at 16 MiB. Any failure to read or decode returns a default picture.
DecodedPicture ReadShot(const std::string &path)
{
    DecodedPicture picture;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path.c_str(), bytes, 16u << 20) != 0 || DecodePicture(bytes.data(), bytes.size(), picture) != 0)
        return DecodedPicture{};
    return picture;
}
