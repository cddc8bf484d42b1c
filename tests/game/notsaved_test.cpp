// notsaved_test.cpp -- a save or settings write that fails is said aloud, play goes on, and the next write catches up
#include "replay.h"

#include "game/titlemenu.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Stage 7 at 0.016 s a frame, as a stage clear writes it.
const std::string savedStage7("\x07\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);

// Reads the file byte for byte; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each event becomes its name and value, as "clear 2", so the test can count exact pairs.
std::vector<std::string> EventNames(const nlohmann::json &state)
{
    std::vector<std::string> out;
    for (const auto &e : state["events"])
        out.push_back(e[1].get<std::string>() + " " + std::to_string(e[2].get<int>()));
    return out;
}

// Pixels of the notice's yellow in the top-left corner where it is drawn.
int NoticePixels(const std::string &shot)
{
    // Counts pixels of exactly 0xFFFF40 in rows 50..99 and columns 0..359, both cut to the
    // picture's size.
    DecodedPicture picture = ReadShot(shot);
    int yellow = 0;
    for (int y = 50; y < picture.height && y < 100; y++)
        for (int x = 0; x < 360 && x < picture.width; x++)
            yellow += picture.pixels[(size_t)y * picture.width + x] == 0xFFFF40;
    return yellow;
}

TEST(NotSaved, AStageClearThatCannotBeSavedIsSaidOnceAndPlayGoesOn)
{
    // Stage 1 is cleared by one step right, stage 2 too.
    std::string room = "0 0\n";
    // Row 5 is the ceiling and rows 11 and 24 are solid; on row 10 the player stands with the exit
    // just to his right, so one step right clears the stage.
    for (int r = 5; r <= 24; r++)
        room += r == 10 ? "1AZ00000000000000001\n" : r == 11 || r == 5 || r == 24 ? "11111111111111111111\n"
                                                                                : "10000000000000000001\n";
    // Three identical stages, so clearing stage 2 still leaves a stage for play to go on to.
    const std::string folder = MakeStageFolder({{1, room}, {2, room}, {3, room}});
    const int play = FirstPlayFrame(16);
    // Wait for play, hold Right 40 frames, wait again for the next stage's play, hold Right again,
    // then idle 300 frames.
    const std::string script = std::to_string(play) + " -\n40 Right\n" + std::to_string(play) + " -\n40 Right\n300 -\n";
    // Each kind of failure must show its own system message on standard error, checked below.
    for (const char *how : {"full", "readonly"}) {
        const std::string save = TempPath("save.dat");
        // The save starts at stage 7, so an untouched file still reads as stage 7 afterwards.
        std::ofstream(save, std::ios::binary) << savedStage7;
        const std::string shot = TempPath("notice.png");
        setenv("VORTANE_TEST_WRITE_FAILURE", how, 1);
        ReplayRun run = RunReplay("--data '" + folder + "' --save '" + save + "' --stage 1 --shot " +
                                      std::to_string(play + 60) + ":'" + shot + "'",
                                  script);
        // Unset before any ASSERT can return, so the forced failure does not reach later tests.
        unsetenv("VORTANE_TEST_WRITE_FAILURE");
        ASSERT_EQ(run.status, 0) << how << run.errors;
        std::vector<std::string> events = EventNames(run.state);
        // Two clears fail to save, yet the notice event appears only once.
        EXPECT_EQ(std::count(events.begin(), events.end(), "notsaved 1"), 1) << how << ": told once";
        EXPECT_EQ(std::count(events.begin(), events.end(), "clear 2"), 1) << how << ": play went on to stage 2 and beyond";
        const std::string why = std::string(how) == "full" ? "No space left on device" : "Read-only file system";
        EXPECT_NE(run.errors.find("cannot write " + save + ": " + why), std::string::npos)
            << how << ": standard error names the file and why\n" << run.errors;
        EXPECT_EQ(ReadAll(save), savedStage7) << how << ": the old save is whole";
        EXPECT_GT(NoticePixels(shot), 200) << how << ": PROGRESS NOT SAVED on the screen";
    }
}

TEST(NotSaved, TheUnsavedStageStandsInUntilAWriteSucceeds)
{
    const std::string save = TempPath("save.dat");
    std::ofstream(save, std::ios::binary) << savedStage7;
    // This test drives the save functions in process; the path, stageNumber and frameSeconds are
    // put back at the end.
    SetSaveFilePath(save.c_str());
    const int32_t keptStage = stageNumber;
    const double keptSeconds = frameSeconds;
    frameSeconds = 0.016;

    setenv("VORTANE_TEST_WRITE_FAILURE", "full", 1);
    stageNumber = 9;
    WriteSaveFile();
    EXPECT_EQ(ReadAll(save), savedStage7) << "the failed write changed nothing";
    // Reading the save while writes still fail must not replace the stage reached with the file's
    // stage 7.
    ReadSaveFile(0);
    EXPECT_EQ(stageNumber, 9) << "CONTINUE in this run goes on from the stage reached, not the older file";
    unsetenv("VORTANE_TEST_WRITE_FAILURE");

    // With failures lifted, this read writes the pending stage first; only the leading byte
    // changes, from 7 to 9.
    ReadSaveFile(0);
    EXPECT_EQ(stageNumber, 9);
    EXPECT_EQ(ReadAll(save), std::string("\x09\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12))
        << "the title's next read wrote the stage the failed write lost";

    SetSaveFilePath(nullptr);
    stageNumber = keptStage;
    frameSeconds = keptSeconds;
}

}  // namespace
