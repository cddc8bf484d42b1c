// titlemenu_test.cpp -- the title menu's keys, its exit path, the save file and re-calibration, run through vortane-replay
#include "replay.h"
#include "rooms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/titlemenu.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "world/world.h"
#include "world/assets.h"

namespace {

using nlohmann::json;

// An enclosed room with the player standing on the floor; extra holds rows 5..24 to
// replace (index 0 is row 5).
std::string Room(const std::string &header, const std::map<int, std::string> &extra = {})
{
    // Every room starts from WalledRoom with 'A' set at 6, 23, and its header is replaced by the
    // one given.
    StageText room = WalledRoom().Set(6, 23, 'A');
    room.header = header;
    for (const auto &[index, row] : extra)
        room.Row(StageFirst + index, row);
    return room.Text();
}

// The 12 bytes of a save: the stage as a little-endian int32, then frameSeconds as a
// little-endian double.
std::string SaveBytes(int32_t stage, double seconds)
{
    // memcpy takes the double's bit pattern without breaking aliasing rules. Shifting out the low
    // byte first makes the result little-endian whatever the host's byte order.
    uint64_t bits;
    std::memcpy(&bits, &seconds, sizeof bits);
    std::string bytes;
    for (int i = 0; i < 4; i++)
        bytes += (char)(uint8_t)((uint32_t)stage >> (8 * i));
    for (int i = 0; i < 8; i++)
        bytes += (char)(uint8_t)(bits >> (8 * i));
    // The result is always 4 + 8 = 12 bytes.
    return bytes;
}

std::string WriteSave(const std::string &bytes)
{
    std::string path = TempPath("save.dat");
    // The temporary ofstream is flushed and closed at the end of this statement, before the path
    // is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // The whole file is read in binary. A missing file gives an empty string, since nothing can be
    // inserted from an unopened buffer.
    bytes << in.rdbuf();
    return bytes.str();
}

// Values of the events with this name, in order.
std::vector<int> Events(const json &state, const std::string &name)
{
    std::vector<int> values;
    // Each event is an array of frame, name and value. The frame at index 0 is what
    // EnteringWithTheQuitKey checks.
    for (const json &e : state["events"])
        if (e[1] == name)
            values.push_back(e[2].get<int>());
    return values;
}

int Plays(const json &state, int sound)
{
    // A sound entry whose third element is "stop" is the sound ending, not a play, so it is not
    // counted.
    int n = 0;
    for (const json &s : state["sounds"])
        n += s[1] == sound && s[2] != "stop";
    return n;
}

// The start-up calibration is presents 0..30 and the title picture 31: the first menu
// pass reads its input at frame 32.
const std::string ToMenu = "32 -\n";

std::string Folder()
{
    // Built once and shared by every test that calls it. Stages 1, 2, 7 and 50 exist as plain
    // rooms, so a save naming 7 or 50 has a stage for CONTINUE to play.
    static std::string folder = MakeStageFolder({{1, Room("0 0")}, {2, Room("0 0")}, {7, Room("0 0")},
                                                  {50, Room("0 0")}});
    return folder;
}

TEST(TitleMenu, KeysMoveTheCursorAndChooseAsTheMenuSays)
{
    // Nothing means the replay ended with the menu still waiting.
    enum Outcome { Start, Continue, Recalculate, Exit, Nothing };
    struct Case {
        const char *name;
        std::string keys;
        Outcome outcome;
        int moves;       // snd09 cursor ticks
    } cases[] = {
        {"Z chooses START", "1 Z\n", Start, 0},
        {"Down then Z chooses CONTINUE", "1 Down\n1 Z\n", Continue, 1},
        {"a held Down moves once", "6 Down\n1 Z\n", Continue, 1},
        {"Down, release, Down reaches RECALCULATE FPS", "1 Down\n1 -\n1 Down\n1 Z\n", Recalculate, 2},
        {"three Downs reach EXIT", "1 Down\n1 -\n1 Down\n1 -\n1 Down\n1 Z\n", Exit, 3},
        {"Down from EXIT wraps to START", "1 Down\n1 -\n1 Down\n1 -\n1 Down\n1 -\n1 Down\n1 -\n1 Down\n1 Z\n",
         Continue, 5},
        {"Up from START wraps to EXIT", "1 Up\n1 Z\n", Exit, 1},
        {"Up and Down held together move up", "1 Up+Down\n1 Z\n", Exit, 1},
        {"Down taking over from Up moves at once", "1 Up\n1 Down\n1 Z\n", Start, 2},
        {"the pad's stick moves the cursor", "1 PadDown\n1 Z\n", Continue, 1},
        {"pad button 1 chooses", "1 Down\n1 Pad1\n", Continue, 1},
        {"pad button 10 chooses", "1 Down\n1 Pad10\n", Continue, 1},
        {"X and Q do nothing here", "20 X+Q\n", Nothing, 0},
        {"Enter chooses too", "1 Down\n1 Enter\n", Continue, 1},
        {"keypad Enter chooses too", "1 Down\n1 KpEnter\n", Continue, 1},
        {"Space chooses too", "1 Down\n1 Space\n", Continue, 1},
        {"Enter chooses EXIT like Z", "1 Up\n1 Enter\n", Exit, 1},
        {"pad button 9 alone does nothing", "20 Pad9\n", Nothing, 0},
        {"Escape ends the program with START selected", "1 -\n1 Esc\n", Exit, 0},
        {"Escape ends the program with CONTINUE selected", "1 Down\n1 Esc\n", Exit, 1},
        {"pad button 9 held while choosing ends the program", "1 Down\n1 Pad1+Pad9\n", Exit, 1},
        {"closing the window ends the program", "1 Close\n", Exit, 0},
    };
    // All cases share one save naming stage 7, which is the stage CONTINUE is expected to play.
    std::string save = WriteSave(SaveBytes(7, 0.016));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Enough frames after the choice for a re-calibration and the menu shown again.
        ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "'", ToMenu + c.keys + "40 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        const json &s = run.state;
        // Wrapping counts as a move. Five Downs from START pass EXIT and wrap back to CONTINUE,
        // giving 5.
        EXPECT_EQ(Plays(s, snd09), c.moves) << "one snd09 per cursor move";
        std::vector<int> stages = Events(s, "stage");
        std::vector<int> titles = Events(s, "title");
        switch (c.outcome) {
        case Start:
        case Continue:
            // START plays stage 1, and CONTINUE plays the save's stage 7.
            EXPECT_EQ(stages, std::vector<int>{c.outcome == Start ? 1 : 7}) << "START plays 1, CONTINUE the saved 7";
            EXPECT_EQ(Plays(s, snd10), 1) << "a choice is confirmed with snd10";
            break;
        case Recalculate:
            // Mode 0 is the title entered at start-up, and mode 2 is the title shown again after
            // re-calibration.
            EXPECT_EQ(titles, (std::vector<int>{0, 2})) << "after re-calibrating the menu shows again in mode 2";
            EXPECT_EQ(Plays(s, snd10), 1);
            break;
        case Exit:
            EXPECT_EQ(s["exitCode"], 0) << "the exit path ends the program with status 0";
            EXPECT_EQ(Events(s, "exit"), std::vector<int>{0});
            EXPECT_EQ(Plays(s, snd10), 0) << "leaving is not confirmed with snd10";
            EXPECT_TRUE(stages.empty());
            break;
        case Nothing:
            // A null exitCode means the program had not ended when the replay's frames ran out.
            EXPECT_TRUE(s["exitCode"].is_null()) << "still in the menu";
            EXPECT_TRUE(stages.empty()) << "nothing was chosen";
            break;
        }
    }
}

