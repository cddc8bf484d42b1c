// entry.h -- what the program's entry asks of the window back end before the game starts
#pragma once

// Recording (sdl/window.cpp), asked for by the --record option: 0, or -1 when the file
// cannot be written. frameSeconds is the game's frame time, read when play begins.
int RecordRunTo(const char *path, const double *frameSeconds);
