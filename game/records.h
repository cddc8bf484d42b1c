// records.h -- best times kept with the recordings that prove them: checked by playing them, written at a clear
#pragma once

// Names the record of a stage ("stage07.txt") or of the whole run ("run.txt") into out.
void RecordName(char *out, int size, int stage);
constexpr int RunRecord = 0;             // the stage number that names the whole run's record

// Reads every record beside the save and plays each unseen; the ones that reach their
// claim exactly are the bests (stageBestMs, runBestMs). A missing record counts as none; a
// damaged one, or one that does not reach its claim, is said on standard error, left where
// it is, and counts as none.
void LoadBestTimes();
// 1 while a recording plays in place of the player (checked unseen or watched): the save,
// the settings, the tapes and the records are left alone.
int PlayingRecord();
// At a clear, before STAGE CLEAR! shows: whether the stage's time beats its best
// (clearWasBest), with the tapes ended at this frame. 1: play leaves at once (a record
// being checked has reached the clear that decides it).
int NoteStageClear();
// After STAGE CLEAR!: a time that beat the best is written with its recording, checked,
// and becomes the best. Never inside the frame pass's play: the clear's sequence has run.
// 1: play leaves (a watched stage record ends at its clear).
int KeepStageRecord();
// Before the ending: the same for the whole run, when it began at stage 1 and never left.
void NoteRunEnd();

// Plays a recording in the window from its first frame to its end (or Escape), with the
// player's watch keys (pause, one frame, speed); path is a file, or with stage a record
// beside the save (path null). 0, or -1 when it cannot be played (said on screen and on
// standard error). Everything is as it was afterwards.
int WatchRecording(const char *path, int stage);
// 0 when path reads as a record that can be watched; else -1 with why (one line) in error.
int CheckRecordingFile(const char *path, char *error, int errorSize);