TEST(TitleMenu, EnterHeldSinceBeforeTheTitleChoosesOnlyWhenPressedAgain)
{
    std::string save = WriteSave(SaveBytes(7, 0.016));
    // Enter is held from frame 0 for 60 frames, across the calibration and the title, with no
    // release.
    ReplayRun held = RunReplay("--data '" + Folder() + "' --save '" + save + "'", "60 Enter\n");
    ASSERT_EQ(held.status, 0) << held.errors;
    EXPECT_TRUE(Events(held.state, "stage").empty()) << "Enter held from start-up on chooses nothing";
    // --until stage ends the replay at the first stage event. One released frame, then a new
    // press, makes the choice.
    ReplayRun again = RunReplay("--data '" + Folder() + "' --save '" + save + "' --until stage",
                                "60 Enter\n1 -\n1 Enter\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(Events(again.state, "stage"), std::vector<int>{1}) << "released and pressed, it chooses START";
}

// The settings file lives beside the save.
std::string SettingsBeside(const std::string &save)
{
    // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the result is just
    // "settings.txt".
    return save.substr(0, save.rfind('/') + 1) + "settings.txt";
}

TEST(TitleMenu, LeftAndRightOnContinuePickAnyStageUpToTheFurthestReached)
{
    struct Case {
        const char *name;
        int saved;          // the save's stage
        int furthest;       // the settings file's, 0 for none
        std::string keys;   // from the first menu pass, START selected
        int stage;          // the stage the choice plays
        int moves;          // snd09 ticks, cursor and picks
    } cases[] = {
        {"CONTINUE alone plays the saved stage", 3, 6, "1 Down\n1 Z\n", 3, 1},
        {"Right picks the next stage", 3, 6, "1 Down\n1 Right\n1 Z\n", 4, 2},
        {"Left picks the one before", 3, 6, "1 Down\n1 Left\n1 Enter\n", 2, 2},
        {"no further than the furthest reached", 3, 6,
         "1 Down\n1 Right\n1 -\n1 Right\n1 -\n1 Right\n1 -\n1 Right\n1 -\n1 Right\n1 Z\n", 6, 4},
        {"no lower than stage 1", 3, 6, "1 Down\n1 Left\n1 -\n1 Left\n1 -\n1 Left\n1 -\n1 Left\n1 Z\n", 1, 3},
        {"a held Right repeats after a moment", 3, 9, "1 Down\n40 Right\n1 Z\n", 7, 5},
        {"Left and Right do nothing on START", 3, 6, "1 Right\n1 -\n1 Left\n1 Z\n", 1, 0},
        {"a pick is kept while the cursor moves on and back", 3, 6, "1 Down\n1 Right\n1 Down\n1 Up\n1 Z\n", 4, 4},
        {"without a settings file the save is the furthest", 5, 0, "1 Down\n1 Right\n1 -\n1 Left\n1 Z\n", 4, 2},
        {"a save beyond the setting counts as reached", 8, 2, "1 Down\n1 Right\n1 -\n1 Left\n1 Z\n", 7, 2},
        {"the pad's stick picks too", 3, 6, "1 PadDown\n1 PadRight\n1 Pad1\n", 4, 2},
    };
    // Stages 1..9 exist, so any pick up to the largest furthest used (9) has a file to play.
    std::map<int, std::string> stages;
    for (int n = 1; n <= 9; n++)
        stages[n] = Room("0 0");
    const std::string folder = MakeStageFolder(stages);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string save = WriteSave(SaveBytes(c.saved, 0.016));
        // A furthest of 0 writes no settings file at all. Otherwise the file holds the single line
        // "furthest N".
        if (c.furthest)
            std::ofstream(SettingsBeside(save)) << "furthest " << c.furthest << "\n";
        ReplayRun run = RunReplay("--data '" + folder + "' --save '" + save + "' --until stage", ToMenu + c.keys);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Events(run.state, "stage"), std::vector<int>{c.stage});
        // In "no further than the furthest reached", one Down plus the three Rights from 3 to 6
        // tick, and the two Rights past 6 do not, giving 4.
        EXPECT_EQ(Plays(run.state, snd09), c.moves) << "one snd09 per cursor move and per stage picked";
        // The save is compared with a freshly built SaveBytes of the same stage, so any write by
        // the picker shows up.
        EXPECT_EQ(ReadBytes(save), SaveBytes(c.saved, 0.016)) << "choosing writes no save";
    }
}

