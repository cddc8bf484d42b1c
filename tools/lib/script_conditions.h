// script_conditions.h -- the world as replay-script conditions and the solver read it
#pragma once

// The value of a script condition's variable in the world now (ScriptVariable; slot for
// the object ones): what the replay runner, the solver and the tests register with
// SetHeadlessConditionReader.
double ReadWorldForScript(int variable, int slot);

// 1 when the next frame pass finds the player's feet on ground, or on spikes while the
// star is lit (he walks over them then): where a fall ends.
int PlayerResting();
