// assets.cpp -- the asset catalogue: kind table values, sheets, pictures, fonts and the 14 sounds
#include "world/assets.h"
#include "world/world.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

int tileImages[10];
int statusItemImages[3];
int bombImages[12];
int blastImages[8];
int statusImage, missImage, titleImage, titleBackImage, endingImage;
int playFieldImage;
int fontSmall, fontMenu, fontBanner;
int soundHandles[SoundCount];

const SheetCut sheetCuts[SheetCount] = {
    {"char0.bmp", 12, 3, 4, 48, 48},       // KindPlayer: a facing per row, three strides each
    {"key1.bmp", 4, 2, 2, 48, 48},         // KindFallingKey
    {"key2.bmp", 4, 2, 2, 48, 48},         // KindFloatingKey
    {"item1.bmp", 4, 2, 2, 48, 48},        // KindSwitchItem
    {"item2.bmp", 4, 2, 2, 48, 48},        // KindUltimateItem
    {"enemy1.bmp", 4, 2, 2, 48, 48},       // KindWalker
    {"enemy2.bmp", 4, 2, 2, 48, 48},       // KindLedgeWalker
    {"enemy3.bmp", 4, 2, 2, 48, 48},       // KindChaser
    {"enemy4.bmp", 4, 2, 2, 48, 48},       // KindFlyer
    {"boss.dat", 4, 2, 2, 64, 64},         // KindBoss
    {"bomb1.dat", 12, 6, 2, 48, 48},       // bombImages
    {"bomb2.dat", 8, 4, 2, 150, 100},      // blastImages
    {"map.bmp", 10, 10, 1, 48, 48},        // tileImages
    {"statusitem.bmp", 3, 3, 1, 30, 30},   // statusItemImages
};

struct HitBox {
    int hitOffY, hitHalfW, hitHalfH;
};

// Hit boxes of every kind in pixels, by ObjectKind; hitOffX is 0 for all and no rule reads it.
static const HitBox hitBoxes[10] = {
    {0, 10, 20},    // KindPlayer
    {18, 12, 6},    // KindFallingKey
    {0, 6, 6},      // KindFloatingKey
    {0, 16, 16},    // KindSwitchItem
    {0, 12, 12},    // KindUltimateItem
    {10, 13, 14},   // KindWalker
    {10, 13, 14},   // KindLedgeWalker
    {10, 13, 14},   // KindChaser
    {0, 20, 10},    // KindFlyer
    {0, 25, 20},    // KindBoss
};

// The game names its files "data/…"; the platform knows where the data folder really is.
static void DataFile(char *out, int size, const char *gameName)
{
    const char *name = strncmp(gameName, "data/", 5) == 0 ? gameName + 5 : gameName;
    MakeDataPath(out, size, "%s", name);
}

static void LoadSheet(int sheet, int *handles)
{
    const SheetCut &cut = sheetCuts[sheet];
    char path[1024];
    MakeDataPath(path, sizeof path, "%s", cut.file);
    LoadImageSheet(path, cut.count, cut.across, cut.down, cut.cellW, cut.cellH, handles);
}

static int LoadPicture(const char *gameName)
{
    char path[1024];
    DataFile(path, sizeof path, gameName);
    return LoadImage(path);
}

// A sheet that fails to load leaves its handles as they were; they start as -1 (draws
// nothing) rather than 0, which the platform may have given to another picture.
static void ForgetHandles(int *handles, int count)
{
    for (int i = 0; i < count; i++)
        handles[i] = -1;
}

void InitKindTable()
{
    for (int k = 0; k < 10; k++) {
        KindInfo &info = kindTable[k];
        ForgetHandles(info.frames, 12);
        info.cellW = sheetCuts[k].cellW;
        info.cellH = sheetCuts[k].cellH;
        info.hitOffX = 0;
        info.hitOffY = hitBoxes[k].hitOffY;
        info.hitHalfW = hitBoxes[k].hitHalfW;
        info.hitHalfH = hitBoxes[k].hitHalfH;
        snprintf(info.sheetFile, sizeof info.sheetFile, "data/%s", sheetCuts[k].file);
        LoadSheet(k, info.frames);
    }

    for (int i = 0; i < SoundCount; i++) {
        char path[1024];
        MakeDataPath(path, sizeof path, "snd%02d.wav", i);
        soundHandles[i] = LoadSound(path, 3);
    }
}

void LoadStartupAssets()
{
    fontSmall = CreateFont("Arial Black", 24, 3, 2);
    fontMenu = CreateFont("Arial Black", 32, 3, 2);
    fontBanner = CreateFont("Impact", 64, 3, 2);

    ForgetHandles(bombImages, 12);
    ForgetHandles(blastImages, 8);
    ForgetHandles(tileImages, 10);
    ForgetHandles(statusItemImages, 3);
    LoadSheet(SheetBombs, bombImages);
    LoadSheet(SheetBossBlasts, blastImages);
    LoadSheet(SheetTiles, tileImages);
    LoadSheet(SheetStatusItems, statusItemImages);
    statusImage = LoadPicture("data/status.bmp");
    missImage = LoadPicture("data/miss.bmp");
    titleImage = LoadPicture("data/title.bmp");
    titleBackImage = LoadPicture("data/tback.bmp");

    endingImage = -1;   // loaded when the all-clear starts
    playFieldImage = MakeOffscreenImage(480, 480);
}
