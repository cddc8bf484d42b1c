// stages_test.cpp -- every stage in data/ that has a solution script is cleared by it
#include "replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(Stages, SolutionsClearTheirStages)
{
    namespace fs = std::filesystem;
    fs::path solutions = fs::path(VORTANE_SOURCE_DIR) / "tests/fixtures/solutions";
    int checked = 0;
    for (const auto &entry : fs::directory_iterator(solutions)) {
        std::string name = entry.path().stem().string();   // stageNN
        int stage = std::stoi(name.substr(5));
        std::stringstream script;
        script << std::ifstream(entry.path()).rdbuf();
        ReplayRun run = RunReplay("--data '" VORTANE_SOURCE_DIR "/data' --stage " + std::to_string(stage) +
                                      " --until clear",
                                  script.str());
        ASSERT_EQ(run.status, 0) << name << ": " << run.errors;
        ASSERT_FALSE(run.state["events"].empty()) << name;
        EXPECT_EQ(run.state["events"].back()[1], "clear") << name << " is cleared by its solution";
        EXPECT_EQ(run.state["events"].back()[2], stage) << name;
        checked++;
    }
    EXPECT_GT(checked, 0) << "the solutions folder holds scripts";
}

}  // namespace
