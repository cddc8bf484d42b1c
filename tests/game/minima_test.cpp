// minima_test.cpp -- the stages' proven fewest actions and flips: current, true where cheap, rising ten by ten; bosses fought
#include "shell.h"
#include "stagecheck.h"
#include "tools/lib/necessity.h"
#include "tools/lib/solve_search.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

const std::string minimaPath = VORTANE_SOURCE_DIR "/tests/fixtures/necessity/minima.txt";

// A line reached within this many states is searched again here; the dearer ones only by
// tools/prove-stages.sh.
constexpr long CheapStates = 3000;

struct Minimum {
    int actions = 0, flips = 0;
    long states = 0;
    std::string status, stageHash;
};

// One line per stage, as tools/prove-stages.sh writes them; a second line for a stage fails.
std::map<int, Minimum> ReadMinima()
{
    static const std::regex line(
        R"(stage (\d+)  actions (\d+)  flips (\d+)  states (\d+)  cpu [0-9.]+ s  states/s \d+  (.*)  stage file ([0-9a-f]+))");
    std::map<int, Minimum> minima;
    std::istringstream text(ReadText(minimaPath));
    for (std::string s; std::getline(text, s);) {
        std::smatch m;
        if (!std::regex_match(s, m, line)) {
            ADD_FAILURE() << "not a proven minimum: " << s;
            continue;
        }
        const int stage = std::stoi(m[1]);
        EXPECT_EQ(minima.count(stage), 0u) << "stage " << stage << " has two lines";
        minima[stage] = {std::stoi(m[2]), std::stoi(m[3]), std::stol(m[4]), m[5], m[6]};
    }
    return minima;
}

bool IsBossStage(int stage)
{
    const std::string text = ReadText(VORTANE_SOURCE_DIR "/data/" + StageName(stage) + ".dat");
    return text.find('M') != std::string::npos;
}

class StageMinima : public InProcessGame {};

// Every stage's minimum was proven on today's stage file. A boss stage's flips may stay a
// bound (its summons draw a new random state every cycle, so the search by flips never runs
// dry), its actions may not; the cheap lines are searched again and must come out the same.
TEST_F(StageMinima, EveryStageIsProvenOnTodaysFileAndTheCheapOnesHoldAgain)
{
    Open(VORTANE_SOURCE_DIR "/data");
    const std::map<int, Minimum> minima = ReadMinima();
    int rerun = 0;
    for (int stage = 1; stage <= 50; stage++) {
        auto it = minima.find(stage);
        if (it == minima.end()) {
            ADD_FAILURE() << StageName(stage) << " has no proven minimum: tools/prove-stages.sh " << stage;
            continue;
        }
        const Minimum &m = it->second;
        EXPECT_EQ(m.stageHash, StageFileHash(stage))
            << StageName(stage) << ": the stage file changed since its minimum: tools/prove-stages.sh " << stage;
        if (IsBossStage(stage))
            EXPECT_TRUE(m.status == "proven" || m.status == "actions proven, flips not (budget)") << StageName(stage);
        else
            EXPECT_EQ(m.status, "proven") << StageName(stage);
        if (m.states > CheapStates || m.status != "proven" || m.stageHash != StageFileHash(stage))
            continue;
        SolveOptions options;
        options.budget = CheapStates * 4;
        options.figuresOnly = true;
        const SolveReport r = SolveStage(stage, options);
        EXPECT_TRUE(r.solved && r.flipsProven) << StageName(stage);
        EXPECT_EQ(r.fewestActions, m.actions) << StageName(stage);
        EXPECT_EQ(r.fewestFlips, m.flips) << StageName(stage);
        rerun++;
    }
    EXPECT_GT(rerun, 0) << "some minima are cheap enough to search again";
}

// Difficulty rises by decisions to the end: the means of the fewest actions and of the
// fewest flips (a boss stage counted with its bound) each rise from one ten to the next.
TEST(StageCurve, TheFewestActionsAndFlipsRiseFromEachTenToTheNext)
{
    const std::map<int, Minimum> minima = ReadMinima();
    ASSERT_EQ(minima.size(), 50u);
    double actions[5] = {}, flips[5] = {};
    for (const auto &[stage, m] : minima) {
        actions[(stage - 1) / 10] += m.actions / 10.0;
        flips[(stage - 1) / 10] += m.flips / 10.0;
    }
    for (int ten = 1; ten < 5; ten++) {
        EXPECT_GT(actions[ten], actions[ten - 1]) << "stages " << ten * 10 + 1 << "-" << ten * 10 + 10;
        EXPECT_GT(flips[ten], flips[ten - 1]) << "stages " << ten * 10 + 1 << "-" << ten * 10 + 10;
    }
}

// A boss stage is a fight: its solution walks or flips through at least 70% of its play frames,
// as vortane-acting counts them.
TEST(BossStages, TheSolutionActsThroughAtLeastSeventyPercentOfItsPlay)
{
    const std::string command = "'" VORTANE_BINARY_DIR "/vortane-acting' --data '" VORTANE_SOURCE_DIR
                                "/data' --solutions '" VORTANE_SOURCE_DIR "/tests/fixtures/solutions' --stage 1-50 2>&1";
    const ShellRun acting = RunShell(command);
    const std::string &out = acting.out;
    ASSERT_EQ(acting.status, 0) << out;
    static const std::regex line(R"(stage (\d+)  play frames +\d+  acting +\d+ \( *(\d+)%\))");
    int bosses = 0;
    std::istringstream text(out);
    for (std::string s; std::getline(text, s);) {
        std::smatch m;
        if (!std::regex_search(s, m, line) || !IsBossStage(std::stoi(m[1])))
            continue;
        bosses++;
        EXPECT_GE(std::stoi(m[2]), 70) << s;
    }
    EXPECT_EQ(bosses, 4) << out;
}

}  // namespace
