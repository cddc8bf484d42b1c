// sequences_test.cpp -- fades, the intro, the miss and the stage clear run in-process on the headless back end
#include "rooms.h"
#include "present/sequences.h"

#include "drawfixture.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "present/controls.h"
#include "present/playfield.h"
#include "replay.h"

#include <string>

using namespace drawtest;

namespace {

const uint32_t Field = ColourFromRgb(30, 90, 30);       // every tile
const uint32_t PanelColour = ColourFromRgb(40, 60, 110);
const uint32_t PlayerColour = ColourFromRgb(220, 120, 60);
const uint32_t EnemyColour = ColourFromRgb(60, 60, 220);
const uint32_t MissColour = ColourFromRgb(250, 250, 120);

// A small walled room: the player stands at (7, 10) on the floor of row 11.
std::string Room()
{
    return WalledRoom(1, 0).Floor(11).Set(7, 10, 'A').Set(20, 8, 'Z').Text();
}

uint32_t At(const DecodedPicture &p, int x, int y) { return p.pixels[(size_t)y * p.width + x]; }

int CountColour(const DecodedPicture &p, uint32_t colour, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            n += At(p, x, y) == colour;
    return n;
}

uint32_t Half(uint32_t s, uint32_t d)
{
    auto ch = [&](int shift) { return ((((s >> shift) & 255) * 128 + ((d >> shift) & 255) * 127 + 127) / 255) << shift; };
    return ch(16) | ch(8) | ch(0);
}

// A colour under draw brightness k.
uint32_t Dimmed(uint32_t c, int k)
{
    auto ch = [&](int shift) { return ((((c >> shift) & 255) * (uint32_t)k + 127) / 255) << shift; };
    return ch(16) | ch(8) | ch(0);
}

class Sequence : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        saved = {playFieldImage, missImage, fontBanner, fontSmall, fontMenu, endingImage};
        savedFolder = DataFolder();
        // Made for each test and freed after it: another suite's tear-down frees every font.
        fontBanner = CreateFont("Impact", 64, 3, 2);
        fontSmall = fontMenu = -1;
        playFieldImage = MakeOffscreenImage(480, 480);
        std::vector<uint32_t> miss(96 * 96, MissColour);
        miss.back() = 0;   // black: not drawn
        missImage = StorePicture(96, 96, miss.data());
        statusImage = SolidPicture(160, 480, PanelColour);
        for (int t = 0; t < 10; t++)
            tileImages[t] = SolidPicture(48, 48, Field);
        for (int kind = 0; kind < 10; kind++) {
            kindTable[kind].cellW = kindTable[kind].cellH = 48;
            const int picture = SolidPicture(48, 48, kind == KindPlayer ? PlayerColour : EnemyColour);
            for (int f = 0; f < 12; f++)
                kindTable[kind].frames[f] = picture;
        }
        for (int i = 0; i < 12; i++)
            bombImages[i] = SolidPicture(48, 48, ColourFromRgb(200, 20, 20));
        std::memset(TileMap, TileEmpty, sizeof TileMap);
        for (int i = 1; i < SlotCount; i++)
            objectTable[i] = StageObject{};
        objectTable[0] = StageObject{KindPlayer, 12.0, 10.0, StateLive, 0, 1, 0.0};
        objectCount = 1;
        gravitySign = 1;
        stageNumber = 3;
        keysRequired = keysCollected = gravityCharges = 0;
        powerMeter = ultimateTime = 0.0;
        frameSeconds = 0.016;
        SetDataFolder(MakeStageFolder({{3, Room()}}).c_str());
        SetHeadlessFrameMilliseconds(16);
        SetHeadlessScript({{1L << 40, 0}});    // nothing held, and the run never stops on its own
        ResetHeadless();
    }
    void TearDown() override
    {
        FreeAllFonts();
        SetDataFolder(savedFolder.c_str());
        SetHeadlessFrameMilliseconds(16);
        playFieldImage = saved[0];
        missImage = saved[1];
        fontBanner = saved[2];
        fontSmall = saved[3];
        fontMenu = saved[4];
        endingImage = saved[5];
        SetDrawBrightness(255, 255, 255);
        DrawingTest::TearDown();
    }
    std::vector<int> saved;
    std::string savedFolder;
};

