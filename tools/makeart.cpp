// makeart.cpp -- vortane-makeart OUTDIR: paints every picture the game loads and writes it into OUTDIR
//
// The pictures come only from code in tools/lib/art_*.cpp; run again, they come out
// byte for byte the same, so data/ can always be checked against a fresh run.
// vortane-makeart --icons OUTDIR paints the window icon at the desktop's icon sizes
// instead, as OUTDIR/<n>x<n>/apps/vortane.png: the install lays them into the icon theme.
#include "platform/picture.h"
#include "tools/lib/art_catalogue.h"
#include "tools/lib/art_pictures.h"

#include <cstdio>
#include <filesystem>
#include <string>

static int WriteIcons(const char *folder)
{
    int failures = 0;
    for (int side : desktopIconSides) {
        std::string sized = std::string(folder) + "/" + std::to_string(side) + "x" + std::to_string(side) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(sized, error);
        Canvas icon = DrawIconAtSize(side);
        std::string path = sized + "/vortane.png";
        if (SavePng(path.c_str(), icon.width, icon.height, icon.pixels.data()) != 0) {
            std::fprintf(stderr, "vortane-makeart: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icons")
        return WriteIcons(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vortane-makeart OUTDIR | vortane-makeart --icons OUTDIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    int failures = 0;
    for (const ArtFile &file : ArtFiles()) {
        Canvas picture = file.draw();
        std::string path = std::string(argv[1]) + "/" + file.name;
        if (SaveArt(file, picture, path.c_str()) != 0) {
            std::fprintf(stderr, "vortane-makeart: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
