// playfield_test.cpp -- the tile window, objects, blasts, the boss's shot and the player on the screen
#include "present/playfield.h"

#include "drawfixture.h"

#include <cmath>
#include <set>

using namespace drawtest;

namespace {

uint32_t TileUpper(int t) { return ColourFromRgb(10 + 20 * t, 200, 40); }
uint32_t TileLower(int t) { return ColourFromRgb(10 + 20 * t, 100, 140); }
uint32_t KindColour(int kind, int frame) { return ColourFromRgb(30 + 20 * kind, 40 + 15 * frame, 90); }
uint32_t BombColour(int i) { return ColourFromRgb(200, 10 + 20 * i, 10); }
uint32_t BossBlastColour(int i) { return ColourFromRgb(10 + 20 * i, 10, 200); }

class PlayField : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        for (int t = 0; t < 10; t++)
            tileImages[t] = TwoTonePicture(48, 48, TileUpper(t), TileLower(t));
        for (int kind = 0; kind < 10; kind++) {
            const int side = kind == KindBoss ? 64 : 48;
            kindTable[kind].cellW = side;
            kindTable[kind].cellH = side;
            for (int f = 0; f < 12; f++)
                kindTable[kind].frames[f] = SolidPicture(side, side, KindColour(kind, f));
        }
        for (int i = 0; i < 12; i++)
            bombImages[i] = SolidPicture(48, 48, BombColour(i));
        for (int i = 0; i < 8; i++)
            blastImages[i] = SolidPicture(150, 100, BossBlastColour(i));
        std::memset(TileMap, TileEmpty, sizeof TileMap);
        for (int i = 1; i < SlotCount; i++)
            objectTable[i] = StageObject{};
        objectTable[0] = StageObject{KindPlayer, 12.0, 10.0, StateLive, 0, 0, 0.0};
        objectCount = 1;
        gravitySign = 1;
        stageNumber = 1;
        ultimateTime = 0.0;
        frameSeconds = 0.03125;
    }
};

// The animation phase of the clock during a draw, or -1 when the draw straddled a half second.
template <typename F> int PhaseDuring(F draw)
{
    const int before = (NowMilliseconds() % 1000) / 500;
    draw();
    const int after = (NowMilliseconds() % 1000) / 500;
    return before == after ? before : -1;
}

TEST_F(PlayField, TilesPaintEveryPixelOfTheFieldUnderEitherGravity)
{
    for (int column = 0; column < GridSize; column++)
        for (int row = 0; row < GridSize; row++)
            TileMap[column * GridSize + row] = (uint8_t)((column + 2 * row) % 10);

    // Whole cells, mid-fall, the last pixel before the next cell, and the stage's far
    // corner where the window reads past the grid.
    const double spots[][2] = {{12.0, 10.0}, {12.3, 10.25}, {12.99, 10.99}, {7.5, 20.02}, {24.4, 24.9}, {5.0, 5.7}};
    for (int sign : {1, -1}) {
        for (const auto &spot : spots) {
            gravitySign = sign;
            objectTable[0].x = spot[0];
            objectTable[0].y = spot[1];
            FillScreen(Marker);
            DrawTiles();
            int unpainted = 0;
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < 480; x++)
                    unpainted += Pixel(x, y) == Marker;
            EXPECT_EQ(unpainted, 0) << "the tile window covers the whole play field: gravity " << sign
                                    << ", player at (" << spot[0] << ", " << spot[1] << ")";
        }
    }
}

