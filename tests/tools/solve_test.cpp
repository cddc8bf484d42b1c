// solve_test.cpp -- the stage checks proved on a tiny stage set, and the solver finding what is there
#include "replay.h"
#include "rooms.h"
#include "stagecheck.h"
#include "tools/lib/necessity.h"
#include "tools/lib/random_play.h"
#include "tools/lib/solution_check.h"
#include "tools/lib/solve_search.h"
#include "tools/lib/thoughtless.h"
#include "tools/lib/solve_stagefile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string fixtures = STAGECHECK_FIXTURES;

// A stage text from its rows, the missing ones below filled with wall.
std::string Stage(const std::string &header, std::vector<std::string> rows)
{
    return StageFromRows(header, rows).Text();
}

// Wall, then a corridor with the start at its left and the exit at its right, then wall.
// StageFromRows fills the remaining 17 rows with wall.
const std::vector<std::string> corridor = {
    "11111111111111111111",
    "1A0000000000000000Z1",
    "11111111111111111111",
};

// StageFileProblems returns one text per broken limit, and none for a good file. Each case breaks
// one limit and expects its phrase among the problems.
TEST(StageFileLimits, EachBrokenLimitIsNamed)
{
    EXPECT_TRUE(StageFileProblems(Stage("0 0", corridor)).empty()) << "a plain corridor keeps every limit";
    EXPECT_TRUE(StageFileProblems(ReadText(fixtures + "/stage01.dat")).empty());

    // A copy of the corridor with one cell replaced, indexed by row and column within the 20 by 20
    // rows.
    auto with = [](int row, int column, char ch) {
        std::vector<std::string> rows = corridor;
        rows[row][column] = ch;
        return rows;
    };
    // Rows built by appending: GCC 12 at -O3 warns falsely about "literal" + string.
    auto row = [](std::initializer_list<std::string> parts) {
        std::string r;
        for (const std::string &p : parts)
            r.append(p);
        return r;
    };
    // 17 + 13 gives 30 'B' objects across two rows, one more than the 29 the case names.
    std::string thirty = row({"1A", std::string(17, 'B'), "1"});
    std::string more = row({"1", std::string(13, 'B'), "0000Z1"});
    std::string thirteen = row({"1", std::string(18, '0'), "1"});
    // 'I' comes before 'M' in reading order, so the boss is not the first object.
    std::string bossLate = row({"1AIM", std::string(15, '0'), "1"});
    // The boss is followed by 10 'B' objects, one more than 9.
    std::string bossMany = row({"1AM", std::string(10, 'B'), "00000Z1"});
    const struct {
        std::string text;
        const char *problem;
    } cases[] = {
        {Stage("0 0", with(1, 5, 'A')), "2 starts"},
        {Stage("0 0", with(1, 18, '0')), "0 doors"},
        {Stage("0 0", with(0, 7, '0')), "outer ring is open"},
        {Stage("0 0", with(1, 19, 'Z')), "outer ring is open"},
        {Stage("0 0", with(1, 3, '?')), "no stage cell"},
        {Stage("0 0", {"11111111111111111111", thirty, more}), "more than 29"},
        {Stage("0 0", {"11111111111111111111", bossLate, "1000000000000000Z001"}), "boss is not the first"},
        {Stage("0 0", {"11111111111111111111", bossMany}), "after the boss, more than 9"},
        {Stage("x 2", corridor), "header"},
        {Stage("0", corridor), "header"},
        {Stage("0 0", {"11111111111111111111", "1A0Z1"}), "has 5 cells"},
        {Stage("0 0", corridor) + "1111\n", "found 23 tokens"},
        {thirteen, "found 1 tokens"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> problems = StageFileProblems(c.text);
        bool named = std::any_of(problems.begin(), problems.end(),
                                 [&](const std::string &p) { return p.find(c.problem) != std::string::npos; });
        EXPECT_TRUE(named) << "expected '" << c.problem << "' for:\n" << c.text;
    }
}

class StageChecks : public InProcessGame {
  protected:
    // Every test here starts with the game opened in-process on the fixtures. The InProcessGame
    // base closes it in TearDown.
    void SetUp() override { Open(fixtures); }
};

TEST_F(StageChecks, ThoughtlessFamilyClearsTheCorridorButNotThePuzzle)
{
    // Fixture stage 1 is the puzzle and stage 2 the bare corridor. Both are played at 16 ms.
    std::vector<Strategy> puzzle = PlayThoughtless(1, 16);
    ASSERT_GT(puzzle.size(), 100u) << "the whole family is played";
    for (const Strategy &s : puzzle)
        EXPECT_FALSE(s.clears) << "two flips in the right places are not thoughtless: " << s.name;

    std::vector<Strategy> corridor = PlayThoughtless(2, 16);
    // Looks a strategy up by name. A missing name is reported as a failure and counts as not
    // clearing.
    auto clears = [&](const std::string &name) {
        for (const Strategy &s : corridor)
            if (s.name == name)
                return s.clears;
        ADD_FAILURE() << "no strategy named " << name;
        return false;
    };
    EXPECT_TRUE(clears("hold Right")) << "the bare corridor is walked through";
    EXPECT_TRUE(clears("wait 1.00 s, then Right"));
    EXPECT_FALSE(clears("hold Left"));
}

TEST_F(StageChecks, SolutionChecksPassSteeredScriptsAndCatchFrameCountedOnes)
{
    // Every committed solution must clear in each run that CheckSolution makes of it.
    for (int stage : {1, 2})
        for (const CheckRun &run : CheckSolution(stage, ReadSteps(fixtures + "/solutions/" + StageName(stage) + ".txt")))
            EXPECT_TRUE(run.cleared) << StageName(stage) << " at " << run.name << ": " << run.why;

    std::vector<CheckRun> fragile = CheckSolution(1, ReadSteps(fixtures + "/fragile/stage01.txt"));
    // Matches a run by the prefix of its name. A missing run counts as cleared, so the
    // EXPECT_FALSE checks below fail instead of passing silently.
    auto cleared = [&](const std::string &name) {
        for (const CheckRun &run : fragile)
            if (run.name.find(name) == 0)
                return run.cleared;
        ADD_FAILURE() << "no run named " << name;
        return true;
    };
    EXPECT_TRUE(cleared("16 ms")) << "the frame-counted script does clear at 60 Hz";
    EXPECT_FALSE(cleared("7 ms")) << "but not at 144 Hz";
    EXPECT_FALSE(cleared("line 6 (271 Right) +2 frames")) << "nor two frames late";
    // 16 ms and 7 ms, plus the three counted steps each shifted two frames earlier and later: 2 +
    // 3 × 2 = 8 runs.
    EXPECT_EQ(fragile.size(), 8u) << "16 ms, 7 ms, and its three counted steps two frames either way";
}

TEST_F(StageChecks, OneRunThroughTheSetLeavesTheSaveAtItsLastStage)
{
    std::vector<std::vector<ScriptStep>> scripts = {ReadSteps(fixtures + "/solutions/stage01.txt"),
                                                     ReadSteps(fixtures + "/solutions/stage02.txt")};
    // Plays both scripts one after the other from stage 1 at 16 ms. The outcome Left means play
    // ran out of stages.
    ScriptResult run = PlayScriptsInOrder(scripts, 1, 16);
    EXPECT_EQ(run.outcome, ScriptResult::Left) << "play ends when there is no stage 3: " << run.failure;
    std::vector<std::string> cleared;
    // Collects "clear" events, whose value is the stage number.
    for (const RecordedEvent &e : run.events)
        if (e.name == "clear")
            cleared.push_back(StageName(e.value));
    EXPECT_EQ(cleared, (std::vector<std::string>{"stage01", "stage02"}));
    EXPECT_EQ(SavedStage(), 3) << "the clear of stage 2 is kept, though there is no stage 3 to load";

    scripts[0] = ReadSteps(fixtures + "/fragile/stage01.txt");
    // The fragile script fails CheckSolution at 7 ms, so here the chain is expected to stop on
    // stage 1.
    ScriptResult broken = PlayScriptsInOrder(scripts, 1, 7);
    EXPECT_NE(broken.outcome, ScriptResult::Left) << "a script that misses the door stops the run";
    EXPECT_EQ(broken.stage, 1);
}

TEST_F(StageChecks, SolverFindsThePuzzleAndPrintsAScriptTheRunnerClears)
{
    SolveOptions options;
    options.budget = 3000;
    SolveReport report = SolveStage(1, options);
    ASSERT_TRUE(report.solved) << report.note;
    EXPECT_EQ(report.fewestFlips, 2) << "up for the key, down for the door";
    EXPECT_EQ(report.fewestActions, 3) << "flip, walk on the ceiling past the key, flip onto the door";
    EXPECT_GT(report.firstMovesClearing, 0);
    EXPECT_LE(report.firstMovesClearing, report.firstMoves);
    // The solver's steps go through the same checks as the committed scripts.
    for (const CheckRun &run : CheckSolution(1, report.solution))
        EXPECT_TRUE(run.cleared) << run.name << ": " << run.why;

    std::string folder = MakeStageFolder({{1, ReadText(fixtures + "/stage01.dat")}});
    // Cross-checks with the separate runner on a folder holding the fixture's stage 1.
    // SolutionText renders the steps as a script.
    ReplayRun replay = RunReplay("--data '" + folder + "' --until clear", SolutionText(1, report.solution));
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(replay.state["events"].back()[1], "clear") << "vortane-replay plays what the solver played:\n"
                                                         << SolutionText(1, report.solution);
}

TEST_F(StageChecks, RandomPlayClearsTheCorridorByChanceAndItsKeysPlayAgain)
{
    RandomPlayResult corridor = PlayRandomly(2, 60);
    EXPECT_EQ(corridor.tries, 60);
    ASSERT_GT(corridor.clears, 0) << "some random walks reach the door of a bare corridor";
    EXPECT_LT(corridor.clears, 60) << "and some walk the other way or wait too long";
    RandomPlayResult again = PlayRandomly(2, 60);
    // Two calls with the same arguments must agree, since the tries are seeded.
    EXPECT_EQ(again.clears, corridor.clears) << "the tries are seeded";
    EXPECT_EQ(again.firstClearFrames, corridor.firstClearFrames);
    // The third argument limits the frames of each try and the fourth is the seed.
    EXPECT_NE(PlayRandomly(2, 60, 2400, 7).firstClearFrames, corridor.firstClearFrames) << "another seed, other tries";

    std::vector<ScriptStep> steps = corridor.firstClearKeys;
    // The random keys start once play begins, so the solution's opening wait is put in front of
    // them.
    steps.insert(steps.begin(), ReadSteps(fixtures + "/solutions/stage02.txt").front());   // "- until play"
    ScriptResult replay = PlayScript(steps, 2, 16);
    EXPECT_EQ(replay.outcome, ScriptResult::Cleared) << DescribeScriptResult(replay);

    // With only 100 frames per try, no random walk reaches the door.
    EXPECT_EQ(PlayRandomly(2, 60, 100).clears, 0) << "nobody crosses the corridor in 100 frames";
    EXPECT_EQ(PlayRandomly(9, 5).tries, 0) << "no stage 9 in the fixtures";
}

TEST_F(StageChecks, NecessityChecksTellAProofFromABudgetCut)
{
    // Parses each removal name, fails on a name that is refused, and then runs the necessity
    // search on stage 1 with the given state budget.
    auto verdict = [](std::vector<std::string> names, long budget = 40000) {
        std::vector<Removal> removals;
        for (const std::string &n : names) {
            Removal r;
            std::string error;
            EXPECT_TRUE(ParseRemoval(n, &r, &error)) << error;
            removals.push_back(r);
        }
        SolveOptions options;
        options.budget = budget;
        return ProveNecessity(1, removals, options);
    };
    // The fixture's puzzle: one key in the air, two flips.
    EXPECT_EQ(DescribeVerdict(verdict({})), "clears in 3 actions");
    EXPECT_EQ(DescribeVerdict(verdict({"charge"})), "exhausted: no clear") << "one flip cannot fetch the key";
    EXPECT_EQ(DescribeVerdict(verdict({"o1"})), "exhausted: no clear") << "no key, no door";
    EXPECT_EQ(DescribeVerdict(verdict({"floating-key"})), "exhausted: no clear");
    EXPECT_EQ(DescribeVerdict(verdict({"walker", "tile4=empty"})), "clears in 3 actions") << "nothing of those here";
    // A budget of 5 stops the search after 5 states. That is reported as a budget cut, not as
    // exhaustion.
    NecessityVerdict cut = verdict({"charge"}, 5);
    EXPECT_EQ(cut.kind, NecessityVerdict::BudgetCut) << "five states prove nothing";
    EXPECT_EQ(cut.states, 5);

    Removal r;
    std::string error;
    // Refused here: slots 0 and 30, tile code 10, the unknown target "wall", a tile with no '=',
    // the unknown names "keys" and "o", and the empty name.
    for (const char *bad : {"o0", "o30", "tile10=block", "tile2=wall", "tile2", "keys", "o", ""})
        EXPECT_FALSE(ParseRemoval(bad, &r, &error)) << bad;
    // "empty" parses to becomes 0.
    ASSERT_TRUE(ParseRemoval("tile3=empty", &r, &error));
    EXPECT_EQ(r.what, Removal::Tile);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(r.becomes, 0);

    std::vector<NecessityCheck> checks;
    // A line reads "without <removals> => <verdict>; <n> states; stage file <hash>". A line
    // without "=>" is a check still to compute, and '#' lines are skipped.
    ASSERT_TRUE(ParseNecessityFile("# a comment\nwithout charge o3 => exhausted: no clear; 58 states; stage file "
                                   "00ff\nwithout switch\n",
                                   checks, &error))
        << error;
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].removals, (std::vector<std::string>{"charge", "o3"}));
    EXPECT_EQ(checks[0].verdict, "exhausted: no clear");
    EXPECT_EQ(checks[0].states, 58);
    EXPECT_EQ(checks[0].stageHash, "00ff");
    EXPECT_EQ(FormatNecessityCheck(checks[0]), "without charge o3 => exhausted: no clear; 58 states; stage file 00ff");
    EXPECT_TRUE(checks[1].verdict.empty()) << "a check still to compute";
    // A line must start with "without", and a verdict without its states part is refused.
    EXPECT_FALSE(ParseNecessityFile("with switch\n", checks, &error));
    EXPECT_FALSE(ParseNecessityFile("without switch => exhausted\n", checks, &error));
}

TEST_F(StageChecks, SolverSaysSoWhenNoClearExists)
{
    // A block at column 15 stands before the exit in a corridor one cell high. The header "0 1"
    // gives one gravity charge.
    std::string walled = Stage("0 1", {"11111111111111111111", "1A00000000000001Z001", "11111111111111111111"});
    std::string folder = MakeStageFolder({{3, walled}});
    // Reopens the game on a folder whose only custom stage is stage 3.
    Open(folder);
    SolveReport report = SolveStage(3, SolveOptions{});
    EXPECT_FALSE(report.solved);
    // complete means the search ended by exhausting the reachable states, not by running out of
    // its budget.
    EXPECT_TRUE(report.complete) << "every reachable state was explored: " << report.note;
    EXPECT_EQ(report.firstMovesClearing, 0);
}

}  // namespace
