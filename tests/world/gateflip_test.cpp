// gateflip_test.cpp -- the switch: gate codes exchanged over the stage area, the half-turn drawn, sounds and presents
#include "gamedata.h"
#include "present/drawfixture.h"

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "replay.h"
#include "rooms.h"
#include "game/contacts.h"
#include "present/gateturn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using drawtest::Pixel;

constexpr uint32_t TopUpper = 0xC00000, TopLower = 0x600000;         // picture 2
constexpr uint32_t BottomUpper = 0x0000C0, BottomLower = 0x000060;   // picture 3
constexpr uint32_t TurningTop = 0x707070, TurningBottom = 0x909090;  // pictures 7 and 8

class GateFlipTest : public drawtest::DrawingTest {
protected:
    static void SetUpTestSuite()
    {
        savedDataFolder = UseGameData();
    }
    static void TearDownTestSuite() { SetDataFolder(savedDataFolder.c_str()); }

    void SetUp() override
    {
        DrawingTest::SetUp();
        SetHeadlessScript({{1L << 40, 0}});    // nothing held, and the run never stops on its own
        Reset();
    }

    // An empty field, the player alone at (12, 12), one frame of 0.016 s.
    void Reset()
    {
        ResetHeadless();
        memset(TileMap, 0, sizeof TileMap);
        memset(objectTable, 0, sizeof objectTable);
        objectTable[0] = {KindPlayer, 12, 12, StateLive, 0, 0, 0};
        objectCount = 1;
        gravitySign = 1;
        frameSeconds = 0.016;
        ultimateTime = 0;
    }

    static int GatesEvents()
    {
        int n = 0;
        for (const RecordedEvent &e : HeadlessEvents())
            n += e.name == "gates";
        return n;
    }

    static int Snd03Plays()
    {
        int n = 0;
        for (const RecordedSound &s : HeadlessSounds())
            n += s.sound == snd03 && std::string(s.op) == "play";
        return n;
    }

    static inline std::string savedDataFolder;
};

TEST_F(GateFlipTest, GatesTurnInsideTheStageAreaOnly)
{
    const int codes[] = {TileEmpty, TileBlock, TileHazardTop, TileHazardBottom, TileHazard,
                         TileExitClosed, TileExitOpen, 9};
    for (int c = StageFirst; c <= StageLast; c++)
        for (int r = StageFirst; r <= StageLast; r++)
            SetTile(c, r, codes[(c * 7 + r) % 8]);
    // Gates in the frame, as when the stage's last cell is a gate.
    SetTile(2, 10, TileHazardTop);
    SetTile(26, 7, TileHazardBottom);
    SetTile(10, 4, TileHazardTop);
    SetTile(10, 25, TileHazardBottom);
    uint8_t before[GridSize * GridSize];
    memcpy(before, TileMap, sizeof TileMap);

    FlipGates();

    for (int c = 0; c < GridSize; c++)
        for (int r = 0; r < GridSize; r++) {
            int was = before[c * GridSize + r];
            bool inside = c >= StageFirst && c <= StageLast && r >= StageFirst && r <= StageLast;
            int expected = was;
            if (inside && was == TileHazardTop)
                expected = TileHazardBottom;
            else if (inside && was == TileHazardBottom)
                expected = TileHazardTop;
            ASSERT_EQ(TileAt(c, r), expected) << "cell (" << c << ", " << r << "): only gates of the stage area turn";
        }
    EXPECT_EQ(Snd03Plays(), 1) << "the switch sound plays once";
    EXPECT_EQ(GatesEvents(), 1);

    FlipGates();
    EXPECT_EQ(memcmp(TileMap, before, sizeof TileMap), 0) << "two switches leave the gates as they were";
    EXPECT_EQ(Snd03Plays(), 2) << "with a sound each";
}

TEST_F(GateFlipTest, AStageWithoutGatesStillSoundsAndAnimatesAThirdOfASecond)
{
    for (int c = StageFirst; c <= StageLast; c++)
        SetTile(c, 13, TileBlock);
    uint8_t before[GridSize * GridSize];
    memcpy(before, TileMap, sizeof TileMap);
    // A boss's blast in slot 1 counts the passes: 20 pictures a second per DrawObjects.
    objectTable[1] = {KindBoss, 14, 12, StateDying, 0, 1, 0};
    objectCount = 2;

    FlipGates();

    // 540 degrees a second at 0.016 s a frame: 8.64 degrees a pass, so the passes at
    // 0, 8.64 .. 172.8 are drawn and 180 is reached after the 21st.
    EXPECT_EQ(HeadlessFrames(), 21) << "one present per pass while the angle is below 180";
    EXPECT_NEAR(objectTable[1].timer, 21 * 20 * 0.016, 1e-9) << "blasts advance once per presented frame";
    EXPECT_EQ(objectTable[1].state, StateDying);
    EXPECT_EQ(Snd03Plays(), 1) << "the switch sound plays without gates too";
    EXPECT_EQ(GatesEvents(), 1);
    EXPECT_EQ(memcmp(TileMap, before, sizeof TileMap), 0) << "nothing else changes";
}