// START after reaching stage 7 and clearing stage 1 makes the save say 2, as it always
// did; the settings file keeps 7, and CONTINUE can still pick it.
TEST(TitleMenu, AStageClearKeepsTheFurthestStageBesideTheSave)
{
    // The same stage 1 that AStageClearedFromTheTitleWritesTheTwelveByteSave walks through, with
    // the key and the exit on row 23.
    std::string stage1 = Room("1 0", {{18, "1A00C000Z00000000001"}});
    std::map<int, std::string> stages = {{1, stage1}};
    for (int n = 2; n <= 8; n++)
        stages[n] = Room("0 0");
    const std::string folder = MakeStageFolder(stages);
    std::string save = WriteSave(SaveBytes(7, 0.016));
    // START, then 400 frames of Right, walks stage 1 to its clear.
    ReplayRun cleared = RunReplay("--data '" + folder + "' --save '" + save + "'", ToMenu + "1 Z\n400 Right\n");
    ASSERT_EQ(cleared.status, 0) << cleared.errors;
    EXPECT_EQ(Events(cleared.state, "clear"), std::vector<int>{1});
    // The clear writes the next stage, 2, over the save's 7.
    EXPECT_EQ(ReadBytes(save), SaveBytes(2, 0.016)) << "the save is the designed 12 bytes: stage 2";
    EXPECT_EQ(ReadBytes(SettingsBeside(save)), "furthest 7\n") << "the furthest stage reached stays 7";

    ReplayRun resumed = RunReplay("--data '" + folder + "' --save '" + save + "' --until stage",
                                  ToMenu + "1 Down\n60 Right\n1 Z\n");
    ASSERT_EQ(resumed.status, 0) << resumed.errors;
    EXPECT_EQ(Events(resumed.state, "stage"), std::vector<int>{7}) << "CONTINUE picks up to 7 again, and no further";

    // Clearing past the furthest raises it.
    std::string fresh = TempPath("save.dat");
    ReplayRun first = RunReplay("--data '" + folder + "' --save '" + fresh + "'", ToMenu + "1 Z\n400 Right\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(ReadBytes(SettingsBeside(fresh)), "furthest 2\n");
}

TEST(TitleMenu, ABrokenSaveFileCountsAsNoSaveFile)
{
    // NaN and infinity are built as doubles so SaveBytes writes their exact bit patterns.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        bool exists;
        std::string bytes;
        int stage;              // what CONTINUE plays
        double frameSeconds;    // after the menu; 0.016 is the start-up measurement
    } cases[] = {
        {"no save file: stage 1", false, "", 1, 0.016},
        {"stage 7: its frame time replaces the measured one", true, SaveBytes(7, 0.017), 7, 0.017},
        {"stage 50 is a stage too", true, SaveBytes(50, 0.016), 50, 0.016},
        {"an empty file", true, "", 1, 0.016},
        {"a file cut at 11 bytes", true, SaveBytes(7, 0.017).substr(0, 11), 1, 0.016},
        {"stage 0", true, SaveBytes(0, 0.017), 1, 0.016},
        {"stage 51", true, SaveBytes(51, 0.017), 1, 0.016},
        {"a negative stage", true, SaveBytes(-7, 0.017), 1, 0.016},
        {"frameSeconds NaN", true, SaveBytes(7, nan), 1, 0.016},
        {"frameSeconds infinite", true, SaveBytes(7, inf), 1, 0.016},
        {"frameSeconds 0", true, SaveBytes(7, 0.0), 1, 0.016},
        {"frameSeconds below 0", true, SaveBytes(7, -0.016), 1, 0.016},
        {"frameSeconds 0.2", true, SaveBytes(7, 0.2), 1, 0.016},
        {"frameSeconds 0.1: the first that counts as no save", true, SaveBytes(7, 0.1), 1, 0.016},
        {"frameSeconds 0.05, the longest play runs at, is kept", true, SaveBytes(7, 0.05), 7, 0.05},
        {"a slow display's 0.08 keeps its stage and plays at 0.05", true, SaveBytes(7, 0.08), 7, 0.05},
        {"just under 0.1 keeps its stage and plays at 0.05", true, SaveBytes(7, 0.0999), 7, 0.05},
        {"frameSeconds far too small to move anything", true, SaveBytes(7, 1e-300), 1, 0.016},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case with no file uses a fresh path where nothing is written.
        std::string save = c.exists ? WriteSave(c.bytes) : TempPath("save.dat");
        ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "' --until stage",
                                  ToMenu + "1 Down\n1 Z\n10 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Events(run.state, "stage"), std::vector<int>{c.stage}) << "CONTINUE's stage";
        // Compared exactly. From the table, a frame time that is not positive, is not finite, is
        // 1e-300, or is 0.1 or more throws out the whole save: stage 1 and the measured 0.016. A
        // value from 0.05 up to just under 0.1 keeps its stage and plays at 0.05, so 0.08 gives
        // stage 7 at 0.05.
        EXPECT_EQ(run.state["frameSeconds"], c.frameSeconds);
        if (c.exists)
            EXPECT_EQ(ReadBytes(save), c.bytes) << "the menu never writes or mends the save file";
        else
            EXPECT_FALSE(std::ifstream(save)) << "choosing does not make a save file";
    }
}

