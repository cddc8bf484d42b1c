// pause_test.cpp -- the platform's own keys through vortane-replay: pause, sound level, full screen, and the picture over the game
#include "replay.h"
#include "rooms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A closed room: the player stands on a long floor with room to walk right.
std::string Room()
{
    return WalledRoom().Floor(15).Set(8, 14, 'A').Text();
}

std::string Folder()
{
    static std::string folder = MakeStageFolder({{1, Room()}});
    return folder;
}

std::string Args(const std::string &more = "") { return "--data '" + Folder() + "' --stage 1 " + more; }

// The world as the state shows it, without the frame count and the event list.
json World(json state)
{
    state.erase("frames");
    state.erase("events");
    return state;
}

std::vector<json> Named(const json &list, const std::string &name)
{
    std::vector<json> found;
    for (const json &e : list)
        if (e[1] == name || (e.size() > 2 && e[2] == name))
            found.push_back(e);
    return found;
}

uint32_t Pixel(const DecodedPicture &p, int x, int y) { return p.pixels[(size_t)(y * p.width + x)]; }

// A pixel under the pause's dimming: black laid over it at 144 of 255.
uint32_t Dimmed(uint32_t c)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= (((c >> shift & 255) * 111 + 127) / 255) << shift;
    return out;
}

TEST(Pause, FreezesPlayAndGoesOnExactlyWhereItStopped)
{
    const int first = FirstPlayFrame(16);
    const std::string lead = std::to_string(first) + " -\n30 Right\n";
    // Paused on the pass that read Right+P; 40 frames of the dimmed picture with keys held
    // that would walk and flip; P again, and the game reads that frame's keys.
    ReplayRun paused = RunReplay(Args(), lead + "1 Right+P\n40 Right+Z\n1 P\n30 Right\n");
    ReplayRun plain = RunReplay(Args(), lead + "1 Right\n1 -\n30 Right\n");
    ASSERT_EQ(paused.status, 0) << paused.errors;
    ASSERT_EQ(plain.status, 0) << plain.errors;
    EXPECT_EQ(World(paused.state), World(plain.state)) << "nothing moved while paused, and play went on without a jump";
    // 41 dimmed frames, the first of them in place of the game's own picture of that pass.
    EXPECT_EQ(paused.state["frames"].get<int>(), plain.state["frames"].get<int>() + 40);
    std::vector<json> pauses = Named(paused.state["events"], "pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0], json::array({first + 30, "pause", 1}));
    EXPECT_EQ(pauses[1], json::array({first + 71, "pause", 0}));
}

TEST(Pause, PadButtonFourPausesAndEscapeStillLeavesAtOnce)
{
    const int first = FirstPlayFrame(16);
    const std::string lead = std::to_string(first) + " -\n";
    ReplayRun pad = RunReplay(Args(), lead + "1 Pad4\n20 -\n1 Pad4\n5 -\n");
    ASSERT_EQ(pad.status, 0) << pad.errors;
    EXPECT_EQ(Named(pad.state["events"], "pause").size(), 2u) << "pad button 4 pauses and resumes";

    // Escape (or pad button 10) during a pause ends it, and the game leaves the stage on
    // that same frame as it always does.
    for (const char *quit : {"Esc", "Pad10"}) {
        ReplayRun run = RunReplay(Args(), lead + "1 P\n20 -\n1 " + quit + "\n5 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<json> titles = Named(run.state["events"], "title");
        ASSERT_EQ(titles.size(), 2u) << quit;
        EXPECT_EQ(titles[1][0], first + 21) << quit << " leaves the stage on the frame it ended the pause";
        std::vector<json> pauses = Named(run.state["events"], "pause");
        ASSERT_EQ(pauses.size(), 2u) << quit;
        EXPECT_EQ(pauses[1][2], 0);
    }
}

TEST(Pause, ShowsTheLastPictureDimmedUnderPausedAndLeavesTheGamesPictureAlone)
{
    // On the title the game draws over its own picture every pass and never clears it:
    // a pause shown in the back buffer would stay on the title for ever.
    std::string before = TempPath("before.png"), during = TempPath("during.png"), after = TempPath("after.png"),
                plain = TempPath("plain.png");
    ReplayRun run = RunReplay("--data '" + Folder() + "' --shot 79:'" + before + "' --shot 85:'" + during +
                                  "' --shot 120:'" + after + "'",
                              "80 -\n1 P\n10 -\n1 P\n40 -\n");
    // The pause took 11 presents, one of them the game's own: frame 120 is the plain run's 110.
    ReplayRun reference = RunReplay("--data '" + Folder() + "' --shot 110:'" + plain + "'", "112 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(reference.status, 0) << reference.errors;
    DecodedPicture b = ReadShot(before), d = ReadShot(during), a = ReadShot(after), p = ReadShot(plain);
    ASSERT_GT(b.width, 0);
    ASSERT_GT(d.width, 0);
    ASSERT_GT(a.width, 0);
    ASSERT_GT(p.width, 0);
    // Away from the menu (whose anti-aliased edges drawn over themselves never quite
    // settle) and from the words of the pause, every pixel is the title's, dimmed.
    int dimmedRight = 0, total = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            if (x >= 190 && y >= 180 && y < 440)
                continue;
            total++;
            dimmedRight += Pixel(d, x, y) == Dimmed(Pixel(b, x, y));
        }
    EXPECT_EQ(dimmedRight, total) << "the paused picture is the last one, dimmed";
    int yellow = 0;
    for (int y = 190; y < 260; y++)
        for (int x = 200; x < 440; x++)
            yellow += Pixel(d, x, y) == 0xFFFF40;
    EXPECT_GT(yellow, 500) << "\"PAUSED\" is written in the middle";
    EXPECT_EQ(a.pixels, p.pixels) << "after the pause the title is exactly as if there had been none";
}

// Volume presses as the sound calls they make, at the frame of the press.
TEST(SoundLevel, KeysStepTheVolumeMuteAndAreKeptBesideTheSave)
{
    std::string save = TempPath("save.dat");
    std::ofstream(save, std::ios::binary) << std::string("\x07\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12);
    const std::string presses = "40 -\n1 Minus\n1 -\n1 KpMinus\n1 -\n1 M\n1 -\n1 M\n1 -\n1 Plus\n1 -\n1 KpPlus\n"
                                "1 -\n1 KpPlus\n1 -\n1 Minus\n1 -\n1 Minus\n1 -\n1 M\n120 -\n";
    ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "'", presses);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<json> calls = Named(run.state["sounds"], "volume");
    const int expected[] = {90, 80, 0, 80, 90, 100, 100, 90, 80, 0};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(calls[i][0], 40 + 2 * (int)i) << "press " << i;
        EXPECT_EQ(calls[i][1], expected[i]) << "press " << i;
    }
    std::ifstream settings(save.substr(0, save.rfind('/')) + "/settings.txt");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find("volume 80\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("muted 1\n"), std::string::npos) << text.str();
    std::ifstream saveIn(save, std::ios::binary);
    std::stringstream saveBytes;
    saveBytes << saveIn.rdbuf();
    EXPECT_EQ(saveBytes.str(), std::string("\x07\0\0\0\xFC\xA9\xF1\xD2\x4D\x62\x90\x3F", 12))
        << "the 12-byte save is never touched";

    // The next run starts from the kept level: muted at 80, plus turns it on at 90.
    ReplayRun next = RunReplay("--data '" + Folder() + "' --save '" + save + "'", "40 -\n1 Plus\n5 -\n");
    ASSERT_EQ(next.status, 0) << next.errors;
    std::vector<json> again = Named(next.state["sounds"], "volume");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0][1], 90);
}

