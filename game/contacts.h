// contacts.h -- moving every object and settling what touching means
#pragma once

// One contact pass: UpdateObject for every slot from 0 to objectCount - 1, then the contact
// rules for every pair that touches: keys credited, switches and the ultimate item taken,
// enemies bouncing off each other, the player caught (PlayMiss) or, in ultimate time,
// destroying the enemy. May run FlipGates or PlayMiss before it returns.
void ResolveContacts();

// The switch's effect: plays snd03, turns every gate of the stage area over (the rule is
// world/gateflip.h's) and shows the half-turn (ShowGatesTurning), during which the game
// stands still. Returns when the gates are settled.
void FlipGates();