TEST_F(PlayField, ReversedGravityMirrorsRowsAboutThePlayerAndSwapsGatePictures)
{
    // A gate two rows below the player and another two rows above; the player mid-fall,
    // a quarter tile (12 pixels) past his row.
    TileMap[12 * GridSize + 12] = TileHazardTop;
    TileMap[12 * GridSize + 8] = TileHazardBottom;
    TileMap[14 * GridSize + 10] = TileBlock;
    objectTable[0].y = 10.25;

    struct Case {
        int sign;
        int belowY;        // screen row where the cell two rows below the player starts
        int belowPicture;
        int aboveY;
        int abovePicture;
    };
    // A world point (wx, wy) shows at 240 + 48*sign*(wy - py): the cell centred 1.75 tiles
    // below the player is 84 pixels below (or above) the centre, its top 24 pixels earlier.
    const Case cases[] = {
        {+1, 300, TileHazardTop, 108, TileHazardBottom},
        {-1, 132, TileHazardBottom, 324, TileHazardTop},
    };
    for (const Case &c : cases) {
        gravitySign = c.sign;
        FillScreen(Marker);
        DrawTiles();
        EXPECT_EQ(Pixel(240, c.belowY + 2), TileUpper(c.belowPicture))
            << "gravity " << c.sign << ": the gate below the player shows picture " << c.belowPicture;
        EXPECT_EQ(Pixel(240, c.belowY + 45), TileLower(c.belowPicture))
            << "gravity " << c.sign << ": tile pictures are drawn upright, never flipped";
        EXPECT_EQ(Pixel(240, c.belowY - 1), TileLower(TileEmpty)) << "the cell above it is empty";
        EXPECT_EQ(Pixel(240, c.aboveY + 2), TileUpper(c.abovePicture))
            << "gravity " << c.sign << ": the gate above the player shows picture " << c.abovePicture;
        // The block beside the player stays on his row: 216 - 12 with gravity down,
        // 216 + 12 with gravity up, as the row is mirrored about his centre.
        const int besideY = 216 - 12 * c.sign;
        EXPECT_EQ(Pixel(312, besideY + 1), TileUpper(TileBlock)) << "gravity " << c.sign;
        EXPECT_EQ(Pixel(312, besideY - 1), TileLower(TileEmpty)) << "gravity " << c.sign;
    }
}

TEST_F(PlayField, LiveObjectsFollowTheViewTheirFacingAndCarriedKeys)
{
    struct Case {
        int sign;
        int dir;
        int frames[2];     // the pair the half-second phase alternates between
    };
    const Case cases[] = {
        {+1, +1, {0, 1}}, {+1, -1, {2, 3}}, {+1, 0, {1, 2}}, {-1, +1, {0, 1}}, {-1, -1, {2, 3}},
    };
    for (const Case &c : cases) {
        gravitySign = c.sign;
        objectTable[1] = StageObject{KindWalker, 13.0, 11.0, StateLive, 1, c.dir, 0.0};
        objectTable[2] = StageObject{KindBoss, 10.0, 10.0, StateLive, 0, -1, 0.0};
        objectCount = 3;
        FillScreen(Marker);
        const int phase = PhaseDuring([] { DrawObjects(); });

        // One tile right and one row down in the world: 48 pixels right, and 48 down or up.
        const int x = 264, y = 216 + 48 * c.sign;
        const uint32_t shown = Pixel(x + 24, y + 40);
        if (phase >= 0) {
            EXPECT_EQ(shown, KindColour(KindWalker, c.frames[phase]))
                << "dir " << c.dir << " in phase " << phase << " shows frame " << c.frames[phase];
        } else {
            EXPECT_TRUE(shown == KindColour(KindWalker, c.frames[0]) || shown == KindColour(KindWalker, c.frames[1]));
        }
        EXPECT_EQ(Pixel(x + 24, y - 25), KindColour(KindFallingKey, 0))
            << "gravity " << c.sign << ": the carried key floats 27 pixels above its carrier on the screen";
        EXPECT_EQ(Pixel(x + 24, y - 28), Marker) << "and no higher";
        // The boss's 64-pixel cell is centred on its point: two tiles left of the player.
        EXPECT_NE(Pixel(240 - 96 - 32, 240 - 32), Marker) << "the boss's cell starts 32 pixels before its centre";
        EXPECT_EQ(Pixel(240 - 96 - 33, 240), Marker);
    }
    objectTable[0] = StageObject{KindPlayer, 12.0, 10.0, StateLive, 0, 0, 0.0};
    objectCount = 1;
    FillScreen(Marker);
    DrawObjects();
    EXPECT_EQ(Pixel(240, 240), Marker) << "slot 0, the player, is never painted by DrawObjects";
}

