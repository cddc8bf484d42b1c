// rungame.cpp -- RunGame: start-up, the endless title-and-stage loop and the frame pass
#include "game/rungame.h"
#include "game/contacts.h"
#include "game/gravityflip.h"
#include "game/options.h"
#include "game/records.h"
#include "game/titlemenu.h"
#include "platform/platform.h"
#include "present/controls.h"
#include "present/lookmap.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "present/sequences.h"
#include "present/times.h"
#include "world/assets.h"
#include "world/playerrules.h"
#include "world/stage.h"
#include "world/tilecollide.h"
#include "world/world.h"

#include <cmath>

static const int LookPadButton = InputButton1 << 4;   // pad button 5, the left shoulder
static const char *const TimerSetting = "timer";      // 1: the runner's timer shows

static int timerKeyHeld;                 // the T key was down at the last pass's look

int32_t presentingPlay;

int GroundUnderPlayer()
{
    StageObject probe = objectTable[0];
    probe.y += gravitySign * frameSeconds * FallSpeed;
    return TestFeet(probe);
}

static void StopUltimateMusic()
{
    if (ultimateTime > 0)
        StopSound(soundHandles[snd02]);
}

// Leaves the world as it was when the stage file has been found damaged (stageDamaged).
static void Retry()
{
    StageObject &player = objectTable[0];
    StopUltimateMusic();
    PlaySound(soundHandles[snd00], PlayOnce);
    RecordEvent("retry", stageNumber);
    Fade(-1);
    player.dir = 0;
    if (ReloadStage() != 0)
        return;
    DrawGamePicture(0);
    Fade(1);
    RestartStageHint();
}

// Returns 1 when the pass leaves the stage (the all-clear was shown, or the next stage's
// file cannot be played). A damaged next file saves nothing; a missing one keeps the clear,
// so the player finds his progress when the file is back.
static int ClearStage()
{
    StageObject &player = objectTable[0];
    StopUltimateMusic();
    player.x = exitColumn;
    player.y = exitRow;
    player.dir = 0;
    PlaySound(soundHandles[snd08], PlayOnce);
    RecordEvent("clear", stageNumber);
    if (NoteStageClear())
        return 1;   // a record being checked has reached the clear that decides it
    ShowStageClear();
    if (KeepStageRecord())
        return 1;   // a watched stage record ends at its clear
    stageNumber += 1;
    if (stageNumber > LastStage) {
        NoteRunEnd();
        ShowAllClear();
        return 1;   // no save: the file keeps saying 50
    }
    if (LoadStage(stageNumber, &player.x, &player.y) != 0) {
        if (stageDamaged == StageFileMissing && !PlayingRecord()) {
            WriteSaveFile();
            RememberFurthestStage();
        }
        return 1;
    }
    stageTime = 0;
    // A recording played back is no play of the player's: it saves and tapes nothing.
    if (!PlayingRecord()) {
        RestartTape(TapeStage);
        WriteSaveFile();
        RememberFurthestStage();
    }
    StageIntro();
    // The pass that cleared goes on to draw the new stage once more: a frame a replay of
    // this stage, begun from the title, does not have.
    SkipTapeFrame(TapeStage);
    return 0;
}

// One pass of play with its input already read, from the player's walk up to the
// stage-clear test: fall, meter, walk, the ultimate countdown, a flip, the objects and
// contacts. PassDraw, PassNoPicture (a miss drew its own pictures) or PassLeave.
static int PlayPass(int input, int retry, int *step)
{
    StageObject &player = objectTable[0];
    int walk = 0;
    int flipRequest = 0;
    if (input & (InputUp | InputButton1))
        flipRequest = 1;
    if (input & InputDown)
        player.dir = 0;
    if (input & InputLeft)
        walk = -1;
    if (input & InputRight)
        walk = 1;   // tested after left: right wins when both are held

    if (retry)
        Retry();   // the input read before still applies to the reloaded stage
    if (stageDamaged)
        return PassLeave;

    CountPlayTime(frameSeconds);
    int ground = FallPlayer();
    if (ground == 0) {
        flipRequest = 0;   // dropped, not kept until landing
    } else if (HazardKills(ground)) {
        PlayMiss(0);
        if (stageDamaged)
            return PassLeave;
        return PassNoPicture;   // the miss drew its own pictures
    } else {
        RefillMeter();
        if (walk != 0)
            *step = WalkPlayer(walk);
    }
    DrainUltimate();
    if (flipRequest && FlipAllowed())
        FlipGravity(*step);

    ResolveContacts();
    if (stageDamaged)
        return PassLeave;   // an enemy's miss reloaded a stage file that has since been damaged

    if (TestExit() && ClearStage())
        return PassLeave;
    return PassDraw;
}

// The timer key turns the runner's timer on and off once per press; it touches no rule of play.
static void ReadTimerKey()
{
    const int down = KeyDown(ScanT);
    if (down && !timerKeyHeld)
        ToggleRunTimer();
    timerKeyHeld = down;
}

