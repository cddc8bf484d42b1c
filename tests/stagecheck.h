// stagecheck.h -- helpers of the stage checks: files read whole, scripts parsed, the game opened in-process
#pragma once

#include "platform/headless/headless.h"
#include "tools/lib/inprocess_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadText(const std::string &path)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The steps of a script file; none (and a test failure) when it cannot be read.
inline std::vector<ScriptStep> ReadSteps(const std::string &path)
{
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_EQ(ParseReplayScript(ReadText(path), steps, &error), 0) << path << ": " << error;
    return steps;
}

inline std::string StageName(int stage)
{
    char name[16];
    snprintf(name, sizeof name, "stage%02d", stage);
    return name;
}

// Opens the game's logic on a data folder for the test and gives everything back after.
class InProcessGame : public testing::Test {
  protected:
    void Open(const std::string &folder) { ASSERT_EQ(OpenGameInProcess(folder), 0); }
    void TearDown() override { CloseGameInProcess(); }
};

template <class T>
class InProcessGameWithParam : public testing::TestWithParam<T> {
  protected:
    void Open(const std::string &folder) { ASSERT_EQ(OpenGameInProcess(folder), 0); }
    void TearDown() override { CloseGameInProcess(); }
};

#define STAGECHECK_FIXTURES VORTANE_SOURCE_DIR "/tests/fixtures/stagecheck"