TEST(TitleMenu, StartPlaysStageOneAndLeavesTheSaveAsItWas)
{
    std::string bytes = SaveBytes(7, 0.016);
    std::string save = WriteSave(bytes);
    ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "' --until stage", ToMenu + "1 Z\n5 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Events(run.state, "stage"), std::vector<int>{1});
    // START plays stage 1, yet the save still names 7.
    EXPECT_EQ(ReadBytes(save), bytes) << "a new game keeps the save until the next stage clear";
}

TEST(TitleMenu, EnteringWithTheQuitKeyStillHeldWaitsForReleaseAndPress)
{
    // The player leaves stage 1 with the key and keeps holding it into the menu.
    int first = FirstPlayFrame(16);
    for (const char *key : {"Esc", "Pad10"}) {
        SCOPED_TRACE(key);
        // Nothing until first, then the quit key held for 30 frames from there.
        std::string held = std::to_string(first) + " -\n30 " + key + "\n";
        ReplayRun chosen = RunReplay("--data '" + Folder() + "' --stage 1", held + "3 -\n1 Z\n3 -\n");
        ASSERT_EQ(chosen.status, 0) << chosen.errors;
        EXPECT_TRUE(chosen.state["exitCode"].is_null()) << "the held key neither ends nor chooses";
        EXPECT_EQ(Events(chosen.state, "title"), (std::vector<int>{0, 0}));
        // Stage 1 is played once from --stage and once more from START, chosen by the Z given
        // after the release.
        EXPECT_EQ(Events(chosen.state, "stage"), (std::vector<int>{1, 1})) << "a fresh Z after the release chooses";

        ReplayRun pressed = RunReplay("--data '" + Folder() + "' --stage 1", held + "3 -\n1 Esc\n3 -\n");
        ASSERT_EQ(pressed.status, 0) << pressed.errors;
        EXPECT_EQ(pressed.state["exitCode"], 0) << "a fresh Escape ends the program";
        ASSERT_EQ(Events(pressed.state, "exit").size(), 1u);
        // The key is held on frames first..first+29 and released on first+30..first+32, so the
        // fresh Esc falls on first+33, and the exit belongs to that frame.
        EXPECT_EQ(pressed.state["events"].back()[0], first + 33) << "not before the fresh press";
    }
}

