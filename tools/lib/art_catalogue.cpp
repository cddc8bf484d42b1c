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
        {"char0.bmp", ArtFormat::Bmp, 48, 48, true, DrawPlayerSheet},
        {"key1.bmp", ArtFormat::Bmp, 48, 48, true, DrawFallingKeySheet},
        {"key2.bmp", ArtFormat::Bmp, 48, 48, true, DrawFloatingKeySheet},
        {"item1.bmp", ArtFormat::Bmp, 48, 48, true, DrawSwitchSheet},
        {"item2.bmp", ArtFormat::Bmp, 48, 48, true, DrawUltimateSheet},
        {"enemy1.bmp", ArtFormat::Bmp, 48, 48, true, DrawWalkerSheet},
        {"enemy2.bmp", ArtFormat::Bmp, 48, 48, true, DrawLedgeWalkerSheet},
        {"enemy3.bmp", ArtFormat::Bmp, 48, 48, true, DrawChaserSheet},
        {"enemy4.bmp", ArtFormat::Bmp, 48, 48, true, DrawFlyerSheet},
        {"boss.dat", ArtFormat::Png, 64, 64, true, DrawBossSheet},
        {"bomb1.dat", ArtFormat::TgaRunLength, 48, 48, true, DrawSmallBlasts},
        {"bomb2.dat", ArtFormat::Dds, 150, 100, true, DrawBossBlasts},
        {"map.bmp", ArtFormat::Bmp, 48, 48, false, DrawTileSheet},
        {"statusitem.bmp", ArtFormat::Bmp, 30, 30, true, DrawStatusItems},
        {"status.bmp", ArtFormat::Bmp, 160, 480, false, DrawStatusBackground},
        {"miss.bmp", ArtFormat::Bmp, 96, 96, true, DrawMissMark},
        {"title.bmp", ArtFormat::Bmp, 640, 180, true, DrawTitleLogo},
        {"tback.bmp", ArtFormat::Bmp, 640, 480, false, DrawTitleBackground},
        {"ending.dat", ArtFormat::Jpeg, 1400, 480, false, DrawEnding},
        {"icon.png", ArtFormat::Png, 64, 64, false, DrawIcon},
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
