// playerrules.cpp -- the player's own rules of a frame pass: fall, meter, walk, ultimate countdown, the exit
#include "world/playerrules.h"

#include "platform/platform.h"
#include "world/assets.h"
#include "world/tilecollide.h"

#include <cmath>

int FallPlayer()
{
    StageObject &player = objectTable[0];
    // gravitySign sets the direction: at the 0.05 s frame cap a fall step is 5 × 0.05 = 0.25 tile,
    // which TestFeet then checks for a floor or hazard.
    player.y += gravitySign * frameSeconds * FallSpeed;
    return TestFeet(player);
}

bool HazardKills(int ground)
{
    // This is an exact comparison with zero, so it relies on DrainUltimate clamping an overshoot
    // back to exactly 0.
    return ground == -1 && ultimateTime == 0;
}

void RefillMeter()
{
    if (gravityCharges > 0) {
        powerMeter += frameSeconds * MeterRefill;
        if (powerMeter > 100)
            powerMeter = 100;
    }
}

int WalkPlayer(int walk)
{
    StageObject &player = objectTable[0];
    player.x += walk * frameSeconds * WalkSpeed;
    // The move comes first and StepSideways may then pull x back, so the stride below is computed
    // from the corrected position.
    StepSideways(player, walk);
    player.dir = walk;
    // Two strides per tile walked: -1, 0, +1 as the sine swings.
    return (int)(1.5 * sin(player.x * 12.56637061436));
}

void DrainUltimate()
{
    if (ultimateTime > 0) {
        ultimateTime -= frameSeconds * UltimateDrain;
        if (ultimateTime <= 0) {
            StopSound(soundHandles[snd02]);
            // Clamping an overshoot such as -0.3 to 0 makes HazardKills deadly again.
            ultimateTime = 0;
        }
    }
}

bool FlipAllowed()
{
    return gravityCharges > 0 && powerMeter > FlipMeter;
}

int TestExit()
{
    const StageObject &player = objectTable[0];
    return keysCollected == keysRequired && fabs(player.x - exitColumn) < 0.1 && fabs(player.y - exitRow) < 0.1;
}