TEST_F(PlayField, DyingEnemyShowsBlastPicturesZeroToNineThenLeavesItsKeyOrVanishes)
{
    // 1/32 s a frame: 0.9375 pictures a call, so every picture 0..9 gets its turn. From
    // 0 the counter passes 10 on call 11; from 0.625 it lands on 10.0 exactly on call 10.
    struct Case {
        int sign;
        int carries;
        double start;
        int calls;
    };
    for (const Case c : {Case{+1, 1, 0.0, 11}, Case{-1, 1, 0.0, 11}, Case{+1, 0, 0.0, 11}, Case{+1, 0, 0.625, 10}}) {
        gravitySign = c.sign;
        objectTable[1] = StageObject{KindChaser, 14.0, 10.0, StateDying, (uint8_t)c.carries, -1, c.start};
        objectCount = 2;
        std::set<int> shown;
        int calls = 0;
        while (objectTable[1].state == StateDying && calls < 100) {
            FillScreen(Marker);
            DrawObjects();
            calls++;
            const uint32_t p = Pixel(336, 260);
            for (int i = 0; i < 12; i++)
                if (p == BombColour(i))
                    shown.insert(i);
            if (c.carries) {
                EXPECT_EQ(Pixel(336, 200), KindColour(KindFallingKey, 0)) << "the blast still shows the carried key";
            }
        }
        EXPECT_EQ(calls, c.calls) << "the blast ends on the call that brings its counter to 10 or more";
        EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "pictures 0..9 show, 10 and 11 never";

        const StageObject &o = objectTable[1];
        if (!c.carries) {
            EXPECT_EQ(o.state, StateEmpty) << "a blast without a key leaves nothing";
            continue;
        }
        EXPECT_EQ(o.state, StateLive) << "the carrier becomes its key";
        EXPECT_EQ(o.kind, KindFallingKey);
        EXPECT_EQ(o.carriesKey, 0);
        EXPECT_EQ(o.dir, -1) << "the key keeps the carrier's facing";
        EXPECT_DOUBLE_EQ(o.y, 10.0 - 0.6 * c.sign) << "the key appears 0.6 tile against gravity";
        EXPECT_DOUBLE_EQ(o.x, 14.0);

        // On the screen that is 28 pixels above the blast, under either gravity.
        FillScreen(Marker);
        DrawObjects();
        const uint32_t key = Pixel(336, 188 + 47);
        EXPECT_TRUE(key == KindColour(KindFallingKey, 2) || key == KindColour(KindFallingKey, 3))
            << "gravity " << c.sign << ": the new key is drawn from row 188, facing left";
        EXPECT_EQ(Pixel(336, 188 + 48), Marker);
    }
}

TEST_F(PlayField, DyingBossBlastsEightPicturesThenLeavesFiveKeysOnTheUpperHalfEllipse)
{
    stageNumber = 50;
    // 20 pictures a second at 1/32 s: 0.625 a call; from 0.5 the counter lands on 8.0
    // exactly, on call 12.
    objectTable[1] = StageObject{KindBoss, 12.0, 12.0, StateDying, 0, -1, 0.5};
    // Slot 17 holds something else: the boss's keys are written whatever the slots held.
    objectTable[17] = StageObject{KindWalker, 3.0, 3.0, StateLive, 1, -1, 5.0};
    objectCount = 20;

    std::set<int> shown;
    int calls = 0;
    while (objectTable[1].state == StateDying && calls < 100) {
        FillScreen(Marker);
        DrawObjects();
        calls++;
        // The 150 by 100 picture is centred on the boss, two rows below the player.
        for (int i = 0; i < 8; i++)
            if (Pixel(240, 380) == BossBlastColour(i))
                shown.insert(i);
        EXPECT_EQ(Pixel(165, 286), Pixel(240, 380)) << "the blast's top-left is at (165, 190 + 96)";
        EXPECT_EQ(Pixel(164, 380), Marker) << "and nothing left of it";
    }
    EXPECT_EQ(calls, 12) << "the boss's blast ends on the call that brings its counter to 8 or more";
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "all eight boss blast pictures show";
    EXPECT_EQ(objectTable[1].state, StateEmpty) << "the boss is gone once its blast ends";

    const double degrees = 180.0 / 3.14159265358979;
    for (int k = 15; k <= 19; k++) {
        const StageObject &key = objectTable[k];
        EXPECT_EQ(key.state, StateLive) << "slot " << k;
        EXPECT_EQ(key.kind, KindFallingKey) << "slot " << k;
        EXPECT_EQ(key.carriesKey, 0) << "slot " << k;
        EXPECT_EQ(key.dir, 1) << "slot " << k;
        const double ex = (key.x - 12.0) / 0.8, ey = (key.y - 12.0) / 0.5;
        EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-9) << "slot " << k << " lies on the ellipse 0.8 wide, 0.5 high";
        // Angles of 36 degrees times the slot: 180 (straight left) round over the top to 324.
        double angle = std::atan2(ey, ex) * degrees;
        if (angle < 0)
            angle += 360.0;
        EXPECT_NEAR(angle, 36.0 * k - 360.0, 1e-6) << "slot " << k;
        if (k > 15) {
            EXPECT_LT(key.y, 12.0) << "slot " << k << " lies on the side of smaller rows";
        }
    }
    EXPECT_NEAR(objectTable[15].y, 12.0, 1e-9);
    // The keys come after the boss in slot order, so the last call drew them already:
    // slot 15's key is 0.8 tile left of the boss, two rows below the player.
    const uint32_t drawn = Pixel(180, 322);
    EXPECT_TRUE(drawn == KindColour(KindFallingKey, 0) || drawn == KindColour(KindFallingKey, 1))
        << "the new keys are painted in the call that made them";
}

