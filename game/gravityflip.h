// gravityflip.h -- reversing gravity with the squeeze animation
#pragma once

void FlipGravity(int step);
