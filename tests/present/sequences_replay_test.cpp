// sequences_replay_test.cpp -- the scenes between stretches of play, run through the real game with vortane-replay
#include "platform/picture.h"
#include "replay.h"
#include "rooms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// A walled stage: header, then the given cells (row, index 0..19 from column 5) set.
std::string Stage(const std::string &header, const std::map<std::pair<int, int>, char> &cells)
{
    StageText room = WalledRoom();
    room.header = header;
    for (const auto &[at, ch] : cells)
        room.Set(5 + at.second, at.first, ch);
    return room.Text();
}

// The player starts on a four-cell ledge at (7, 9); walking right he drops onto a row of
// gates whose deadly face is up.
std::string HazardPit()
{
    std::map<std::pair<int, int>, char> cells = {{{9, 2}, 'A'}, {{6, 17}, 'Z'}};
    for (int j = 0; j < 4; j++)
        cells[{10, j}] = '1';
    for (int j = 1; j < 19; j++)
        cells[{13, j}] = '2';
    return Stage("1 0", cells);
}

// The player starts one row above the exit door and drops into it: the stage clears at once.
std::string DropIntoDoor()
{
    std::map<std::pair<int, int>, char> cells = {{{9, 7}, 'A'}, {{10, 7}, 'Z'}};
    for (int j = 1; j < 19; j++)
        cells[{11, j}] = '1';
    return Stage("0 0", cells);
}

// The player stands still on a floor; nothing else in the stage.
std::string StandStill()
{
    std::map<std::pair<int, int>, char> cells = {{{10, 9}, 'A'}, {{6, 2}, 'Z'}};
    for (int j = 1; j < 19; j++)
        cells[{11, j}] = '1';
    return Stage("1 0", cells);
}

std::string Folder(int stage, const std::string &text) { return "--data '" + MakeStageFolder({{stage, text}}) + "' "; }

// The frame of the first event of that name, or -1.
long EventFrame(const ReplayRun &run, const std::string &name, int nth = 0)
{
    for (const auto &e : run.state["events"])
        if (e[1] == name && nth-- == 0)
            return e[0].get<long>();
    return -1;
}

TEST(SequenceReplay, HazardMissRestartsTheStageAfterItsOwnFramesKeepingFacing)
{
    // The player walks right off the ledge and falls onto the gates. The miss shows one
    // picture, fades out and in: 1 + 40 + 40 frames at 16 ms, 1 + 92 + 91 at 7 ms. The
    // first pass after it reads a Q held on exactly the next frame, and not one held a
    // frame earlier.
    const std::string data = Folder(1, HazardPit());
    for (int ms : {16, 7}) {
        const long fadeOut = ms == 16 ? 40 : 92;
        const long length = ms == 16 ? 81 : 184;
        const std::string args = data + "--stage 1 --frame-ms " + std::to_string(ms);
        ReplayRun upTo = RunReplay(args + " --until miss", "2000 Right\n");
        const long miss = EventFrame(upTo, "miss");
        ASSERT_GT(miss, 0) << upTo.errors;
        EXPECT_EQ(upTo.state["events"].back()[2], 0) << "a hazard miss has cause 0";

        const std::string walk = std::to_string(miss) + " Right\n";
        ReplayRun after = RunReplay(args, walk + std::to_string(length) + " -\n1 Q\n3 -\n");
        ASSERT_EQ(after.status, 0) << after.errors;
        EXPECT_EQ(EventFrame(after, "retry"), miss + length) << ms << " ms: the miss lasts " << length << " frames";
        ReplayRun end = RunReplay(args, walk + std::to_string(length - 1) + " -\n1 Q\n3 -\n");
        EXPECT_EQ(EventFrame(end, "retry"), -1) << ms << " ms: no input is read during the miss";

        const auto &player = end.state["objects"][0];
        EXPECT_EQ(player["x"], 7.0) << "the stage restarted from its file";
        EXPECT_EQ(player["y"], 9.0);
        EXPECT_EQ(player["dir"], 1) << "the player still faces the way he walked";
        EXPECT_EQ(EventFrame(end, "stage", 1), miss + 1 + fadeOut) << "the stage reloads between the fades";
        bool sound = false;
        for (const auto &s : end.state["sounds"])
            sound |= s[0] == miss && s[1] == 4 && s[2] == "play";
        EXPECT_TRUE(sound) << "snd04 sounds as the hazard miss starts";
    }
}