TEST_F(PlayField, BossShotRingShowsOnlyOnTheLastStageDuringItsFlight)
{
    kindTable[KindBoss].frames[0] = kindTable[KindBoss].frames[1] = -1;
    kindTable[KindBoss].frames[2] = kindTable[KindBoss].frames[3] = -1;
    bossTarget.x = 16.0;
    bossTarget.y = 10.0;
    struct Case {
        int stage;
        uint8_t state;
        double timer;
        bool ring;
        const char *why;
    };
    const Case cases[] = {
        {50, StateLive, 3.1, true, "stage 50, live, in the fourth second: the ring shows"},
        {49, StateLive, 3.1, false, "no ring on any other stage"},
        {43, StateLive, 3.1, false, "nor on another boss stage, which shows its dig mark instead"},
        {50, StateLive, 2.99, false, "not before the shot leaves"},
        {50, StateLive, 4.0, false, "not once it has landed"},
        {50, StateDying, 3.1, false, "slot 1 must be live"},
    };
    for (const Case &c : cases) {
        stageNumber = c.stage;
        objectTable[1] = StageObject{KindBoss, 12.0, 10.0, c.state, 0, -1, c.timer};
        objectCount = 2;
        FillScreen(Marker);
        DrawObjects();
        // u = 0.1: the shot is at x 12.4 (19 pixels right of the centre), radius
        // trunc(300 sin 0.1 pi) = 92, four pixels thick.
        const uint32_t onRing = Pixel(259 + 93, 240);
        if (c.ring) {
            EXPECT_NE(onRing, Marker) << c.why;
            EXPECT_NE(onRing, ColourFromRgb(255, 128, 255)) << "the ring is blended at alpha 180";
            EXPECT_EQ(Pixel(259 + 90, 240), Marker) << "inside the ring nothing is drawn";
            EXPECT_EQ(Pixel(259 + 97, 240), Marker) << "the ring is four pixels thick";
            EXPECT_NE(Pixel(259, 240 - 94), Marker) << "the ring is round the shot's centre";
        } else {
            EXPECT_EQ(onRing, Marker) << c.why;
        }
    }
    // Any kind in slot 1 counts on stage 50.
    stageNumber = 50;
    objectTable[1] = StageObject{KindFlyer, 12.0, 10.0, StateLive, 0, -1, 3.1};
    kindTable[KindFlyer].frames[0] = kindTable[KindFlyer].frames[1] = -1;
    kindTable[KindFlyer].frames[2] = kindTable[KindFlyer].frames[3] = -1;
    FillScreen(Marker);
    DrawObjects();
    EXPECT_NE(Pixel(259 + 93, 240), Marker) << "the ring depends on slot 1's state and timer only";
    SetBlendMode(BlendNone, 0);
    DrawBox(0, 0, 1, 1, ColourFromRgb(1, 2, 3), 1);
    EXPECT_EQ(Pixel(0, 0), ColourFromRgb(1, 2, 3)) << "the blend mode is back to none after the ring";
}

