// controls.h -- what the game tells a new player: the controls strip of the title and the stage hints
#pragma once

extern int fontHint;                 // Arial Black 15 for the strip, the hints and the look map; -1 until made
extern double hintTime;              // s the stage's hint still shows over play

// Makes fontHint; start-up calls it once, after the other fonts.
void LoadHintFont();
// The one line that teaches what a stage introduces (walking, flipping, retry, the look
// key), worded for the pad while one is connected; nullptr for the other stages.
const char *StageHint(int stage);
// A hint line centred by its measured width at the foot of the play field, on a dark band.
void DrawStageHint(const char *hint);
// The hint of the stage just (re)started shows for some seconds of play: after its intro,
// and again after each retry or miss.
void RestartStageHint();
// Over the play picture while hintTime lasts; counts it down by frameSeconds.
void DrawPlayHint();
// The controls strip along the bottom of the title picture: the menu's own keys and the key
// of the controls page, worded for the pad while one is connected. Restores the title
// picture under it first, so it may be drawn again.
void DrawControlsStrip();
