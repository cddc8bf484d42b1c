// titlemenu.h -- the title menu, the save file and the frame-time calibration
#pragma once

// The usual 60 Hz display's frame, ms: what stands in when a measurement is unusable.
constexpr int NominalFrameMilliseconds = 16;

// Average length of one presented frame in whole milliseconds, at least 1: presents that
// never waited give NominalFrameMilliseconds instead.
int MeasureFrameTime();
// mode 0 from the outer loop, 2 after a re-calibration. Returns with stageNumber set
// and the picture cleared, or ends the program.
void TitleMenu(int mode);
// Writes stageNumber and frameSeconds to the save file (12 bytes, little-endian).
void WriteSaveFile();
// Keeps the stage just reached (stageNumber, after a clear) as the furthest in the
// settings file when it is further, and writes that file; called beside the save write.
void RememberFurthestStage();
// Reads the save file into stageNumber (1 when there is none or it is unusable) and, unless
// mode is 2, frameSeconds.
void ReadSaveFile(int mode);

// s of one presented frame as measured or saved; frameSeconds, what the world advances by
// each frame, is this times the game speed the player chose (0 until measured or read).
extern double measuredFrameSeconds;
// frameSeconds := measuredFrameSeconds at the chosen speed (PlaySpeedPercent); at 100 it is
// the measured value exactly.
void ApplyPlaySpeed();
int AppliedPlaySpeed();                  // the speed frameSeconds was last made for, percent
// The frame time without the speed: what the save keeps and the title's FPS shows.
double SpeedlessFrameSeconds();