TEST(SequenceReplay, LastStageClearShowsTheEndingThenTheTitleWithoutSaving)
{
    // Stage clear: two pictures and a fade out (2 + 40 at 16 ms, 2 + 92 at 7 ms). The
    // ending pans 760 pixels at 20 px/s: 2375 frames of 0.32 px at 16 ms (the sum lands
    // a hair above 760 on the last), 5429 of 0.14 px at 7 ms.
    const std::string data = Folder(50, DropIntoDoor());
    const std::string save = TempPath("save.dat");
    const unsigned char saved[12] = {49, 0, 0, 0, 0xfc, 0xa9, 0xf1, 0xd2, 0x4d, 0x62, 0x90, 0x3f};
    std::ofstream(save, std::ios::binary).write((const char *)saved, sizeof saved);
    struct Case {
        int ms;
        long clear, ending;
    };
    for (const Case c : {Case{16, 42, 2375}, Case{7, 94, 5429}}) {
        ReplayRun run = RunReplay(data + "--stage 50 --save '" + save + "' --frame-ms " + std::to_string(c.ms),
                                  std::to_string(FirstPlayFrame(c.ms) + c.clear + c.ending + 100) + " -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        const long clear = EventFrame(run, "clear");
        ASSERT_GT(clear, 0);
        EXPECT_EQ(EventFrame(run, "allclear"), clear + c.clear) << c.ms << " ms: the stage-clear pictures";
        EXPECT_EQ(EventFrame(run, "title", 1), clear + c.clear + c.ending) << c.ms << " ms: the ending's pan";
        EXPECT_TRUE(run.state["exitCode"].is_null()) << "the game goes on at the title";
        bool sound = false;
        for (const auto &s : run.state["sounds"])
            sound |= s[0] == clear + c.clear && s[1] == 11 && s[2] == "play";
        EXPECT_TRUE(sound) << "snd11 plays as the ending starts";
    }
    std::ifstream in(save, std::ios::binary);
    std::vector<unsigned char> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, std::vector<unsigned char>(saved, saved + 12)) << "clearing the last stage writes no save";
}

TEST(SequenceReplay, EscapeOrPadButtonTenEndTheEndingAfterItsFirstPicture)
{
    const std::string data = Folder(50, DropIntoDoor());
    ReplayRun upTo = RunReplay(data + "--stage 50 --until allclear", "1000 -\n");
    const long ending = EventFrame(upTo, "allclear");
    ASSERT_GT(ending, 0) << upTo.errors;

    struct Case {
        std::string keys;
        long from;          // the first frame the keys are held
        bool cut;
        const char *why;
    };
    const Case cases[] = {
        {"Esc", ending + 1, true, "Escape read after the first picture ends the ending"},
        {"Pad10", ending + 1, true, "so does pad button 10"},
        {"Space", ending + 1, false, "Space is not pad button 10 here"},
        {"Esc", ending - 40, false, "Escape let go before the ending's first read does nothing"},
    };
    for (const Case &c : cases) {
        const long held = c.from == ending + 1 ? 1 : 40;
        const std::string script = std::to_string(c.from) + " -\n" + std::to_string(held) + " " + c.keys + "\n40 -\n";
        ReplayRun run = RunReplay(data + "--stage 50", script);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(EventFrame(run, "title", 1), c.cut ? ending + 1 : -1) << c.why;
        EXPECT_TRUE(run.state["exitCode"].is_null()) << c.keys << ": the title menu waits for the key to be let go";
    }
}

