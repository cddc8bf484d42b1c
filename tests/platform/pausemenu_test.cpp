// pausemenu_test.cpp -- the pause menu's paths, its options and the rebinding of keys, played through vortane-replay
#include "replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A closed room: the player stands at column 10 on a long floor, with one flip to spend.
std::string Room()
{
    std::string text = "0 1\n";
    for (int r = 0; r < 20; r++) {
        std::string row(20, '0');
        row[0] = row[19] = '1';
        if (r == 0 || r == 19 || r == 10)
            row = std::string(20, '1');
        if (r == 9)
            row[5] = 'A';
        text += row + "\n";
    }
    return text;
}

std::string Folder()
{
    static std::string folder = MakeStageFolder({{1, Room()}});
    return folder;
}

int Count(const json &state, const std::string &name, int value = -1000)
{
    int n = 0;
    for (const json &e : state["events"])
        n += e[1] == name && (value == -1000 || e[2] == value);
    return n;
}

std::string Settings(const std::string &save)
{
    std::ifstream in(save.substr(0, save.rfind('/')) + "/settings.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A menu key pressed once: held for a frame, then let go for a frame.
std::string Press(const std::string &key, int times = 1)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += "1 " + key + "\n1 -\n";
    return out;
}

const int firstPlay = FirstPlayFrame(16);
const std::string toPlay = std::to_string(firstPlay) + " -\n";

TEST(PauseMenu, EachLineDoesWhatItSaysInPlay)
{
    struct Case {
        const char *what;
        std::string keys;   // from the first play pass
        int retries, titles, stageEnds;   // events "retry", "title" and whether play left
        double x;           // the player's column at the end
        int charges;        // the flip left unspent: the choosing Z did not reach the game
    } cases[] = {
        {"PLAY ON with Z, Z still held", "1 P\n1 -\n1 Z\n5 Z+Right\n", 0, 1, 0, 10 + 5 * 0.048, 1},
        {"RETRY with Z", "20 Right\n1 P\n1 -\n" + Press("Down") + "1 Z\n90 Z\n", 1, 1, 0, 10, 1},
        {"TITLE with Z: the title menu does not take the Z", "1 P\n1 -\n" + Press("Down", 5) + "1 Z\n30 Z\n", 0, 2,
         1, 10, 1},
        {"CONTROLS and back, then PLAY ON", "1 P\n1 -\n" + Press("Down", 2) + Press("Z") + Press("Esc") +
                                                 Press("Up", 2) + "1 Enter\n5 Right\n",
         0, 1, 0, 10 + 5 * 0.048, 1},
        {"Escape on the first page leaves for the title", "1 P\n1 -\n1 Esc\n5 -\n", 0, 2, 1, 10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReplayRun run = RunReplay("--data '" + Folder() + "' --stage 1", toPlay + c.keys + "2 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Count(run.state, "pause", 1), 1);
        EXPECT_EQ(Count(run.state, "pause", 0), 1) << "the menu ended the pause";
        EXPECT_EQ(Count(run.state, "retry"), c.retries);
        EXPECT_EQ(Count(run.state, "title"), c.titles);
        if (!c.stageEnds) {
            EXPECT_NEAR(run.state["objects"][0]["x"].get<double>(), c.x, 1e-9);
            EXPECT_EQ(run.state["gravityCharges"], c.charges);
        }
    }
}

// TIMER turns the runner's timer over and keeps it; the pause stays open, and the T key in
// play does the same.
TEST(PauseMenu, TimerTurnsTheRunnersTimerOverAsTheTKeyDoes)
{
    const struct {
        const char *what;
        std::string keys;   // from the first play pass
        const char *kept;   // the line settings.txt keeps
    } cases[] = {
        {"TIMER once", "1 P\n1 -\n" + Press("Down", 4) + Press("Z") + "1 P\n1 -\n", "timer 1\n"},
        {"TIMER twice", "1 P\n1 -\n" + Press("Down", 4) + Press("Z", 2) + "1 P\n1 -\n", "timer 0\n"},
        {"the T key", "1 T\n1 -\n", "timer 1\n"},
        {"the T key, then TIMER", "1 T\n1 -\n1 P\n1 -\n" + Press("Down", 4) + Press("Z") + "1 P\n1 -\n",
         "timer 0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string save = TempPath("save.dat");
        ReplayRun run = RunReplay("--data '" + Folder() + "' --stage 1 --save '" + save + "'",
                                  toPlay + c.keys + "1 Esc\n5 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Count(run.state, "title"), 2) << "only Escape left play";
        EXPECT_NE(Settings(save).find(c.kept), std::string::npos) << Settings(save);
    }
}

// On the title the menu has no RETRY or TITLE: two Downs reach OPTIONS there, but only
// CONTROLS in play.
TEST(PauseMenu, OnTheTitleItOffersOnlyPlayOnControlsAndOptions)
{
    const std::string keys = "1 P\n1 -\n" + Press("Down", 2) + Press("Z") + Press("Down", 4) + Press("Right") + "1 P\n";
    std::string titleSave = TempPath("save.dat"), playSave = TempPath("save.dat");
    ReplayRun title = RunReplay("--data '" + Folder() + "' --save '" + titleSave + "'", "40 -\n" + keys + "5 -\n");
    ReplayRun play = RunReplay("--data '" + Folder() + "' --stage 1 --save '" + playSave + "'", toPlay + keys + "5 -\n");
    ASSERT_EQ(title.status, 0) << title.errors;
    ASSERT_EQ(play.status, 0) << play.errors;
    EXPECT_NE(Settings(titleSave).find("speed 90\n"), std::string::npos) << "GAME SPEED was reached: " << Settings(titleSave);
    EXPECT_EQ(Settings(playSave).find("speed"), std::string::npos) << "the CONTROLS page took the keys";
    EXPECT_EQ(Count(title.state, "stage"), 0) << "the title chose nothing meanwhile";
}

// Every option from the title: the calls each makes and what settings.txt keeps.
TEST(PauseMenu, OptionsChangeTheSoundTheScreenThePictureAndTheSpeedAndAreKept)
{
    const std::string save = TempPath("save.dat");
    const std::string keys = "40 -\n1 P\n1 -\n" + Press("Down", 2) + Press("Z") +   // OPTIONS
                             Press("Left") +                         // SOUND LEVEL 90
                             Press("Down") + Press("Z") +            // SOUND off
                             Press("Down") + Press("Z") +            // FULL SCREEN on
                             Press("Down") + Press("Right", 2) +     // PICTURE: SHARP, then FILL
                             Press("Down") + Press("Right", 5) +     // GAME SPEED down to 60, no further
                             "1 P\n5 -\n";
    ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "'", keys);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<int> volumes;
    for (const json &s : run.state["sounds"])
        if (s[2] == "volume")
            volumes.push_back(s[1]);
    EXPECT_EQ(volumes, (std::vector<int>{90, 0}));
    EXPECT_EQ(Count(run.state, "fullscreen", 1), 1);
    EXPECT_EQ(Count(run.state, "picture", 1), 1);
    EXPECT_EQ(Count(run.state, "picture", 2), 1);
    const std::string kept = Settings(save);
    for (const char *line : {"volume 90\n", "muted 1\n", "fullscreen 1\n", "picture 2\n", "speed 60\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << " in " << kept;
}

// At 60% the world advances 0.6 of each frame's time: the walk covers 0.6 of the way.
TEST(PauseMenu, GameSpeedScalesTheWorldsTimeOnly)
{
    auto walked = [](int speed) {
        const std::string save = TempPath("save.dat");
        std::ofstream(save.substr(0, save.rfind('/')) + "/settings.txt") << "speed " << speed << "\n";
        // The intro is as long in frames at any speed only at 100%: wait for play instead.
        ReplayRun run = RunReplay("--data '" + Folder() + "' --stage 1 --save '" + save + "'",
                                  "- until play max 2000\n50 Right\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.state["objects"][0]["x"].get<double>() - 10;
    };
    const double full = walked(100), slow = walked(60);
    EXPECT_NEAR(full, 50 * 0.016 * 3, 1e-9);
    EXPECT_NEAR(slow, 50 * 0.016 * 0.6 * 3, 1e-9);
}

TEST(PauseMenu, KeysCanBeReboundRefusedWhenTakenAndResetToDefaults)
{
    const std::string save = TempPath("save.dat");
    const std::string toKeys = "40 -\n1 P\n1 -\n" + Press("Down", 2) + Press("Z") + Press("Down", 5) + Press("Z");
    // WALK LEFT: the Right arrow is refused (WALK RIGHT has it), then X is taken.
    ReplayRun bind = RunReplay("--data '" + Folder() + "' --save '" + save + "'",
                               toKeys + Press("Z") + Press("Right") + Press("Z") + Press("X") + "1 P\n5 -\n");
    ASSERT_EQ(bind.status, 0) << bind.errors;
    EXPECT_NE(Settings(save).find("key_0 45\n"), std::string::npos) << "X walks left now: " << Settings(save);

    // In play X walks left, and the Left arrow no longer does.
    auto x = [&](const std::string &keys) {
        ReplayRun run = RunReplay("--data '" + Folder() + "' --stage 1 --save '" + save + "'", toPlay + keys);
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.state["objects"][0]["x"].get<double>();
    };
    EXPECT_NEAR(x("20 X\n"), 10 - 20 * 0.048, 1e-9) << "the rebound key walks";
    EXPECT_NEAR(x("20 Left\n"), 10, 1e-9) << "the old key does nothing";
    EXPECT_NEAR(x("20 Right\n"), 10 + 20 * 0.048, 1e-9) << "the other keys are as they were";

    // RESET TO DEFAULTS, the line after the seven actions.
    ReplayRun reset = RunReplay("--data '" + Folder() + "' --save '" + save + "'",
                                toKeys + Press("Down", 7) + Press("Z") + "1 P\n5 -\n");
    ASSERT_EQ(reset.status, 0) << reset.errors;
    EXPECT_NE(Settings(save).find("key_0 203\n"), std::string::npos) << Settings(save);
    EXPECT_NEAR(x("20 Left\n"), 10 - 20 * 0.048, 1e-9) << "the Left arrow walks left again";
}

}  // namespace
