// controls.h -- what the game tells a new player: the controls strip of the title and the stage hints
#pragma once

extern int fontHint;                 // Arial Black 14 for the strip, the hints and the look map; -1 until made

// Makes fontHint; start-up calls it once, after the other fonts.
void LoadHintFont();
// The one line that teaches what a stage introduces (walking, flipping, retry, the look
// key), worded for the pad while one is connected; nullptr for the other stages.
const char *StageHint(int stage);
// A hint line centred at the foot of the play field, on a dark band.
void DrawStageHint(const char *hint);
// The controls strip along the bottom of the title picture, worded for the pad while one
// is connected. Restores the title picture under it first, so it may be drawn again.
void DrawControlsStrip();
