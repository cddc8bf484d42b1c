// rungame.h -- the game's entry routine
#pragma once

// Starts the platform, loads everything and plays for ever; returns -1 only when the
// platform cannot start (the program otherwise ends through the title menu or a
// missing stage file).
int RunGame();

enum { PassDraw, PassNoPicture, PassLeave, PassLook };
// One pass of play without its picture and present: PassDraw with *step (-1, 0, +1, the
// walking stride) for the picture to draw, PassNoPicture when a sequence has drawn its
// own (a miss), PassLeave when the stage is left, PassLook while the look key holds play
// still (the whole stage is to be shown). The benchmark times it alone.
int StepPlay(int *step);