// The pixels of the rows where only the FPS line is drawn (below RECALCULATE FPS, above EXIT).
std::vector<uint32_t> FpsRows(const std::string &png)
{
    DecodedPicture picture = ReadShot(png);
    // A width of 0 means the shot could not be read, and the empty result fails the ASSERT that
    // follows.
    if (picture.width == 0)
        return {};
    std::vector<uint32_t> rows;
    // Rows 384..398 and columns 200..639, taken row-major with index y × width + x.
    for (int y = 384; y < 399; y++)
        for (int x = 200; x < 640; x++)
            rows.push_back(picture.pixels[(size_t)y * picture.width + x]);
    return rows;
}

TEST(TitleMenu, RecalculatedFrameTimeShowsAtOnceAndLastsUntilTheNextTitleEntry)
{
    // The save says 0.010 s (FPS 100); the display runs at 16 ms (FPS 62).
    std::string save = WriteSave(SaveBytes(7, 0.010));
    // Three shots: the first menu with the saved FPS, the mode-2 menu, and a reference made at 16
    // ms.
    std::string shotOld = TempPath("old.png"), shotNew = TempPath("new.png"), shot62 = TempPath("62.png");
    // RECALCULATE chosen at frame 35; the measurement presents 35..65, the title picture
    // 66, and the mode-2 menu's first pass 67; Up at 68 moves to CONTINUE.
    std::string recalc = ToMenu + "1 Down\n1 -\n1 Down\n1 Z\n32 -\n1 Up\n1 Z\n";
    // Frame 32 is the first menu pass, still showing the save's 0.010. Frame 67 is the first pass
    // of the mode-2 menu.
    ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "' --until stage --shot 32:'" + shotOld +
                                  "' --shot 67:'" + shotNew + "'",
                              recalc + "5 -\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Events(run.state, "title"), (std::vector<int>{0, 2}));
    EXPECT_EQ(Events(run.state, "stage"), std::vector<int>{7}) << "the mode-2 menu still reads the saved stage";
    // The new 0.016 replaces the save's 0.010 for the rest of this mode-2 visit.
    EXPECT_EQ(run.state["frameSeconds"], 0.016) << "the new measurement is kept in mode 2";

    // The reference picture comes from a save already at 0.016. 1 / 0.016 is 62.5, which shows as
    // 62.
    ReplayRun plain = RunReplay("--data '" + Folder() + "' --save '" + WriteSave(SaveBytes(7, 0.016)) +
                                    "' --shot 32:'" + shot62 + "'",
                                ToMenu + "2 -\n");
    std::vector<uint32_t> old = FpsRows(shotOld), fresh = FpsRows(shotNew), reference = FpsRows(shot62);
    ASSERT_FALSE(fresh.empty());
    EXPECT_NE(fresh, old) << "the FPS line changed from 100";
    EXPECT_EQ(fresh, reference) << "the mode-2 menu shows FPS: 62 at once";

    // Leaving the stage with Escape: the next mode-0 entry takes 0.010 from the file again.
    ReplayRun back = RunReplay("--data '" + Folder() + "' --save '" + save + "'",
                               recalc + "300 Esc\n3 -\n1 Z\n3 -\n");
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(Events(back.state, "title"), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(Events(back.state, "stage"), (std::vector<int>{7, 1}));
    EXPECT_EQ(back.state["frameSeconds"], 0.010) << "a re-calibration lasts only until the next mode-0 entry";
    // Neither the re-calibration nor leaving the stage wrote the file.
    EXPECT_EQ(ReadBytes(save), SaveBytes(7, 0.010)) << "only a stage clear writes the file";
}

TEST(TitleMenu, RecalculateHoldsASlowDisplayToTheLongestPlayableFrame)
{
    struct {
        int frameMs;
        double frameSeconds;
    } cases[] = {{40, 0.04}, {77, MaxFrameSeconds}, {120, MaxFrameSeconds}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frameMs);
        std::string save = WriteSave(SaveBytes(7, 0.010));
        ReplayRun run = RunReplay("--data '" + Folder() + "' --save '" + save + "' --until stage --frame-ms " +
                                      std::to_string(c.frameMs),
                                  ToMenu + "1 Down\n1 -\n1 Down\n1 Z\n32 -\n1 Up\n1 Z\n5 -\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Events(run.state, "title"), (std::vector<int>{0, 2}));
        EXPECT_EQ(run.state["frameSeconds"], c.frameSeconds) << "the measurement, held to 50 ms at most";
    }
}

TEST(TitleMenu, AStageClearedFromTheTitleWritesTheTwelveByteSave)
{
    // The player walks right over a floating key, which opens the exit three tiles on.
    std::string stage1 = Room("1 0", {{18, "1A00C000Z00000000001"}});
    // Stage 2 has to exist for the clear to move on to it, as the second stage event shows.
    std::string folder = MakeStageFolder({{1, stage1}, {2, Room("0 0")}});
    std::string save = TempPath("save.dat");
    // The save path starts with no file, so everything in it comes from the clear.
    ReplayRun run = RunReplay("--data '" + folder + "' --save '" + save + "'", ToMenu + "1 Z\n400 Right\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Events(run.state, "clear"), std::vector<int>{1});
    EXPECT_EQ(Events(run.state, "stage"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Plays(run.state, snd07), 1) << "the key opened the exit";
    std::string bytes = ReadBytes(save);
    EXPECT_EQ(bytes, SaveBytes(2, 0.016)) << "stage 2 and frameSeconds, little-endian, 12 bytes";
    // The literal bytes pin the layout independently of SaveBytes, so a change to both the writer
    // and SaveBytes would still fail here.
    EXPECT_EQ(bytes, std::string("\x02\x00\x00\x00\xfc\xa9\xf1\xd2\x4d\x62\x90\x3f", 12))
        << "the documented layout of the 12 bytes";

    ReplayRun resumed = RunReplay("--data '" + folder + "' --save '" + save + "' --until stage", ToMenu + "1 Down\n1 Z\n");
    ASSERT_EQ(resumed.status, 0) << resumed.errors;
    EXPECT_EQ(Events(resumed.state, "stage"), std::vector<int>{2}) << "CONTINUE resumes at the first stage not cleared";
}

TEST(SaveFile, WriteReplacesTheFileWithTheTwelveBytes)
{
    struct Case {
        const char *name;
        int32_t stage;
        double seconds;
        std::string bytes;
    } cases[] = {
        {"stage 7 at 0.016 s", 7, 0.016, std::string("\x07\x00\x00\x00\xfc\xa9\xf1\xd2\x4d\x62\x90\x3f", 12)},
        {"stage 50 at 0.008 s", 50, 0.008, SaveBytes(50, 0.008)},
        {"a frame time no reader would accept is saved as 16 ms, keeping the stage", 12, 0.25, SaveBytes(12, 0.016)},
    };
    // stageNumber and frameSeconds are globals this test overwrites, and they are put back at the
    // end for later tests.
    const int32_t keptStage = stageNumber;
    const double keptSeconds = frameSeconds;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Forty bytes, longer than 12: a write that only overwrote the start would leave extra
        // bytes behind.
        std::string path = WriteSave(std::string(40, 'x'));    // an older, longer file
        SetSaveFilePath(path.c_str());
        stageNumber = c.stage;
        frameSeconds = c.seconds;
        // WriteSaveFile writes from the stageNumber and frameSeconds set just above. In the 0.25
        // case it writes 0.016 with stage 12, while the in-memory frameSeconds stays at 0.25.
        WriteSaveFile();
        EXPECT_EQ(ReadBytes(path), c.bytes) << "the whole file is the stage then frameSeconds, little-endian";
        EXPECT_FALSE(std::ifstream(path + ".tmp")) << "no temporary file is left behind";
        EXPECT_EQ(frameSeconds, c.seconds) << "writing never changes the game's own frame time";
    }
    // Clears the save path set in the loop once the cases are done.
    SetSaveFilePath(nullptr);
    stageNumber = keptStage;
    frameSeconds = keptSeconds;
}

}  // namespace
