// main.cpp -- the game's program entry: the --record option, then everything happens in RunGame
#include "game/rungame.h"
#include "platform/sdl/backend.h"
#include "world/world.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "--record") == 0) {
        if (RecordRunTo(argv[2], &frameSeconds) != 0) {
            fprintf(stderr, "vortane: cannot write the recording to %s\n", argv[2]);
            return 2;
        }
    } else if (argc != 1) {
        fprintf(stderr, "usage: vortane [--record FILE]\n");
        return 2;
    }
    return RunGame();
}
