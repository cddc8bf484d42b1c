// makeart.cpp -- vortane-makeart OUTDIR: paints every picture the game loads and writes it into OUTDIR
//
// The pictures come only from code in tools/lib/art_*.cpp; run again, they come out
// byte for byte the same, so data/ can always be checked against a fresh run.
#include "tools/lib/art_catalogue.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vortane-makeart OUTDIR\n");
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
