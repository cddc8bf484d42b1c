// records.h -- best times kept with the recordings that prove them: read at start-up, written at a clear
#pragma once

// Names the record of a stage ("stage07.txt") or of the whole run ("run.txt") into out.
void RecordName(char *out, int size, int stage);
constexpr int RunRecord = 0;             // the stage number that names the whole run's record

// Reads every record beside the save and keeps the proven ones as the bests (stageBestMs,
// runBestMs); a record that is missing, damaged or does not prove its claim counts as none.
void LoadBestTimes();
// At a clear, before STAGE CLEAR! shows: whether the stage's time beats its best
// (clearWasBest), with the tapes ended at this frame.
void NoteStageClear();
// After STAGE CLEAR!: a time that beat the best is written with its recording and becomes
// the best. Never inside the frame pass's play: the clear's sequence has run.
void KeepStageRecord();
// Before the ending: the same for the whole run, when it began at stage 1 and never left.
void NoteRunEnd();
