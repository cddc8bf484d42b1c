// rungame.h -- the game's entry routine
#pragma once

// Starts the platform, loads everything and plays for ever; returns -1 only when the
// platform cannot start (the program otherwise ends through the title menu or a
// missing stage file).
int RunGame();