TEST_F(PlayField, DigMarkShowsOnTheOtherBossStagesFromAimToDig)
{
    for (int f = 0; f < 4; f++) {
        kindTable[KindBoss].frames[f] = -1;
        kindTable[KindFlyer].frames[f] = -1;
    }
    bossTarget.x = 14.0;
    bossTarget.y = 11.0;
    enum Shows { Nothing, Aim, Mark };
    struct Case {
        int stage, kind;
        uint8_t state, phase;
        double timer;
        int gravity;
        Shows shows;
        const char *why;
    };
    const Case cases[] = {
        {43, KindBoss, StateLive, BossActing, 3.5, 1, Mark, "marked: a thick frame on the mark, filling"},
        {39, KindBoss, StateLive, BossActing, 3.5, -1, Mark, "the mark mirrors with gravity like an object"},
        {43, KindBoss, StateLive, BossMarking, 2.7, 1, Aim, "standing before the mark: a thin frame under the feet"},
        {46, KindBoss, StateLive, BossMarking, 2.7, -1, Aim, "under the feet is up when gravity is"},
        {43, KindBoss, StateLive, BossMarking, 2.4, 1, Nothing, "still walking: no aim yet"},
        {43, KindBoss, StateLive, BossSummoning, 4.1, 1, Nothing, "the dig is done: the mark is gone"},
        {43, KindBoss, StateDying, BossActing, 3.5, 1, Nothing, "a dying boss marks nothing"},
        {43, KindFlyer, StateLive, BossActing, 3.5, 1, Nothing, "no boss in slot 1: slot 29 is an ordinary object"},
        {50, KindBoss, StateLive, BossActing, 3.5, 1, Nothing, "the last stage shows its shot instead"},
    };
    for (const Case &c : cases) {
        stageNumber = c.stage;
        gravitySign = c.gravity;
        objectTable[1] = StageObject{(uint8_t)c.kind, 5.0, 10.0, c.state, 0, -1, c.timer};
        bossTarget.kind = c.phase;
        objectCount = 2;
        FillScreen(Marker);
        DrawObjects();
        // The mark's cell (14, 11) is two columns right of the player and a row below him
        // in the world, mirrored on the screen with gravity; the aim's is the cell under his
        // feet (12, 10 + gravity), which the screen always shows right below him.
        const int markX = 216 + 96, markY = 216 + 48 * c.gravity;
        const int aimX = 216, aimY = 216 + 48;
        const bool markEdge = Pixel(markX + 3, markY + 24) != Marker;
        const bool aimEdge = Pixel(aimX, aimY + 24) != Marker;
        EXPECT_EQ(markEdge, c.shows == Mark) << c.why;
        EXPECT_EQ(aimEdge, c.shows == Aim) << c.why;
        if (c.shows == Mark) {
            EXPECT_NE(Pixel(markX + 24, markY + 24), Marker) << "half way to the dig the mark is filling";
            EXPECT_EQ(Pixel(markX + 6, markY + 24), Marker) << "between frame and fill the cell shows through";
            EXPECT_NE(Pixel(markX + 3, markY + 24), ColourFromRgb(255, 128, 255)) << "the mark is blended";
        }
        if (c.shows == Aim) {
            EXPECT_EQ(Pixel(aimX + 2, aimY + 24), Marker) << "the aim is a thin frame";
        }
    }
    DrawBox(0, 0, 1, 1, ColourFromRgb(1, 2, 3), 1);
    EXPECT_EQ(Pixel(0, 0), ColourFromRgb(1, 2, 3)) << "the blend mode is back to none after the mark";
}

