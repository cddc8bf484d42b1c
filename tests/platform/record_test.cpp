// record_test.cpp -- a run recorded as the window's --record does, replayed by vortane-replay to the same end
#include "replay.h"
#include "rooms.h"

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using nlohmann::json;

std::string ReadText(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A walled room with a floor and a door out of reach.
std::string Room()
{
    return WalledRoom(1, 3).Floor(17).Set(9, 16, 'A').Set(20, 16, 'Z').Set(14, 6, 'B').Text();
}

// What the game did from the first stage on, without the frame numbers: the recording
// leaves out the first title menu (and its sounds, up to the choice in the frame the
// stage starts in) and every pause, so the same play
// happens at other frames.
json Outcome(json state)
{
    long start = 0;
    for (const json &e : state["events"])
        if (e[1] == "stage") {
            start = e[0].get<long>();
            break;
        }
    json calls = json::array(), events = json::array();
    for (const json &s : state["sounds"])
        if (s[2] != "volume" && s[0].get<long>() > start)
            calls.push_back({s[1], s[2]});
    for (const json &e : state["events"])
        if (e[1] != "pause" && e[1] != "fullscreen")
            events.push_back({e[1], e[2]});
    state.erase("frames");
    state["sounds"] = calls;
    state["events"] = events;
    return state;
}

struct Case {
    const char *what;
    std::string args;
    std::string script;
    std::vector<std::string> lines;   // the run settings the recording must start with
};

TEST(Record, ARecordedRunReplaysFrameForFrameToTheSameEnd)
{
    std::string data = VORTANE_SOURCE_DIR "/data";
    std::string room = MakeStageFolder({{1, Room()}, {2, Room()}});
    std::string boss = ReadText(VORTANE_SOURCE_DIR "/tests/fixtures/solutions/stage50.txt");
    const Case cases[] = {
        {"the boss stage, whose moves take random numbers, at 17 ms with pauses and sound keys in it",
         "--data '" + data + "' --stage 50 --seed 77 --frame-ms 17",
         "108 -\n312 -\n1 P\n30 Left+Z\n1 P\n135 Right\n1 M\n1 -\n1 Minus\n250 -\n135 Left\n1 Z\n300 -\n400 Right\n",
         {"@frame-ms 17", "@seed 77", "@stage 50", "@game-keys", "@speed 100"}},
        {"from the title: START, a walk, a flip, a retry and back to the title",
         "--data '" + room + "' --seed 5",
         "32 -\n1 Down\n1 -\n1 Up\n1 -\n1 Z\n140 -\n60 Right\n1 Up\n90 -\n40 Left\n1 Q\n80 -\n30 Right+F11\n1 Esc\n20 -\n",
         {"@frame-ms 16", "@seed 5", "@stage 1", "@game-keys", "@speed 100"}},
    };
    for (const Case &c : cases) {
        std::string recording = TempPath("run.txt");
        setenv("VORTANE_RECORD", recording.c_str(), 1);
        ReplayRun played = RunReplay(c.args, c.script);
        unsetenv("VORTANE_RECORD");
        ASSERT_EQ(played.status, 0) << c.what << ": " << played.errors;
        std::string text = ReadText(recording);
        std::istringstream lines(text);
        std::vector<std::string> settings;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '@')
                settings.push_back(line);
        EXPECT_EQ(settings, c.lines) << c.what << ":\n" << text;
        for (const char *own : {"P", "M", "Minus", "F11"})
            EXPECT_EQ(text.find(std::string(" ") + own + "\n"), std::string::npos) << c.what << ": " << own;

        // Only the data folder is given: everything else comes from the recording.
        ReplayRun replayed = RunReplay("--data '" + c.args.substr(8, c.args.find('\'', 8) - 8) + "'", text);
        ASSERT_EQ(replayed.status, 0) << c.what << ": " << replayed.errors << "\n" << text;
        EXPECT_EQ(Outcome(replayed.state), Outcome(played.state)) << c.what;
    }
}