TEST_F(Sequence, FadeFrameCountsAndLastBrightnessFollowFromTheRate)
{
    // 400 per second from 1 (in) or 255 (out) until past 0..255. At 16 ms a step is 6.4:
    // in, 1 + 39 steps = 250.6 is the last; out, 255 - 39 steps = 5.4. At 7 ms a step is
    // 2.8: in 1 + 90 steps = 253, out 255 - 91 steps = 0.2. A whole second's frame makes
    // one picture: a fade-in starts at 1, not 0.
    struct Case {
        double seconds;
        int direction;
        long frames;
        int lastBrightness;
    };
    const Case cases[] = {
        {0.016, +1, 40, 250}, {0.016, -1, 40, 5}, {0.007, +1, 91, 253}, {0.007, -1, 92, 0},
        {1.0, +1, 1, 1},      {1.0, -1, 1, 255},
        // At 5 ms a step is exactly 2: fading in lands on 255 itself, which is still
        // inside 0..255, so one more picture shows at full brightness.
        {0.005, +1, 128, 255}, {0.005, -1, 128, 1},
    };
    for (const Case &c : cases) {
        frameSeconds = c.seconds;
        FillScreen(ColourFromRgb(255, 255, 255));
        ResetHeadless();
        Fade(c.direction);
        EXPECT_EQ(HeadlessFrames(), c.frames) << "direction " << c.direction << " at " << c.seconds << " s a frame";
        const int k = c.lastBrightness;
        EXPECT_EQ(Pixel(100, 100), ColourFromRgb(k, k, k))
            << "direction " << c.direction << " at " << c.seconds << " s: the last picture's brightness";
        EXPECT_EQ(Pixel(479, 479), ColourFromRgb(k, k, k)) << "the whole play field fades";
        EXPECT_EQ(Pixel(490, 10), PanelColour) << "the status panel never fades";
    }
    DrawBox(0, 0, 1, 1, ColourFromRgb(200, 100, 50), 1);
    EXPECT_EQ(Pixel(0, 0), ColourFromRgb(200, 100, 50)) << "the fade leaves the draw brightness at full";
}

TEST_F(Sequence, IntroLengthIsFadeRevealAndSlide)
{
    // Fade in (40 frames at 16 ms, 91 at 7 ms), eight reveal passes, then the slide at
    // 200 px/s until 90: 29 frames of 3.2 px, or 65 of 1.4 px. At 12.5 ms the slide's
    // steps of 2.5 land on 90 exactly, which ends it: 36 frames after a fade of 51.
    struct Case {
        double seconds;
        long frames;
    };
    SetHeadlessFrameMilliseconds(10);
    for (const Case c : {Case{0.016, 40 + 8 + 29}, Case{0.007, 91 + 8 + 65}, Case{0.0125, 51 + 8 + 36}}) {
        frameSeconds = c.seconds;
        ResetHeadless();
        StageIntro();
        EXPECT_EQ(HeadlessFrames(), c.frames) << c.seconds << " s frames";
        EXPECT_EQ(NowMilliseconds(), c.frames * 10 + 8 * 100 + 500) << "the reveal waits 100 ms a pass, then 500";
    }
    EXPECT_EQ(objectTable[0].x, 12.0) << "nothing of the world moves during the intro";
}

