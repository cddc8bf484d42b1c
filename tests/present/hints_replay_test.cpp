// hints_replay_test.cpp -- the title's controls strip and the stage intros' hint lines, in the runner's pictures
#include "rooms.h"
#include "drawfixture.h"
#include "replay.h"

#include <string>

using namespace drawtest;

namespace {

// One layout serves all five stages below, so their intros can differ only by what the stage
// number brings.
std::string Room()
{
    return WalledRoom(0, 1).Floor(11).Set(9, 10, 'A').Set(20, 8, 'Z').Text();
}

// The pixel at (x, y) of a decoded shot, read row by row; x and y are not checked against its
// size.
uint32_t At(const DecodedPicture &p, int x, int y) { return p.pixels[(size_t)y * p.width + x]; }

TEST(Hints, TheTitleShowsTheControlsStripUnderItsMenu)
{
    const std::string shot = TempPath("title.png");
    // The runner saves its picture of frame 33 to shot; a non-zero status fails here, showing the
    // runner's errors, before any file is read.
    ReplayRun run = RunReplay("--shot 33:" + shot, "40 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    DecodedPicture title = ReadShot(shot);
    ASSERT_EQ(title.width, 640);

    // The title as the menu draws it before its texts: the background, then the title's
    // own picture 20 pixels down with its transparent colour.
    FillScreen(0);
    DrawImage(0, 0, LoadImage(VORTANE_SOURCE_DIR "/data/tback.bmp"), 0);
    DrawImage(0, 20, LoadImage(VORTANE_SOURCE_DIR "/data/title.bmp"), 1);
    // Rows 0 to 189 and 432 to 479 are counted apart; the rows between, where the menu's texts go,
    // are not compared.
    int above = 0;
    int strip = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            const bool same = At(title, x, y) == Pixel(x, y);
            if (y < 190)
                above += !same;
            else if (y >= 432)
                strip += !same;
        }
    EXPECT_EQ(above, 0) << "the title picture above the menu is as it was";
    // 640 * 48 * 9 / 10 is 27648, so at least nine tenths of the strip's 30720 pixels must differ
    // from the bare title.
    EXPECT_GT(strip, 640 * 48 * 9 / 10) << "the strip darkens and letters the bottom 48 rows";
}

TEST(Hints, TheIntrosOfTheFirstFourStagesCarryTheirHint)
{
    const std::string folder = MakeStageFolder({{1, Room()}, {2, Room()}, {3, Room()}, {4, Room()}, {5, Room()}});
    const int at = FirstPlayFrame(16) - 5;   // in the intro's slide-out
    std::vector<DecodedPicture> shots;
    for (int stage = 1; stage <= 5; stage++) {
        const std::string shot = TempPath("intro.png");
        // Each run takes one shot at frame at, and its script stops the frame after; the shot file
        // is reused, each picture read before the next run writes it.
        ReplayRun run = RunReplay("--data '" + folder + "' --stage " + std::to_string(stage) + " --shot " +
                                      std::to_string(at) + ":" + shot,
                                  std::to_string(at + 1) + " -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        shots.push_back(ReadShot(shot));
        ASSERT_EQ(shots.back().width, 640);
    }
    // Rows 436 to 461 across the field's 480 columns: the band the hint line would cover.
    auto band = [](const DecodedPicture &p) {
        std::vector<uint32_t> rows;
        for (int y = 436; y < 462; y++)
            for (int x = 0; x < 480; x++)
                rows.push_back(At(p, x, y));
        return rows;
    };
    for (int stage = 1; stage <= 4; stage++) {
        EXPECT_NE(band(shots[(size_t)stage - 1]), band(shots[4])) << "stage " << stage << " has a hint line";
        for (int other = stage + 1; other <= 4; other++)
            EXPECT_NE(band(shots[(size_t)stage - 1]), band(shots[(size_t)other - 1])) << "each its own";
        // Row 60 must match stage 5's pixel for pixel, so the differences found come from the band
        // and not from the stage drawn.
        for (int x = 0; x < 480; x++)
            ASSERT_EQ(At(shots[(size_t)stage - 1], x, 60), At(shots[4], x, 60)) << "the play field is the same above";
    }
}

}  // namespace
