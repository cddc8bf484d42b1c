// headless_test.cpp -- the headless back end: sound buffers taken in turn, recorded as played
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeadlessSound, FourthQuickPlayRestartsTheFirstBuffer)
{
    ResetHeadless();
    // The expected buffers below cycle through 0, 1 and 2, so the fourth quick play takes buffer 0
    // again.
    int sound = LoadSound(VORTANE_SOURCE_DIR "/data/snd09.wav", 3);
    ASSERT_GE(sound, 0) << "the blip loads";
    for (int i = 0; i < 4; i++)
        PlaySound(sound, PlayOnce);
    // The loop takes the next buffer in turn, which is buffer 1.
    PlaySound(sound, PlayLoop);
    StopSound(sound);
    const auto &calls = HeadlessSounds();
    // Six calls are expected: four plays, one loop and one stop.
    ASSERT_EQ(calls.size(), 6u);
    int expectedBuffers[] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(calls[i].sound, 9) << "recorded by its file number";
        EXPECT_EQ(calls[i].buffer, expectedBuffers[i]) << "play " << i + 1 << " takes the next buffer in turn";
    }
    EXPECT_STREQ(calls[0].op, "play");
    EXPECT_STREQ(calls[4].op, "loop");
    EXPECT_STREQ(calls[5].op, "stop");
    PlaySound(-1, PlayOnce);
    StopSound(12345);
    EXPECT_EQ(HeadlessSounds().size(), 6u) << "a failed or unknown handle plays nothing";
    FreeAllSounds();
}

TEST(HeadlessSound, BrokenSoundFileGivesMinusOne)
{
    EXPECT_EQ(LoadSound(VORTANE_SOURCE_DIR "/data/map.bmp", 3), -1) << "a picture is not a sound";
    EXPECT_EQ(LoadSound("/nonexistent/snd00.wav", 3), -1);
}

TEST(HeadlessScript, ParsesStepsAndRejectsNonsense)
{
    std::vector<ScriptStep> steps;
    std::string error;
    // A '#' starts a comment, blank lines are skipped and "-" means no keys. Keys are joined with
    // '+', and PadN sets the bit of HeldPadButton1 shifted left by N-1, so Pad10 shifts it by 9.
    ASSERT_EQ(ParseReplayScript("# start\n3 -\n\n2 Left+Z+Pad10  # both\n1 Close\n", steps, &error), 0) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].count, 3);
    EXPECT_EQ(steps[0].keys, 0u);
    EXPECT_EQ(steps[1].keys, HeldLeft | HeldZ | (HeldPadButton1 << 9));
    EXPECT_EQ(steps[2].keys, (unsigned)HeldClose);
    // These are refused: a count that is not a number, a missing key field, two key words, pad
    // numbers outside 1 to 10, a trailing '+' and a negative count.
    const char *bad[] = {"x Left\n", "3\n", "3 Left Right\n", "3 Pad11\n", "3 Pad0\n", "3 Left+\n", "-1 -\n"};
    for (const char *text : bad)
        EXPECT_EQ(ParseReplayScript(text, steps, &error), -1) << "'" << text << "' is refused";
}

// Sequences present without pumping; a close made during them must still end the game at
// the next pump, as a real window's queued close does.
TEST(HeadlessWindow, CloseHeldOnlyDuringFramesPresentedWithoutPumpingStaysClosed)
{
    ResetHeadless();
    // Each step is a frame count and the keys held. The last step is huge so the script never runs
    // out during the test.
    SetHeadlessScript({{2, 0}, {1, HeldClose}, {1L << 40, 0}});
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(PumpMessages(), 0) << "open before the close, frame " << i;
        PresentFrame();
    }
    // The third present falls in the Close step even though no pump ran during it.
    PresentFrame();   // frame 2, the one the Close covers, with no pump
    EXPECT_EQ(PumpMessages(), -1) << "closed from the frame the Close covered on";
    EXPECT_EQ(IdleFrame(), -1);

    ResetHeadless();
    SetHeadlessScript({{1, HeldClose}, {1L << 40, 0}});
    // After the Close the wait returns at once, so the clock stays at 0.
    WaitMilliseconds(500);
    EXPECT_EQ(NowMilliseconds(), 0) << "a wait returns at once once the window is closed";
    EXPECT_EQ(PumpMessages(), -1);
    // A final reset keeps the closed window out of later tests.
    ResetHeadless();
}

}  // namespace
