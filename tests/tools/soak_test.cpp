// soak_test.cpp -- a short soak of every stage: random held keys, the world checked after every frame
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(Soak, EveryStageKeepsItsWorldSoundUnderRandomKeys)
{
    // No suppression file is named: the soak carries its own, so it passes under
    // LeakSanitizer wherever it is started.
    const std::string command = std::string("LSAN_OPTIONS= '") +
                                VORTANE_BINARY_DIR + "/vortane-soak' --frames 150 --seed 16 --data '" +
                                VORTANE_SOURCE_DIR + "/data' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char line[512];
    int stages = 0;
    while (fgets(line, sizeof line, pipe)) {
        output += line;
        stages += std::string(line).rfind("stage ", 0) == 0;
    }
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(stages, 50) << "one line per stage:\n" << output;
    EXPECT_NE(output.find("seed 16"), std::string::npos) << "the seed is printed";
    EXPECT_NE(output.find(", 0 broken"), std::string::npos) << output;
}

}  // namespace
