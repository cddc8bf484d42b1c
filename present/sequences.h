// sequences.h -- fades and the scripted scenes between stretches of play
#pragma once

// Each runs its own loop of drawing and presenting and returns when done; meanwhile no
// input is read and nothing of the world moves but the blasts.

// Fades the play field in from black (+1) or out to black (-1) at 400 brightness steps a
// second; the panel stays at full brightness.
void Fade(int direction);
// Announces the stage: fade in, "STAGE n" and "START!" letter by letter, the lines parting.
void StageIntro();
// A miss: the picture and "MISS!" for a second, a fade out, the stage loaded afresh from
// its file and faded in. cause 1: caught by an enemy; any other value: a hazard.
void PlayMiss(int cause);
// "STAGE CLEAR!" with the player in the door for a second, then without him, fading out.
void ShowStageClear();
// The ending: the picture panned at 20 pixels a second; Escape or pad button 10 cuts it short.
void ShowAllClear();
