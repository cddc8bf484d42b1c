// brokenfiles_test.cpp -- the game's answer to a damaged stage file and to a save write cut short
#include "replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Stage 7 at 0.016 s a frame, as a stage clear writes it.
const std::string savedStage7("\x07\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);

std::string WriteSave(const std::string &name, const std::string &bytes)
{
    std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The events of a run as "name value" strings, in order, without the frames.
std::vector<std::string> Events(const nlohmann::json &state)
{
    std::vector<std::string> out;
    for (const auto &e : state["events"])
        out.push_back(e[1].get<std::string>() + " " + std::to_string(e[2].get<int>()));
    return out;
}

// Counts pixels of the shot that are white: the message is drawn in white on black.
int WhitePixels(const std::string &shot)
{
    DecodedPicture picture = ReadShot(shot);
    int white = 0;
    for (uint32_t p : picture.pixels)
        white += p == 0xFFFFFF;
    return white;
}

TEST(BrokenFiles, DamagedStageGoesBackToTheTitleAndSavesNothing)
{
    const char junk[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01";
    const std::string binary(junk, sizeof junk - 1);
    // Stage 1 is cleared by one step right; stage 2 is binary junk, stage 3 empty.
    std::string room = "0 0\n";
    for (int r = 5; r <= 24; r++)
        room += r == 10 ? "1AZ00000000000000001\n" : r == 11 || r == 5 || r == 24 ? "11111111111111111111\n"
                                                                                : "10000000000000000001\n";
    const std::string folder = MakeStageFolder({{1, room}, {2, binary}, {3, ""}});

    struct Case {
        const char *what;
        int stage;
        std::string script;
        std::vector<std::string> events;
    };
    const int play = FirstPlayFrame(16);
    const Case cases[] = {
        {"a clear into a binary stage 2", 1, std::to_string(play) + " -\n40 Right\n300 -\n",
         {"title 0", "stage 1", "clear 1", "damaged 2", "title 0"}},
        {"an empty stage 3 chosen at the title", 3, "300 -\n", {"title 0", "damaged 3", "title 0"}},
    };
    for (const Case &c : cases) {
        const std::string save = WriteSave("save.dat", savedStage7);
        const std::string shot = TempPath("damaged.png");
        const int messageFrame = c.stage == 1 ? -1 : 31;   // right after the calibration
        ReplayRun run = RunReplay("--data '" + folder + "' --save '" + save + "' --stage " + std::to_string(c.stage) +
                                      (messageFrame > 0 ? " --shot " + std::to_string(messageFrame) + ":'" + shot + "'" : ""),
                                  c.script);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["exitCode"], nullptr) << c.what << ": the game goes on at the title";
        EXPECT_EQ(Events(run.state), c.events) << c.what;
        EXPECT_NE(run.errors.find("is damaged"), std::string::npos) << c.what << ": said on standard error";
        EXPECT_EQ(ReadAll(save), savedStage7) << c.what << ": the save still says stage 7";
        if (messageFrame > 0) {
            EXPECT_GT(WhitePixels(shot), 500) << c.what << ": a message on the screen";
        }
    }
}

TEST(BrokenFiles, SaveWriteCutShortIsRemovedAtStart)
{
    const std::string save = WriteSave("save.dat", savedStage7);
    WriteSave("save.dat.tmp", std::string("\x03\0\0", 3));
    ReplayRun run = RunReplay("--save '" + save + "'", "40 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp")) << "the cut temporary file is gone";
    EXPECT_EQ(ReadAll(save), savedStage7) << "the save itself is untouched";
}

}  // namespace