TEST_F(PlayField, PlayerFrameFollowsFacingAndStride)
{
    for (int dir : {1, 0, -1}) {
        for (int step : {-1, 0, 1}) {
            objectTable[0].dir = dir;
            FillScreen(Marker);
            DrawPlayer(step);
            const int frame = dir == 1 ? 4 + step : dir == 0 ? 7 + step : 10 + step;
            EXPECT_EQ(Pixel(216, 216), KindColour(KindPlayer, frame))
                << "dir " << dir << ", step " << step << " shows frame " << frame;
            EXPECT_EQ(Pixel(263, 263), KindColour(KindPlayer, frame)) << "the sprite's cell is (216, 216) to (263, 263)";
            EXPECT_EQ(Pixel(264, 240), Marker) << "with ultimateTime 0 only the sprite is drawn";
            EXPECT_EQ(Pixel(215, 240), Marker);
        }
    }
}

TEST_F(PlayField, UltimateRingPutsFourPairsOfSparksRoundThePlayer)
{
    // b = 0.6 * 2.5 = 1.5 rad: the leading pair (k = 3, alpha 150) sits at angle 0, the
    // faintest (k = 0, alpha 30) at 1.5 rad.
    ultimateTime = 2.5;
    objectTable[0].dir = 0;
    FillScreen(Marker);
    DrawPlayer(0);
    const uint32_t lead = Pixel(268, 240), leadOpposite = Pixel(212, 240);
    EXPECT_NE(lead, Marker) << "a spark 28 pixels right of the centre";
    EXPECT_EQ(lead, leadOpposite) << "and its twin opposite";
    EXPECT_EQ(Pixel(268 + 6, 240), Marker) << "sparks have radius 5";
    // Blue runs from the marker's 255 towards yellow's 0 with the opacity.
    const int leadBlue = (int)(lead & 255);
    const uint32_t faint = Pixel(241, 267);   // 240 + trunc(28 cos 1.5), 240 + trunc(28 sin 1.5)
    ASSERT_NE(faint, Marker);
    EXPECT_GT((int)(faint & 255), leadBlue) << "the trailing pair is fainter than the leading one";
    EXPECT_EQ((int)(lead & 255), (255 * 105 + 127) / 255) << "the leading pair is drawn at alpha 150";

    DrawBox(0, 0, 1, 1, ColourFromRgb(1, 2, 3), 1);
    EXPECT_EQ(Pixel(0, 0), ColourFromRgb(1, 2, 3)) << "the blend mode is back to none after the ring";
}

}  // namespace

namespace {

// Under an opaque status panel nothing of the play field is painted; left of it every
// pixel is what the full drawing gives (tiles, a sprite, a blast and a carried key
// straddling x 480).
TEST_F(PlayField, NothingIsPaintedUnderAnOpaquePanel)
{
    for (int column = 0; column < GridSize; column++)
        for (int row = 0; row < GridSize; row++)
            TileMap[column * GridSize + row] = (uint8_t)((column * 3 + row) % 10);
    objectTable[0].x = 12.3;
    objectTable[1] = StageObject{KindWalker, 17.2, 10.0, StateLive, 1, 1, 0.0};    // x 470..517
    objectTable[2] = StageObject{KindWalker, 16.9, 12.0, StateDying, 0, 1, 2.0};   // its blast, 456..503
    objectTable[3] = StageObject{KindFlyer, 18.0, 9.0, StateLive, 0, -1, 0.0};     // wholly under the panel
    objectCount = 4;
    const double frame = frameSeconds;

    std::vector<uint32_t> full;
    for (int opaque : {0, 1}) {
        statusImage = opaque ? SolidPicture(160, 480, 0x203040) : -1;
        objectTable[2].timer = 2.0;
        frameSeconds = frame;
        FillScreen(Marker);
        DrawTiles();
        DrawObjects();
        DrawPlayer(0);
        if (!opaque) {
            full.assign(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
            EXPECT_NE(Pixel(500, 200), Marker) << "without a panel picture the field reaches past x 480";
            continue;
        }
        int under = 0;
        int differ = 0;
        for (int y = 0; y < ScreenHeight; y++)
            for (int x = 0; x < ScreenWidth; x++) {
                if (x >= 480)
                    under += Pixel(x, y) != Marker;
                else
                    differ += Pixel(x, y) != full[(size_t)(y * ScreenWidth + x)];
            }
        EXPECT_EQ(under, 0) << "pixels painted under the panel";
        EXPECT_EQ(differ, 0) << "pixels of the play field that differ from the full drawing";
    }
}

}  // namespace
