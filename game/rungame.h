// rungame.h -- the game's entry routine, its play loop and one frame pass of it
#pragma once

#include <cstdint>

// 1 while the frame pass presents its own picture, 0 while a sequence (intro, flip, miss,
// clear...) presents: what the replay runner's "play" condition reads.
extern int32_t presentingPlay;

// What the next frame pass's fall step would find under the player, as TestFeet answers
// (1 ground, -1 a hazard, 0 nothing); the world is left as it was.
int GroundUnderPlayer();

// One frame pass on the loaded stage with its input already read (the bits of
// ReadInputWord) and retry asked or not: walk, fall, flip, touch, clear, then the pass's
// picture drawn and presented (a miss draws its own and presents none). Returns 1 when
// the pass left the stage (the all-clear was shown), else 0.
int RunFramePass(int input, int retry);
// Frame passes, each reading the input first, until the player leaves the stage: Escape,
// pad button 10, the window closed, or the last stage cleared.
void PlayStage();

// From the stage's intro until play leaves it, as a run begun on the title: the run timed
// whole when it begins at stage 1. offerChoices 0: the pause menu offers no RETRY or TITLE
// (a recording played back).
void PlayRunFrom(int stage, int offerChoices);

// The frame time the display presents at, measured, into frameSeconds.
void MeasureFrameSeconds();
// One turn of the game's endless loop: the title menu, then the chosen stage's intro and
// play until the player leaves it; a damaged stage file is said on screen. The tools that
// play scripts in-process run exactly this after start-up.
void PlayFromTitle();

// Starts the platform, loads everything and plays for ever; returns -1 only when the
// platform cannot start (the program otherwise ends through the title menu).
int RunGame();

enum { PassDraw, PassNoPicture, PassLeave, PassLook };
// One pass of play without its picture and present: PassDraw with *step (-1, 0, +1, the
// walking stride) for the picture to draw, PassNoPicture when a sequence has drawn its
// own (a miss), PassLeave when the stage is left, PassLook while the look key holds play
// still (the whole stage is to be shown). The benchmark times it alone.
int StepPlay(int *step);
