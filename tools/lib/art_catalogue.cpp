// art_catalogue.cpp -- the list of the game's picture files and the writer each one goes through
//
// The ".dat" pictures are spread over the formats the game's loader must tell apart by
// content. The transparent sheets stay lossless (PNG, run-length TGA, plain DDS) so pure
// black stays exactly black; only the opaque ending is JPEG.
#include "tools/lib/art_catalogue.h"
#include "tools/lib/art_pictures.h"

#include "platform/picture.h"

const std::vector<ArtFile> &ArtFiles()
{
    static const std::vector<ArtFile> files = {
        {"char0.bmp", ArtFormat::Bmp, 48, 48, DrawPlayerSheet},
        {"key1.bmp", ArtFormat::Bmp, 48, 48, DrawFallingKeySheet},
        {"key2.bmp", ArtFormat::Bmp, 48, 48, DrawFloatingKeySheet},
        {"item1.bmp", ArtFormat::Bmp, 48, 48, DrawSwitchSheet},
        {"item2.bmp", ArtFormat::Bmp, 48, 48, DrawUltimateSheet},
        {"enemy1.bmp", ArtFormat::Bmp, 48, 48, DrawWalkerSheet},
        {"enemy2.bmp", ArtFormat::Bmp, 48, 48, DrawLedgeWalkerSheet},
        {"enemy3.bmp", ArtFormat::Bmp, 48, 48, DrawChaserSheet},
        {"enemy4.bmp", ArtFormat::Bmp, 48, 48, DrawFlyerSheet},
        {"boss.dat", ArtFormat::Png, 64, 64, DrawBossSheet},
        {"bomb1.dat", ArtFormat::TgaRunLength, 48, 48, DrawSmallBlasts},
        {"bomb2.dat", ArtFormat::Dds, 150, 100, DrawBossBlasts},
        {"map.bmp", ArtFormat::Bmp, 48, 48, DrawTileSheet},
        {"statusitem.bmp", ArtFormat::Bmp, 30, 30, DrawStatusItems},
        {"status.bmp", ArtFormat::Bmp, 160, 480, DrawStatusPanel},
        {"miss.bmp", ArtFormat::Bmp, 96, 96, DrawMissMark},
        {"title.bmp", ArtFormat::Bmp, 640, 180, DrawTitleLogo},
        {"tback.bmp", ArtFormat::Bmp, 640, 480, DrawTitleBackground},
        {"ending.dat", ArtFormat::Jpeg, 1400, 480, DrawEnding},
        {"icon.png", ArtFormat::Png, 64, 64, DrawIcon},
    };
    return files;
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
