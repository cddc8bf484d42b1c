// soak_test.cpp -- a short soak of every stage: random held keys, the world checked after every frame
#include "shell.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(Soak, EveryStageKeepsItsWorldSoundUnderRandomKeys)
{
    // No suppression file is named: the soak carries its own, so it passes under
    // LeakSanitizer wherever it is started.
    const std::string command = std::string("LSAN_OPTIONS= '") +
                                VORTANE_BINARY_DIR + "/vortane-soak' --frames 150 --seed 16 --data '" +
                                VORTANE_SOURCE_DIR + "/data' 2>&1";
    const ShellRun soak = RunShell(command);
    const std::string &output = soak.out;
    int stages = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        stages += line.rfind("stage ", 0) == 0;
    EXPECT_EQ(soak.status, 0) << output;
    EXPECT_EQ(stages, 50) << "one line per stage:\n" << output;
    EXPECT_NE(output.find("seed 16"), std::string::npos) << "the seed is printed";
    EXPECT_NE(output.find(", 0 broken"), std::string::npos) << output;
}

}  // namespace
