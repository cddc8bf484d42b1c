// lookkey_test.cpp -- holding the look key stands play still and shows the whole stage; letting go plays on
#include "replay.h"
#include "rooms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The player falls from high in a closed room while a walker paces the floor below.
std::string FallingRoom()
{
    return WalledRoom(0, 2).Floor(22).Set(10, 7, 'A').Set(17, 21, 'i').Set(22, 21, 'Z').Text();
}

const int firstPlay = FirstPlayFrame(16);

nlohmann::json Play(const std::string &script, const std::string &shots = "")
{
    static const std::string folder = MakeStageFolder({{1, FallingRoom()}});
    ReplayRun run = RunReplay("--data '" + folder + "' --stage 1" + shots, std::to_string(firstPlay) + " -\n" + script);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.state;
}

TEST(LookKey, HoldingItStandsPlayStillAndLettingGoPlaysOnWithoutAJump)
{
    const nlohmann::json plain = Play("10 -\n");
    for (const char *key : {"Tab", "Pad5"}) {
        SCOPED_TRACE(key);
        const nlohmann::json looked = Play("4 -\n30 " + std::string(key) + "\n6 -\n");
        EXPECT_EQ(looked["frames"], plain["frames"].get<int>() + 30) << "the look frames are presented";
        EXPECT_EQ(looked["objects"][0], plain["objects"][0]) << "the player is where ten frames of play put him";
        EXPECT_EQ(looked["objects"][1], plain["objects"][1]) << "so is the walker";
        EXPECT_EQ(looked["powerMeter"], plain["powerMeter"]);
    }
    // Walking and the flip keys held together with the look key do nothing either.
    const nlohmann::json busy = Play("4 -\n30 Tab+Right+Up+Q\n6 -\n");
    EXPECT_EQ(busy["objects"][0], plain["objects"][0]);
    EXPECT_TRUE(busy["events"].dump().find("retry") == std::string::npos) << "Q does not retry while looking";
}

TEST(LookKey, TheWholeStageShowsWhileHeld)
{
    const std::string look = TempPath("look.png");
    const std::string play = TempPath("play.png");
    const int at = firstPlay + 10;
    Play("4 -\n30 Tab\n6 -\n", " --shot " + std::to_string(at) + ":" + look + " --shot " + std::to_string(at + 26) + ":" + play);
    DecodedPicture map = ReadShot(look);
    DecodedPicture view = ReadShot(play);
    ASSERT_EQ(map.width, 640);
    ASSERT_EQ(view.width, 640);
    // The map puts the stage's bottom wall (row 24) on the field's last 24 rows; the view,
    // centred on the player high up, shows no wall there.
    int differ = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 480; x++)
            differ += map.pixels[(size_t)(y * 640 + x)] != view.pixels[(size_t)(y * 640 + x)];
    EXPECT_GT(differ, 480 * 480 / 4) << "the look map replaces the view";
    for (int x = 480; x < 640; x++)
        EXPECT_EQ(map.pixels[(size_t)(200 * 640 + x)], view.pixels[(size_t)(200 * 640 + x)]) << "the panel stays";
}

}  // namespace
