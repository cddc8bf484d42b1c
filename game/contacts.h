// contacts.h -- moving every object and settling what touching means
#pragma once

// One contact pass: UpdateObject for every slot from 0 to objectCount - 1, then the contact
// rules for every pair that touches: keys credited, switches and the ultimate item taken,
// enemies bouncing off each other, the player caught (PlayMiss) or, in ultimate time,
// destroying the enemy. May run FlipGates or PlayMiss before it returns.
void ResolveContacts();