TEST(SequenceReplay, IntroRevealsLineOneFromTheRightAndLineTwoOnePassBehind)
{
    // The reveal's eight passes are frames 71..78 at 16 ms (31 calibration, 40 fade). Each
    // is compared with the first play frame, the same picture without letters: what
    // differs in rows 170..233 is line 1, in rows 260..323 line 2. A character sits at
    // x 180 + 30 i, so line 1's leftmost ink tells which characters show.
    struct Case {
        int stage;
        const char *line1;   // the eight drawn characters
    };
    const char *line2 = " START! ";
    for (const Case c : {Case{7, "STAGE 7 "}, Case{12, "STAGE 12"}}) {
        std::string args = Folder(c.stage, StandStill()) + "--stage " + std::to_string(c.stage);
        const int play = FirstPlayFrame(16);
        ASSERT_EQ(play, 71 + 8 + 29);
        std::vector<std::string> shots;
        for (int n = 0; n < 8; n++) {
            shots.push_back(TempPath("reveal.png"));
            args += " --shot " + std::to_string(71 + n) + ":'" + shots.back() + "'";
        }
        const std::string plain = TempPath("play.png"), fading = TempPath("fade.png");
        args += " --shot " + std::to_string(play) + ":'" + plain + "' --shot 51:'" + fading + "'";
        ReplayRun run = RunReplay(args, std::to_string(play + 2) + " -\n");
        ASSERT_EQ(run.status, 0) << run.errors;

        const DecodedPicture base = ReadShot(plain), fade = ReadShot(fading);
        ASSERT_EQ(base.width, ScreenWidth);
        ASSERT_EQ(fade.width, ScreenWidth);
        int lit = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 480; x++)
                lit += fade.pixels[(size_t)y * 640 + x] != 0;
        EXPECT_EQ(lit, 0) << "stage " << c.stage << ": the play field stays dark while the intro fades in";

        for (int n = 0; n < 8; n++) {
            const DecodedPicture p = ReadShot(shots[(size_t)n]);
            ASSERT_EQ(p.width, ScreenWidth);
            auto leftmost = [&](int top) {
                for (int x = 0; x < 480; x++)
                    for (int y = top; y < top + 64; y++)
                        if (p.pixels[(size_t)y * 640 + x] != base.pixels[(size_t)y * 640 + x])
                            return x;
                return -1;
            };
            auto rightmost = [&](int top) {
                for (int x = 479; x >= 0; x--)
                    for (int y = top; y < top + 64; y++)
                        if (p.pixels[(size_t)y * 640 + x] != base.pixels[(size_t)y * 640 + x])
                            return x;
                return -1;
            };
            // Line 1 shows characters 7 - n..7; line 2 characters 0..n - 1.
            int first = 7 - n;
            while (first < 8 && c.line1[first] == ' ')
                first++;
            const int left1 = leftmost(170);
            if (first == 8) {
                EXPECT_EQ(left1, -1) << "stage " << c.stage << " pass " << n << ": only blanks of line 1 so far";
            } else {
                EXPECT_GE(left1, 180 + 30 * first) << "stage " << c.stage << " pass " << n;
                EXPECT_LT(left1, 180 + 30 * first + 30) << "stage " << c.stage << " pass " << n;
            }
            int last = n - 1;
            while (last >= 0 && line2[last] == ' ')
                last--;
            const int right2 = rightmost(260);
            if (last < 0) {
                EXPECT_EQ(right2, -1) << "pass " << n << ": nothing of line 2 yet";
            } else {
                EXPECT_GE(right2, 180 + 30 * last) << "pass " << n;
                EXPECT_LT(right2, 180 + 30 * (last + 1) + 30) << "pass " << n << ": nothing right of character " << last;
            }
        }
    }
}

}  // namespace