TEST_F(GateFlipTest, EachGateTurnsClockwiseFromItsOldFaceToItsNewOneUnderEitherGravity)
{
    for (int t = 0; t < 10; t++)
        tileImages[t] = drawtest::SolidPicture(48, 48, 0x202020);
    tileImages[TileHazardTop] = drawtest::TwoTonePicture(48, 48, TopUpper, TopLower);
    tileImages[TileHazardBottom] = drawtest::TwoTonePicture(48, 48, BottomUpper, BottomLower);
    tileImages[TileHazardTopTurning] = drawtest::SolidPicture(48, 48, TurningTop);
    tileImages[TileHazardBottomTurning] = drawtest::SolidPicture(48, 48, TurningBottom);

    struct Case {
        int gravity;
        int code;
        int oldPicture, newPicture;
    };
    const Case cases[] = {
        {1, TileHazardTop, TileHazardTop, TileHazardBottom},
        {1, TileHazardBottom, TileHazardBottom, TileHazardTop},
        {-1, TileHazardTop, TileHazardBottom, TileHazardTop},
        {-1, TileHazardBottom, TileHazardTop, TileHazardBottom},
    };
    auto upper = [](int picture) { return picture == TileHazardTop ? TopUpper : BottomUpper; };
    auto lower = [](int picture) { return picture == TileHazardTop ? TopLower : BottomLower; };
    for (const Case &c : cases) {
        // The gate two columns right of the player and one row further down the grid: on
        // the screen below the player, or above it under reversed gravity.
        const int x = 240 + 96, y = 240 + c.gravity * 48;
        const uint32_t turning = c.code == TileHazardTop ? TurningTop : TurningBottom;
        std::string rule = "gravity " + std::to_string(c.gravity) + ", code " + std::to_string(c.code);

        // A whole second a frame: one pass only, at 0 degrees, showing the old face upright.
        Reset();
        gravitySign = c.gravity;
        SetTile(14, 13, c.code);
        frameSeconds = 1.0;
        FlipGates();
        EXPECT_EQ(HeadlessFrames(), 1) << rule;
        EXPECT_EQ(Pixel(x, y - 12), upper(c.oldPicture)) << rule << ": the old face, upright, at 0 degrees";
        EXPECT_EQ(Pixel(x, y + 12), lower(c.oldPicture)) << rule << ": the old face, upright, at 0 degrees";
        EXPECT_EQ(TileAt(14, 13), 5 - c.code) << rule << ": the gate has turned";

        // A quarter second a frame: passes at 0 and 135 degrees; the last shows the new face
        // at -45, a turn left of upright, so its upper half lies to the left of the centre.
        Reset();
        gravitySign = c.gravity;
        SetTile(14, 13, c.code);
        frameSeconds = 0.25;
        FlipGates();
        EXPECT_EQ(HeadlessFrames(), 2) << rule;
        EXPECT_EQ(Pixel(x - 12, y), upper(c.newPicture)) << rule << ": the new face, turning clockwise into place";
        EXPECT_EQ(Pixel(x + 12, y), lower(c.newPicture)) << rule << ": the new face, turning clockwise into place";
        EXPECT_EQ(Pixel(x - 23, y - 23), turning) << rule << ": the corners show the turning code's own picture";
    }
}

TEST(GateFlipReplay, TakingTheSwitchTurnsTheGatesAndHoldsTheGameAThirdOfASecond)
{
    // Shows: the player walks right into a switch on pass 31, the gates up on row 7 turn,
    // snd03 plays, and the turn takes 21 presents in which nobody moves: after 60 frames
    // of walking the player has walked only 39 passes.
    StageText room = WalledRoom(1, 0).Floor(11);
    room.Set(8, 10, 'A').Set(10, 10, 'D').Set(15, 7, '2').Set(16, 7, '3').Set(20, 20, 'Z');
    std::string data = MakeStageFolder({{1, room.Text()}});
    const int first = FirstPlayFrame(16);
    ReplayRun run = RunReplay("--data '" + data + "' --stage 1", std::to_string(first) + " -\n60 Right\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    std::string row7 = run.state["tiles"][7];
    EXPECT_EQ(row7.substr(15, 2), "32") << "both gates have turned";
    EXPECT_EQ(run.state["objects"][1]["state"], StateEmpty) << "the switch is used up";
    nlohmann::json gates, sound;
    for (const nlohmann::json &e : run.state["events"])
        if (e[1] == "gates")
            gates = e;
    for (const nlohmann::json &s : run.state["sounds"])
        if (s[1] == snd03)
            sound = s;
    EXPECT_EQ(gates, nlohmann::json::array({first + 30, "gates", 0})) << "the switch is taken on pass 31";
    EXPECT_EQ(sound, nlohmann::json::array({first + 30, snd03, "play"})) << "with its sound";
    EXPECT_NEAR(run.state["objects"][0]["x"].get<double>(), 8 + (60 - 21) * 0.048, 1e-9)
        << "21 of the 60 frames went to the turning gates";
}

}  // namespace