// One pass of play, from the quit test up to the picture.
int StepPlay(int *step)
{
    *step = 0;
    ReadTimerKey();
    // Space is InputButton10 only on the combined word; here it does not quit.
    // RETRY and TITLE of the pause menu count as the keys that do the same.
    // A recording played back takes no choice: one the player made stays for his own play.
    const int chosen = PlayingRecord() ? PauseChoiceNone : TakePauseChoice();
    if (KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10) || chosen == PauseChoiceTitle)
        return PassLeave;
    // A speed chosen in the pause menu holds from this pass on.
    if (PlaySpeedPercent() != AppliedPlaySpeed())
        ApplyPlaySpeed();
    // While the look key is held play stands still; nothing of this pass happens.
    if (KeyDown(ScanTab) || (ReadInputWord(InputPad1) & LookPadButton))
        return PassLook;
    int input = ReadInputWord(InputPad1AndKeys);
    // The X key is InputButton2 only on the combined word; only Q and pad button 2 retry.
    int retry = KeyDown(ScanQ) || (ReadInputWord(InputPad1) & InputButton2) || chosen == PauseChoiceRetry;
    return PlayPass(input, retry, step);
}

static void PresentPlayPicture(int step)
{
    DrawGamePicture(step);
    DrawPlayHint();
    presentingPlay = 1;
    PresentFrame();
    presentingPlay = 0;
}

int RunFramePass(int input, int retry)
{
    int step = 0;
    int pass = PlayPass(input, retry, &step);
    if (pass == PassDraw)
        PresentPlayPicture(step);
    return pass == PassLeave;
}

// One frame pass after another until the player leaves the stage: Escape, pad button 10,
// the window closed, or the last stage cleared.
static void PlayPasses()
{
    if (PumpMessages() == -1)
        return;
    for (;;) {
        int step = 0;
        int pass = StepPlay(&step);
        if (pass == PassLeave)
            return;
        if (pass == PassDraw) {
            PresentPlayPicture(step);
        } else if (pass == PassLook) {
            DrawLookMap();
            DrawStatusPanel();
            PresentFrame();
        }
        if (PumpMessages() == -1)
            return;
    }
}

// Says on screen that the stage cannot be played, for the player who sees no standard error.
static void ShowUnplayableStage()
{
    const int missing = stageDamaged == StageFileMissing;
    ClearScreen();
    DrawFormattedText(40, 200, ColourFromRgb(255, 255, 255), fontMenu,
                      missing ? "STAGE %02d IS MISSING" : "STAGE %02d IS DAMAGED", stageNumber);
    DrawText(40, 250, missing ? "THE STAGE FILE IS NOT THERE" : "THE STAGE FILE CANNOT BE READ",
             ColourFromRgb(255, 255, 255), fontSmall);
    PresentFrame();
    WaitMilliseconds(3000);
}

int RunGame()
{
    SetWindowTitle("Vortane");
    SetWindowScale(2.0);
    SetWindowIcon(106);
    SetWindowedMode(1);
    SetPlatformLog(0);
    if (StartPlatform() == -1)
        return -1;
    RemoveInterruptedWrite(SaveFilePath());   // a save cut short by a crash: the old one stands
    SelectBackBuffer();
    MeasureFrameSeconds();
    InitKindTable();
    LoadStartupAssets();
    LoadHintFont();
    LoadBestTimes();
    if (optionValues[OptionWatch])
        WatchRecording(optionValues[OptionWatch], 0);
    for (;;)
        PlayFromTitle();
}

void PlayStage()
{
    OfferPlayChoices(1);
    PlayPasses();
    OfferPlayChoices(0);
}

void PlayRunFrom(int stage, int offerChoices)
{
    StageObject &player = objectTable[0];
    stageNumber = stage;
    // A run is timed whole only when it begins at the first stage.
    stageTime = 0;
    runTime = 0;
    runTimed = stageNumber == 1;
    if (!PlayingRecord()) {
        RestartTape(TapeStage);
        RestartTape(TapeRun);
    }
    if (LoadStage(stageNumber, &player.x, &player.y) == 0) {
        StageIntro();
        if (offerChoices)
            PlayStage();
        else
            PlayPasses();
        StopUltimateMusic();
    }
    runTimed = 0;
}

void MeasureFrameSeconds()
{
    measuredFrameSeconds = PlayableFrameSeconds(MeasureFrameTime() * 0.001);
    ApplyPlaySpeed();
}

void PlayFromTitle()
{
    TitleMenu(0);
    PlayRunFrom(stageNumber, 1);
    SetSetting(TimerSetting, RunTimerChosen());
    SaveSettings();
    // A missing or damaged file, found at the start or at any reload, sends the player
    // back to the title.
    if (stageDamaged)
        ShowUnplayableStage();
}
