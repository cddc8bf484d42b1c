// sequences.h -- fades and the scripted scenes between stretches of play
#pragma once

void Fade(int direction);          // +1 in from black, -1 out to black
void StageIntro();
void PlayMiss(int cause);          // 1 caught by an enemy, any other value a hazard
void ShowStageClear();
void ShowAllClear();
