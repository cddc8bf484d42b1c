// replay.h -- running the real game through vortane-replay from a test
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/picture.h"

struct ReplayRun {
    int status;                 // the runner's exit status (0 when the run went as asked)
    nlohmann::json state;       // the JSON state written at the end (null if none)
    std::string errors;         // what the runner printed on standard error
};

// A temporary data folder holding every file of the repository's data/ (linked) and the
// given stage files (stage number -> file text). Removed when the test program ends.
std::string MakeStageFolder(const std::map<int, std::string> &stages);

// Runs the built vortane-replay with the extra arguments and the script text, asking for
// the state at the end.
ReplayRun RunReplay(const std::string &args, const std::string &script);

// With --stage: the presents made before the first play pass reads its input, that is
// the start-up calibration (31) and the stage intro at that frame time.
int FirstPlayFrame(int frameMs);

// The picture a --shot wrote; width 0 when it cannot be read.
DecodedPicture ReadShot(const std::string &path);

// A fresh temporary file name (the file does not exist yet); removed at the end.
std::string TempPath(const std::string &name);
