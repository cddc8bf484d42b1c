// art_catalogue.h -- every picture file the game loads: its name, its format and how it is drawn
#pragma once

#include "tools/lib/art_canvas.h"

#include <vector>

enum class ArtFormat { Bmp, Png, Jpeg, TgaRunLength, Dds };

struct ArtFile {
    const char *name;      // inside the data folder
    ArtFormat format;
    int cellW, cellH;      // the cells the game cuts it into; the whole picture when single
    bool transparent;      // drawn by the game with pure black left out
    Canvas (*draw)();
};

const std::vector<ArtFile> &ArtFiles();

// Writes a picture in the file's format: 0, or -1 when the writer fails.
int SaveArt(const ArtFile &file, const Canvas &picture, const char *path);
