// stages_test.cpp -- every stage in data/ that has a solution script is cleared by it
#include "replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SolutionNames()
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(fs::path(VORTANE_SOURCE_DIR) / "tests/fixtures/solutions"))
        names.push_back(entry.path().stem().string());   // stageNN
    std::sort(names.begin(), names.end());
    return names;
}

class StageSolution : public testing::TestWithParam<std::string> {};

TEST_P(StageSolution, ClearsItsStage)
{
    std::string name = GetParam();
    int stage = std::stoi(name.substr(5));
    std::stringstream script;
    script << std::ifstream(fs::path(VORTANE_SOURCE_DIR) / "tests/fixtures/solutions" / (name + ".txt")).rdbuf();
    ReplayRun run = RunReplay("--data '" VORTANE_SOURCE_DIR "/data' --stage " + std::to_string(stage) +
                                  " --until clear",
                              script.str());
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.state["events"].empty());
    EXPECT_EQ(run.state["events"].back()[1], "clear") << name << " is cleared by its solution";
    EXPECT_EQ(run.state["events"].back()[2], stage);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSolution, testing::ValuesIn(SolutionNames()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

}  // namespace
