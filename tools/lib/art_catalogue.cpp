// art_catalogue.cpp -- the list of the game's picture files and the writer each one goes through
//
// The ".dat" pictures are spread over the formats the game's loader must tell apart by
// content. The transparent sheets stay lossless (PNG, run-length TGA, plain DDS) so pure
// black stays exactly black; only the opaque ending is JPEG.
#include "tools/lib/art_catalogue.h"
#include "tools/lib/art_pictures.h"

#include "platform/picture.h"
#include "world/assets.h"

#include <cstring>

const std::vector<ArtFile> &ArtFiles()
{
    static const std::vector<ArtFile> files = {
        {"char0.bmp", ArtFormat::Bmp, true, DrawPlayerSheet},
        {"key1.bmp", ArtFormat::Bmp, true, DrawFallingKeySheet},
        {"key2.bmp", ArtFormat::Bmp, true, DrawFloatingKeySheet},
        {"item1.bmp", ArtFormat::Bmp, true, DrawSwitchSheet},
        {"item2.bmp", ArtFormat::Bmp, true, DrawUltimateSheet},
        {"enemy1.bmp", ArtFormat::Bmp, true, DrawWalkerSheet},
        {"enemy2.bmp", ArtFormat::Bmp, true, DrawLedgeWalkerSheet},
        {"enemy3.bmp", ArtFormat::Bmp, true, DrawChaserSheet},
        {"enemy4.bmp", ArtFormat::Bmp, true, DrawFlyerSheet},
        {"boss.dat", ArtFormat::Png, true, DrawBossSheet},
        {"bomb1.dat", ArtFormat::TgaRunLength, true, DrawSmallBlasts},
        {"bomb2.dat", ArtFormat::Dds, true, DrawBossBlasts},
        {"map.bmp", ArtFormat::Bmp, false, DrawTileSheet},
        {"statusitem.bmp", ArtFormat::Bmp, true, DrawStatusItems},
        {"status.bmp", ArtFormat::Bmp, false, DrawStatusBackground},
        {"miss.bmp", ArtFormat::Bmp, true, DrawMissMark},
        {"title.bmp", ArtFormat::Bmp, true, DrawTitleLogo},
        {"tback.bmp", ArtFormat::Bmp, false, DrawTitleBackground},
        {"ending.dat", ArtFormat::Jpeg, false, DrawEnding},
        {"icon.png", ArtFormat::Png, false, DrawIcon},
    };
    return files;
}

void ArtCell(const ArtFile &file, const Canvas &picture, int *cellW, int *cellH)
{
    *cellW = picture.width;
    *cellH = picture.height;
    for (const SheetCut &cut : sheetCuts)
        if (std::strcmp(cut.file, file.name) == 0) {
            *cellW = cut.cellW;
            *cellH = cut.cellH;
        }
}

int SaveArt(const ArtFile &file, const Canvas &picture, const char *path)
{
    const uint32_t *pixels = picture.pixels.data();
    switch (file.format) {
    case ArtFormat::Bmp:
        return SaveBmp(path, picture.width, picture.height, pixels);
    case ArtFormat::Png:
        return SavePng(path, picture.width, picture.height, pixels);
    case ArtFormat::Jpeg:
        // High quality: the ending is panned slowly and blocky skies would show.
        return SaveJpeg(path, picture.width, picture.height, pixels, 92);
    case ArtFormat::TgaRunLength:
        return SaveTga(path, picture.width, picture.height, pixels, 1);
    case ArtFormat::Dds:
        return SaveDds(path, picture.width, picture.height, pixels, 0);
    }
    return -1;
}
