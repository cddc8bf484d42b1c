// art_catalogue.h -- every picture file the game loads: its name, its format and how it is drawn
#pragma once

#include "tools/lib/art_canvas.h"

#include <vector>

enum class ArtFormat { Bmp, Png, Jpeg, TgaRunLength, Dds };

struct ArtFile {
    const char *name;      // inside the data folder
    ArtFormat format;
    bool transparent;      // drawn by the game with pure black left out
    Canvas (*draw)();
};

const std::vector<ArtFile> &ArtFiles();

// The cell the game cuts a file into (the game's own sheet table), or the whole picture
// for a file the game draws whole.
void ArtCell(const ArtFile &file, const Canvas &picture, int *cellW, int *cellH);

// Writes a picture in the file's format: 0, or -1 when the writer fails.
int SaveArt(const ArtFile &file, const Canvas &picture, const char *path);
