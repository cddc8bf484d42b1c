// titlemenu.h -- the title menu, the save file and the frame-time calibration
#pragma once

// Average length of one presented frame in whole milliseconds.
int MeasureFrameTime();
// mode 0 from the outer loop, 2 after a re-calibration. Returns with stageNumber set
// and the picture cleared, or ends the program.
void TitleMenu(int mode);
// Writes stageNumber and frameSeconds to the save file (12 bytes, little-endian).
void WriteSaveFile();
// Reads the save file into stageNumber (1 when there is none or it is unusable) and, unless
// mode is 2, frameSeconds.
void ReadSaveFile(int mode);