// The lines part: each pass draws the whole game picture, then both lines' eight letters
// on a 30-pixel pitch from x 180, line 1 raised and line 2 lowered by c = trunc(o) at alpha
// 180 - 2c. At 0.3 s a frame the slide has two passes, c 0 and c 60: the first is taken as
// a shot, the second is what the intro leaves on the screen.
TEST_F(Sequence, IntroLinesPartUpAndDownFadingAsTheyGo)
{
    frameSeconds = 0.3;   // fade 3 frames, reveal 8, slide 2
    const std::string shot = TempPath("slide.png");
    ResetHeadless();
    AddHeadlessShot(11, shot);
    StageIntro();
    ASSERT_EQ(HeadlessFrames(), 13);
    const std::vector<uint32_t> last(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
    const DecodedPicture first = ReadShot(shot);
    ASSERT_EQ(first.width, ScreenWidth);

    struct Pass {
        int c, alpha;
        const uint32_t *pixels;
    };
    const Pass passes[] = {{0, 180, first.pixels.data()}, {60, 60, last.data()}};
    const char *line1 = "STAGE 3 ";
    const char *line2 = " START! ";
    for (const Pass &pass : passes) {
        DrawGamePicture(0);
        SetBlendMode(BlendAlpha, pass.alpha);
        for (int i = 0; i < 8; i++) {
            const char one[2][2] = {{line1[i], 0}, {line2[i], 0}};
            DrawText(180 + 30 * i, 170 - pass.c, one[0], ColourFromRgb(255, 180, 0), fontBanner);
            DrawText(180 + 30 * i, 260 + pass.c, one[1], ColourFromRgb(255, 180, 0), fontBanner);
        }
        SetBlendMode(BlendNone, 0);
        DrawStageHint(StageHint(stageNumber));   // stage 3 brings in the retry key
        int differing = 0, lettered = 0;
        for (int i = 0; i < ScreenWidth * ScreenHeight; i++) {
            differing += (pass.pixels[i] & 0xFFFFFF) != (ScreenPixels()[i] & 0xFFFFFF);
            lettered += i % ScreenWidth < 480 && (ScreenPixels()[i] & 0xFFFFFF) != Field && (ScreenPixels()[i] & 0xFFFFFF) != PlayerColour;
        }
        EXPECT_GT(lettered, 500) << "the letters show at c " << pass.c;
        EXPECT_EQ(differing, 0) << "pixels that differ from both lines moved by " << pass.c << " at alpha " << pass.alpha;
    }
}

TEST_F(Sequence, MissPictureLayersByCauseThenTheStageRestartsKeepingFacing)
{
    // The player at the centre, an enemy just left of him reaching under the miss picture.
    struct Case {
        int cause;
        bool missOverEnemy;
        const char *why;
    };
    const Case cases[] = {
        {1, true, "caught by an enemy: the miss picture lies over the objects"},
        {0, false, "a hazard: the miss picture lies under the objects"},
        {7, false, "any cause but 1 is the hazard miss"},
    };
    const std::string shot = TempPath("miss.png");
    for (const Case &c : cases) {
        std::memset(TileMap, TileEmpty, sizeof TileMap);
        objectTable[0] = StageObject{KindPlayer, 12.0, 10.0, StateLive, 0, -1, 0.0};
        objectTable[1] = StageObject{KindWalker, 11.0, 10.0, StateLive, 0, 1, 0.0};
        objectCount = 2;
        ResetHeadless();
        AddHeadlessShot(0, shot);
        PlayMiss(c.cause);

        const DecodedPicture p = ReadShot(shot);
        ASSERT_EQ(p.width, ScreenWidth);
        EXPECT_EQ(At(p, 200, 250), c.missOverEnemy ? Half(MissColour, EnemyColour) : EnemyColour) << c.why;
        EXPECT_EQ(At(p, 240, 240), PlayerColour) << "cause " << c.cause << ": the player is over the miss picture";
        EXPECT_EQ(At(p, 280, 280), Half(MissColour, Field)) << "the miss picture at (192, 192), at alpha 128";
        EXPECT_EQ(At(p, 287, 287), Field) << "its black pixels are not drawn";
        EXPECT_EQ(At(p, 288, 250), Field) << "it is 96 pixels wide";
        EXPECT_GT(CountColour(p, ColourFromRgb(255, 255, 255), 180, 150, 480, 214), 100)
            << "cause " << c.cause << ": \"MISS!\" in white at (180, 150)";

        EXPECT_EQ(HeadlessFrames(), 1 + 40 + 40) << "one picture, a fade out and a fade in, 16 ms frames";
        ASSERT_FALSE(HeadlessEvents().empty());
        EXPECT_EQ(HeadlessEvents().front().name, "miss");
        EXPECT_EQ(HeadlessEvents().front().value, c.cause);
        EXPECT_EQ(NowMilliseconds(), 81 * 16 + 1000) << "the miss picture holds for a second";
        EXPECT_EQ(objectTable[0].x, 7.0) << "the stage restarts from its file";
        EXPECT_EQ(objectTable[0].y, 10.0);
        EXPECT_EQ(objectCount, 1) << "with the file's objects";
        EXPECT_EQ(objectTable[0].dir, -1) << "the player keeps his facing after a miss";
        EXPECT_EQ(Pixel(240, 240), Dimmed(PlayerColour, 250)) << "the restarted stage fades in, last at 250";
    }
}

TEST_F(Sequence, StageClearShowsThePlayerInTheDoorThenWithoutHim)
{
    objectTable[1] = StageObject{KindWalker, 14.0, 10.0, StateDying, 0, 1, 0.0};
    objectCount = 2;
    frameSeconds = 0.016;
    const std::string first = TempPath("clear0.png"), second = TempPath("clear1.png");
    AddHeadlessShot(0, first);
    AddHeadlessShot(1, second);
    ShowStageClear();

    const DecodedPicture a = ReadShot(first), b = ReadShot(second);
    ASSERT_EQ(a.width, ScreenWidth);
    ASSERT_EQ(b.width, ScreenWidth);
    EXPECT_EQ(At(a, 240, 240), PlayerColour) << "the first picture shows the player in the door";
    EXPECT_EQ(At(b, 240, 240), Field) << "the second is drawn without him";
    for (const DecodedPicture *p : {&a, &b})
        EXPECT_GT(CountColour(*p, ColourFromRgb(255, 255, 255), 150, 150, 480, 214), 100)
            << "\"STAGE CLEAR!\" in white at (150, 150)";
    EXPECT_EQ(HeadlessFrames(), 2 + 40) << "two pictures, then the fade out";
    EXPECT_EQ(NowMilliseconds(), 42 * 16 + 1000) << "the first picture holds for a second";
    EXPECT_DOUBLE_EQ(objectTable[1].timer, 2 * 30 * 0.016) << "a blast advances in both pictures";
    EXPECT_EQ(Pixel(240, 100), Dimmed(Field, 5)) << "the sequence ends faded out, last at 5";
}

TEST_F(Sequence, EndingPansToSevenHundredSixtyOverThePictureLoadedWhenItStarts)
{
    // 20 px/s at 1/32 s a frame: 0.625 px a frame, exactly 760 after 1216 frames, which
    // ends it. The last picture shows the ending from x 759 (759.375 truncated).
    frameSeconds = 0.03125;
    endingImage = -1;
    ShowAllClear();
    EXPECT_EQ(HeadlessFrames(), 1216) << "the pan stops when it reaches 760";
    ASSERT_FALSE(HeadlessEvents().empty());
    EXPECT_EQ(HeadlessEvents().front().name, "allclear");
    int w = 0, h = 0;
    const uint32_t *ending = PicturePixels(endingImage, &w, &h);
    ASSERT_NE(ending, nullptr) << "the ending picture is loaded as the sequence starts";
    ASSERT_GE(w, 640 + 760);
    for (int x : {0, 100, 639})
        for (int y : {10, 300, 479})
            EXPECT_EQ(Pixel(x, y), ending[(size_t)y * w + 759 + x]) << "(" << x << ", " << y << ")";
    EXPECT_GT(CountColour(DecodedPicture{640, 480, std::vector<uint32_t>(ScreenPixels(), ScreenPixels() + 640 * 480)},
                          ColourFromRgb(255, 255, 255), 180, 150, 640, 214),
              100)
        << "\"ALL CLEAR!\" in white at (180, 150)";
}

}  // namespace
