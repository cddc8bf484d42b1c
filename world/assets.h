// assets.h -- the asset catalogue: image, font and sound handles and the kind table's fill
#pragma once

extern int tileImages[10];         // one opaque 48x48 picture per TileCode
extern int statusItemImages[3];    // 0 collected key, 1 missing key, 2 gravity charge
extern int bombImages[12];         // blast of a destroyed object, 0..9 shown
extern int blastImages[8];         // blast of the destroyed boss, 150x100
extern int statusImage, missImage, titleImage, titleBackImage, endingImage;
extern int playFieldImage;         // 480x480 off-screen copy of the play field
extern int fontSmall, fontMenu, fontBanner;

// How the game cuts a picture file into cells, numbered row by row, left to right.
struct SheetCut {
    const char *file;              // inside the data folder
    int count, across, down;       // cells
    int cellW, cellH;              // one cell, pixels
};
// Every sheet the game cuts: first the object kinds' (sheetCuts[k] is kind k's sheet; a
// kind's sprite cell is its sheet's cell), then these.
enum { SheetBombs = 10, SheetBossBlasts, SheetTiles, SheetStatusItems, SheetCount };
extern const SheetCut sheetCuts[SheetCount];

// The 14 sounds, indexed by their file number: soundHandles[snd09] is data/snd09.wav.
enum {
    snd00, snd01, snd02, snd03, snd04, snd05, snd06,
    snd07, snd08, snd09, snd10, snd11, snd12, snd13,
    SoundCount
};
extern int soundHandles[SoundCount];

// Fills kindTable with every kind's sizes and hit boxes, cuts the object sheets
// and loads the 14 sounds. Loads are not tested: a failed one leaves -1 (or, for a
// sheet, the handles as they were) and the game goes on.
void InitKindTable();

// Creates the three fonts, loads the other sheets and pictures in start-up order and
// makes playFieldImage.
void LoadStartupAssets();
