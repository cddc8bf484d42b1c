// gravityflip.h -- reversing gravity with the squeeze animation
#pragma once

// Spends a charge and empties the power meter, shows the play field squeezed flat and
// reopened upside down (about half a second, the player drawn with the walking stride
// step: -1, 0 or +1), shifts the objects whose hit box is off-centre and reverses
// gravitySign. The caller has checked that the flip is allowed.
void FlipGravity(int step);
