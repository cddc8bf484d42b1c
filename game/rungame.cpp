// rungame.cpp -- RunGame: start-up, the endless title-and-stage loop and the frame pass
#include "game/rungame.h"
#include "game/contacts.h"
#include "game/gravityflip.h"
#include "game/titlemenu.h"
#include "platform/platform.h"
#include "present/controls.h"
#include "present/lookmap.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "present/sequences.h"
#include "world/assets.h"
#include "world/stage.h"
#include "world/tilecollide.h"
#include "world/world.h"

#include <cmath>

static const double fallSpeed = 5.0;         // tiles/s, no acceleration
static const double walkSpeed = 3.0;         // tiles/s
static const double meterRefill = 60.0;      // meter units/s while standing with charges left
static const double ultimateDrain = 24.0;    // units/s: a full 100 lasts about 4.17 s
static const int lastStage = 50;
static const int LookPadButton = InputButton1 << 4;   // pad button 5, the left shoulder

static void StopUltimateMusic()
{
    if (ultimateTime > 0)
        StopSound(soundHandles[snd02]);
}

static void Retry()
{
    StageObject &player = objectTable[0];
    StopUltimateMusic();
    PlaySound(soundHandles[snd00], PlayOnce);
    RecordEvent("retry", stageNumber);
    Fade(-1);
    player.dir = 0;
    LoadStage(stageNumber, &player.x, &player.y);
    DrawGamePicture(0);
    Fade(1);
}

// Returns 1 when the pass leaves the stage (the all-clear was shown).
static int ClearStage()
{
    StageObject &player = objectTable[0];
    StopUltimateMusic();
    player.x = exitColumn;
    player.y = exitRow;
    player.dir = 0;
    PlaySound(soundHandles[snd08], PlayOnce);
    RecordEvent("clear", stageNumber);
    ShowStageClear();
    stageNumber += 1;
    if (stageNumber > lastStage) {
        ShowAllClear();
        return 1;   // no save: the file keeps saying 50
    }
    LoadStage(stageNumber, &player.x, &player.y);
    WriteSaveFile();
    RememberFurthestStage();
    StageIntro();
    return 0;
}

// One pass of play, from the quit test up to the picture: the player's input, fall, meter,
// walk, the ultimate countdown, a flip, the objects and contacts, the stage-clear test.
int StepPlay(int *step)
{
    StageObject &player = objectTable[0];
    *step = 0;
    // Space is InputButton10 only on the combined word; here it does not quit.
    if (KeyDown(ScanEscape) || (ReadInputWord(InputPad1) & InputButton10))
        return PassLeave;
    // While the look key is held play stands still; nothing of this pass happens.
    if (KeyDown(ScanTab) || (ReadInputWord(InputPad1) & LookPadButton))
        return PassLook;

    int walk = 0;
    int flipRequest = 0;
    int input = ReadInputWord(InputPad1AndKeys);
    if (input & (InputUp | InputButton1))
        flipRequest = 1;
    if (input & InputDown)
        player.dir = 0;
    if (input & InputLeft)
        walk = -1;
    if (input & InputRight)
        walk = 1;   // tested after left: right wins when both are held

    // The X key is InputButton2 only on the combined word; only Q and pad button 2 retry.
    if (KeyDown(ScanQ) || (ReadInputWord(InputPad1) & InputButton2))
        Retry();   // the input read above still applies to the reloaded stage

    player.y += gravitySign * frameSeconds * fallSpeed;
    int ground = TestFeet(player);
    if (ground == 0) {
        flipRequest = 0;   // dropped, not kept until landing
    } else if (ground == -1 && ultimateTime == 0) {
        PlayMiss(0);
        return PassNoPicture;   // the miss drew its own pictures
    } else {
        if (gravityCharges > 0) {
            powerMeter += frameSeconds * meterRefill;
            if (powerMeter > 100)
                powerMeter = 100;
        }
        if (walk != 0) {
            player.x += walk * frameSeconds * walkSpeed;
            StepSideways(player, walk);
            player.dir = walk;
            // Two strides per tile walked: -1, 0, +1 as the sine swings.
            *step = (int)(1.5 * sin(player.x * 12.56637061436));
        }
    }

    if (ultimateTime > 0) {
        ultimateTime -= frameSeconds * ultimateDrain;
        if (ultimateTime <= 0) {
            StopSound(soundHandles[snd02]);
            ultimateTime = 0;
        }
    }

    if (flipRequest && gravityCharges > 0 && powerMeter > 99.0)
        FlipGravity(*step);

    ResolveContacts();

    // Equality, not at least: a player who took more keys than needed cannot leave
    // until he retries.
    if (keysCollected == keysRequired && fabs(player.x - exitColumn) < 0.1 && fabs(player.y - exitRow) < 0.1) {
        if (ClearStage())
            return PassLeave;
    }
    return PassDraw;
}

// One frame pass after another until the player leaves the stage: Escape, pad button 10,
// the window closed, or the last stage cleared.
static void PlayStage()
{
    if (PumpMessages() == -1)
        return;
    for (;;) {
        int step = 0;
        int pass = StepPlay(&step);
        if (pass == PassLeave)
            return;
        if (pass == PassDraw) {
            DrawGamePicture(step);
            PresentFrame();
        } else if (pass == PassLook) {
            DrawLookMap();
            DrawStatusPanel();
            PresentFrame();
        }
        if (PumpMessages() == -1)
            return;
    }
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
    SelectBackBuffer();
    frameSeconds = MeasureFrameTime() * 0.001;
    InitKindTable();
    LoadStartupAssets();
    LoadHintFont();

    StageObject &player = objectTable[0];
    for (;;) {
        TitleMenu(0);
        LoadStage(stageNumber, &player.x, &player.y);
        StageIntro();
        PlayStage();
        StopUltimateMusic();
    }
}