TEST(Record, NeverOverTheSaveTheSettingsTheDataOrASpecialFile)
{
    const std::string room = MakeStageFolder({{1, Room()}});
    const std::string save = TempPath("save.dat");
    const std::string settings = std::filesystem::path(save).parent_path() / "settings.txt";
    const std::string fifo = TempPath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string stageLink = TempPath("stage-link.txt");
    std::filesystem::create_symlink(room + "/stage01.dat", stageLink);
    const std::string saved("\x07\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);
    struct Case {
        const char *what;
        std::string path;
    } cases[] = {
        {"the save", save},
        {"the settings", settings},
        {"a stage of the data folder", room + "/stage01.dat"},
        {"a new file in the data folder", room + "/run.txt"},
        {"a link to a stage", stageLink},
        {"a FIFO", fifo},
        {"a folder that does not exist", room + "/none/run.txt"},
    };
    for (const Case &c : cases) {
        std::ofstream(save, std::ios::binary) << saved;
        std::ofstream(settings) << "volume 40\n";
        setenv("VORTANE_RECORD", c.path.c_str(), 1);
        ReplayRun run = RunReplay("--data '" + room + "' --save '" + save + "' --stage 1", "60 Right\n");
        unsetenv("VORTANE_RECORD");
        EXPECT_NE(run.errors.find("no recording is written there"), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_EQ(ReadText(save), saved) << c.what;
        EXPECT_EQ(ReadText(settings), "volume 40\n") << c.what;
        EXPECT_EQ(ReadText(room + "/stage01.dat"), Room()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(room + "/run.txt")) << c.what;
    }
}

TEST(Record, AnEarlierRecordingStaysWholeUntilTheRunEnds)
{
    const std::string path = TempPath("run.txt");
    std::ofstream(path) << "# an earlier run\n";
    ASSERT_EQ(StartRecording(path.c_str(), 9, 0), 0);
    RecordFrame(0);
    EXPECT_EQ(ReadText(path), "# an earlier run\n") << "nothing is written while the run goes on, so a crash keeps it";
    FinishRecording();
    EXPECT_NE(ReadText(path).find("@seed 9\n"), std::string::npos) << "the new run replaces it at the end";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A menu key pressed once: held for a frame, then let go for a frame.
std::string Press(const std::string &key, int times = 1)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += "1 " + key + "\n1 -\n";
    return out;
}

// The picture the run presents last.
DecodedPicture LastPicture(const std::string &args, const std::string &script, long frames)
{
    const std::string shot = TempPath("last.png");
    ReplayRun run = RunReplay(args + " --shot " + std::to_string(frames - 1) + ":'" + shot + "'", script);
    EXPECT_EQ(run.status, 0) << run.errors;
    return ReadShot(shot);
}

// What the pause menu does to play is recorded too: a game speed chosen in its options,
// its RETRY and its TITLE. The replay needs neither the menu nor the settings the run had:
// it is played here beside settings that ask for another speed and bind the keys otherwise.
TEST(Record, ThePauseMenusRetryTitleAndSpeedReplayToTheSamePicture)
{
    const std::string room = MakeStageFolder({{1, Room()}});
    const std::string args = "--data '" + room + "' --stage 1 --seed 5";
    // The pauses show 125 frames more than they take from play, 2 s of the clock, so the
    // clock-driven two-frame animations stand the same in both runs at the end.
    const std::string script =
        std::to_string(FirstPlayFrame(16)) + " -\n30 Right\n"
        // OPTIONS, GAME SPEED two steps slower (80%), back, then RETRY
        "1 P\n1 -\n" + Press("Down", 3) + Press("Z") + Press("Down", 4) + Press("Right", 2) + Press("Esc") +
        Press("Up", 2) + "60 -\n1 Z\n40 Z+Right\n1 -\n20 Left\n"
        // TITLE, then START again
        "1 P\n1 -\n" + Press("Down", 5) + "27 -\n1 Enter\n40 -\n1 Z\n200 -\n30 Right\n";
    const std::string recording = TempPath("run.txt");
    setenv("VORTANE_RECORD", recording.c_str(), 1);
    ReplayRun played = RunReplay(args, script);
    unsetenv("VORTANE_RECORD");
    ASSERT_EQ(played.status, 0) << played.errors;
    const std::string text = ReadText(recording);
    for (const char *line : {"\n@game-keys\n", "\n@speed 100\n", "\n@speed 80\n", "Q\n", "Esc\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    EXPECT_EQ(text.find("@speed 60"), std::string::npos) << text;

    // Beside settings of another speed, and then of other keys as well.
    auto replay = [&](const std::string &settings) {
        const std::string save = TempPath("save.dat");
        std::ofstream(std::filesystem::path(save).parent_path() / "settings.txt") << settings;
        const std::string replayArgs = "--data '" + room + "' --save '" + save + "'";
        ReplayRun replayed = RunReplay(replayArgs, text);
        EXPECT_EQ(replayed.status, 0) << replayed.errors << "\n" << text;
        EXPECT_EQ(Outcome(replayed.state), Outcome(played.state)) << settings;
        return std::make_pair(replayArgs, replayed);
    };
    const auto [replayArgs, replayed] = replay("speed 60\n");
    replay("key_0 45\nkey_1 44\nspeed 70\n");
    int speeds = 0, retries = 0, titles = 0;
    for (const json &e : replayed.state["events"]) {
        speeds += e[1] == "speed" && e[2] == 80;
        retries += e[1] == "retry";
        titles += e[1] == "title";
    }
    EXPECT_EQ(speeds, 1);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(titles, 2);

    // The hints name the keys of the player watching, so the picture is compared beside
    // keys as they came.
    const long playedFrames = played.state["frames"], replayedFrames = replayed.state["frames"];
    ASSERT_EQ((playedFrames - replayedFrames) * 16 % 1000, 0) << playedFrames << " " << replayedFrames;
    const DecodedPicture before = LastPicture(args, script, playedFrames);
    const DecodedPicture after = LastPicture(replayArgs, text, replayedFrames);
    ASSERT_GT(before.width, 0);
    EXPECT_TRUE(before.pixels == after.pixels) << "the last pictures differ";
}

}  // namespace
