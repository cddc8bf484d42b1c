// entry.h -- what the program's entry asks of the window back end before the game starts
#pragma once

// Recording (sdl/window.cpp), asked for by the --record option: 0, or -1 for an empty
// path. The path is checked (and the program ends with status 2 if it is refused) only
// once this copy knows it is the only one; the file is written when the run ends.
// frameSeconds is the game's frame time before its speed, read when play begins.
int RecordRunTo(const char *path, const double *frameSeconds);