TEST(SoundLevel, TheBannerShowsOverThePictureForAMomentOnly)
{
    std::string shown = TempPath("shown.png"), gone = TempPath("gone.png"), plain = TempPath("plain.png");
    ReplayRun run = RunReplay("--data '" + Folder() + "' --shot 45:'" + shown + "' --shot 140:'" + gone + "'",
                              "40 -\n1 M\n110 -\n");
    ReplayRun reference = RunReplay("--data '" + Folder() + "' --shot 140:'" + plain + "'", "150 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    DecodedPicture s = ReadShot(shown), g = ReadShot(gone), p = ReadShot(plain);
    ASSERT_GT(s.width, 0);
    ASSERT_GT(g.width, 0);
    ASSERT_GT(p.width, 0);
    EXPECT_EQ(Pixel(s, 8, 30), 0xFFFFFFu) << "the banner's frame";
    EXPECT_EQ(Pixel(s, 12, 44), 0x181828u) << "the banner's ground";
    EXPECT_EQ(g.pixels, p.pixels) << "1.5 s later the banner has gone and the title is untouched";
}

TEST(FullScreen, F11AndAltEnterToggleItAndAltEnterNeverConfirms)
{
    ReplayRun run = RunReplay("--data '" + Folder() + "'",
                              "40 -\n1 F11\n1 -\n1 Alt+Enter\n1 -\n1 Alt+KpEnter\n1 Alt\n30 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<json> toggles = Named(run.state["events"], "fullscreen");
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_EQ(toggles[0], json::parse("[40, \"fullscreen\", 1]"));
    EXPECT_EQ(toggles[1], json::parse("[42, \"fullscreen\", 0]"));
    EXPECT_EQ(toggles[2], json::parse("[44, \"fullscreen\", 1]"));
    EXPECT_TRUE(Named(run.state["events"], "stage").empty()) << "Alt+Enter is not a confirm on the title";
}

}  // namespace
