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

struct KindValues {
    int cellW, cellH, hitOffY, hitHalfW, hitHalfH;
};

// Pixel sizes of every kind, by ObjectKind; hitOffX is 0 for all and no rule reads it.
static const KindValues kindValues[10] = {
    {48, 48, 0, 10, 20},   // KindPlayer
    {48, 48, 18, 12, 6},   // KindFallingKey
    {48, 48, 0, 6, 6},     // KindFloatingKey
    {48, 48, 0, 16, 16},   // KindSwitchItem
    {48, 48, 0, 12, 12},   // KindUltimateItem
    {48, 48, 10, 13, 14},  // KindWalker
    {48, 48, 10, 13, 14},  // KindLedgeWalker
    {48, 48, 10, 13, 14},  // KindChaser
    {48, 48, 0, 20, 10},   // KindFlyer
    {64, 64, 0, 25, 20},   // KindBoss
};

// The game names its files "data/…"; the platform knows where the data folder really is.
static void DataFile(char *out, int size, const char *gameName)
{
    const char *name = strncmp(gameName, "data/", 5) == 0 ? gameName + 5 : gameName;
    MakeDataPath(out, size, "%s", name);
}

static void LoadSheet(const char *gameName, int count, int across, int down, int cellW, int cellH,
                      int *handles)
{
    char path[1024];
    DataFile(path, sizeof path, gameName);
    LoadImageSheet(path, count, across, down, cellW, cellH, handles);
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
        info.cellW = kindValues[k].cellW;
        info.cellH = kindValues[k].cellH;
        info.hitOffX = 0;
        info.hitOffY = kindValues[k].hitOffY;
        info.hitHalfW = kindValues[k].hitHalfW;
        info.hitHalfH = kindValues[k].hitHalfH;
    }
    snprintf(kindTable[KindPlayer].sheetFile, sizeof kindTable[0].sheetFile, "data/char0.bmp");
    LoadSheet(kindTable[KindPlayer].sheetFile, 12, 3, 4, 48, 48, kindTable[KindPlayer].frames);

    snprintf(kindTable[KindFallingKey].sheetFile, 52, "data/key1.bmp");
    snprintf(kindTable[KindFloatingKey].sheetFile, 52, "data/key2.bmp");
    snprintf(kindTable[KindSwitchItem].sheetFile, 52, "data/item%d.bmp", 1);
    snprintf(kindTable[KindUltimateItem].sheetFile, 52, "data/item%d.bmp", 2);
    for (int k = KindWalker; k <= KindChaser; k++)
        snprintf(kindTable[k].sheetFile, 52, "data/enemy%d.bmp", k - KindWalker + 1);
    snprintf(kindTable[KindFlyer].sheetFile, 52, "data/enemy4.bmp");
    snprintf(kindTable[KindBoss].sheetFile, 52, "data/boss.dat");
    for (int k = KindFallingKey; k <= KindBoss; k++)
        LoadSheet(kindTable[k].sheetFile, 4, 2, 2, kindTable[k].cellW, kindTable[k].cellH, kindTable[k].frames);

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
    LoadSheet("data/bomb1.dat", 12, 6, 2, 48, 48, bombImages);
    LoadSheet("data/bomb2.dat", 8, 4, 2, 150, 100, blastImages);
    LoadSheet("data/map.bmp", 10, 10, 1, 48, 48, tileImages);
    LoadSheet("data/statusitem.bmp", 3, 3, 1, 30, 30, statusItemImages);
    statusImage = LoadPicture("data/status.bmp");
    missImage = LoadPicture("data/miss.bmp");
    titleImage = LoadPicture("data/title.bmp");
    titleBackImage = LoadPicture("data/tback.bmp");

    endingImage = -1;   // loaded when the all-clear starts
    playFieldImage = MakeOffscreenImage(480, 480);
}

int LoadEndingImage()
{
    return LoadPicture("data/ending.dat");
}
